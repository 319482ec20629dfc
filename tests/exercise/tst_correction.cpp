// What a pupil learns from a series: the right answer shown on the line
// while the box of a wrong answer is open, and the review of the series
// after the summary; and the number pad of classroom touch screens. All on
// the real main window, with the teacher's settings written in the test's
// own rodazuve.ini.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/pavenumerique.h"
#include "exercise/revue.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/color.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"
#include "scores/tavoscore.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>

using namespace platform;
using namespace fenetre;

namespace {

// The line's description as a screen reader that asks for it hears it.
QString DiteAuLecteur(QWidget* plan) {
    return QAccessible::queryAccessibleInterface(plan)->text(QAccessible::Description);
}

// A cross of 9 pixels each way (Fleche 5) centred on the pixel.
bool Croix(const QImage& image, TColor couleur, int colonne, int ligne) {
    for (int d = -4; d <= 4; ++d)
        if (FromQColor(image.pixelColor(colonne + d, ligne)) != couleur ||
            FromQColor(image.pixelColor(colonne, ligne + d)) != couleur)
            return false;
    return true;
}

int Compter(const QImage& image, TColor couleur, QRect zone) {
    zone &= image.rect();
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += FromQColor(image.pixelColor(x, y)) == couleur;
    return n;
}

// The line painted now, as the window system would at its next chance.
QImage Peinte(TTavoPlan& plan) {
    plan.repaint();
    return plan.BitmapFond().Image().copy();
}

// Pixels that differ between two pictures of the line, outside a zone.
int DifferentsHors(const QImage& a, const QImage& b, const QRegion& zone) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += !zone.contains(QPoint(x, y)) && a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class TestCorrection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void correctionSurLaDroite_data();
    void correctionSurLaDroite();
    void revueDeLaSerie_data();
    void revueDeLaSerie();
    void valeurSousLaColonne_data();
    void valeurSousLaColonne();
    void reponseCliqueeMontree_data();
    void reponseCliqueeMontree();
    void paveMontre_data();
    void paveMontre();
    void paveTape_data();
    void paveTape();
    void paveLaisseAltV();
    void paveRepondUneSerie();
    // Last: the touch screen it registers stays for the rest of the run.
    void paveAutoSurEcranTactile();
};

void TestCorrection::init() {
    SetDecimalSeparator(QLatin1Char('.'));
    eleves::EleveConnu();
}

void TestCorrection::cleanup() {
    EcrireReglages(QByteArray());
    ResetParams();
    ResetDecimalSeparator();
}

// A wrong answer in each mode: while its box is open the line shows the
// right graduation in green (a cross in place mode, the value under it in
// both), nothing else of the picture changes, and the next question is
// drawn without it. With Correction=0 the line stays as it was.
void TestCorrection::correctionSurLaDroite_data() {
    QTest::addColumn<QByteArray>("reglages");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("reponse"); // typed, or the column clicked
    QTest::addColumn<int>("colonne");     // where the right answer lies
    QTest::addColumn<bool>("montree");
    QTest::addColumn<QString>("phrase"); // added to the line's description meanwhile
    const QByteArray aucun;              // no settings file: the default shows it
    const QByteArray oui("[TAVODPR]\nCorrection=1\n");
    const QByteArray non("[TAVODPR]\nCorrection=0\n");
    const QByteArray illisible("[TAVODPR]\nCorrection=parfois\n");
    const QString lue = "L'abscisse du point A était ";
    const QString placee = "La bonne réponse était la graduation d'abscisse ";
    QTest::newRow("read -7, no file") << aucun << "/-1" << 3 << "5" << 79 << true << lue + "-7.";
    QTest::newRow("read 1.757, case 5")
        << oui << "/-5" << 12 << "1.5" << 259 << true << lue + "1.757.";
    QTest::newRow("read 1.55, unreadable setting")
        << illisible << "/-4" << 10 << "1.8" << 219 << true << lue + "1.55.";
    QTest::newRow("read, Correction=0") << non << "/-1" << 3 << "5" << 79 << false << QString();
    QTest::newRow("place 0, case 1")
        << aucun << "/1" << 10 << "300" << 219 << true << placee + "0.";
    QTest::newRow("place -100, case 2")
        << oui << "/2" << 0 << "219" << 19 << true << placee + "-100.";
    QTest::newRow("place 1.55, case 4")
        << aucun << "/4" << 10 << "60" << 219 << true << placee + "1.55.";
    QTest::newRow("place, Correction=0") << non << "/1" << 10 << "300" << 219 << false << QString();
}

