// The whole program with a real screen reader, as a blind pupil uses it:
// the real binary on a private X server with a window manager, Orca
// listening, speech-dispatcher's dummy output module taking what Orca says
// (tests/e2e/avec-lecteur-ecran.sh). What is asserted is what Orca handed
// to speech, read back from speech-dispatcher's log.
//
// A known pupil places the ten points of a series started with /1 by the
// keys alone (Home, Right up to the point, Enter), one of them a grid line
// too far; then reads the ten points of a series started with /-3, typing
// the answers, one of them wrong, one confirmed on "Vérification", and goes
// through the review. At each step the reader must have said: the question
// and what to do, once and after the previous box; where A stands after a
// move; the verdict, with the right answer after a mistake; the answer
// box's name; the review's cells with their columns.

#include "common/eleves.h"
#include "e2e/pilotex.h"
#include "exercise/descriptionligne.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/numberformat.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const kGraine = "31415";
const QString kTitreFenetre = QStringLiteral("Dizuvedid ir avedez udavodadu");
const QString kCode = QStringLiteral("ORCA");

using pilotex::Xdotool;

// What speech-dispatcher was given to speak, one text per utterance, read
// from its log as it grows. Orca sends SSML: the marks are dropped.
class Ecoute {
public:
    explicit Ecoute(const QString& journal) : journal_(journal) {}

    void Lire() {
        QFile f(journal_);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(lu_))
            return;
        const QByteArray neuf = f.readAll();
        const qsizetype fin = neuf.lastIndexOf('\n');
        if (fin < 0)
            return;
        lu_ += fin + 1;
        for (const QByteArray& ligne : neuf.left(fin).split('\n')) {
            // A text of several lines goes on, unprefixed, on the next
            // lines of the log, up to its end tag.
            const qsizetype data = ligne.indexOf("DATA:|<speak>");
            if (data >= 0)
                enCours_ = QString::fromUtf8(ligne.mid(data + 6));
            else if (!enCours_.isNull())
                enCours_ += QLatin1Char(' ') + QString::fromUtf8(ligne);
            else
                continue;
            const qsizetype finTexte = enCours_.indexOf(QLatin1String("</speak>"));
            if (finTexte >= 0) {
                dites_ << Texte(enCours_.left(finTexte));
                enCours_ = QString();
            }
        }
    }

    // Waits until something said since the mark contains the phrase.
    bool Entendre(const QString& phrase, int delai = 10000) {
        QElapsedTimer horloge;
        horloge.start();
        for (;;) {
            Lire();
            for (qsizetype i = marque_; i < dites_.size(); ++i)
                if (dites_[i].contains(phrase))
                    return true;
            if (horloge.elapsed() > delai)
                return false;
            QTest::qWait(25);
        }
    }

    void Marquer() {
        Lire();
        marque_ = dites_.size();
    }
    QStringList Depuis() const { return dites_.mid(marque_); }
    const QStringList& Tout() const { return dites_; }
    // How often the phrase was said since the series started.
    int Combien(const QString& phrase) const {
        int n = 0;
        for (qsizetype i = debut_; i < dites_.size(); ++i)
            n += dites_[i].count(phrase);
        return n;
    }
    void Commencer() {
        Marquer();
        debut_ = marque_;
    }

private:
    static QString Texte(QString ssml) {
        ssml.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        ssml.replace(QLatin1String("&apos;"), QLatin1String("'"));
        ssml.replace(QLatin1String("&quot;"), QLatin1String("\""));
        ssml.replace(QLatin1String("&lt;"), QLatin1String("<"));
        ssml.replace(QLatin1String("&gt;"), QLatin1String(">"));
        ssml.replace(QLatin1String("&amp;"), QLatin1String("&"));
        return ssml.simplified();
    }

    QString journal_;
    qint64 lu_ = 0;
    QString enCours_;
    QStringList dites_;
    qsizetype marque_ = 0;
    qsizetype debut_ = 0;
};

// One question as the driver expects to hear it.
struct Attendu {
    QString abscisse;   // as the program writes it
    int touches = 0;    // place mode: Right presses from the first grid line
    QString placeJuste; // place mode: where A stands on the right grid line
};

