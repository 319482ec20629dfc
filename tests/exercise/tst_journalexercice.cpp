// The pupil's journal as the real main window keeps it: one line per
// judged answer, written when it is judged, in both modes; a journal that
// cannot be written stops nothing and leaves the score's save alone; the
// settings Journal and Explication.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/filecalls.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"
#include "scores/journal.h"
#include "scores/tavoscore.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>

using namespace platform;
using namespace fenetre;

namespace {

// One answer as the table gives it: the text typed ("k:..." typed on the
// keys, "p:..." on the pad), or the column clicked ("c:259") or reached by
// the keys from the middle ("f:+2": two grid steps right, then Enter).
void Repondre(TForm1& form, const QString& reponse) {
    TTavoPlan* plan = form.TavoPlan1();
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    const QString quoi = reponse.mid(2);
    if (reponse.startsWith("k:")) {
        QTest::keyClicks(edit, quoi);
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (reponse.startsWith("p:")) {
        for (QChar c : quoi)
            form.PaveNumerique1Touche(c == u',' ? Qt::Key_Comma : Qt::Key_0 + c.digitValue(), c);
        form.PaveNumerique1Touche(Qt::Key_Return, QStringLiteral("\r"));
    } else if (reponse.startsWith("c:")) {
        const QPoint clic(quoi.toInt(), 30);
        QTest::mouseMove(plan, clic);
        QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, clic);
    } else {
        const int pas = quoi.toInt();
        for (int i = 0; i < std::abs(pas); ++i)
            QTest::keyClick(plan, pas > 0 ? Qt::Key_Right : Qt::Key_Left);
        QTest::keyClick(plan, Qt::Key_Return);
    }
}

// The fields that depend on the answer, as the file holds them.
QString Champs(const scores::LigneJournal& l) {
    auto nombre = [](const std::optional<double>& v, int d) {
        return v ? scores::NombreJournal(*v, d) : QString();
    };
    return QStringList{l.demande,
                       l.reponse,
                       nombre(l.valeur, 9),
                       l.juste ? "1" : "0",
                       nombre(l.ecart, 3),
                       nombre(l.pae, 3),
                       l.saisie,
                       l.erreur}
        .join('|');
}

// Every open of a journal for writing fails (read-only folder), or every
// write to it (full disk); the score file is left to the real calls.
class JournalEnPanne : public FileCalls {
public:
    QString panne;
    int Open(const char* path, int flags, int mode) override {
        const bool journal = QByteArrayView(path).endsWith(".jrn");
        if (journal && panne == "ouverture" && (flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        const int fd = FileCalls::Open(path, flags, mode);
        if (journal && fd >= 0)
            journaux_.insert(fd);
        return fd;
    }
    long WriteAt(int fd, const char* buffer, unsigned long count, long long offset) override {
        if (panne == "ecriture" && journaux_.contains(fd)) {
            errno = ENOSPC;
            return -1;
        }
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }
    int Close(int fd) override {
        journaux_.remove(fd);
        return FileCalls::Close(fd);
    }

private:
    QSet<int> journaux_;
};

} // namespace

class TestJournalExercice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lignesDUneSerie_data();
    void lignesDUneSerie();
    void journalImpossible_data();
    void journalImpossible();
    void journalAZero();
    void scoreIdentiqueSansJournal();
    void explicationMontree_data();
    void explicationMontree();
    void revueExpliquee_data();
    void revueExpliquee();

private:
    QString Score() const { return dossier_->filePath("PIERRE.sco"); }
    QString Journal() const { return dossier_->filePath("PIERRE.jrn"); }
    // A series of ten right answers in read mode, case 1; the boxes seen.
    QStringList SerieJuste(const QByteArray& reglages);
    std::unique_ptr<QTemporaryDir> dossier_;
};

void TestJournalExercice::init() {
    SetDecimalSeparator(QLatin1Char(','));
    dossier_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dossier_->isValid());
    eleves::Ecrire(Score(), eleves::Fiche("DUPONT", "Pierre", "CM2"));
    eleves::EleveConnu(dossier_->path());
}

void TestJournalExercice::cleanup() {
    scores::FileJournal::Programme().Attendre(5000);
    SetFileCalls(nullptr);
    EcrireReglages(QByteArray());
    ResetParams();
    ResetDecimalSeparator();
    eleves::OublierTerminaison();
    dossier_.reset();
}