void TestCorrection::correctionSurLaDroite() {
    QFETCH(QByteArray, reglages);
    QFETCH(QString, argument);
    QFETCH(int, m);
    QFETCH(QString, reponse);
    QFETCH(int, colonne);
    QFETCH(bool, montree);
    QFETCH(QString, phrase);
    EcrireReglages(reglages);
    BoxRecorder boxes;
    RandomScript tirages({m});
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    const int axe = LigneAxe(*plan);
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    const QPoint clic(reponse.toInt(), 30);
    if (form.ModeLire)
        QTest::keyClicks(edit, reponse);
    else
        QTest::mouseMove(plan, clic);
    const QImage avant = Peinte(*plan);
    QCOMPARE(Compter(avant, clGreen, avant.rect()), 0);
    // Nothing of the answer before the pupil has given his.
    const QString decrite = DiteAuLecteur(plan);
    QVERIFY(!decrite.contains(QString::fromUtf8("était")));

    QImage pendant;
    QString decritePendant;
    QString explication;
    boxes.onBox = [&](const BoxRequest&) {
        pendant = Peinte(*plan);
        decritePendant = DiteAuLecteur(plan);
        explication = form.ExplicationMontree;
    };
    if (form.ModeLire)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, clic);
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(BoiteFausse(boxes.Last()));
    QVERIFY(!pendant.isNull());
    // The box must not hide the answer it shows: it leaves the line visible,
    // and where it can the question and the explanation beside it.
    const auto surEcran = [&](const char* nom) {
        const auto* w = form.findChild<QWidget*>(QString::fromLatin1(nom));
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    QCOMPARE(boxes.Last().keepVisible, surEcran("Panel1"));
    QVERIFY(
        boxes.Last().keepVisible.contains(QRect(plan->mapToGlobal(QPoint(0, 0)), plan->size())));
    std::vector<QRect> degagees{surEcran(form.ModeLire ? "Label1" : "Label3"),
                                surEcran(form.ModeLire ? "Edit1" : "Label4")};
    if (form.ModeLire)
        degagees.push_back(surEcran("BitBtn4"));
    if (montree)
        degagees.push_back(surEcran("LabelExplication"));
    QCOMPARE(boxes.Last().keepClear, degagees);
    // The subtitle too, where the screen has room (the pad is hidden here).
    QCOMPARE(boxes.Last().keepClearIfRoom, std::vector<QRect>{surEcran("Label2")});

    // The value centred on the graduation, under the axis as the labelled
    // ones are or above it where it would touch their numbers; a cross on
    // the axis in place mode only (A is the cross in read mode, and stays
    // blue).
    const QRect surLaGraduation(colonne - 25, 0, 51, plan->height());
    if (montree) {
        QVERIFY(Compter(pendant, clGreen, surLaGraduation) > 10);
        QCOMPARE(Croix(pendant, clGreen, colonne, axe), !form.ModeLire);
        if (form.ModeLire)
            QVERIFY(Croix(pendant, clBlue, colonne, axe));
        else
            QVERIFY(Croix(pendant, clBlue, clic.x(), axe));
        // Nothing else changes but A's letter, which goes to the side of A
        // away from the answer.
        const QRegion correction = QRegion(surLaGraduation) + QRegion(clic.x() - 25, 0, 51, axe);
        QCOMPARE(DifferentsHors(avant, pendant, correction), 0);
    } else {
        QCOMPARE(pendant, avant);
    }
    // A screen reader hears the same answer, after what it heard before.
    // Then why, as the window shows it beside the line.
    QCOMPARE(explication.startsWith(QString::fromUtf8("Une graduation vaut ")), montree);
    QCOMPARE(decritePendant, phrase.isEmpty() ? decrite
                                              : decrite + QLatin1Char(' ') + phrase +
                                                    QLatin1Char(' ') + explication);

    QVERIFY(!form.CorrectionMontree);
    QCOMPARE(form.IndexQuestion, int16_t(1));
    const QImage apres = Peinte(*plan);
    QCOMPARE(Compter(apres, clGreen, apres.rect()), 0);
    QVERIFY(!DiteAuLecteur(plan).contains(QString::fromUtf8("était")));
}

