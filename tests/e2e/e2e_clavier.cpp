// The whole program with the keyboard alone, and as a screen reader sees it:
// the real binary on a private X server with the accessibility bus of a
// private D-Bus session. A known pupil places the ten points of a series
// started with /1 with the arrow keys and Enter, then reads the ten points
// of a series started with /-3, typing the answers with a comma; both score
// lines must hold 100. While the first series runs, the tree that AT-SPI
// gives a reader is dumped (tests/e2e/arbre-atspi.py) and must name every
// control and describe the line, A's place following the keys.

#include "common/eleves.h"
#include "e2e/pilotex.h"
#include "exercise/optiondlg.h"
#include "exercise/unit1.h"
#include "platform/application.h"
#include "platform/numberformat.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const kGraine = "31415";
const QString kTitreFenetre = QStringLiteral("Dizuvedid ir avedez udavodadu");
const QString kPython = QStringLiteral("/usr/bin/python3");

using pilotex::Executer;
using pilotex::Fenetres;
using pilotex::Xdotool;

QString Attendre(const QString& titre, int delai = 10000) {
    return pilotex::AttendreFenetre(titre, delai);
}

// Whether the screen shows the line's focus frame: its top edge, a black
// run across most of the line, which nothing else of the window draws.
bool CadreDeFocusMontre() {
    const QImage ecran = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    for (int y = 0; y < ecran.height(); ++y) {
        int suite = 0;
        for (int x = 0; x < ecran.width(); ++x) {
            suite = QColor(ecran.pixel(x, y)) == QColor(Qt::black) ? suite + 1 : 0;
            if (suite > ecran.width() / 3)
                return true;
        }
    }
    return false;
}

// The window has the keyboard and shows it on its line, within the delay.
bool ClavierSurLaLigne(const QString& fenetre, int delai = 30000) {
    QElapsedTimer horloge;
    horloge.start();
    while (horloge.elapsed() < delai) {
        if (Xdotool({"getwindowfocus"}) == fenetre && CadreDeFocusMontre())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// The abscissae the program will ask for, from the same seed in a window of
// our own, gone before the program starts.
QList<double> Abscisses(const QString& argument) {
    QList<double> liste;
    platform::SetParams({argument, "CLAVIER"});
    qputenv("TAVODPR_GRAINE", kGraine);
    {
        TForm1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return liste;
        for (int k = 0; k < form.Serie->Count(); ++k)
            liste << form.Serie->Items(k)->Abscisse;
    }
    QCoreApplication::processEvents();
    qunsetenv("TAVODPR_GRAINE");
    platform::ResetParams();
    return liste;
}

} // namespace

class TestClavierBoutEnBout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void seriesAuClavierEtLecteurDEcran();

private:
    QString Arbre();
    void Touche(const QString& touche) { Xdotool({"key", touche}); }
    void Fermer(const QString& titreBoite);

    std::unique_ptr<QTemporaryDir> racine_;
    QString dossier_;
    bool atspi_ = false;
};

void TestClavierBoutEnBout::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("no X server: this test runs under xvfb-run");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    QVERIFY2(QFileInfo(TAVODPR_BINAIRE).isExecutable(), TAVODPR_BINAIRE);
    // The reader's side needs the session bus and the Python bindings.
    atspi_ = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
             Executer(kPython, {"-c", "import pyatspi; print('ok')"}).startsWith("ok");
    QVERIFY2(atspi_, "no D-Bus session or no python3-pyatspi (make test installs them)");
    racine_ = std::make_unique<QTemporaryDir>();
    QVERIFY(racine_->isValid());
    dossier_ = racine_->filePath("scores");
    QVERIFY(QDir().mkpath(dossier_));
    QVERIFY(QDir().mkpath(racine_->filePath("config")));
    eleves::Ecrire(dossier_ + "/CLAVIER.sco", eleves::Fiche("MARTIN", "Lea", "CE2"));
    scores::SetDossierScores(dossier_);
}

QString TestClavierBoutEnBout::Arbre() {
    return Executer(kPython, {ARBRE_ATSPI, "tavodpr", "10"}, 30000);
}

// The verdict box that follows an answer: it must be "Trés bien".
void TestClavierBoutEnBout::Fermer(const QString& titreBoite) {
    const QString boite = Attendre(titreBoite);
    QVERIFY2(!boite.isEmpty(), qPrintable("no box " + titreBoite));
    Xdotool({"windowfocus", "--sync", boite});
    Touche("Return");
    // Gone before anything else is sent: a box still up would be taken for
    // the next one, and keys for the window would reach the box. On a
    // loaded machine it can take seconds.
    QTRY_VERIFY2_WITH_TIMEOUT(!Fenetres(titreBoite).contains(boite),
                              qPrintable("the box " + titreBoite + " stayed"), 30000);
}