// The plane shows -10.95 to 10.95: 21.9 graduations of the case, what the
// percent error is taken over. Case 4 (1.5 to 1.6, a graduation 0.01): draw
// m asks 1.5 + (m - 5) x 0.01. Case 1: m asks m - 10, column 20 x + 219.
void TestJournalExercice::lignesDUneSerie_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QList<int>>("tirages");
    QTest::addColumn<QStringList>("reponses");
    QTest::addColumn<QStringList>("lignes");

    QTest::newRow("read mode, left after 3 answers")
        << "/-4" << QList<int>{8, 8, 2} << QStringList{"k:1,53", "k:1,54", "p:1,37"}
        << QStringList{"1.53|1,53|1.53|1|0|0|clavier|",
                       "1.53|1,54|1.54|0|1|4.566|clavier|une_graduation",
                       "1.47|1,37|1.37|0|-10|45.662|pave|autre"};
    QTest::newRow("read mode, decimal mark and sign")
        << "/-1" << QList<int>{13, 7, 10} << QStringList{"k:0,3", "k:3", "k:-0"}
        << QStringList{"3|0,3|0.3|0|-2.7|12.329|clavier|virgule", "-3|3|3|0|6|27.397|clavier|signe",
                       "0|-0|0|1|0|0|clavier|"};
    QStringList clics{"c:259", "c:279", "c:279", "f:+1"};
    QStringList lignes{"2|2|2|1|0|0|souris|", "2|3|3|0|1|4.566|souris|une_graduation",
                       "-3|3|3|0|6|27.397|souris|signe", "0|1|1|0|1|4.566|clavier|une_graduation"};
    for (int q = 4; q < 10; ++q) {
        clics << "c:209"; // half a graduation left of 0: wrong, on neither side's graduation
        lignes << "0|-0,5|-0.5|0|-0.5|2.283|souris|autre";
    }
    QTest::newRow("place mode, a whole series")
        << "/1" << QList<int>{12, 12, 7, 10} << clics << lignes;
    // The answer as the review shows it, a digit finer than the line's
    // hundredths; its value, the error and the kind of mistake to the pixel.
    QTest::newRow("place mode, hundredths, left after 2 answers")
        << "/4" << QList<int>{12, 12} << QStringList{"c:264", "c:274"}
        << QStringList{"1.57|1,572|1.5725|1|0.25|1.142|souris|",
                       "1.57|1,578|1.5775|0|0.75|3.425|souris|autre"};
}

void TestJournalExercice::lignesDUneSerie() {
    QFETCH(QString, argument);
    QFETCH(QList<int>, tirages);
    QFETCH(QStringList, reponses);
    QFETCH(QStringList, lignes);
    std::vector<int> draws(tirages.begin(), tirages.end());
    if (argument == "/1")
        draws.resize(10, 10);
    RandomScript script(draws);
    BoxRecorder boxes;
    boxes.Answer(mrYes); // leaving early: the confirmation
    TForm1 form;
    const QDateTime debut = QDateTime::currentDateTime().addSecs(-1);
    Demarrer(form, argument);
    for (int i = 0; i < reponses.size(); ++i) {
        Repondre(form, reponses[i]);
        // Kept when judged, before the next question.
        QVERIFY(scores::FileJournal::Programme().Attendre(5000));
        QCOMPARE(scores::LireJournal(Journal(), nullptr).lues, i + 1);
    }
    if (form.isVisible())
        form.close();
    QVERIFY(!form.isVisible());
    QList<scores::LigneJournal> lues;
    const scores::BilanJournal bilan = scores::LireJournal(Journal(), [&](const auto& l) {
        lues << l;
        return true;
    });
    QCOMPARE(bilan.abimees + bilan.inconnues, 0);
    QCOMPARE(lues.size(), lignes.size());
    for (int i = 0; i < lues.size(); ++i) {
        const scores::LigneJournal& l = lues[i];
        QCOMPARE(Champs(l), lignes[i]);
        QCOMPARE(l.question, i + 1);
        QCOMPARE(l.theme, form.Theme);
        QCOMPARE(l.programme, form.TavoScore1()->Programme());
        QCOMPARE(l.mode, QString(form.ModeLire ? "lire" : "placer"));
        QCOMPARE(l.cas, argument.back().digitValue());
        QVERIFY(l.date >= debut && l.date <= QDateTime::currentDateTime());
        QVERIFY(l.dureeMs >= 0 && l.dureeMs < 60000);
    }
    // No sentence about the journal in the summary.
    QVERIFY(!boxes.Last().text.contains(QString::fromUtf8(TForm1::TexteJournalPerdu)));
}

QStringList TestJournalExercice::SerieJuste(const QByteArray& reglages) {
    EcrireReglages(reglages);
    RandomScript script({3, 17, 10, 0, 20, 5, 9, 11, 14, 2});
    BoxRecorder boxes;
    TForm1 form;
    Demarrer(form, "/-1");
    for (int q = 0; q < 10; ++q)
        Repondre(form, "k:" + FormatFloat(form.Serie->Items(q)->Abscisse));
    QStringList textes;
    for (const BoxRequest& b : boxes.Boxes())
        textes << b.text;
    return textes;
}