// A whole series with right and wrong answers; with Revue=1 the window
// "Tes réponses" follows the summary and lists every question in order.
void TestCorrection::revueDeLaSerie_data() {
    QTest::addColumn<QByteArray>("reglages");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("reponses"); // typed, or the columns clicked
    QTest::addColumn<QStringList>("lues");     // as the review shows them
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<bool>("parEchap");
    const QByteArray oui("[TAVODPR]\nRevue=1\n");
    // Every question at 0; one wrong answer in three, 60 points.
    const QStringList tapees{"5", "0", "0.1", "-3", "0", "0.00", "12", "0", "-0.1", "1.5"};
    const QString verdicts = "FJJFJJFJJF";
    // Column c shows x = c / 20 - 10.95, the value itself in case 1, shown
    // to the tenth: halfway, a right click toward 0 and a wrong one away.
    const QStringList colonnes{"300", "219", "222", "100", "216", "219", "20", "219", "219", "437"};
    const QStringList placees{"4.1", "0", "0.1", "-6", "-0.1", "0", "-10", "0", "0", "10.9"};
    QTest::newRow("read, Fermer") << oui << "/-1" << tapees << tapees << verdicts << false;
    QTest::newRow("read, Escape") << oui << "/-1" << tapees << tapees << verdicts << true;
    QTest::newRow("place, Fermer") << oui << "/1" << colonnes << placees << verdicts << false;
    QTest::newRow("place, Escape") << oui << "/1" << colonnes << placees << verdicts << true;
    QTest::newRow("no file: no review")
        << QByteArray() << "/1" << colonnes << QStringList() << verdicts << false;
    QTest::newRow("Revue=0: no review") << QByteArray("[TAVODPR]\nRevue=0\n") << "/-1" << tapees
                                        << QStringList() << verdicts << false;
    QTest::newRow("unreadable: no review") << QByteArray("[TAVODPR]\nRevue=2\n") << "/-1" << tapees
                                           << QStringList() << verdicts << false;
}

