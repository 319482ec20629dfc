#include "exercise/jugement.h"
#include "exercise/serie.h"
#include "platform/errors.h"
#include "platform/numberformat.h"

#include <QtTest>

using namespace platform;

class TestJugement : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void reponseLue_data();
    void reponseLue();
    void reponseNonNumerique_data();
    void reponseNonNumerique();
    void pointPlace_data();
    void pointPlace();
    void pointPlaceDansLaSerie_data();
    void pointPlaceDansLaSerie();
};

void TestJugement::cleanup() {
    SetDecimalSeparator(QLatin1Char('.'));
}

void TestJugement::reponseLue_data() {
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<double>("abscisse");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("juste");
    // 1.55 as case 4 draws it, so that the test rests on the series' value.
    const double a155 = AbscisseTiree(QChar('4'), false, GraduationsDuCas(QChar('4')), 10);
    const QChar point('.');
    QTest::newRow("1.55: 1.4 is 0.15 away") << point << a155 << "1.4" << true;
    QTest::newRow("1.55: 1.8 is 0.25 away") << point << a155 << "1.8" << false;
    QTest::newRow("1.55: itself") << point << a155 << "1.55" << true;
    QTest::newRow("50: 50.1") << point << 50.0 << "50.1" << true;
    QTest::newRow("50: 49.7") << point << 50.0 << "49.7" << false;
    // Exactly 0.2 away in decimal: the binary rounding decides.
    QTest::newRow("50: 49.8 at 0.2") << point << 50.0 << "49.8" << false;
    QTest::newRow("50: 50.2 at 0.2") << point << 50.0 << "50.2" << false;
    QTest::newRow("1.55: 1.75 at 0.2") << point << a155 << "1.75" << true;
    QTest::newRow("1.55: 1.35 at 0.2") << point << a155 << "1.35" << false;
    QTest::newRow("-100: -100") << point << -100.0 << "-100" << true;
    QTest::newRow("-100: 100") << point << -100.0 << "100" << false;
    QTest::newRow("1.745: 1.8") << point << 1.745 << "1.8" << true;
    const QChar virgule(',');
    QTest::newRow("comma: 1,4 for 1.55") << virgule << a155 << "1,4" << true;
    QTest::newRow("comma: 49,8 for 50") << virgule << 50.0 << "49,8" << false;
    QTest::newRow("comma: 1,75 for 1.55") << virgule << a155 << "1,75" << true;
    // The other mark means the same number.
    QTest::newRow("point: 1,4 for 1.55") << point << a155 << "1,4" << true;
    QTest::newRow("point: 1,8 for 1.55") << point << a155 << "1,8" << false;
    QTest::newRow("comma: 1.4 for 1.55") << virgule << a155 << "1.4" << true;
    QTest::newRow("comma: 49.8 for 50") << virgule << 50.0 << "49.8" << false;
    QTest::newRow("comma: -1.5e1 for -15") << virgule << -15.0 << "-1.5e1" << true;
    // A system mark that is neither: both are read.
    const QChar momayyez(0x066B);
    QTest::newRow("other mark: 1.4 for 1.55") << momayyez << a155 << "1.4" << true;
    QTest::newRow("other mark: 1,4 for 1.55") << momayyez << a155 << "1,4" << true;
}

void TestJugement::reponseLue() {
    QFETCH(QChar, separateur);
    QFETCH(double, abscisse);
    QFETCH(QString, texte);
    QFETCH(bool, juste);
    SetDecimalSeparator(separateur);
    QCOMPARE(ReponseLueJuste(abscisse, texte), juste);
}

// Not a number with either mark: the platform's conversion error, with the
// typed text.
void TestJugement::reponseNonNumerique_data() {
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<QString>("texte");
    QTest::newRow("letter") << QChar('.') << "a";
    QTest::newRow("empty") << QChar('.') << "";
    QTest::newRow("both marks under a comma locale") << QChar(',') << "1,5.3";
    QTest::newRow("both marks under a point locale") << QChar('.') << "1.5,3";
    QTest::newRow("two commas under a point locale") << QChar('.') << "1,5,3";
    QTest::newRow("a mark alone") << QChar(',') << ".";
}