void TestJournalExercice::journalImpossible_data() {
    QTest::addColumn<QString>("panne");
    QTest::newRow("read-only folder") << "ouverture";
    QTest::newRow("full disk") << "ecriture";
}

// The series goes on, the score is saved as ever, and the summary says in
// one more sentence that the answers were not kept.
void TestJournalExercice::journalImpossible() {
    QFETCH(QString, panne);
    JournalEnPanne calls;
    calls.panne = panne;
    FileCalls* avant = SetFileCalls(&calls);
    const QStringList textes = SerieJuste(QByteArray());
    SetFileCalls(avant);
    QCOMPARE(textes.size(), 11);
    QCOMPARE(textes.count(QString::fromUtf8("Trés bien")), 10);
    QCOMPARE(textes.last(), QString::fromUtf8("Bravo !\rTon score est de 100%.\r\r") +
                                QString::fromUtf8(TForm1::TexteJournalPerdu) + QChar('\r'));
    QCOMPARE(eleves::Lire(Score()),
             eleves::Fiche("DUPONT", "Pierre", "CM2") + eleves::Ligne("Lire1", "TST_JOUR", 1, 100));
    QCOMPARE(scores::LireJournal(Journal(), nullptr).lues, 0);
}

void TestJournalExercice::journalAZero() {
    const QStringList textes = SerieJuste("[TAVODPR]\nJournal=0\n");
    QCOMPARE(textes.last(), QString::fromUtf8("Bravo !\rTon score est de 100%.\r"));
    QCOMPARE(QDir(dossier_->path()).entryList(QDir::Files), QStringList{"PIERRE.sco"});
}

// What the family's older programs see: the same bytes, journal or not.
void TestJournalExercice::scoreIdentiqueSansJournal() {
    SerieJuste("[TAVODPR]\nJournal=1\n");
    const QByteArray avec = eleves::Lire(Score());
    QVERIFY(QFile::exists(Journal()));
    QVERIFY(QFile::remove(Journal()));
    eleves::Ecrire(Score(), eleves::Fiche("DUPONT", "Pierre", "CM2"));
    SerieJuste("[TAVODPR]\nJournal=0\n");
    QCOMPARE(eleves::Lire(Score()), avec);
    QVERIFY(!QFile::exists(Journal()));
}

void TestJournalExercice::explicationMontree_data() {
    QTest::addColumn<QByteArray>("reglages");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("explication"); // empty: none shown
    QTest::newRow("read mode, by default")
        << QByteArray() << "/-4"
        << "k:15,3"
        << QString::fromUtf8("Une graduation vaut 0,01. A est à 3 graduations à droite de 1,5 : "
                             "son abscisse est 1,53. Attention à la virgule : tu as répondu 15,3 "
                             "au lieu de 1,53.");
    QTest::newRow("place mode, Explication=1")
        << QByteArray("[TAVODPR]\nExplication=1\n") << "/4"
        << "f:+4"
        << QString::fromUtf8("Une graduation vaut 0,01. 1,53 est à 3 graduations à droite de 1,5. "
                             "Tu es à une graduation de la bonne réponse : compte les graduations "
                             "une par une.");
    QTest::newRow("Explication=0") << QByteArray("[TAVODPR]\nExplication=0\n") << "/-4"
                                   << "k:15,3" << QString();
    QTest::newRow("Correction=0 takes it away")
        << QByteArray("[TAVODPR]\nCorrection=0\nExplication=1\n") << "/-4"
        << "k:15,3" << QString();
}

// While the box is open: the sentence in the window, clear of the line and
// in the line's description; gone with the box.
void TestJournalExercice::explicationMontree() {
    QFETCH(QByteArray, reglages);
    QFETCH(QString, argument);
    QFETCH(QString, reponse);
    QFETCH(QString, explication);
    EcrireReglages(reglages);
    RandomScript script({8});
    BoxRecorder boxes;
    TForm1 form;
    Demarrer(form, argument);
    if (!form.ModeLire) // A from the middle (1.5) to the first labelled graduation
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(form.TavoPlan1(), Qt::Key_Left);
    auto* label = form.findChild<QLabel*>(QStringLiteral("LabelExplication"));
    QVERIFY(label);
    bool vu = false, visible = false;
    QString texte, decrite;
    QRect zone;
    boxes.onBox = [&](const BoxRequest& b) {
        vu = BoiteFausse(b);
        visible = label->isVisible();
        texte = label->text();
        decrite = form.TavoPlan1()->accessibleDescription();
        zone = QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    };
    Repondre(form, reponse);
    QVERIFY(vu);
    QCOMPARE(visible, !explication.isEmpty());
    QCOMPARE(form.ExplicationMontree, QString());
    QVERIFY(!label->isVisible());
    if (explication.isEmpty()) {
        QVERIFY(!decrite.contains("Une graduation vaut"));
        return;
    }
    // The kind of mistake on a line of its own, no line starting with ":".
    QCOMPARE(QString(texte).replace('\n', ' ').replace(QChar(0xA0), ' '), explication);
    QVERIFY(decrite.endsWith(explication));
    const QRect ligne(form.TavoPlan1()->mapToGlobal(QPoint(0, 0)), form.TavoPlan1()->size());
    QVERIFY(!zone.intersects(ligne));
    QVERIFY(label->fontMetrics()
                .boundingRect(zone, Qt::TextWordWrap | Qt::AlignCenter, texte)
                .height() <= zone.height());
}