void TestCorrection::revueDeLaSerie() {
    QFETCH(QByteArray, reglages);
    QFETCH(QString, argument);
    QFETCH(QStringList, reponses);
    QFETCH(QStringList, lues);
    QFETCH(QString, verdicts);
    QFETCH(bool, parEchap);
    EcrireReglages(reglages);
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));

    QStringList demandes, donnees, resultats;
    QString score;
    int boitesAvant = -1;
    eleves::PiloteModal pilote("TFormRevue", [&](QWidget* w) {
        auto* revue = static_cast<TFormRevue*>(w);
        // A comparison that fails ends this pilot at once: the window is
        // closed all the same, so that the series ends and the failure
        // shows, instead of a test left waiting on an open dialog.
        const auto fermer = qScopeGuard([revue] {
            if (revue->isVisible())
                revue->close();
        });
        QCOMPARE(revue->windowTitle(), QString("Tes réponses"));
        // The title is in the window too, where no window manager draws a
        // bar, and a reader still names the window by it.
        auto* titre = revue->findChild<QLabel*>("LabelTitre");
        QVERIFY(titre && titre->isVisible());
        QCOMPARE(titre->text(), revue->windowTitle());
        QCOMPARE(QAccessible::queryAccessibleInterface(revue)->text(QAccessible::Name),
                 revue->windowTitle());
        // Everything in the design's 640 x 480, and nothing cut.
        QVERIFY2(revue->width() <= 640 && revue->height() <= 480,
                 qPrintable(QString("%1 x %2").arg(revue->width()).arg(revue->height())));
        for (QWidget* w : revue->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible())
                continue;
            QVERIFY2(revue->rect().contains(w->geometry()), qPrintable(w->objectName()));
            QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
        }
        QVERIFY(titre->height() >= titre->fontMetrics().height());
        QTableWidget* table = revue->findChild<QTableWidget*>("TableReponses");
        for (int i = 0; i < table->rowCount(); ++i) {
            QCOMPARE(table->item(i, 0)->text(), QString::number(i + 1));
            demandes << table->item(i, 1)->text();
            donnees << table->item(i, 2)->text();
            resultats << table->item(i, 3)->text();
        }
        score = revue->findChild<QLabel*>("LabelScore")->text();
        boitesAvant = boxes.Count();
        QCOMPARE(revue->findChild<QPushButton*>("BoutonFermer")->text(), QString("&Fermer"));
        if (parEchap)
            QTest::keyClick(revue, Qt::Key_Escape);
        else
            QTest::mouseClick(revue->findChild<QPushButton*>("BoutonFermer"), Qt::LeftButton);
    });
    for (const QString& r : reponses) {
        if (form.ModeLire) {
            QTest::keyClicks(edit, r);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            const QPoint p(r.toInt(), 26);
            QTest::mouseMove(plan, p);
            QTest::mouseClick(plan, Qt::LeftButton, Qt::NoModifier, p);
        }
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(form.TavoScore1()->Note(), int16_t(60));
    QCOMPARE(boxes.Count(), 11);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(BoiteFausse(boxes.Boxes()[size_t(i)]), verdicts.at(i) == QLatin1Char('F'));
    QCOMPARE(pilote.Vu(), !lues.isEmpty());
    if (lues.isEmpty())
        return;
    // After the summary, which is the last box.
    QCOMPARE(boitesAvant, 11);
    QCOMPARE(demandes, QStringList(10, "0"));
    QCOMPARE(donnees, lues);
    QStringList attendus;
    for (const QChar v : verdicts)
        attendus << (v == QLatin1Char('J') ? "juste" : "faux");
    QCOMPARE(resultats, attendus);
    QCOMPARE(score, QString("Ton score est de 60%."));
}

void TestCorrection::valeurSousLaColonne_data() {
    QTest::addColumn<double>("valeur1");
    QTest::addColumn<double>("valeur2");
    QTest::addColumn<double>("position2");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("attendu");
    // Graduations as the precision cases put them: the first at plane 0.
    QTest::newRow("units, 0.3 not 0.30000000000000004") << 0.0 << 1.0 << 1.0 << 0.3 << "0.3";
    QTest::newRow("units, a pixel is 0.05") << 0.0 << 1.0 << 1.0 << -5.95 << "-5.95";
    QTest::newRow("tens") << 0.0 << 10.0 << 1.0 << -10.0 << "-100";
    QTest::newRow("tens, a pixel is 0.5: one decimal") << 0.0 << 10.0 << 1.0 << 0.26 << "2.6";
    QTest::newRow("hundredths from 1.5") << 1.5 << 1.6 << 10.0 << 0.55 << "1.5055";
    QTest::newRow("thousandths from 1.75") << 1.75 << 1.76 << 10.0 << 2.0 << "1.752";
    QTest::newRow("halves, a pixel is 0.025: three decimals")
        << 0.0 << 0.5 << 1.0 << 0.05 << "0.025";
    QTest::newRow("halves, negative") << 0.0 << 0.5 << 1.0 << -0.35 << "-0.175";
    QTest::newRow("units from 0.123: the start's digits")
        << 0.123 << 1.123 << 1.0 << 1.0 << "1.123";
    QTest::newRow("hundreds, a pixel is 5") << 0.0 << 100.0 << 1.0 << 0.05 << "5";
}

