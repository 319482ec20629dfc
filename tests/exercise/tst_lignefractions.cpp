// The fractions line as the pupil sees it: every graduation of each cut
// on its own pixel at every zoom, and a series played in the real main
// window by keyboard, with what a screen reader is told.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/casfractions.h"
#include "exercise/pavenumerique.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"
#include "platform/zoom.h"
#include "scores/tavoscore.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <set>

using namespace platform;
using namespace fenetre;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

template <class T> T* Control(QWidget* form, const char* name) {
    auto* w = form->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// The columns where the line cut into d must show a graduation: every
// multiple of 4/d on the plane (0 at column 219, 20 pixels a unit) strictly
// inside the line, at the pixel nearest to its exact place.
std::vector<int16_t> ColonnesAttendues(int d) {
    std::vector<int16_t> colonnes;
    for (int j = -3 * d; j <= 3 * d; ++j) {
        const double exacte = 219 + 80.0 * j / d;
        const double x = 4.0 * j / d;
        if (x > -10.95 && x < 10.95)
            colonnes.push_back(int16_t(std::lround(exacte)));
    }
    return colonnes;
}

// Draws for a fractions series whose first question is 7/4 (quarters,
// the graduation drawn sixth).
const std::vector<int> SeptQuarts = {2, 5};

} // namespace

class TestLigneFractions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void graduationsSurLeurPixel_data();
    void graduationsSurLeurPixel();
    void placerAuClavier_data();
    void placerAuClavier();
    void lireUneFraction_data();
    void lireUneFraction();
    void texteQuiNEstPasUneFraction();
    void ecritureMixte();
    void paveTapeLaBarre_data();
    void paveTapeLaBarre();
    void serieMelangeeRedessineLaLigne();
};

void TestLigneFractions::init() {
    SetDecimalSeparator(QLatin1Char(','));
    eleves::EleveConnu();
    EcrireReglages(QByteArray());
}

void TestLigneFractions::cleanup() {
    ResetParams();
    ResetDecimalSeparator();
    EcrireReglages(QByteArray());
}

void TestLigneFractions::graduationsSurLeurPixel_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<double>("f");
    for (const int d : DenominateursDesFractions)
        for (const double f : {1.0, 1.5, 2.0, 2.25, 3.0, 4.5})
            QTest::newRow(qPrintable(QString("d = %1, zoom %2").arg(d).arg(f))) << d << f;
}

// Each graduation is one grey column at its exact place, none is missing
// and none is added, 0 and 1 among them; enlarged for a zoomed screen,
// each still shows on at least one device column, the columns between
// them silver.
void TestLigneFractions::graduationsSurLeurPixel() {
    QFETCH(int, d);
    QFETCH(double, f);
    TTavoPlan p;
    LigneDeLExercice(p);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    p.SetPasGradu(PasDuPlanFractions(d));
    p.PeindreFond();
    const std::vector<int16_t> attendues = ColonnesAttendues(d);
    QCOMPARE(p.ColonnesGrille(), attendues);
    const std::set<int16_t> grille(attendues.begin(), attendues.end());
    QVERIFY(grille.count(59));  // 0
    QVERIFY(grille.count(139)); // 1
    QVERIFY(grille.count(299)); // 3
    // A row above the axis that no horizontal grid line crosses (the grid
    // has them at the same step as the graduations), seen at column 1,
    // which no graduation of any cut reaches.
    int rangee = 1;
    while (rangee < 20 && p.BitmapFond().Pixel(1, rangee) != clSilver)
        ++rangee;
    QVERIFY(rangee < 20);
    for (int c = 0; c < p.Width(); ++c)
        QVERIFY2(p.BitmapFond().Pixel(c, rangee) == (grille.count(int16_t(c)) ? clGray : clSilver),
                 qPrintable(QString("column %1").arg(c)));
    if (f == 1.0)
        return;
    QImage ecran;
    RenderScaled(p.BitmapFond(), f, ecran);
    const int y = PremierPixelEcran(rangee, f);
    const QRgb gris = ToQColor(clGray).rgb();
    const QRgb argent = ToQColor(clSilver).rgb();
    for (int c = 0; c < p.Width(); ++c) {
        const int premier = PremierPixelEcran(c, f);
        const int dernier = PremierPixelEcran(c + 1, f);
        QVERIFY2(dernier > premier, qPrintable(QString("column %1 has no device pixel").arg(c)));
        for (int x = premier; x < dernier; ++x)
            QVERIFY2(QRgb(ecran.pixel(x, y) & 0xFFFFFF) ==
                         ((grille.count(int16_t(c)) ? gris : argent) & 0xFFFFFF),
                     qPrintable(QString("column %1, device column %2").arg(c).arg(x)));
    }
}

