// What a pupil types or presses right after the Enter that closes a verdict
// box, before the program has caught up (a slow school machine): it belongs
// to the next question. The keys reach the window while the box's own loop
// is still finishing, in the same batch of window events as that Enter; the
// next question is set up only once the box has returned. They must neither
// be judged against the question just answered nor wiped by the next one's
// set-up.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/unit1.h"
#include "platform/application.h"
#include "platform/numberformat.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// A key as the window system gives it to a window: through the platform,
// shortcuts and all, as a real key is.
void Touche(QWindow* fenetre, Qt::Key touche, const QString& texte = QString()) {
    QTest::sendKeyEvent(QTest::Press, fenetre, touche, texte, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, fenetre, touche, texte, Qt::NoModifier);
}

void Taper(QWindow* fenetre, const QString& texte) {
    for (QChar c : texte)
        Touche(fenetre, Qt::Key(c.unicode()), QString(c));
}

} // namespace

class TestSaisieAnticipee : public QObject {
    Q_OBJECT
private slots:
    // A series of its own, always the same: its first two questions differ,
    // so that an answer judged against the wrong one is told.
    void init() {
        eleves::EleveConnu();
        qputenv("TAVODPR_GRAINE", "20240917");
    }
    void cleanup() {
        qunsetenv("TAVODPR_GRAINE");
        platform::ResetParams();
    }
    void apresLaBoite_data();
    void apresLaBoite();
};

void TestSaisieAnticipee::apresLaBoite_data() {
    QTest::addColumn<QString>("argument");
    // What is typed after the box's Enter: the next question's answer, then
    // Enter or not.
    QTest::addColumn<bool>("entree");
    QTest::newRow("lire, réponse et Entrée") << "/-1" << true;
    QTest::newRow("lire, réponse sans Entrée") << "/-1" << false;
    QTest::newRow("placer au clavier, A placé et Entrée") << "/1" << true;
    QTest::newRow("placer au clavier, A placé sans Entrée") << "/1" << false;
}

void TestSaisieAnticipee::apresLaBoite() {
    QFETCH(QString, argument);
    QFETCH(bool, entree);
    TForm1 form;
    fenetre::Demarrer(form, argument);
    QWindow* fenetre = form.windowHandle();
    QVERIFY(fenetre);
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QVERIFY(edit);
    QVERIFY(form.Serie->Items(0)->Abscisse != form.Serie->Items(1)->Abscisse);

    // The next question's right answer, as the pupil gives it with keys.
    const auto saisieSuivante = [&] {
        TData* suivante = form.Serie->Items(int16_t(form.IndexQuestion + 1));
        if (form.ModeLire) {
            Taper(fenetre,
                  form.TexteAbscisse(*suivante).replace(QLatin1Char('.'), QLatin1Char(',')));
        } else {
            Touche(fenetre, Qt::Key_Home);
            for (long n = std::lround(suivante->Abscisse) + 10; n > 0; --n)
                Touche(fenetre, Qt::Key_Right);
        }
        if (entree)
            Touche(fenetre, Qt::Key_Return, QStringLiteral("\r"));
    };

    // Every box answered by Enter as it comes; the first one's Enter is
    // followed at once by the next question's keys, in the same batch. Two
    // timers: a box that comes up while one of them is still in its call
    // (the keys typed ahead judged at once) is answered by the other.
    QStringList boites;
    QTimer pilotes[2];
    const auto repondre = [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite || boite->property("vue").toBool())
            return;
        boite->setProperty("vue", true);
        boites << boite->text();
        const bool premiere = boites.size() == 1;
        Touche(boite->windowHandle(), Qt::Key_Return, QStringLiteral("\r"));
        if (premiere)
            saisieSuivante();
    };
    for (int k = 0; k < 2; ++k) {
        QObject::connect(&pilotes[k], &QTimer::timeout, repondre);
        pilotes[k].start(20 + 7 * k);
    }

    // The first question answered right.
    if (form.ModeLire) {
        edit->setText(form.TexteAbscisse(*form.QuestionCourante));
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        QTest::keyClick(form.TavoPlan1(), Qt::Key_Home);
        for (long n = std::lround(form.QuestionCourante->Abscisse) + 10; n > 0; --n)
            QTest::keyClick(form.TavoPlan1(), Qt::Key_Right);
        QTest::keyClick(form.TavoPlan1(), Qt::Key_Return);
    }
    // The first box has returned: what was typed ahead is delivered now,
    // the next question set up (a second box comes up and is answered
    // meanwhile when the keys end with Enter).
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE(boites.size(), entree ? 2 : 1);
    for (QTimer& pilote : pilotes)
        pilote.stop();

    const QStringList justes(entree ? 2 : 1, QStringLiteral("Trés bien"));
    QCOMPARE(boites, justes);
    QCOMPARE(int(form.IndexQuestion), entree ? 2 : 1);
    QCOMPARE(int(form.TavoScore1()->Note()), (entree ? 2 : 1) * form.PointsQuestion);
    if (!entree) {
        // The answer typed ahead is there, for the question it was meant for.
        if (form.ModeLire) {
            QCOMPARE(edit->text(), form.TexteAbscisse(*form.QuestionCourante)
                                       .replace(QLatin1Char('.'), QLatin1Char(',')));
        } else {
            QVERIFY(form.PointPlaceJuste());
        }
    }
}

QTEST_MAIN(TestSaisieAnticipee)
#include "tst_saisieanticipee.moc"
