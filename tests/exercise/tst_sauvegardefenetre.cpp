// The exercise window's save at the end of a series, on a scores folder
// whose server is lost or stops answering: the pupil is told, may leave or
// try again with Quitter, and the window lives on while the save waits.

#include "common/eleves.h"
#include "common/appels.h"
#include "exercise/unit1.h"
#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "scores/enregistrement.h"
#include "scores/journal.h"
#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace platform;

namespace {

QString Resume(int note) {
    return QStringLiteral("Bravo !\rTon score est de %1%.\r").arg(note);
}

} // namespace

class TestSauvegardeFenetre : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void echecEnFinDeSerie_data();
    void echecEnFinDeSerie();
    void quitterPendantLaSauvegarde_data();
    void quitterPendantLaSauvegarde();

private:
    QString Fichier() const { return dossier_->filePath("PIERRE.sco"); }
    void Repondre(TForm1& form) {
        const double attendu = form.Serie->Items(form.IndexQuestion)->Abscisse;
        form.findChild<QLineEdit*>("Edit1")->setText(FormatFloat(attendu));
        form.findChild<QPushButton*>("BitBtn4")->click();
    }
    std::unique_ptr<QTemporaryDir> dossier_;
    QByteArray fiche_;
};

void TestSauvegardeFenetre::init() {
    dossier_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dossier_->isValid());
    fiche_ = eleves::Fiche("DUPONT", "Pierre", "CM2");
    eleves::Ecrire(Fichier(), fiche_);
    eleves::EleveConnu(dossier_->path());
}

void TestSauvegardeFenetre::cleanup() {
    scores::SetBorneEnregistrementMs(0);
    ResetParams();
    eleves::OublierTerminaison();
    dossier_.reset();
}

// panne: "connexion" (lost at the open) or "muet" (the server stops
// answering). The tenth answer's save fails; the pupil stays; with the
// folder back, Quitter saves the attempt once.
void TestSauvegardeFenetre::echecEnFinDeSerie_data() {
    QTest::addColumn<QString>("panne");
    QTest::newRow("connection lost") << "connexion";
    QTest::newRow("server not answering") << "muet";
}

