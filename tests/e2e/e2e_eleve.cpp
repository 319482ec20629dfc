// The whole program as a pupil uses it: the real binary on a private X
// server, driven by xdotool with the real keyboard and mouse events. A new
// pupil registers and places the ten points of a series started with /3;
// then, named on the command line, he does a second series. The score file
// must then hold his header and one line Placer3 / TAVODPR with the attempts
// and the score, to the byte.
//
// Where to click: the program draws its series from the seed given in
// TAVODPR_GRAINE; this driver first builds the same main window in its own
// process on the same screen, with the same seed, and reads from it the
// screen column of every point of the series. Its window is gone before the
// program starts.

#include "common/eleves.h"
#include "e2e/pilotex.h"
#include "exercise/optiondlg.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/zoom.h"
#include "scores/journal.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const char* const kGraine = "20240917";
const QString kTitreFenetre = QStringLiteral("Dizuvedid ir avedez udavodadu");

using pilotex::Fenetres;
using pilotex::Xdotool;

} // namespace

class TestBoutEnBout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void newPupilThenKnownPupil();
    void readOnlySettings();
    void missingScoresFolder();

private:
    // The id of a visible window of that title not seen yet (none: empty,
    // after the delay). Remembers it.
    QString Attendre(const QString& titre, int delai = 10000);
    void Focaliser(const QString& id);
    void Taper(const QString& texte);
    void Touche(const QString& touche);
    // Answers the ten questions by clicking at the given screen points; each
    // answer must bring the "Trés bien" box.
    void RepondreSerie();
    // Waits for the summary box, closes it, and for the program's end.
    void Conclure(QProcess& programme);
    QProcessEnvironment Environnement() const;
    QString Trace(QProcess& programme);

    std::unique_ptr<QTemporaryDir> racine_;
    QList<QPoint> points_;
    QSet<QString> vues_;
    QString traces_;
};

void TestBoutEnBout::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("no X server: this test runs under xvfb-run");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(),
             "xdotool is missing (make test installs it)");
    QVERIFY2(QFileInfo(TAVODPR_BINAIRE).isExecutable(), TAVODPR_BINAIRE);
    racine_ = std::make_unique<QTemporaryDir>();
    QVERIFY(racine_->isValid());

    // The same window, the same seed, the same screen: the points the
    // program will ask for. A pupil of our own, in a folder of our own, lets
    // it start without any dialog.
    const QString temoin = racine_->filePath("temoin");
    QVERIFY(QDir().mkpath(temoin));
    eleves::Ecrire(temoin + "/TEMOIN.sco", eleves::Fiche("T", "T", "T"));
    scores::SetDossierScores(temoin);
    platform::SetParams({"/3", "TEMOIN"});
    qputenv("TAVODPR_GRAINE", kGraine);
    // The program scales its design to the screen; so does this copy.
    platform::AppliquerZoom();
    Form1 = new TForm1;
    OptionDlg = new TOptionDlg;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->windowTitle(), kTitreFenetre);
    QVERIFY(!Form1->ModeLire);
    QCOMPARE(Form1->Serie->Count(), 10);
    // The whole screen, in its device pixels, whatever the zoom.
    const double f = Form1->devicePixelRatioF();
    const QSize ecran = Form1->screen()->geometry().size() * f;
    QVERIFY2(qAbs(Form1->width() * f - ecran.width()) < f + 1 &&
                 qAbs(Form1->height() * f - ecran.height()) < f + 1,
             qPrintable(QString("window %1 x %2 at %3 on a screen of %4 x %5")
                            .arg(Form1->width())
                            .arg(Form1->height())
                            .arg(f)
                            .arg(ecran.width())
                            .arg(ecran.height())));
    TTavoPlan* plan = Form1->TavoPlan1();
    for (int k = 0; k < Form1->Serie->Count(); ++k) {
        int16_t colonne = 0;
        int16_t ligne = 0;
        plan->PixelDeValeur(Form1->PositionDeValeur(Form1->Serie->Items(k)->Abscisse), 0, colonne,
                            ligne);
        // xdotool speaks in the screen's device pixels: the middle of the
        // block that shows the point's design column.
        const QPointF logique = plan->mapToGlobal(plan->PositionDePixel(QPoint(colonne, ligne)));
        points_.append((logique * f).toPoint());
    }
    delete OptionDlg;
    OptionDlg = nullptr;
    delete Form1;
    QCoreApplication::processEvents();
    qunsetenv("TAVODPR_GRAINE");
    QVERIFY(Fenetres(kTitreFenetre).isEmpty());
}