// The series the program will ask under the argument, from the same seed,
// in a window of our own on the same screen, gone before the program starts.
QList<Attendu> Serie(const QString& argument) {
    QList<Attendu> liste;
    platform::SetParams({argument, kCode});
    qputenv("TAVODPR_GRAINE", kGraine);
    {
        TForm1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return liste;
        TTavoPlan& plan = *form.TavoPlan1();
        const std::vector<int16_t> grille = plan.ColonnesGrille();
        for (int k = 0; k < form.Serie->Count(); ++k) {
            Attendu a;
            const double x = form.Serie->Items(k)->Abscisse;
            a.abscisse = platform::FormatFloat(x);
            int16_t colonne = 0;
            int16_t rangee = 0;
            plan.PixelDeValeur(form.PositionDeValeur(x), 0, colonne, rangee);
            a.touches = int(std::find(grille.begin(), grille.end(), colonne) - grille.begin());
            form.IndexQuestion = int16_t(k);
            form.QuestionCourante = form.Serie->Items(k);
            a.placeJuste = PlaceDuPointA(LigneDuPlan(plan, form, colonne));
            liste << a;
        }
    }
    QCoreApplication::processEvents();
    qunsetenv("TAVODPR_GRAINE");
    platform::ResetParams();
    return liste;
}

} // namespace

class TestLecteurDEcran : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void serieAuClavierAvecOrca();
    void serieLueAvecOrca();

private:
    void Touche(const QString& touche) { Xdotool({"key", touche}); }
    // Starts the program; gives once Orca has read its first question.
    void Lancer(QProcess& programme, const QString& argument, const QString& reglages);
    // The box of an answer: heard with its text, then closed by Enter; the
    // next thing heard must be the next question and never this one.
    void FermerBoite(const QString& texte, const QString& aussi, int question);
    void Finir(const QString& resume);

    std::unique_ptr<QTemporaryDir> racine_;
    QString dossier_;
    std::unique_ptr<Ecoute> ecoute_;
};

void TestLecteurDEcran::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("no X server: this test runs under xvfb-run");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    QVERIFY2(QFileInfo(TAVODPR_BINAIRE).isExecutable(), TAVODPR_BINAIRE);
    const QString journaux = qEnvironmentVariable("TAVO_LECTEUR_JOURNAUX");
    QVERIFY2(!journaux.isEmpty(), "runs under tests/e2e/avec-lecteur-ecran.sh");
    ecoute_ = std::make_unique<Ecoute>(journaux + "/speech-dispatcher.log");
    // Orca is up once it has said so.
    QVERIFY2(ecoute_->Entendre("Screen reader on", 20000),
             "Orca said nothing: see orca.debug and speechd.out beside the log");
    racine_ = std::make_unique<QTemporaryDir>();
    QVERIFY(racine_->isValid());
    dossier_ = racine_->filePath("scores");
    QVERIFY(QDir().mkpath(dossier_));
    QVERIFY(QDir().mkpath(racine_->filePath("config")));
    eleves::Ecrire(dossier_ + "/ORCA.sco", eleves::Fiche("MARTIN", "Lea", "CE2"));
    scores::SetDossierScores(dossier_);
}

void TestLecteurDEcran::cleanupTestCase() {
    if (!ecoute_)
        return;
    ecoute_->Lire();
    qInfo().noquote() << "What Orca said:\n  " + ecoute_->Tout().join("\n  ");
}

