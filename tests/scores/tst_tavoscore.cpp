/*
 * Checks the score component against real score files in a temporary folder: its starting values,
 * the bounds on its mark, its saves, its status box and the way it finds the pupil. The tests lay
 * down a pupil record followed by score lines as raw bytes, point the component at that pupil by
 * code or by command line, call it, then compare its state, the file or the recorded message boxes
 * with what is expected. Code, folder, parameters and settings are set outside the component
 * object, so init and cleanup surround the tests to give them a fresh folder and no leftover
 * settings file.
 */
#include "common/eleves.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QMetaProperty>
#include <QtTest>

using namespace scores;
using platform::BoxRecorder;

// Qt Test runs the private slots as tests; one whose name also exists with _data runs once per
// row, with init and cleanup around each row.
class TestTavoScore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void constructedEmpty();
    void storedPropertiesGoThroughTheirSetters();
    void setNoteClamps_data();
    void setNoteClamps();
    void saves_data();
    void saves();
    void saveWithoutFileSaysSo();
    void saveStopsOnInputOutputError();
    void afficherScore_data();
    void afficherScore();
    void identifiedFromTheCommandLine();
    void identifierLooksUpTheFolder();
    void dossierScoresProperty();

private:
    // Usable only between init and cleanup, while dossier_ holds a folder.
    QString Chemin(const QString& nom) const { return dossier_->Chemin(nom); }
    std::unique_ptr<eleves::DossierDeTest> dossier_;
};

void TestTavoScore::init() {
    dossier_ = std::make_unique<eleves::DossierDeTest>();
    // A failure here makes Qt Test skip the test function, so nothing runs against an unusable
    // folder.
    QVERIFY(dossier_->isValid());
}

void TestTavoScore::cleanup() {
    // Some tests write this file, directly or through SetDossierScores; left behind, it would hand
    // its folder to a later test or run. When it doesn't exist, the remove merely returns false,
    // which is ignored.
    QFile::remove(platform::SettingsFilePath(kFichierReglages));
    dossier_.reset();
}

void TestTavoScore::constructedEmpty() {
    TTavoScore score;
    QCOMPARE(score.Nom(), QString());
    QCOMPARE(score.Prenom(), QString());
    QCOMPARE(score.Classe(), QString());
    QCOMPARE(score.Theme(), QString());
    QCOMPARE(score.Note(), int16_t(0));
    QVERIFY(score.PremierAppel());
    // Without SetProgramme, the component takes the running program's name.
    QCOMPARE(score.Programme(), platform::ProgramName());
    QCOMPARE(score.Programme(), QString("TST_TAVOSCORE"));
}

void TestTavoScore::storedPropertiesGoThroughTheirSetters() {
    TTavoScore score;
    const QMetaObject* meta = score.metaObject();
    // Skips the properties inherited from the base classes, so the count and positions below
    // concern the component's own. Adding, removing or reordering a property there fails this
    // test.
    const int premier = meta->propertyOffset();
    QCOMPARE(meta->propertyCount() - premier, 2);
    QCOMPARE(QString(meta->property(premier).name()), QString("Theme"));
    QCOMPARE(QString(meta->property(premier + 1).name()), QString("Note"));
    QVERIFY(meta->property(premier).isStored());
    QVERIFY(meta->property(premier + 1).isStored());
    // As the owner's description applies them.
    QVERIFY(score.setProperty("Theme", QString("DroiteNum")));
    // 150 comes back as 100, which shows that a write by property name is bounded as SetNote is.
    QVERIFY(score.setProperty("Note", 150));
    QCOMPARE(score.Theme(), QString("DroiteNum"));
    QCOMPARE(score.Note(), int16_t(100));
    QCOMPARE(score.property("Note").toInt(), 100);
}

void TestTavoScore::setNoteClamps_data() {
    QTest::addColumn<int>("depart");
    QTest::addColumn<int>("valeur");
    QTest::addColumn<int>("note");
    QTest::newRow("-5") << 0 << -5 << 0;
    QTest::newRow("150") << 0 << 150 << 100;
    // Starting at the value already held, the second call must leave it unchanged.
    QTest::newRow("100 twice") << 100 << 100 << 100;
    QTest::newRow("in range") << 30 << 40 << 40;
    // The two extremes of int16_t, so the casts in the test lose nothing.
    QTest::newRow("lowest") << 50 << -32768 << 0;
    QTest::newRow("highest") << 50 << 32767 << 100;
    QTest::newRow("0") << 70 << 0 << 0;
}