void TestSauvegardeFenetre::echecEnFinDeSerie() {
    QFETCH(QString, panne);
    TForm1 form;
    SetParams({"/-1"});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    {
        BoxRecorder neufPremieres;
        for (int k = 0; k < 9; ++k)
            Repondre(form);
    }
    // The journal's thread has kept those nine before the folder goes.
    QVERIFY(scores::FileJournal::Programme().Attendre(5000));
    eleves::ConnexionCoupee coupee;
    std::unique_ptr<eleves::ServeurMuet> muet;
    FileCalls* avant = nullptr;
    if (panne == "connexion")
        avant = SetFileCalls(&coupee);
    else
        muet = std::make_unique<eleves::ServeurMuet>();
    scores::SetBorneEnregistrementMs(1500);

    // While the save waits, the window's events run: its timers fire and
    // it paints the note.
    int tics = 0;
    QImage pendant;
    QTimer tic;
    connect(&tic, &QTimer::timeout, this, [&] {
        ++tics;
        if (pendant.isNull() && form.findChild<QLabel*>("NoteEnregistrement"))
            pendant = form.grab().toImage();
    });
    tic.start(20);
    BoxRecorder boxes;
    boxes.Answer(mrOk); // "Trés bien"
    boxes.Answer(mrOk); // the error box
    boxes.Answer(mrNo); // stay
    Repondre(form);
    tic.stop();
    QCOMPARE(boxes.Count(), 3);
    const QString erreur =
        panne == "connexion" ? scores::TexteConnexionPerdue() : scores::TexteDossierMuet();
    QCOMPARE(boxes.Boxes()[1].text, erreur);
    QCOMPARE(boxes.Boxes()[1].icon, BoxIcon::Error);
    QCOMPARE(boxes.Boxes()[2].text, QString::fromUtf8("Ton score n'a pas pu être enregistré.\r"
                                                      "Veux-tu quitter quand même ?"));
    QVERIFY(form.isVisible());
    if (panne == "muet") {
        QVERIFY2(tics >= 40, qPrintable(QString::number(tics)));
        QVERIFY(!pendant.isNull());
        const QString capture = qEnvironmentVariable("TAVO_CAPTURES");
        if (!capture.isEmpty())
            pendant.save(capture + "/sauvegarde-en-attente.png");
    }

    // The folder back, Quitter tries again; the tenth answer met the lost
    // connection on its way to the journal first.
    if (!muet)
        QVERIFY(scores::FileJournal::Programme().Attendre(5000));
    if (muet)
        muet->Relacher();
    else
        coupee.coupee = false;
    boxes.Clear();
    QTest::mouseClick(form.findChild<QPushButton*>("TavoBitBtn1"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(boxes.Count(), 1);
    // The tenth answer met the lost connection on its way to the journal
    // too; the stalled server let it through once it answered again.
    QCOMPARE(boxes.Last().text,
             panne == "connexion"
                 ? Resume(100) + QChar('\r') + QString::fromUtf8(TForm1::TexteJournalPerdu) + QChar('\r')
                 : Resume(100));
    QCOMPARE(eleves::Lire(Fichier()),
             fiche_ + eleves::Ligne("Lire1", ProgramName().left(8).toLatin1(), 1, 100));
    if (avant || !muet)
        SetFileCalls(avant);
}

// The pupil leaves in the middle of the series (Quitter, then Oui to
// « Etes-vous sûr de vouloir quitter ? ») and the save waits on a server
// that does not answer: Quitter again ends the wait at once, he is told,
// and asked whether to leave without his score, as at the series' end.
// partir: his answer. Leaving closes the window; staying keeps it, and
// once the server answers the attempt is counted once.
void TestSauvegardeFenetre::quitterPendantLaSauvegarde_data() {
    QTest::addColumn<bool>("partir");
    QTest::newRow("leaves") << true;
    QTest::newRow("stays") << false;
}

void TestSauvegardeFenetre::quitterPendantLaSauvegarde() {
    QFETCH(bool, partir);
    TForm1 form;
    SetParams({"/-1"});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    {
        BoxRecorder troisPremieres;
        for (int k = 0; k < 3; ++k)
            Repondre(form);
    }
    QVERIFY(scores::FileJournal::Programme().Attendre(5000));
    eleves::ServeurMuet muet;
    // Far beyond the test: only the way out ends the wait.
    scores::SetBorneEnregistrementMs(60000);
    auto* quitter = form.findChild<QPushButton*>("TavoBitBtn1");
    QTimer pupille;
    bool pris = false;
    connect(&pupille, &QTimer::timeout, this, [&] {
        if (pris || muet.Attentes() == 0)
            return;
        pris = true;
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          quitter->mapTo(&form, quitter->rect().center()));
    });
    pupille.start(20);
    {
        BoxRecorder boxes;
        boxes.Answer(mrYes);                 // « Etes-vous sûr de vouloir quitter ? »
        boxes.Answer(mrOk);                  // the error box
        boxes.Answer(partir ? mrYes : mrNo); // leave without the score?
        boxes.Answer(mrOk);                  // the summary
        quitter->click();
        pupille.stop();
        QVERIFY(pris);
        QCOMPARE(boxes.Count(), partir ? 4 : 3);
        QCOMPARE(boxes.Boxes()[1].text, scores::TexteDossierMuet());
        QCOMPARE(boxes.Boxes()[2].text, QString::fromUtf8("Ton score n'a pas pu être enregistré.\r"
                                                          "Veux-tu quitter quand même ?"));
        if (partir)
            QVERIFY(boxes.Boxes()[3].text.contains(QString::fromUtf8(TForm1::TexteScoreNonEnregistre)));
    }
    QCOMPARE(form.isVisible(), !partir);

    // The server back: the save given up lands, once; the pupil who
    // stayed leaves with Quitter, that attempt his.
    muet.Relacher();
    QTRY_VERIFY(!scores::EnregistrementEnCours());
    if (!partir) {
        BoxRecorder boxes;
        boxes.Answer(mrYes);
        quitter->click();
        QVERIFY(!form.isVisible());
    } else {
        // Saved again by the same run, it is that same attempt.
        QVERIFY(form.TavoScore1()->Enregistrer());
    }
    QCOMPARE(eleves::Lire(Fichier()).size(), fiche_.size() + 22);
    QCOMPARE(eleves::Lire(Fichier()).mid(fiche_.size() + 18, 2), QByteArray("\x01\x00", 2));
}

QTEST_MAIN(TestSauvegardeFenetre)
#include "tst_sauvegardefenetre.moc"