void TestJournalExercice::revueExpliquee_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("reponses");
    QTest::addColumn<QStringList>("ecarts");
    QTest::addColumn<QStringList>("explications");
    const QString zero = QString::fromUtf8(
        "Une graduation vaut 1. A est sur la graduation où est écrit 0 : son abscisse est 0.");
    QStringList tapees{"k:5", "k:0", "k:-1"};
    QStringList ecarts{"+5", "", "-1"};
    QStringList explications{"Question 1 : " + zero,
                             "Question 3 : " + zero +
                                 QString::fromUtf8(" Tu es à une graduation de la bonne réponse : "
                                                   "compte les graduations une par une.")};
    for (int q = 3; q < 10; ++q) {
        tapees << "k:0";
        ecarts << "";
    }
    QTest::newRow("read mode") << "/-1" << tapees << ecarts << explications;
    QStringList clics{"c:209", "c:219", "c:249"};
    QStringList ecartsPlaces{"-0,5", "", "+1,5"};
    const QString placer =
        QString::fromUtf8("Une graduation vaut 1. 0 est le nombre écrit sous sa graduation.");
    QStringList placees{"Question 1 : " + placer, "Question 3 : " + placer};
    for (int q = 3; q < 10; ++q) {
        clics << "c:219";
        ecartsPlaces << "";
    }
    QTest::newRow("place mode") << "/1" << clics << ecartsPlaces << placees;
    // 1,55 at column 219 of a line in hundredths: 11 pixels off is 0,55 of a
    // step, shown 1,5555 -> 1,556 away from the answer, and so its distance.
    QStringList clicsCentiemes{"c:230", "c:208"};
    QStringList ecartsCentiemes{"+0,6", "-0,6"};
    const QString centiemes =
        QString::fromUtf8("Une graduation vaut 0,01. 1,55 est à 5 graduations à droite de 1,5.");
    for (int q = 2; q < 10; ++q) {
        clicsCentiemes << "c:219";
        ecartsCentiemes << "";
    }
    QTest::newRow("place mode, hundredths, halfway between two tenths of a step")
        << "/4" << clicsCentiemes << ecartsCentiemes
        << QStringList{"Question 1 : " + centiemes, "Question 2 : " + centiemes};
}

// "Tes réponses" gives each wrong answer its distance in graduations and
// the explanation the window showed.
void TestJournalExercice::revueExpliquee() {
    QFETCH(QString, argument);
    QFETCH(QStringList, reponses);
    QFETCH(QStringList, ecarts);
    QFETCH(QStringList, explications);
    EcrireReglages("[TAVODPR]\nRevue=1\n");
    RandomScript script({10});
    BoxRecorder boxes;
    QStringList vusEcarts, vuesExplications;
    eleves::PiloteModal pilote("TFormRevue", [&](QWidget* w) {
        auto* table = w->findChild<QTableWidget*>("TableReponses");
        QCOMPARE(table->columnCount(), 5);
        for (int i = 0; i < table->rowCount(); ++i)
            vusEcarts << table->item(i, 4)->text();
        auto* pourquoi = w->findChild<QPlainTextEdit*>("TexteExplications");
        vuesExplications = pourquoi->toPlainText().split('\n');
        // Within the design's screen, as the program's other windows.
        QVERIFY(w->width() <= 640 && w->height() <= 480);
        static_cast<QDialog*>(w)->accept();
    });
    TForm1 form;
    Demarrer(form, argument);
    for (const QString& r : reponses)
        Repondre(form, r);
    QVERIFY(pilote.Vu());
    QCOMPARE(vusEcarts, ecarts);
    QCOMPARE(vuesExplications, explications);
}

QTEST_MAIN(TestJournalExercice)
#include "tst_journalexercice.moc"