void TestTavoScore::setNoteClamps() {
    QFETCH(int, depart);
    QFETCH(int, valeur);
    QFETCH(int, note);
    TTavoScore score;
    score.SetNote(int16_t(depart));
    score.SetNote(int16_t(valeur));
    QCOMPARE(int(score.Note()), note);
}

void TestTavoScore::saves_data() {
    QTest::addColumn<QByteArray>("lignes"); // the lines before the save
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("programme");
    QTest::addColumn<int>("note");
    QTest::addColumn<QByteArray>("apres");

    // A line of another theme that the saves must keep byte for byte, whether it stands before or
    // after the one updated.
    const QByteArray autre = eleves::Ligne("Lire1", "TAVODPR", 4, 90);
    QTest::newRow("first save") << QByteArray() << "Placer3"
                                << "TAVODPR" << 80 << eleves::Ligne("Placer3", "TAVODPR", 1, 80);
    // The latest mark replaces the stored one even when lower: attempts go from 1 to 2 and 80
    // becomes 20.
    QTest::newRow("second save, lower")
        << eleves::Ligne("Placer3", "TAVODPR", 1, 80) << "Placer3"
        << "TAVODPR" << 20 << eleves::Ligne("Placer3", "TAVODPR", 2, 20);
    QTest::newRow("appended after another pair")
        << autre << "Placer3"
        << "TAVODPR" << 50 << autre + eleves::Ligne("Placer3", "TAVODPR", 1, 50);
    QTest::newRow("updated in place")
        << eleves::Ligne("Placer3", "TAVODPR", 6, 10) + autre << "Placer3"
        << "TAVODPR" << 100 << eleves::Ligne("Placer3", "TAVODPR", 7, 100) + autre;
    // Names are cut to eight characters before the search, so DroiteNum finds the DroiteNu line
    // and raises its attempts from 1 to 2 instead of adding a line.
    QTest::newRow("long theme as DroiteNu")
        << eleves::Ligne("DroiteNu", "TAVODPR", 1, 30) << "DroiteNum"
        << "TAVODPR" << 40 << eleves::Ligne("DroiteNu", "TAVODPR", 2, 40);
    // droitenu and DroiteNu differ, so the old line stays and a new one starts at 1 attempt.
    QTest::newRow("letter case counts")
        << eleves::Ligne("droitenu", "TAVODPR", 1, 30) << "DroiteNum"
        << "TAVODPR" << 40
        << eleves::Ligne("droitenu", "TAVODPR", 1, 30) +
               eleves::Ligne("DroiteNu", "TAVODPR", 1, 40);
    // TAVODPRXYZ is cut to TAVODPRX, so both programmes count on one line: 2 attempts become 3.
    QTest::newRow("long programme shares the line")
        << eleves::Ligne("Lire1", "TAVODPRX", 2, 30) << "Lire1"
        << "TAVODPRXYZ" << 60 << eleves::Ligne("Lire1", "TAVODPRX", 3, 60);
}

void TestTavoScore::saves() {
    QFETCH(QByteArray, lignes);
    QFETCH(QString, theme);
    QFETCH(QString, programme);
    QFETCH(int, note);
    QFETCH(QByteArray, apres);
    const QByteArray fiche = eleves::Fiche("DUPONT", "Pierre", "CM2");
    eleves::Ecrire(Chemin("PIERRE.sco"), fiche + lignes);
    SetCodeEleve("PIERRE");
    BoxRecorder boxes;
    TTavoScore score;
    score.SetTheme(theme);
    score.SetProgramme(programme);
    score.SetNote(int16_t(note));
    QVERIFY(score.Enregistrer());
    // Comparing the whole file also proves that the pupil record is untouched and that nothing
    // trails the lines.
    QCOMPARE(eleves::Lire(Chemin("PIERRE.sco")), fiche + apres);
    QCOMPARE(boxes.Count(), 0); // the hidden code dialog shows nothing
}

// A missing score file gives false, not an exception, and the save leaves no file of any kind in
// the folder.
void TestTavoScore::saveWithoutFileSaysSo() {
    SetCodeEleve("ABSENT");
    TTavoScore score;
    score.SetTheme("Lire1");
    score.SetNote(70);
    QVERIFY(!score.Enregistrer());
    QVERIFY(QDir(dossier_->path()).isEmpty());
}

// Unlike a missing file, one of only 30 bytes makes the save throw, and its content must survive
// the failure.
void TestTavoScore::saveStopsOnInputOutputError() {
    eleves::Ecrire(Chemin("COURT.sco"), QByteArray(30, 'x'));
    SetCodeEleve("COURT");
    TTavoScore score;
    score.SetTheme("Lire1");
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, score.Enregistrer());
    QCOMPARE(eleves::Lire(Chemin("COURT.sco")), QByteArray(30, 'x'));
}