void TestJugement::reponseNonNumerique() {
    QFETCH(QChar, separateur);
    QFETCH(QString, texte);
    SetDecimalSeparator(separateur);
    try {
        ReponseLueJuste(1.0, texte);
        QFAIL("no conversion error");
    } catch (const PlatformError& e) {
        QCOMPARE(e.Message(), QString("'%1' n'est pas une valeur flottante correcte").arg(texte));
    }
}

// Columns of the number line (438 pixels, 20 per unit: column p shows
// x = p / 20 - 10.95) against a point at plane abscissa b.
void TestJugement::pointPlace_data() {
    QTest::addColumn<int>("colonne");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("e");
    QTest::addColumn<bool>("juste");
    QTest::newRow("e=1 212") << 212 << 0.0 << 1.0 << false;
    QTest::newRow("e=1 213") << 213 << 0.0 << 1.0 << true;
    QTest::newRow("e=1 219") << 219 << 0.0 << 1.0 << true;
    QTest::newRow("e=1 225") << 225 << 0.0 << 1.0 << true;
    QTest::newRow("e=1 226") << 226 << 0.0 << 1.0 << false;
    QTest::newRow("e=10 208") << 208 << 0.0 << 10.0 << false;
    QTest::newRow("e=10 210") << 210 << 0.0 << 10.0 << true;
    QTest::newRow("e=10 219") << 219 << 0.0 << 10.0 << true;
    QTest::newRow("e=10 228") << 228 << 0.0 << 10.0 << true;
    QTest::newRow("e=10 230") << 230 << 0.0 << 10.0 << false;
    QTest::newRow("e=1 b=-10 at 19") << 19 << -10.0 << 1.0 << true;
    QTest::newRow("e=1 b=-10 at 26") << 26 << -10.0 << 1.0 << false;
    QTest::newRow("e=10 b=10 at 410") << 410 << 10.0 << 10.0 << true;
    QTest::newRow("e=10 b=10 at 408") << 408 << 10.0 << 10.0 << false;
}

void TestJugement::pointPlace() {
    QFETCH(int, colonne);
    QFETCH(double, b);
    QFETCH(double, e);
    QFETCH(bool, juste);
    const double x = colonne / 20.0 - 10.95;
    QCOMPARE(PointPlaceJuste(x, b, e), juste);
}

// The same tolerances reached through a drawn series: cases 1 to 3 have
// their labelled graduations one step apart, cases 4 to 6 ten steps apart.
void TestJugement::pointPlaceDansLaSerie_data() {
    QTest::addColumn<QChar>("chiffre");
    QTest::addColumn<double>("abscisse");
    QTest::addColumn<int>("premiere"); // first right column
    QTest::addColumn<int>("derniere"); // last right column
    QTest::newRow("1 at 0") << QChar('1') << 0.0 << 213 << 225;
    QTest::newRow("2 at 30") << QChar('2') << 30.0 << 273 << 285;
    QTest::newRow("3 at -2.5") << QChar('3') << -2.5 << 113 << 125;
    QTest::newRow("4 at 1.55") << QChar('4') << 1.55 << 210 << 228;
    QTest::newRow("5 at 1.757") << QChar('5') << 1.757 << 250 << 268;
}

void TestJugement::pointPlaceDansLaSerie() {
    QFETCH(QChar, chiffre);
    QFETCH(double, abscisse);
    QFETCH(int, premiere);
    QFETCH(int, derniere);
    TSerieExercice exercice;
    const Graduations g = GraduationsDuCas(chiffre);
    exercice.AppliquerGraduations(g);
    TData question;
    question.Abscisse = abscisse;
    exercice.QuestionCourante = &question;
    // Ten steps apart, the columns next to the right ones lie exactly half a
    // step away, where the binary rounding decides; they are left out.
    const bool bornesExactes = g.PositionGradu2 - g.PositionGradu1 > 1;
    for (int colonne = premiere - 3; colonne <= derniere + 3; ++colonne) {
        if (bornesExactes && (colonne == premiere - 1 || colonne == derniere + 1))
            continue;
        const bool attendu = colonne >= premiere && colonne <= derniere;
        QVERIFY2(exercice.PointPlaceJuste(colonne / 20.0 - 10.95) == attendu,
                 qPrintable(QString("column %1").arg(colonne)));
    }
}

QTEST_MAIN(TestJugement)
#include "tst_jugement.moc"