void TestClavierBoutEnBout::seriesAuClavierEtLecteurDEcran() {
    const QList<double> placer = Abscisses("/1");
    const QList<double> lire = Abscisses("/-3");
    QCOMPARE(placer.size(), 10);
    QCOMPARE(lire.size(), 10);
    eleves::Ecrire(racine_->filePath("config/rodazuve.ini"),
                   "[Installation]\r\nScores=" + dossier_.toUtf8() + "\r\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", racine_->path());
    env.insert("XDG_CONFIG_HOME", racine_->filePath("config"));
    env.insert("XDG_DATA_HOME", racine_->filePath("data"));
    env.insert("TAVODPR_GRAINE", kGraine);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("TAVODPR_TRACE_BOITES", "1");
    // As when a screen reader runs: Qt's bridge to AT-SPI is switched on.
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");

    // Place mode: Home, then one Right per grid line, then Enter.
    QProcess programme;
    programme.setProcessEnvironment(env);
    programme.start(TAVODPR_BINAIRE, {"/1", "CLAVIER"});
    QVERIFY(programme.waitForStarted());
    const QString fenetre = Attendre(kTitreFenetre);
    QVERIFY2(!fenetre.isEmpty(), "no main window");
    // Nobody hands the window the keyboard here (no window manager, as in
    // a school's kiosk session): it must take it itself.
    QString focus;
    for (int essai = 0; essai < 40 && focus != fenetre; ++essai) {
        focus = Xdotool({"getwindowfocus"});
        if (focus != fenetre)
            QTest::qWait(50);
    }
    QCOMPARE(focus, fenetre);
    Xdotool({"windowfocus", "--sync", fenetre});

    const QString arbre = Arbre();
    qInfo().noquote() << "The tree a screen reader reads:\n" << arbre;
    for (const QString& attendu :
         {QString("slider 'Droite graduée' \"Question 1 sur 10. Place le point A d'abscisse "
                  "%1. Droite graduée de 21 graduations. La graduation marquée 0 est la 11e en "
                  "partant de la gauche. La graduation marquée 1 est la 1re graduation à droite "
                  "de la graduation marquée 0. Déplace le point A avec les flèches, puis "
                  "Entrée. Le point A est sur la graduation marquée 0.\" valeur=0 focusable "
                  "focused")
              .arg(platform::FormatFloat(placer[0])),
          QString("text 'Abscisse du point A' "), QString("push button 'Vérification' "),
          QString("push button 'Quitter' "), QString("push button 'Scores' "),
          QString("push button 'Aide' "), QString("image 'Dessin' 'Un élève"),
          QString("label 'Question 1 sur 10'"), QString("label 'MARTIN Lea CE2   '")})
        QVERIFY2(arbre.contains(attendu), qPrintable(attendu));
    // No control the pupil uses is left without a name.
    QVERIFY2(!arbre.contains(QRegularExpression("(push button|text|slider|chart|image) ''")),
             qPrintable(arbre));

    for (int k = 0; k < 10; ++k) {
        // Nobody gives the keyboard back after a box either: the window has
        // it again by itself, and its line shows it.
        QVERIFY2(ClavierSurLaLigne(fenetre), qPrintable(QString("question %1").arg(k + 1)));
        Touche("Home");
        for (int n = 0; n < int(placer[k]) + 10; ++n)
            Touche("Right");
        if (k == 0) {
            const QString apres = Arbre();
            const int pas = int(placer[0]);
            const QString place =
                pas == 0   ? QString("sur la graduation marquée 0")
                : pas == 1 ? QString("sur la graduation marquée 1")
                           : QString("sur la %1 graduation %2 de la graduation marquée %3")
                                 .arg(QString::number(std::abs(pas > 0 ? pas - 1 : pas)) +
                                      (std::abs(pas > 0 ? pas - 1 : pas) == 1 ? "re" : "e"))
                                 .arg(pas > 0 ? "à droite" : "à gauche")
                                 .arg(pas > 0 ? 1 : 0);
            QVERIFY2(
                apres.contains("Le point A est " + place + ".\" valeur=" + QString::number(pas)),
                qPrintable(apres));
        }
        Touche("Return");
        Fermer("Information");
        if (QTest::currentTestFailed())
            QFAIL(programme.readAllStandardError().constData());
    }
    Fermer("Information"); // the summary
    QVERIFY2(programme.waitForFinished(10000), "the program did not end");
    QCOMPARE(programme.exitCode(), 0);

    // Read mode: each answer typed with a comma, whatever the locale.
    QProcess lecture;
    lecture.setProcessEnvironment(env);
    lecture.start(TAVODPR_BINAIRE, {"/-3", "CLAVIER"});
    QVERIFY(lecture.waitForStarted());
    const QString fenetreLire = Attendre(kTitreFenetre);
    QVERIFY2(!fenetreLire.isEmpty(), "no main window");
    for (int k = 0; k < 10; ++k) {
        // Typed as soon as the verdict's box is gone, as a pupil does: the
        // program may not have set the next question up yet, and the keys
        // must wait for it (neither judged against the last question nor
        // wiped by the next one's set-up).
        Xdotool({"windowfocus", "--sync", fenetreLire});
        // "--": a negative answer is not an option of xdotool's.
        Xdotool({"type", "--delay", "15", "--",
                 platform::FormatFloat(lire[k]).replace(QLatin1Char('.'), QLatin1Char(','))});
        Touche("Return");
        Fermer("Information");
        if (QTest::currentTestFailed())
            QFAIL(lecture.readAllStandardError().constData());
    }
    Fermer("Information");
    QVERIFY2(lecture.waitForFinished(10000), "the program did not end");
    QCOMPARE(lecture.exitCode(), 0);

    QCOMPARE(eleves::Lire(dossier_ + "/CLAVIER.sco"),
             eleves::Fiche("MARTIN", "Lea", "CE2") + eleves::Ligne("Placer1", "TAVODPR", 1, 100) +
                 eleves::Ligne("Lire3", "TAVODPR", 1, 100));
}

QTEST_MAIN(TestClavierBoutEnBout)
#include "e2e_clavier.moc"
