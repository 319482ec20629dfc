#pragma once

// A PDF as a reader shows it: its pages rendered by pdftoppm (poppler-utils),
// and the blank left around the ink of each.

#include <QDir>
#include <QImage>
#include <QMarginsF>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <vector>

namespace pdfmesure {

inline QString Outil(const char* nom) {
    return QStandardPaths::findExecutable(QString::fromLatin1(nom));
}

// The blank between each page's edges and its ink (any pixel darker than
// light grey), in millimetres; empty when the pages could not be rendered.
// The pages go to `dossier` as page-N.png.
inline std::vector<QMarginsF> BlancsAutourDeLEncre(const QString& pdf, const QString& dossier,
                                                   int dpi = 100) {
    std::vector<QMarginsF> blancs;
    QProcess p;
    p.start(Outil("pdftoppm"),
            {"-r", QString::number(dpi), "-png", "-gray", pdf, QDir(dossier).filePath("page")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return blancs;
    const double mm = 25.4 / dpi;
    for (int k = 1;; ++k) {
        QImage image(QDir(dossier).filePath(QString("page-%1.png").arg(k)));
        if (image.isNull())
            break;
        image = image.convertToFormat(QImage::Format_Grayscale8);
        int gauche = image.width(), droite = -1, haut = image.height(), bas = -1;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* ligne = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                if (ligne[x] < 200) {
                    gauche = std::min(gauche, x);
                    droite = std::max(droite, x);
                    haut = std::min(haut, y);
                    bas = std::max(bas, y);
                }
        }
        blancs.emplace_back(gauche * mm, haut * mm, (image.width() - 1 - droite) * mm,
                            (image.height() - 1 - bas) * mm);
    }
    return blancs;
}

} // namespace pdfmesure
