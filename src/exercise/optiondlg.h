#pragma once

#include <QDialog>
#include <QSize>

#include <memory>

class QButtonGroup;
class QLineEdit;

namespace Ui {
class OptionDlg;
}

// The options dialog: mode, kind of numbers and precision of the exercise,
// with the start value and unit of the custom case. It is made once at
// start-up and keeps the user's choices until the program ends.
class TOptionDlg : public QDialog {
    Q_OBJECT
public:
    // When the controls are made: with the dialog, or when it is first
    // shown or asked for its choices (a series preset on the command line
    // never asks).
    enum class Widgets { Now, OnFirstUse };

    explicit TOptionDlg(QWidget* parent = nullptr, Widgets widgets = Widgets::Now);
    ~TOptionDlg() override;

    // Shows the dialog modally; gives the platform's modal result: mrOk for
    // the OK button (or Enter), mrCancel when closed through its close box.
    int ShowModal();

    // The chosen item of each group, from 0 (-1: none), and the two boxes.
    int RadioGroup1ItemIndex() const;
    int RadioGroup2ItemIndex() const;
    int RadioGroup3ItemIndex() const;
    void SetRadioGroup1ItemIndex(int index);
    void SetRadioGroup2ItemIndex(int index);
    void SetRadioGroup3ItemIndex(int index);
    QString Edit1Text() const;
    QString Edit2Text() const;

    // The designed controls, by their names.
    Ui::OptionDlg* Controls() const { return Built(); }

    // Event handlers, under the names the form binds.
    void FormActivate();
    void RadioGroup3Click();
    // A character typed into either box; a null key drops it.
    void Edit2KeyPress(QObject* sender, QChar& key);
    void Edit2Change(QLineEdit* sender);

    void ActiverPersonnalise(bool enabled);

    // The index of " personnalisé" in the Précision group.
    static constexpr int IndexPersonnalise = 5;

    // OK (the button or Enter) closes the dialog only with a start value and
    // unit that can draw a series while " personnalisé" is chosen; otherwise
    // a warning names the wrong box and the dialog stays open.
    void accept() override;
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The controls, made on the first call. Logically const: the choices
    // are those of the form whenever they are made.
    Ui::OptionDlg* Built() const;
    void Construire();

    std::unique_ptr<Ui::OptionDlg> ui_;
    QButtonGroup* group1_ = nullptr;
    QButtonGroup* group2_ = nullptr;
    QButtonGroup* group3_ = nullptr;
    // The frame size the dialog was last centred with: the window manager
    // adds its frame only once the dialog is on the screen.
    QSize cadreCentre_;
};

// The program's options dialog, from start-up to the end.
extern TOptionDlg* OptionDlg;