void TestCorrection::valeurSousLaColonne() {
    QFETCH(double, valeur1);
    QFETCH(double, valeur2);
    QFETCH(double, position2);
    QFETCH(double, x);
    QFETCH(QString, attendu);
    TSerieExercice exercice;
    exercice.ValeurGradu1 = valeur1;
    exercice.ValeurGradu2 = valeur2;
    exercice.PositionGradu1 = 0;
    exercice.PositionGradu2 = position2;
    QCOMPARE(ValeurSousLaColonne(exercice, x, 20), attendu);
}

// A click as the review shows it, on the line of each case: one digit
// finer than the graduations, halfway between two such values on the side
// of the verdict. Column c of the 438-pixel line shows plane x = c / 20 -
// 10.95, so every odd column of case 1 and every other of case 4 is exactly
// halfway. The verdict comes from the judging itself, so that each row
// shows what it says.
void TestCorrection::reponseCliqueeMontree_data() {
    QTest::addColumn<QChar>("serie");   // the series' digit
    QTest::addColumn<QChar>("cas");     // the question's case
    QTest::addColumn<double>("depart"); // case 6's start value and unit
    QTest::addColumn<double>("unite");
    QTest::addColumn<double>("demande"); // or, on the fractions line,
    QTest::addColumn<int>("numerateur"); // the graduation numerateur / d
    QTest::addColumn<int>("denominateur");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("juste");
    QTest::addColumn<QString>("montree");
    const QChar c1('1'), c2('2'), c3('3'), c4('4'), c5('5'), c6('6'), c7('7'), c8('8');
    // Case 1: graduation 1, tenths.
    QTest::newRow("1: tenths") << c1 << c1 << 0.0 << 1.0 << 0.0 << 0 << 0 << 225 << true << "0.3";
    QTest::newRow("1: halfway, right: toward the answer")
        << c1 << c1 << 0.0 << 1.0 << 0.0 << 0 << 0 << 224 << true << "0.2";
    QTest::newRow("1: halfway, wrong: away from it")
        << c1 << c1 << 0.0 << 1.0 << 0.0 << 0 << 0 << 226 << false << "0.4";
    QTest::newRow("1: negative, halfway, right")
        << c1 << c1 << 0.0 << 1.0 << -5.0 << 0 << 0 << 114 << true << "-5.2";
    QTest::newRow("1: negative, halfway, wrong")
        << c1 << c1 << 0.0 << 1.0 << -5.0 << 0 << 0 << 112 << false << "-5.4";
    QTest::newRow("1: on a graduation")
        << c1 << c1 << 0.0 << 1.0 << -10.0 << 0 << 0 << 19 << true << "-10";
    // Case 2: graduation 10, units (a pixel is 0,5).
    QTest::newRow("2: units") << c2 << c2 << 0.0 << 1.0 << 0.0 << 0 << 0 << 225 << true << "3";
    QTest::newRow("2: halfway, right")
        << c2 << c2 << 0.0 << 1.0 << 0.0 << 0 << 0 << 224 << true << "2";
    QTest::newRow("2: halfway, wrong")
        << c2 << c2 << 0.0 << 1.0 << 10.0 << 0 << 0 << 232 << false << "6";
    QTest::newRow("2: negative, halfway, right")
        << c2 << c2 << 0.0 << 1.0 << -100.0 << 0 << 0 << 20 << true << "-100";
    // Case 3: graduation 0,5, hundredths.
    QTest::newRow("3: hundredths")
        << c3 << c3 << 0.0 << 1.0 << 0.0 << 0 << 0 << 225 << true << "0.15";
    QTest::newRow("3: halfway, right")
        << c3 << c3 << 0.0 << 1.0 << 0.0 << 0 << 0 << 220 << true << "0.02";
    QTest::newRow("3: negative, halfway, wrong")
        << c3 << c3 << 0.0 << 1.0 << 0.0 << 0 << 0 << 212 << false << "-0.18";
    // Case 4: graduation 0,01, thousandths (a pixel is 0,0005).
    QTest::newRow("4: thousandths")
        << c4 << c4 << 0.0 << 1.0 << 1.57 << 0 << 0 << 263 << true << "1.572";
    QTest::newRow("4: 1,5725, right")
        << c4 << c4 << 0.0 << 1.0 << 1.57 << 0 << 0 << 264 << true << "1.572";
    QTest::newRow("4: 1,5775, wrong")
        << c4 << c4 << 0.0 << 1.0 << 1.57 << 0 << 0 << 274 << false << "1.578";
    QTest::newRow("4: 1,6445 for 1,64, right")
        << c4 << c4 << 0.0 << 1.0 << 1.64 << 0 << 0 << 408 << true << "1.644";
    QTest::newRow("4: 1,645 for 1,64, half a graduation: wrong")
        << c4 << c4 << 0.0 << 1.0 << 1.64 << 0 << 0 << 409 << false << "1.645";
    // Case 5: graduation 0,001, ten-thousandths.
    QTest::newRow("5: 1,75505, right")
        << c5 << c5 << 0.0 << 1.0 << 1.755 << 0 << 0 << 220 << true << "1.755";
    QTest::newRow("5: 1,75545, wrong")
        << c5 << c5 << 0.0 << 1.0 << 1.756 << 0 << 0 << 228 << false << "1.7554";
    // Case 6: the unit's digits, or the start value's where finer.
    QTest::newRow("6 from -2 by 0,25: negative, halfway, right")
        << c6 << c6 << -2.0 << 0.25 << -2.0 << 0 << 0 << 128 << true << "-1.888";
    QTest::newRow("6 from -2 by 0,25: negative, halfway, wrong")
        << c6 << c6 << -2.0 << 0.25 << -2.25 << 0 << 0 << 128 << false << "-1.887";
    QTest::newRow("6 from 0,25 by 1: thousandths")
        << c6 << c6 << 0.25 << 1.0 << 5.25 << 0 << 0 << 221 << true << "5.35";
    QTest::newRow("6 from 0 by 100: tens, halfway, right")
        << c6 << c6 << 0.0 << 100.0 << 500.0 << 0 << 0 << 220 << true << "500";
    QTest::newRow("6 from 0 by 100: tens")
        << c6 << c6 << 0.0 << 100.0 << 500.0 << 0 << 0 << 225 << true << "530";
    // Case 7: the fraction of the nearest graduation (0 at plane -8, a
    // quarter is one plane unit), in lowest terms, as judged.
    QTest::newRow("7: the nearest graduation")
        << c7 << c7 << 0.0 << 1.0 << 0.0 << 3 << 4 << 118 << true << "3/4";
    QTest::newRow("7: in lowest terms")
        << c7 << c7 << 0.0 << 1.0 << 0.0 << 3 << 4 << 100 << false << "1/2";
    QTest::newRow("7: negative") << c7 << c7 << 0.0 << 1.0 << 0.0 << 3 << 4 << 47 << false
                                 << "-1/4";
    // Case 8: each question on the line of its own case.
    QTest::newRow("8: a question of case 4")
        << c8 << c4 << 0.0 << 1.0 << 1.57 << 0 << 0 << 264 << true << "1.572";
    QTest::newRow("8: a question of case 2")
        << c8 << c2 << 0.0 << 1.0 << 10.0 << 0 << 0 << 232 << false << "6";
    QTest::newRow("8: a question of fractions")
        << c8 << c7 << 0.0 << 1.0 << 0.0 << 3 << 4 << 118 << true << "3/4";
}

