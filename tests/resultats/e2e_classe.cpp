// A class set up as a teacher does it, then its pupils at work: a class
// list saved by a spreadsheet (Windows-1252, ";", quoted fields) is
// imported by the real results program into an empty scores folder, the
// code cards are written, and the class's settings impose the design size
// (Zoom=1) over an account's own Zoom=auto. Then every pupil starts the real
// exercise on a private X server and types the code his card shows: each
// must be known at once (no « CODE INCONNU ! » box), reach the main window
// with his names in it, and get the class's scale.

#include "e2e/pilotex.h"
#include "resultats/fichiers.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using fichiers::Ecrire;
using pilotex::Fenetres;
using pilotex::Xdotool;

namespace {

const QString kCode = QStringLiteral("Contrôle d'identification RodaZuve");
const QString kInconnu = QStringLiteral("Idnetification RodaZuve");
const QString kPrincipale = QStringLiteral("Dizuvedid ir avedez udavodadu");

// The form's background, around the exercise's panel, and the panel's own.
const QColor kFond(128, 0, 128);
const QColor kPanneau(192, 192, 192);

QColor Pixel(const QPoint& p) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, p.x(), p.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

QString Attendre(const QString& titre) {
    return pilotex::AttendreFenetre(titre);
}

} // namespace

class TestClasseBoutEnBout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X server: this test runs under xvfb-run");
        for (const char* outil : {"xdotool", "pdftotext"})
            QVERIFY2(!QStandardPaths::findExecutable(outil).isEmpty(), outil);
        QVERIFY(racine_.isValid());
    }
    void classeImporteePuisEleves();

private:
    QProcessEnvironment Environnement(const QString& compte) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", racine_.filePath(compte));
        env.insert("XDG_CONFIG_HOME", racine_.filePath(compte + "/config"));
        env.insert("XDG_DATA_HOME", racine_.filePath(compte + "/data"));
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }
    QTemporaryDir racine_;
};

void TestClasseBoutEnBout::classeImporteePuisEleves() {
    const QString dossier = racine_.filePath("scores");
    QVERIFY(QDir().mkpath(dossier));
    // As a spreadsheet saves it in the Windows code page: "é" is 0xE9.
    Ecrire(racine_.filePath("liste.csv"),
           "\"Nom\";\"Pr\xE9nom\";\"Date de naissance\";\"Classe\"\r\n"
           "\"Dupont\";\"Marie\";12/03/15;\"CM2 A\"\r\n"
           "\"Dupuis\";\"Marie\";01/06/15;\"CM2 A\"\r\n"
           "\"Lef\xE8vre\";\"Zo\xE9\";\"23/09/2015\";\"cm2 a\"\r\n");
    for (const char* compte : {"maitre", "eleve"})
        Ecrire(racine_.filePath(QString(compte) + "/config/rodazuve.ini"),
               "[Installation]\nScores=" + dossier.toUtf8() + "\n[TAVODPR]\nZoom=auto\n");

    QProcess import;
    import.setProcessEnvironment(Environnement("maitre"));
    import.start(RESULTATS_BINAIRE, {"--importer", racine_.filePath("liste.csv")});
    QVERIFY(import.waitForFinished(30000));
    QCOMPARE(import.exitCode(), 0);
    QProcess cartes;
    cartes.setProcessEnvironment(Environnement("maitre"));
    cartes.start(RESULTATS_BINAIRE, {"--cartes", racine_.filePath("cartes.pdf")});
    QVERIFY(cartes.waitForFinished(30000));
    QCOMPARE(cartes.exitCode(), 0);
    // The class's settings as the settings window writes them.
    Ecrire(dossier + "/reglages-classe.ini", "[TAVODPR]\nZoom=1\nImposer=1\n");

    QProcess texte;
    texte.start("pdftotext", {racine_.filePath("cartes.pdf"), "-"});
    QVERIFY(texte.waitForFinished(30000));
    QStringList codes;
    const QRegularExpression seul("^[A-Z0-9]{1,8}$");
    for (const QString& ligne : QString::fromUtf8(texte.readAllStandardOutput()).split('\n'))
        if (seul.match(ligne.trimmed()).hasMatch())
            codes << ligne.trimmed();
    codes.sort();
    QCOMPARE(codes, (QStringList{"MARIEDU", "MARIEDU2", "ZOELE"}));

    // Each pupil under the imposed class settings, then the first one again
    // once the class no longer imposes them: the account's own Zoom=auto
    // then fills the screen with the panel.
    QList<QPair<QString, bool>> essais;
    for (const QString& code : codes)
        essais.append({code, true});
    essais.append({codes.first(), false});
    for (const auto& [code, impose] : essais) {
        if (!impose)
            Ecrire(dossier + "/reglages-classe.ini", "[TAVODPR]\nZoom=1\nImposer=0\n");
        QProcess exercice;
        exercice.setProcessEnvironment(Environnement("eleve"));
        exercice.start(TAVODPR_BINAIRE, {"/1"});
        const QString dialogue = Attendre(kCode);
        QVERIFY2(!dialogue.isEmpty(), "no code dialog");
        Xdotool({"windowfocus", "--sync", dialogue});
        Xdotool({"type", "--delay", "20", code});
        Xdotool({"key", "Return"});
        const QString fenetre = Attendre(kPrincipale);
        QVERIFY2(Fenetres(kInconnu).isEmpty(), qPrintable(code + " is unknown"));
        QVERIFY2(!fenetre.isEmpty(), qPrintable(code + ": no main window"));
        // The design size that the class imposes, not the account's auto
        // scale to the 1024 x 768 screen: the window still fills the
        // screen, but the exercise's panel keeps 640 x 480 in its middle,
        // so that the point (100, 100) is the window's background, not the
        // panel. Mapped is not yet drawn (on a loaded machine, the first
        // frame can come seconds after the window): one of the two is
        // waited for, then which one.
        const QPoint coin(100, 100);
        QTRY_VERIFY_WITH_TIMEOUT(Pixel(coin) == kFond || Pixel(coin) == kPanneau, 30000);
        QCOMPARE(Pixel(coin) == kFond, impose);
        exercice.kill();
        QVERIFY(exercice.waitForFinished(30000));
        // The next pupil's windows are told from this one's by their ids;
        // the server has taken this one down once it is no longer listed.
        QTRY_VERIFY_WITH_TIMEOUT(Fenetres(kPrincipale).isEmpty(), 30000);
    }
}

QTEST_MAIN(TestClasseBoutEnBout)
#include "e2e_classe.moc"