QProcessEnvironment TestBoutEnBout::Environnement() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", racine_->path());
    env.insert("XDG_CONFIG_HOME", racine_->filePath("config"));
    env.insert("XDG_DATA_HOME", racine_->filePath("data"));
    env.insert("TAVODPR_GRAINE", kGraine);
    env.insert("TAVODPR_TRACE_BOITES", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

QString TestBoutEnBout::Attendre(const QString& titre, int delai) {
    QElapsedTimer horloge;
    horloge.start();
    while (horloge.elapsed() < delai) {
        for (const QString& id : Fenetres(titre))
            if (!vues_.contains(id)) {
                vues_.insert(id);
                return id;
            }
        QTest::qWait(20);
    }
    return QString();
}

void TestBoutEnBout::Focaliser(const QString& id) {
    // No window manager: the window gets the keyboard from us.
    Xdotool({"windowfocus", "--sync", id});
}

void TestBoutEnBout::Taper(const QString& texte) {
    Xdotool({"type", "--delay", "15", texte});
}

void TestBoutEnBout::Touche(const QString& touche) {
    Xdotool({"key", touche});
}

void TestBoutEnBout::RepondreSerie() {
    for (int k = 0; k < points_.size(); ++k) {
        const QPoint p = points_.at(k);
        // Moved there from beside it, so that the line sees a move even when
        // the point is where the mouse already stands. Events that reach the
        // window while the last box is still being taken down are dropped,
        // as for any blocked window: a click that brings no box is given
        // again (a box still to come blocks the second one in its turn).
        QString boite;
        for (int essai = 0; essai < 3 && boite.isEmpty(); ++essai) {
            Xdotool({"mousemove", QString::number(p.x() + 9), QString::number(p.y())});
            Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
            Xdotool({"click", "1"});
            boite = Attendre("(Information|Avertissement)", 3000);
        }
        QVERIFY2(!boite.isEmpty(), qPrintable(QString("no box after answer %1").arg(k + 1)));
        QCOMPARE(Xdotool({"getwindowname", boite}), QString("Information"));
        Focaliser(boite);
        Touche("Return");
    }
}

void TestBoutEnBout::Conclure(QProcess& programme) {
    const QString resume = Attendre("Information");
    QVERIFY2(!resume.isEmpty(), "no summary box");
    Focaliser(resume);
    Touche("Return");
    QVERIFY2(programme.waitForFinished(10000), "the program did not end");
    QCOMPARE(programme.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programme.exitCode(), 0);
}

QString TestBoutEnBout::Trace(QProcess& programme) {
    QStringList boites;
    for (const QString& ligne : QString::fromUtf8(programme.readAllStandardError()).split('\n'))
        if (ligne.startsWith("BOITE\t"))
            boites << ligne.mid(6);
    return boites.join('\n');
}

void TestBoutEnBout::newPupilThenKnownPupil() {
    const QString dossier = racine_->filePath("scores");
    QVERIFY(QDir().mkpath(dossier));
    QVERIFY(QDir().mkpath(racine_->filePath("config")));
    eleves::Ecrire(racine_->filePath("config/rodazuve.ini"),
                   "[Installation]\r\nScores=" + dossier.toUtf8() + "\r\n");
    QString bienDix;
    for (int k = 0; k < 10; ++k)
        bienDix += "Information\tTrés bien\n";
    const QString bravo = "Information\tBravo !\\rTon score est de 100%.\\r";

    // A new pupil: code, registration, ten right answers.
    QProcess premier;
    premier.setProcessEnvironment(Environnement());
    premier.start(TAVODPR_BINAIRE, {"/3"});
    QVERIFY(premier.waitForStarted());
    const QString code = Attendre("Contrôle d'identification RodaZuve");
    QVERIFY2(!code.isEmpty(), "no code dialog");
    Focaliser(code);
    Taper("nouveau1");
    Touche("Return");
    const QString inconnu = Attendre("Idnetification RodaZuve");
    QVERIFY2(!inconnu.isEmpty(), "no box for the unknown code");
    Focaliser(inconnu);
    Touche("Return"); // OK: register
    const QString inscription = Attendre("Inscription dans la base RodaZuve");
    QVERIFY2(!inscription.isEmpty(), "no registration");
    Focaliser(inscription);
    Taper("DUPONT");
    Touche("Down");
    Taper("Pierre");
    Touche("Down");
    Taper("CM2");
    Touche("Return");
    QVERIFY2(!Attendre(kTitreFenetre).isEmpty(), "no main window");
    RepondreSerie();
    Conclure(premier);
    QCOMPARE(Trace(premier), "Idnetification RodaZuve\t\\r    CODE INCONNU !                     "
                             "\\r\\r    Faut-il faire une inscription ?    \\r\n" +
                                 bienDix + bravo);
    const QByteArray fiche = eleves::Fiche("DUPONT", "Pierre", "CM2");
    // Beside the score file, the journal of its ten answers.
    QCOMPARE(QDir(dossier).entryList(QDir::Files), (QStringList{"NOUVEAU1.jrn", "NOUVEAU1.sco"}));
    QCOMPARE(eleves::Lire(dossier + "/NOUVEAU1.sco"),
             fiche + eleves::Ligne("Placer3", "TAVODPR", 1, 100));

    // The same pupil named on the command line: no dialog at all. A new
    // client of the X server may be given the ids the last one had.
    vues_.clear();
    QProcess second;
    second.setProcessEnvironment(Environnement());
    second.start(TAVODPR_BINAIRE, {"/3", "NOUVEAU1"});
    QVERIFY(second.waitForStarted());
    QVERIFY2(!Attendre(kTitreFenetre).isEmpty(), "no main window");
    QVERIFY(Fenetres("Contrôle d'identification RodaZuve").isEmpty());
    RepondreSerie();
    Conclure(second);
    QCOMPARE(Trace(second), bienDix + bravo);
    QCOMPARE(eleves::Lire(dossier + "/NOUVEAU1.sco"),
             fiche + eleves::Ligne("Placer3", "TAVODPR", 2, 100));
    // Every answer of both series, in order, read back whole.
    QStringList questions;
    const scores::BilanJournal bilan =
        scores::LireJournal(dossier + "/NOUVEAU1.jrn", [&](const scores::LigneJournal& l) {
            if (l.theme == "Placer3" && l.mode == "placer" && l.cas == 3 && l.juste &&
                l.ecart && l.pae && l.erreur.isEmpty())
                questions << QString::number(l.question);
            return true;
        });
    QCOMPARE(bilan.abimees + bilan.inconnues, 0);
    QVERIFY(!bilan.dechiree);
    const QString serie = "1 2 3 4 5 6 7 8 9 10";
    QCOMPARE(questions.join(' '), serie + ' ' + serie);
}

// A settings file the administrator made read-only, already naming the
// folder: the program says nothing of it and the score is saved. Root
// writes read-only files all the same, so for root the file is also made
// immutable where the file system allows it.
void TestBoutEnBout::readOnlySettings() {
    const QString dossier = racine_->filePath("protege");
    QVERIFY(QDir().mkpath(dossier));
    eleves::Ecrire(dossier + "/LECTEUR.sco", eleves::Fiche("MARTIN", "Zoe", "CE2"));
    const QString config = racine_->filePath("config-protegee");
    QVERIFY(QDir().mkpath(config));
    const QString ini = config + "/rodazuve.ini";
    const QByteArray contenu = "; famille\r\n[Installation]\r\nScores=" + dossier.toUtf8() + "\r\n";
    eleves::Ecrire(ini, contenu);
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    bool immuable = false;
    if (geteuid() == 0)
        immuable = QProcess::execute("chattr", {"+i", ini}) == 0;
    // Undone on every way out, a failed check included: an immutable file
    // would keep the build folder from ever being removed.
    struct Degel {
        QString fichier;
        bool actif;
        ~Degel() {
            if (actif)
                QProcess::execute("chattr", {"-i", fichier});
        }
    } degel{ini, immuable};

    vues_.clear();
    QProcess programme;
    QProcessEnvironment env = Environnement();
    env.insert("XDG_CONFIG_HOME", config);
    programme.setProcessEnvironment(env);
    programme.start(TAVODPR_BINAIRE, {"/3", "LECTEUR"});
    QVERIFY(programme.waitForStarted());
    const bool fenetre = !Attendre(kTitreFenetre).isEmpty();
    if (fenetre) {
        RepondreSerie();
        Conclure(programme);
    } else {
        programme.kill();
        programme.waitForFinished();
    }
    QVERIFY2(fenetre, "no main window");
    QString bienDix;
    for (int k = 0; k < 10; ++k)
        bienDix += "Information\tTrés bien\n";
    QCOMPARE(Trace(programme), bienDix + "Information\tBravo !\\rTon score est de 100%.\\r");
    QCOMPARE(eleves::Lire(ini), contenu);
    QCOMPARE(eleves::Lire(dossier + "/LECTEUR.sco"),
             eleves::Fiche("MARTIN", "Zoe", "CE2") + eleves::Ligne("Placer3", "TAVODPR", 1, 100));
}

// A configured scores folder that does not exist: one box names it before
// anything else, the pupil is not registered elsewhere, the exercise runs,
// and the summary says the score was not saved.
void TestBoutEnBout::missingScoresFolder() {
    const QString absent = racine_->filePath("partage-absent");
    const QString config = racine_->filePath("config-absent");
    QVERIFY(QDir().mkpath(config));
    eleves::Ecrire(config + "/rodazuve.ini",
                   "[Installation]\r\nScores=" + absent.toUtf8() + "\r\n");

    vues_.clear();
    QProcess programme;
    QProcessEnvironment env = Environnement();
    env.insert("XDG_CONFIG_HOME", config);
    programme.setProcessEnvironment(env);
    programme.start(TAVODPR_BINAIRE, {"/3"});
    QVERIFY(programme.waitForStarted());
    const QString boite = Attendre("Dossier des scores");
    QVERIFY2(!boite.isEmpty(), "no box about the scores folder");
    QVERIFY(Fenetres("Contrôle d'identification RodaZuve").isEmpty());
    Focaliser(boite);
    Touche("Return");
    const QString code = Attendre("Contrôle d'identification RodaZuve");
    QVERIFY2(!code.isEmpty(), "no code dialog");
    Focaliser(code);
    Taper("nouveau1");
    Touche("Return");
    const QString refus = Attendre("Dossier des scores");
    QVERIFY2(!refus.isEmpty(), "no box refusing the registration");
    Focaliser(refus);
    Touche("Return");
    QVERIFY2(!Attendre(kTitreFenetre).isEmpty(), "no main window");
    QVERIFY(Fenetres("Inscription dans la base RodaZuve").isEmpty());
    RepondreSerie();
    Conclure(programme);
    const QString dossier = "Dossier des scores\tLe dossier des scores « " + absent +
                            " » est introuvable ou ne peut pas être modifié.\\r"
                            "Ton score ne pourra pas être enregistré.\n";
    QString bienDix;
    for (int k = 0; k < 10; ++k)
        bienDix += "Information\tTrés bien\n";
    QCOMPARE(Trace(programme), dossier + dossier + bienDix +
                                   "Information\tBravo !\\rTon score est de 100%.\\r\\r"
                                   "Ton score n'a pas pu être enregistré.\\r");
    QVERIFY(!QFileInfo::exists(absent));
    QVERIFY(QDir(racine_->filePath("data")).entryList({"*.sco"}, QDir::Files).isEmpty());
}

QTEST_MAIN(TestBoutEnBout)
#include "e2e_eleve.moc"