void TestCorrection::reponseCliqueeMontree() {
    QFETCH(QChar, serie);
    QFETCH(QChar, cas);
    QFETCH(double, depart);
    QFETCH(double, unite);
    QFETCH(double, demande);
    QFETCH(int, numerateur);
    QFETCH(int, denominateur);
    QFETCH(int, colonne);
    QFETCH(bool, juste);
    QFETCH(QString, montree);
    TSerieExercice exercice;
    exercice.ChiffrePrecision = serie;
    exercice.Serie = std::make_unique<TDataList>();
    TData* question = exercice.Serie->Add(std::make_unique<TData>());
    question->Cas = cas;
    question->Abscisse = denominateur ? double(numerateur) / denominateur : demande;
    question->Numerateur = numerateur;
    question->Denominateur = denominateur;
    exercice.NbQuestions = 1;
    // A mixed series puts the question's line up as it is asked; the others
    // keep the series' own.
    exercice.AppliquerGraduations(serie == u'8' ? GraduationsDuCas(u'1')
                                                : GraduationsDuCas(cas, depart, unite));
    QVERIFY(exercice.PasserQuestionSuivante());
    const double x = colonne / 20.0 - 10.95;
    QCOMPARE(exercice.PointPlaceJuste(x), juste);
    QCOMPARE(ReponseCliqueeMontree(exercice, x, juste), montree);
}

