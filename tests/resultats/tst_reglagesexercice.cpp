/*
 * Drives the dialog that edits a class's settings, saved as reglages-classe.ini in the scores
 * folder, and checks how they combine with the account's own rodazuve.ini. Each test fills in the
 * dialog through its combo boxes, saves, then looks at the bytes of the file and at the values
 * platform::Reglage and ReglageOuiNon give back. Both settings files are state that outlives a
 * test, so init() and cleanup() put them back to nothing around each one.
 */
#include "resultats/fichiers.h"
#include "resultats/reglagesexercice.h"

#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/reglages.h"
#include "scores/scorefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace resultats;
using fichiers::Ecrire;
using fichiers::Lire;

class TestReglagesExercice : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // The account's file lies outside dir_, so the new folder alone would not clear what an
        // earlier test wrote there.
        QFile::remove(platform::SettingsFilePath("rodazuve.ini"));
    }
    void cleanup() {
        // The class file's path is cleared before the folder that holds it goes, so the next test
        // does not look for settings in a deleted folder.
        platform::SetFichierReglagesClasse(QString());
        dir_.reset();
    }

    void chaqueReglageAvecSonAideEtSonDefaut() {
        TDialogueReglages dialogue(dir_->path());
        QCOMPARE(dialogue.Fichier(), dir_->filePath("reglages-classe.ini"));
        QCOMPARE(dialogue.Choix("Correction")->currentText(), QString("par défaut (oui)"));
        QCOMPARE(dialogue.Choix("Revue")->currentText(), QString("par défaut (non)"));
        QCOMPARE(dialogue.Choix("Zoom")->currentText(), QString("par défaut (auto)"));
        QCOMPARE(dialogue.Choix("Contraste")->currentText(), QString("par défaut (normal)"));
        QVERIFY(!dialogue.Imposer()->isChecked());
        bool aide = false;
        // Searched among all the labels, by the start of the text: the label's name and the rest
        // of the help may change freely.
        for (QLabel* l : dialogue.findChildren<QLabel*>())
            aide = aide || l->text().startsWith("fort : les nombres et les croix en noir");
        QVERIFY(aide);
        // Opening the window writes nothing.
        QVERIFY(!QFile::exists(dialogue.Fichier()));
    }

    void enregistreEtRelit() {
        // The account has its own Contraste and Revue.
        Ecrire(platform::SettingsFilePath("rodazuve.ini"),
               "[TAVODPR]\nContraste=normal\nRevue=0\n");
        {
            TDialogueReglages dialogue(dir_->path());
            QComboBox* contraste = dialogue.Choix("Contraste");
            // findData looks for the stored value, not the translated text shown. Zoom is typed
            // instead, as 1.75 is free text.
            contraste->setCurrentIndex(contraste->findData("fort"));
            dialogue.Choix("Zoom")->setEditText("1.75");
            QComboBox* revue = dialogue.Choix("Revue");
            revue->setCurrentIndex(revue->findData("1"));
            QVERIFY(dialogue.Enregistrer());
        }
        const QByteArray fichier = Lire(dir_->filePath("reglages-classe.ini"));
        QVERIFY2(fichier.startsWith("; "), fichier.constData());
        // Keys left on their default are written with an empty value, so the file lists them all
        // and still imposes nothing for them.
        QVERIFY2(fichier.endsWith("[TAVODPR]\nCorrection=\nExplication=\nJournal=\nRevue=1\n"
                                  "Pave=\nZoom=1.75\nContraste=fort\nFractions=\nImposer=0\n"),
                 fichier.constData());

        // What the exercise of that account reads: its own keys first.
        scores::SetDossierScores(dir_->path());
        // The account says normal and the class fort: without Imposer the account wins. Zoom is
        // absent from the account, so the class's 1.75 is used.
        QCOMPARE(platform::Reglage("Contraste", "normal"), QString("normal"));
        QCOMPARE(platform::Reglage("Zoom", "auto"), QString("1.75"));
        QCOMPARE(platform::ReglageOuiNon("Revue", false), false);
        // Correction is empty in the class file and absent from the account's, so the default
        // passed by the caller is returned.
        QCOMPARE(platform::ReglageOuiNon("Correction", true), true);

        // Imposed, the class's values win.
        {
            TDialogueReglages dialogue(dir_->path());
            QCOMPARE(dialogue.Choix("Contraste")->currentData().toString(), QString("fort"));
            QCOMPARE(dialogue.Choix("Zoom")->currentText(), QString("1.75"));
            dialogue.Imposer()->setChecked(true);
            QVERIFY(dialogue.Enregistrer());
        }
        // Read again with no new call to SetDossierScores: the saved values must be in force at
        // once.
        QCOMPARE(platform::Reglage("Contraste", "normal"), QString("fort"));
        QCOMPARE(platform::ReglageOuiNon("Revue", false), true);
        scores::SetDossierScores(QString());
    }

    void fichierImpossibleAEcrire() {
        // Where the file should be stands a folder: it cannot be replaced.
        QVERIFY(QDir().mkpath(dir_->filePath("reglages-classe.ini")));
        // Takes the message box in place of the screen, so it must exist before Enregistrer()
        // fails.
        platform::BoxRecorder boxes;
        TDialogueReglages dialogue(dir_->path());
        QVERIFY(!dialogue.Enregistrer());
        QCOMPARE(boxes.Count(), 1);
        QVERIFY2(boxes.Last().text.startsWith("Ne peut écrire dans"),
                 qPrintable(boxes.Last().text));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(TestReglagesExercice)
#include "tst_reglagesexercice.moc"
