#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// A short sentence for a screen reader where the focus does not move (the
// mark A moved along the line by a key). Readers of this desktop do not
// speak a changed description of the focused control, but they do speak a
// notification when it appears: the sentence is shown as one, by an empty
// widget that sighted users never see.
class AnnonceLecteur : public QWidget {
    Q_OBJECT
public:
    explicit AnnonceLecteur(QWidget* parent);
    void Annoncer(const QString& texte);
    QString Texte() const { return accessibleName(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace platform