// Where the pad comes up: read mode only, as the Pave setting says; on this
// test machine Qt knows no touch screen, so "auto" keeps it hidden.
void TestCorrection::paveMontre_data() {
    QTest::addColumn<QByteArray>("reglages");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("montre");
    QTest::newRow("no file: auto") << QByteArray() << "/-1" << false;
    QTest::newRow("auto") << QByteArray("[TAVODPR]\nPave=auto\n") << "/-1" << false;
    QTest::newRow("1") << QByteArray("[TAVODPR]\nPave=1\n") << "/-1" << true;
    QTest::newRow("0") << QByteArray("[TAVODPR]\nPave=0\n") << "/-1" << false;
    QTest::newRow("unreadable: auto") << QByteArray("[TAVODPR]\nPave=?\n") << "/-1" << false;
    QTest::newRow("1, place mode") << QByteArray("[TAVODPR]\nPave=1\n") << "/1" << false;
}

void TestCorrection::paveMontre() {
    QFETCH(QByteArray, reglages);
    QFETCH(QString, argument);
    QFETCH(bool, montre);
    EcrireReglages(reglages);
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, argument);
    TPaveNumerique* pave = form.PaveNumerique1();
    QCOMPARE(pave->isVisible(), montre);
    // The boxes keep it clear with the subtitle where the screen has room.
    const auto surEcran = [](const QWidget* w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    std::vector<QRect> siPlace{surEcran(form.findChild<QWidget*>(QStringLiteral("Label2")))};
    if (montre)
        siPlace.insert(siPlace.begin(), surEcran(pave));
    QCOMPARE(form.ZonesDesBoites().keepClearIfRoom, siPlace);
    if (!montre)
        return;
    // Within the exercise panel, clear of the answer area and the subtitle.
    QWidget* panel5 = form.findChild<QWidget*>(QStringLiteral("Panel5"));
    QWidget* label2 = form.findChild<QWidget*>(QStringLiteral("Label2"));
    QVERIFY(!pave->geometry().intersects(panel5->geometry()));
    QVERIFY(!pave->geometry().intersects(label2->geometry()));
    QVERIFY(pave->parentWidget()->rect().contains(pave->geometry()));
    // Its keys leave the focus in the answer box.
    QCOMPARE(QApplication::focusWidget(), form.findChild<QWidget*>(QStringLiteral("Edit1")));
}

// Keys of the pad, by name, typed into Edit1 and then "&Vérification".
void TestCorrection::paveTape_data() {
    QTest::addColumn<QChar>("separateur");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("m");
    QTest::addColumn<QStringList>("touches");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<bool>("juste");
    const QChar virgule(',');
    QTest::newRow("1,55 right") << virgule << "/-4" << 10
                                << QStringList{"1", "Separateur", "5", "5"} << "1,55" << true;
    QTest::newRow("1,556 erased to 1,55")
        << virgule << "/-4" << 10 << QStringList{"1", "Separateur", "5", "5", "6", "Effacer"}
        << "1,55" << true;
    QTest::newRow("1.8 with a point, wrong")
        << QChar('.') << "/-4" << 10 << QStringList{"1", "Separateur", "8"} << "1.8" << false;
    QTest::newRow("-7 right") << virgule << "/-1" << 3 << QStringList{"Moins", "7"} << "-7" << true;
    QTest::newRow("every digit") << virgule << "/-1" << 3
                                 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}
                                 << "1234567890" << false;
}