void TestTavoScore::afficherScore_data() {
    QTest::addColumn<QByteArray>("lignes");
    QTest::addColumn<QString>("texte");
    QTest::newRow("before any save")
        << QByteArray() << "80 : score actuel\r0 : nombre d'essais\r0 : score inscrit";
    QTest::newRow("stored") << eleves::Ligne("DroiteNu", "TAVODPR", 3, 70)
                            << "80 : score actuel\r3 : nombre d'essais\r70 : score inscrit";
    // Negative stored values are shown as they are; SetNote's bounds don't apply to what is read.
    QTest::newRow("negative stored")
        << eleves::Ligne("DroiteNu", "TAVODPR", -2, -7)
        << "80 : score actuel\r-2 : nombre d'essais\r-7 : score inscrit";
    // The theme matches but the programme doesn't, so the box shows zeros as if nothing had been
    // saved.
    QTest::newRow("other programme") << eleves::Ligne("DroiteNu", "AUTRE", 3, 70)
                                     << "80 : score actuel\r0 : nombre d'essais\r0 : score inscrit";
}

void TestTavoScore::afficherScore() {
    QFETCH(QByteArray, lignes);
    QFETCH(QString, texte);
    const QByteArray contenu = eleves::Fiche("DUPONT", "Pierre", "CM2") + lignes;
    eleves::Ecrire(Chemin("PIERRE.sco"), contenu);
    SetCodeEleve("PIERRE");
    TTavoScore score;
    // Set in full, yet it must find the stored DroiteNu line.
    score.SetTheme("DroiteNum");
    score.SetProgramme("TAVODPR");
    score.SetNote(80);
    BoxRecorder boxes;
    score.AfficherScore();
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, texte);
    QCOMPARE(boxes.Last().caption, QString("Etat du Score"));
    QCOMPARE(boxes.Last().icon, platform::BoxIcon::None);
    QCOMPARE(boxes.Last().buttons, platform::BoxButtons::Ok);
    QCOMPARE(boxes.Last().kind, platform::BoxKind::SystemBox);
    QCOMPARE(eleves::Lire(Chemin("PIERRE.sco")), contenu); // nothing written
    // The stored mark, 70 in one row, must not replace the current 80.
    QCOMPARE(score.Note(), int16_t(80));
}

void TestTavoScore::identifiedFromTheCommandLine() {
    // The names are stored in the DOS code page, where 0x90 is É, 0x82 é and 0x8A è; Identifier
    // must return them as Unicode.
    eleves::Ecrire(Chemin("HELENE.sco"), eleves::Fiche("L\x90GER", "H\x82l\x8ane", "CM1"));
    // The /3 switch is passed over and the extension dropped whatever its case. The code stays as
    // typed, helene, yet HELENE.sco is found.
    platform::SetParams({"/3", "helene.SCO"});
    BoxRecorder boxes;
    TTavoScore score;
    QVERIFY(score.Identifier());
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(score.Nom(), QString::fromUtf8("LÉGER"));
    QCOMPARE(score.Prenom(), QString::fromUtf8("Hélène"));
    QCOMPARE(score.Classe(), QString("CM1"));
    QCOMPARE(score.CodeEleve(), QString("helene"));
    QVERIFY(!score.PremierAppel());
    QVERIFY(!platform::Terminated());
}

void TestTavoScore::identifierLooksUpTheFolder() {
    // No folder yet: the family's settings name it.
    SetDossierScores(QString());
    eleves::Ecrire(Chemin("PIERRE.sco"), eleves::Fiche("DUPONT", "Pierre", "CM2"));
    QDir().mkpath(platform::ConfigHome());
    eleves::Ecrire(platform::SettingsFilePath(kFichierReglages),
                   "[Installation]\r\nScores=" + dossier_->path().toUtf8() + "\r\n");
    platform::SetParams({"PIERRE"});
    TTavoScore score;
    QVERIFY(score.Identifier());
    QCOMPARE(score.DossierScores(), dossier_->path());
    QCOMPARE(score.Nom(), QString("DUPONT"));
}

void TestTavoScore::dossierScoresProperty() {
    TTavoScore score;
    // The trailing slash is dropped, and the setter also records the folder in the settings file.
    score.SetDossierScores(Chemin("autre/"));
    QCOMPARE(score.DossierScores(), Chemin("autre"));
    QVERIFY(eleves::Lire(platform::SettingsFilePath(kFichierReglages)).contains("autre"));
}

QTEST_MAIN(TestTavoScore)
#include "tst_tavoscore.moc"