// Place mode by keyboard: the arrows step from graduation to graduation,
// the screen reader hears what one graduation is worth, and Enter answers.
void TestLigneFractions::placerAuClavier_data() {
    QTest::addColumn<QList<int>>("touches");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("juste");
    // A starts in the middle, on 2 (column 219).
    QTest::newRow("two left: 7/4") << QList<int>{Qt::Key_Left, Qt::Key_Left} << 179 << false;
    QTest::newRow("one left: 7/4") << QList<int>{Qt::Key_Left} << 199 << true;
    QTest::newRow("right then two left")
        << QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Left} << 199 << true;
    QTest::newRow("stays on 2") << QList<int>{} << 219 << false;
}

void TestLigneFractions::placerAuClavier() {
    QFETCH(QList<int>, touches);
    QFETCH(int, colonne);
    QFETCH(bool, juste);
    BoxRecorder boxes;
    RandomScript tirages(SeptQuarts);
    TForm1 form;
    Demarrer(form, "/7");
    QCOMPARE(form.Theme, QString("Placer7"));
    QCOMPARE(Control<QLabel>(&form, "Label4")->text(), QString("7/4 ."));
    TTavoPlan* plan = form.TavoPlan1();
    QCOMPARE(plan->PasGradu(), 1.0);
    const QString description = plan->LectureEcran().Description;
    QVERIFY2(description.contains("Chaque graduation vaut un quart."), qPrintable(description));
    QVERIFY2(description.startsWith(
                 "Question 1 sur 10. Place le point A d'abscisse 7/4 (sept quarts). "),
             qPrintable(description));
    QVERIFY2(description.contains("Déplace le point A avec les flèches"), qPrintable(description));
    QVERIFY2(description.contains("La graduation marquée 1 est la 4e graduation à droite de la "
                                  "graduation marquée 0."),
             qPrintable(description));
    for (const int touche : touches)
        QTest::keyClick(plan, Qt::Key(touche));
    QCOMPARE(int(form.SourisX), colonne);
    QTest::keyClick(plan, Qt::Key_Return);
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(juste ? BoiteJuste(boxes.Last()) : BoiteFausse(boxes.Last()));
    QCOMPARE(form.Reponses.size(), size_t(1));
    QCOMPARE(form.Reponses[0].Demande, QString("7/4"));
    QCOMPARE(form.Reponses[0].Reponse,
             juste ? QString("7/4") : (colonne == 179 ? QString("3/2") : QString("2")));
    QCOMPARE(form.IndexQuestion, int16_t(1));
}

void TestLigneFractions::lireUneFraction_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("juste");
    QTest::newRow("7/4") << "7/4" << true;
    QTest::newRow("14/8") << "14/8" << true;
    QTest::newRow("1 3/4") << "1 3/4" << true;
    QTest::newRow("1,75") << "1,75" << true;
    QTest::newRow("1.75") << "1.75" << true;
    QTest::newRow("7 / 4") << "7 / 4" << true;
    QTest::newRow("1,7") << "1,7" << false;
    QTest::newRow("6/4") << "6/4" << false;
}

// Read mode in the window: the answer typed as the pupil types it.
void TestLigneFractions::lireUneFraction() {
    QFETCH(QString, texte);
    QFETCH(bool, juste);
    BoxRecorder boxes;
    RandomScript tirages(SeptQuarts);
    TForm1 form;
    Demarrer(form, "/-7");
    QCOMPARE(form.Theme, QString("Lire7"));
    TTavoPlan* plan = form.TavoPlan1();
    plan->repaint();
    // A on 7/4, column 199, in blue on the axis.
    QCOMPARE(plan->BitmapFond().Pixel(199, LigneAxe(*plan)), clBlue);
    QVERIFY(plan->LectureEcran().Description.contains("Chaque graduation vaut un quart."));
    auto* edit = Control<QLineEdit>(&form, "Edit1");
    QTest::keyClicks(edit, texte);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(juste ? BoiteJuste(boxes.Last()) : BoiteFausse(boxes.Last()));
    QCOMPARE(form.TavoScore1()->Note(), int16_t(juste ? 10 : 0));
    QCOMPARE(form.Reponses[0].Demande, QString("7/4"));
    QCOMPARE(form.Reponses[0].Reponse, texte);
}

// A text that is no value: the message in the error box, the question
// kept, and the pupil may answer again.
void TestLigneFractions::texteQuiNEstPasUneFraction() {
    BoxRecorder boxes;
    RandomScript tirages(SeptQuarts);
    TForm1 form;
    Demarrer(form, "/-7");
    auto* edit = Control<QLineEdit>(&form, "Edit1");
    QTest::keyClicks(edit, "7/0");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().kind, BoxKind::SystemBox);
    QCOMPARE(boxes.Last().icon, BoxIcon::Error);
    QCOMPARE(
        boxes.Last().text,
        QString("'7/0' n'est pas une fraction correcte : le dénominateur ne peut pas être 0."));
    QCOMPARE(form.IndexQuestion, int16_t(0));
    QVERIFY(form.Reponses.empty());
    edit->clear();
    QTest::keyClicks(edit, "1 3/4");
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(BoiteJuste(boxes.Last()));
    QCOMPARE(form.IndexQuestion, int16_t(1));
}