void TestCorrection::paveTape() {
    QFETCH(QChar, separateur);
    QFETCH(QString, argument);
    QFETCH(int, m);
    QFETCH(QStringList, touches);
    QFETCH(QString, tape);
    QFETCH(bool, juste);
    SetDecimalSeparator(separateur);
    EcrireReglages("[TAVODPR]\nPave=1\n");
    BoxRecorder boxes;
    RandomScript tirages({m});
    TForm1 form;
    Demarrer(form, argument);
    TPaveNumerique* pave = form.PaveNumerique1();
    QCOMPARE(pave->findChild<QPushButton*>("ToucheSeparateur")->text(), QString(separateur));
    for (const QString& t : touches) {
        auto* touche = pave->findChild<QPushButton*>("Touche" + t);
        QVERIFY2(touche, qPrintable(t));
        QTest::mouseClick(touche, Qt::LeftButton);
    }
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QCOMPARE(edit->text(), tape);
    QCOMPARE(boxes.Count(), 0);
    QTest::mouseClick(pave->findChild<QPushButton*>("ToucheVerification"), Qt::LeftButton);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, QString(juste ? "Trés bien" : "Erreur, passons à la suite ..."));
    QCOMPARE(form.IndexQuestion, int16_t(1));
    QCOMPARE(form.TavoScore1()->Note(), int16_t(juste ? 10 : 0));
    QVERIFY(edit->text().isEmpty());
    QVERIFY(pave->isVisible());
}

// The pad's "&Vérification" takes no letter: two buttons on one mnemonic
// would make Alt+V only move the focus between them.
void TestCorrection::paveLaisseAltV() {
    EcrireReglages("[TAVODPR]\nPave=1\n");
    BoxRecorder boxes;
    RandomScript tirages({3});
    TForm1 form;
    Demarrer(form, "/-1");
    auto* pave = form.PaveNumerique1()->findChild<QPushButton*>("ToucheVerification");
    auto* bitBtn4 = form.findChild<QPushButton*>("BitBtn4");
    QCOMPARE(pave->text(), QString("&Vérification"));
    QVERIFY(pave->shortcut().isEmpty());
    QCOMPARE(bitBtn4->shortcut(), QKeySequence(Qt::ALT | Qt::Key_V));
}

// A whole read-mode series answered with the pad alone, to the summary.
void TestCorrection::paveRepondUneSerie() {
    SetDecimalSeparator(QLatin1Char(','));
    EcrireReglages("[TAVODPR]\nPave=1\n");
    BoxRecorder boxes;
    RandomScript tirages({10}); // every question at 1.55
    TForm1 form;
    Demarrer(form, "/-4");
    TPaveNumerique* pave = form.PaveNumerique1();
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(form.IndexQuestion, int16_t(i));
        const QStringList touches = i % 2 ? QStringList{"1", "Separateur", "5", "5"}
                                          : QStringList{"1", "Separateur", "5", "5", "0"};
        for (const QString& t : touches)
            QTest::mouseClick(pave->findChild<QPushButton*>("Touche" + t), Qt::LeftButton);
        QTest::mouseClick(pave->findChild<QPushButton*>("ToucheVerification"), Qt::LeftButton);
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(boxes.Count(), 11);
    QCOMPARE(form.TavoScore1()->Note(), int16_t(100));
    QVERIFY(boxes.Last().text.contains("Ton score est de 100%."));
}

void TestCorrection::paveAutoSurEcranTactile() {
    static QPointingDevice* ecran = QTest::createTouchDevice();
    QVERIFY(ecran);
    EcrireReglages(QByteArray());
    QVERIFY(PaveNumeriqueVoulu());
    EcrireReglages("[TAVODPR]\nPave=0\n");
    QVERIFY(!PaveNumeriqueVoulu());
    EcrireReglages("[TAVODPR]\nPave=auto\n");
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/-1");
    QVERIFY(form.PaveNumerique1()->isVisible());
}

QTEST_MAIN(TestCorrection)
#include "tst_correction.moc"