void TestLecteurDEcran::Lancer(QProcess& programme, const QString& argument,
                               const QString& reglages) {
    eleves::Ecrire(racine_->filePath("config/rodazuve.ini"),
                   "[Installation]\r\nScores=" + dossier_.toUtf8() + "\r\n" + reglages.toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", racine_->path());
    env.insert("XDG_CONFIG_HOME", racine_->filePath("config"));
    env.insert("XDG_DATA_HOME", racine_->filePath("data"));
    env.insert("TAVODPR_GRAINE", kGraine);
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Qt's bridge to AT-SPI must come on because Orca runs, as on a
    // pupil's desktop: nothing forces it.
    env.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    programme.setProcessEnvironment(env);
    programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ecoute_->Commencer();
    programme.start(TAVODPR_BINAIRE, {argument, kCode});
    QVERIFY(programme.waitForStarted());
}

void TestLecteurDEcran::FermerBoite(const QString& texte, const QString& aussi, int question) {
    QVERIFY2(ecoute_->Entendre(texte),
             qPrintable("the box was not read: " + texte + "\n" + ecoute_->Depuis().join("\n")));
    if (!aussi.isEmpty())
        QVERIFY2(ecoute_->Entendre(aussi), qPrintable("not said with the box: " + aussi + "\n" +
                                                      ecoute_->Depuis().join("\n")));
    // The box has the keyboard once Orca has read its button.
    QVERIFY2(ecoute_->Entendre("OK push button"), qPrintable(ecoute_->Depuis().join("\n")));
    ecoute_->Marquer();
    Touche("Return");
    if (question > 10)
        return;
    const QString suivante = QString("Question %1 sur 10.").arg(question);
    QVERIFY2(ecoute_->Entendre(suivante),
             qPrintable("no announcement of " + suivante + "\n" + ecoute_->Depuis().join("\n")));
    const QString precedente = QString("Question %1 sur 10.").arg(question - 1);
    for (const QString& dit : ecoute_->Depuis())
        QVERIFY2(!dit.contains(precedente) && !dit.contains(QString::fromUtf8("était")),
                 qPrintable("the answered question again after its box: " + dit));
}

void TestLecteurDEcran::Finir(const QString& resume) {
    QVERIFY2(ecoute_->Entendre(resume), qPrintable(ecoute_->Depuis().join("\n")));
    QVERIFY2(ecoute_->Entendre("OK push button"), qPrintable(ecoute_->Depuis().join("\n")));
    Touche("Return");
}

void TestLecteurDEcran::serieAuClavierAvecOrca() {
    const QList<Attendu> serie = Serie("/1");
    QCOMPARE(serie.size(), 10);
    const int fausse = 1; // the second question: one grid line too far
    QProcess programme;
    Lancer(programme, "/1", QString());
    for (int k = 0; k < 10; ++k) {
        const QString annonce = QString("Question %1 sur 10. Place le point A d'abscisse %2.")
                                    .arg(k + 1)
                                    .arg(serie[k].abscisse);
        QVERIFY2(ecoute_->Entendre(annonce, k == 0 ? 20000 : 10000),
                 qPrintable("not heard: " + annonce + "\n" + ecoute_->Depuis().join("\n")));
        if (k == 0)
            QVERIFY2(ecoute_->Entendre("Droite graduée slider"),
                     qPrintable(ecoute_->Depuis().join("\n")));
        ecoute_->Marquer();
        Touche("Home");
        QVERIFY2(ecoute_->Entendre("Le point A est sur la 10e graduation à gauche de la "
                                   "graduation marquée 0."),
                 qPrintable(ecoute_->Depuis().join("\n")));
        // The wrong answer goes one grid line further, back from the end.
        const int touches = serie[k].touches + (k == fausse ? (serie[k].touches < 20 ? 1 : -1) : 0);
        for (int n = 0; n < touches; ++n)
            Touche("Right");
        if (k != fausse && touches > 0) {
            ecoute_->Marquer();
            // Where A stands after the last move, said briefly.
            QVERIFY2(ecoute_->Entendre("notification " + serie[k].placeJuste),
                     qPrintable(serie[k].placeJuste + "\n" + ecoute_->Depuis().join("\n")));
        }
        ecoute_->Marquer();
        Touche("Return");
        if (k == fausse)
            FermerBoite(QString::fromUtf8("Erreur, passons à la suite"),
                        QString::fromUtf8("La bonne réponse était la graduation d'abscisse ") +
                            serie[k].abscisse + ".",
                        k + 2);
        else
            FermerBoite(QString::fromUtf8("Trés bien"), QString(), k + 2);
        if (QTest::currentTestFailed())
            return;
    }
    Finir("Ton score est de 90%.");
    QVERIFY2(programme.waitForFinished(10000), "the program did not end");
    QCOMPARE(programme.exitCode(), 0);
    for (int k = 1; k <= 10; ++k)
        QCOMPARE(ecoute_->Combien(QString("Question %1 sur 10.").arg(k)), 1);
}

void TestLecteurDEcran::serieLueAvecOrca() {
    const QList<Attendu> serie = Serie("/-3");
    QCOMPARE(serie.size(), 10);
    const int fausse = 2;
    const int parLeBouton = 1;
    QProcess programme;
    Lancer(programme, "/-3", "[TAVODPR]\r\nRevue=1\r\n");
    for (int k = 0; k < 10; ++k) {
        const QString annonce =
            QString("Question %1 sur 10. Lis l'abscisse du point A.").arg(k + 1);
        QVERIFY2(ecoute_->Entendre(annonce, k == 0 ? 20000 : 10000),
                 qPrintable("not heard: " + annonce + "\n" + ecoute_->Depuis().join("\n")));
        // The answer box, by its name, is where the question is heard.
        QVERIFY2(ecoute_->Entendre("Abscisse du point A text"),
                 qPrintable(ecoute_->Depuis().join("\n")));
        const QString reponse = k == fausse ? QString("9,5") : serie[k].abscisse;
        // "--": a negative answer is not an option of xdotool's.
        Xdotool({"type", "--delay", "15", "--", reponse});
        ecoute_->Marquer();
        if (k == parLeBouton) {
            Touche("Tab");
            QVERIFY2(ecoute_->Entendre(QString::fromUtf8("Vérification push button")),
                     qPrintable(ecoute_->Depuis().join("\n")));
            ecoute_->Marquer();
            Touche("space");
        } else {
            Touche("Return");
        }
        if (k == fausse)
            FermerBoite(QString::fromUtf8("Erreur, passons à la suite"),
                        QString::fromUtf8("L'abscisse du point A était ") + serie[k].abscisse + ".",
                        k + 2);
        else
            FermerBoite(QString::fromUtf8("Trés bien"), QString(), k + 2);
        if (QTest::currentTestFailed())
            return;
    }
    Finir("Ton score est de 90%.");
    // The review: its title, then each row with its columns' names.
    QVERIFY2(ecoute_->Entendre(QString::fromUtf8("Tes réponses")),
             qPrintable(ecoute_->Depuis().join("\n")));
    QVERIFY2(ecoute_->Entendre("table with 10 rows"), qPrintable(ecoute_->Depuis().join("\n")));
    ecoute_->Marquer();
    Touche("Tab");
    for (int i = 0; i < fausse; ++i)
        Touche("Down");
    const QString ligne = QString::fromUtf8("Question %1. Abscisse de A %2. Ta réponse 9,5. "
                                            "Résultat faux.")
                              .arg(fausse + 1)
                              .arg(serie[fausse].abscisse);
    QVERIFY2(ecoute_->Entendre(QString::fromUtf8("Résultat faux")),
             qPrintable(ecoute_->Depuis().join("\n")));
    QVERIFY2(ecoute_->Depuis().join(" ").contains(ligne),
             qPrintable(ligne + "\n" + ecoute_->Depuis().join("\n")));
    Touche("Escape");
    QVERIFY2(programme.waitForFinished(10000), "the program did not end");
    QCOMPARE(programme.exitCode(), 0);
    for (int k = 1; k <= 10; ++k)
        QCOMPARE(ecoute_->Combien(QString("Question %1 sur 10.").arg(k)), 1);

    QCOMPARE(eleves::Lire(dossier_ + "/ORCA.sco"), eleves::Fiche("MARTIN", "Lea", "CE2") +
                                                       eleves::Ligne("Placer1", "TAVODPR", 1, 90) +
                                                       eleves::Ligne("Lire3", "TAVODPR", 1, 90));
}

QTEST_MAIN(TestLecteurDEcran)
#include "e2e_orca.moc"