// The teacher's Fractions=mixtes: the number to place, and the correction
// shown after a wrong answer, written as a whole number and a fraction.
void TestLigneFractions::ecritureMixte() {
    EcrireReglages("[TAVODPR]\nFractions=mixtes\n");
    BoxRecorder boxes;
    RandomScript tirages(SeptQuarts);
    TForm1 form;
    QString correction;
    boxes.onBox = [&](const BoxRequest&) {
        correction = form.TavoPlan1()->LectureEcran().Description;
    };
    Demarrer(form, "/7");
    QCOMPARE(Control<QLabel>(&form, "Label4")->text(), QString("1 3/4 ."));
    QTest::keyClick(form.TavoPlan1(), Qt::Key_Return); // on 2: wrong
    QVERIFY(BoiteFausse(boxes.Last()));
    QVERIFY2(correction.contains("La bonne réponse était la graduation d'abscisse 1 3/4 (un et trois "
                                 "quarts)."),
             qPrintable(correction));
    QCOMPARE(form.Reponses[0].Demande, QString("1 3/4"));
}

void TestLigneFractions::paveTapeLaBarre_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<std::vector<int>>("tirages");
    QTest::addColumn<QStringList>("touches");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("barre");
    QTest::newRow("fractions: 7/4") << "/-7" << SeptQuarts << QStringList{"7", "Moins", "4"}
                                    << "7/4"
                                    << "/";
    // Units: the key is the minus sign again (-7).
    QTest::newRow("units: -7") << "/-1" << std::vector<int>{3} << QStringList{"Moins", "7"}
                               << "-7"
                               << "-";
}

// With the pad alone a pupil types any fraction: its minus key becomes the
// fraction bar on a question of fractions, and stays minus elsewhere.
void TestLigneFractions::paveTapeLaBarre() {
    QFETCH(QString, argument);
    QFETCH(std::vector<int>, tirages);
    QFETCH(QStringList, touches);
    QFETCH(QString, tape);
    QFETCH(QString, barre);
    EcrireReglages("[TAVODPR]\nPave=1\n");
    BoxRecorder boxes;
    RandomScript script(tirages);
    TForm1 form;
    Demarrer(form, argument);
    auto* pave = form.PaveNumerique1();
    QVERIFY(pave->isVisible());
    QCOMPARE(pave->findChild<QPushButton*>("ToucheMoins")->text(), barre);
    for (const QString& t : touches)
        QTest::mouseClick(pave->findChild<QPushButton*>("Touche" + t), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(&form, "Edit1")->text(), tape);
    QTest::mouseClick(pave->findChild<QPushButton*>("ToucheVerification"), Qt::LeftButton);
    QVERIFY(BoiteJuste(boxes.Last()));
}

// Each question of a mixed series on its own line: the plane's step and
// the labelled graduations follow the question's case.
void TestLigneFractions::serieMelangeeRedessineLaLigne() {
    BoxRecorder boxes;
    SetRandSeed(11);
    TForm1 form;
    Demarrer(form, "/-8");
    QCOMPARE(form.Theme, QString("Lire8"));
    QCOMPARE(form.TavoScore1()->Theme(), QString("Lire8"));
    QChar precedent;
    for (int i = 0; i < 9; ++i) {
        const TData& q = *form.QuestionCourante;
        QVERIFY(q.Cas != precedent);
        precedent = q.Cas;
        TTavoPlan* plan = form.TavoPlan1();
        QCOMPARE(plan->PasGradu(), q.EstFraction() ? 4.0 / q.Denominateur : 1.0);
        QCOMPARE(form.PositionGradu1, GraduationsDuCas(q.Cas).PositionGradu1);
        plan->repaint();
        // A where the question's value lies.
        int16_t colonne, ligne;
        plan->PixelDeValeur(form.PositionDeValeur(q.Abscisse), 0, colonne, ligne);
        QCOMPARE(plan->BitmapFond().Pixel(colonne, LigneAxe(*plan)), clBlue);
        auto* edit = Control<QLineEdit>(&form, "Edit1");
        QTest::keyClicks(edit, form.TexteAbscisse(q));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(BoiteJuste(boxes.Last()));
    }
    QCOMPARE(form.TavoScore1()->Note(), int16_t(90));
}

QTEST_MAIN(TestLigneFractions)
#include "tst_lignefractions.moc"
