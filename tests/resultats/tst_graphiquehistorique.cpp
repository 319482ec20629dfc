#include "resultats/classecas.h"
#include "resultats/fenetrehistorique.h"
#include "resultats/historique.h"

#include "scores/journal.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace resultats;

namespace {

const QDateTime kDebut = QDateTime(QDate(2026, 11, 2), QTime(9, 0), Qt::LocalTime);

// A pupil's series, one a day, going round both modes of the given number
// of cases; a third of the answers wrong.
std::vector<TReponse> Series(int cas, int series) {
    std::vector<TReponse> reponses;
    QDateTime t = kDebut;
    for (int s = 0; s < series; ++s) {
        const QString theme =
            QStringLiteral("%1%2").arg(s % 2 ? "Lire" : "Placer").arg(1 + s / 2 % cas);
        for (int q = 1; q <= 10; ++q) {
            TReponse r;
            r.Date = t;
            r.Programme = QStringLiteral("TAVODPR");
            r.Theme = theme;
            r.Lire = theme.startsWith(QLatin1String("Lire"));
            r.Cas = 1 + s / 2 % cas;
            r.Question = q;
            r.Demande = QStringLiteral("1.5");
            r.Juste = q % 3 != 0;
            r.Reponse = r.Juste ? r.Demande : QStringLiteral("1.6");
            r.AvecValeur = true;
            r.Valeur = r.Reponse.toDouble();
            r.Pae = r.Juste ? 0 : 1 + s % 7;
            reponses.push_back(r);
            t = t.addSecs(60);
        }
        t = t.addDays(1);
    }
    return reponses;
}

THistorique Historique(int cas, int series) {
    THistorique h;
    for (const TReponse& r : Series(cas, series))
        h.Ajouter(r);
    return h;
}

// The texts of the chart as they are drawn: what Qt Charts shows of each
// title once it has laid them out (a title on two lines reads as one).
QStringList TextesMontres(const QGraphicsScene& scene) {
    QStringList textes;
    for (QGraphicsItem* item : scene.items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
            textes << t->toPlainText()
                          .replace(QChar::LineSeparator, QLatin1Char(' '))
                          .replace(QLatin1Char('\n'), QLatin1Char(' '))
                          .simplified();
    return textes;
}

const QStringList kTitres = {
    QStringLiteral("Score (trait plein) et erreur moyenne (pointillés), série après série"),
    QStringLiteral("Date"), QStringLiteral("Score"),
    QStringLiteral("Erreur moyenne (% de la droite)")};

// Every title whole, and every name of the legend when asked.
void TitresEntiers(const QStringList& montres, bool legende = true) {
    if (legende)
        for (const QString& texte : montres)
            QVERIFY2(!texte.endsWith(QLatin1String("...")), qPrintable(texte));
    for (const QString& titre : kTitres)
        QVERIFY2(montres.contains(titre),
                 qPrintable(QStringLiteral("« %1 » manque parmi « %2 »")
                                .arg(titre, montres.join(QStringLiteral(" », « ")))));
}

} // namespace

class TestGraphiqueHistorique : public QObject {
    Q_OBJECT

private slots:
    // Every title of the chart is read whole, on the sheet (printed or in
    // PDF) as in the window, whatever the series: Qt Charts cuts an axis
    // title to the plot's height.
    void titresEntiers_data() {
        QTest::addColumn<QSizeF>("taille");
        QTest::addColumn<int>("cas");
        QTest::addColumn<int>("series");
        QTest::newRow("la feuille, une série") << kTailleGraphiqueFeuille << 1 << 1;
        QTest::newRow("la feuille, huit exercices sur deux mois")
            << kTailleGraphiqueFeuille << 4 << 60;
        QTest::newRow("la fenêtre à sa taille") << QSizeF(860, 420) << 3 << 40;
        QTest::newRow("la fenêtre sur un écran large") << QSizeF(1800, 600) << 3 << 40;
    }
    void titresEntiers() {
        QFETCH(QSizeF, taille);
        QFETCH(int, cas);
        QFETCH(int, series);
        // As the sheet draws it: in a scene of its own, at its size.
        QGraphicsScene scene;
        QChart* chart = CreerGraphiqueHistorique(Historique(cas, series));
        scene.addItem(chart);
        chart->resize(taille);
        TitresEntiers(TextesMontres(scene));
    }

    // Each exercise in a colour of its own, its error line in the colour
    // of its score, dashed.
    void couleurs_data() {
        QTest::addColumn<int>("cas");
        QTest::newRow("deux exercices") << 1;
        QTest::newRow("six exercices") << 3;
        QTest::newRow("douze exercices") << 6;
    }
    void couleurs() {
        QFETCH(int, cas);
        std::unique_ptr<QChart> chart(CreerGraphiqueHistorique(Historique(cas, 4 * cas)));
        QSet<QRgb> vues;
        QStringList exercices;
        const QList<QAbstractSeries*> series = chart->series();
        QCOMPARE(series.size(), 4 * cas);
        for (qsizetype k = 0; k < series.size(); k += 2) {
            auto* score = qobject_cast<QLineSeries*>(series[k]);
            auto* erreur = qobject_cast<QLineSeries*>(series[k + 1]);
            QVERIFY(score && erreur);
            exercices << score->name();
            vues.insert(score->color().rgb());
            QCOMPARE(erreur->pen().color(), score->pen().color());
            QCOMPARE(erreur->pen().style(), Qt::DashLine);
            QCOMPARE(score->pen().style(), Qt::SolidLine);
        }
        QCOMPARE(vues.size(), exercices.size());
    }

    // The windows that open over the main window fit in the screen's free
    // area (here the test platform's screen), their buttons in sight.
    void tientSurLEcran_data() {
        QTest::addColumn<QString>("fenetre");
        QTest::newRow("historique") << "historique";
        QTest::newRow("classe par cas") << "classe par cas";
    }
    void tientSurLEcran() {
        QFETCH(QString, fenetre);
        QWidget principale;
        principale.resize(640, 480);
        principale.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principale));
        QTemporaryDir dossier;
        TEleveLu eleve;
        eleve.Code = QStringLiteral("ANNE");
        std::unique_ptr<QDialog> d;
        if (fenetre == QLatin1String("historique"))
            d = std::make_unique<TFenetreHistorique>(dossier.path(), eleve, &principale);
        else
            d = std::make_unique<TFenetreClasseCas>(&principale);
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QRect libre = principale.screen()->availableGeometry();
        QVERIFY2(d->frameGeometry().height() <= libre.height() &&
                     d->frameGeometry().width() <= libre.width(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                .arg(d->frameGeometry().width())
                                .arg(d->frameGeometry().height())
                                .arg(libre.width())
                                .arg(libre.height())));
    }

    // The history window shows the titles whole at the sizes it gets on
    // common screens, at its smallest and with its chart made as small as
    // the divider lets it.
    void fenetre_data() {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<bool>("graphiqueMinimal");
        QTest::addColumn<bool>("legende"); // every name of the legend whole
        QTest::newRow("1920 × 1080 : à sa taille") << QSize(900, 760) << false << true;
        QTest::newRow("1024 × 768, sous un tableau de bord") << QSize(900, 690) << false << true;
        QTest::newRow("à sa plus petite taille") << QSize(1, 1) << false << false;
        QTest::newRow("le graphique au plus bas") << QSize(900, 760) << true << true;
    }
    void fenetre() {
        QFETCH(QSize, taille);
        QFETCH(bool, graphiqueMinimal);
        QFETCH(bool, legende);
        QTemporaryDir dossier;
        for (const TReponse& r : Series(3, 40)) {
            scores::LigneJournal l;
            l.date = r.Date;
            l.programme = r.Programme;
            l.theme = r.Theme;
            l.mode = r.Lire ? QStringLiteral("lire") : QStringLiteral("placer");
            l.cas = r.Cas;
            l.question = r.Question;
            l.demande = r.Demande;
            l.reponse = r.Reponse;
            l.valeur = r.Valeur;
            l.juste = r.Juste;
            l.ecart = (r.Valeur - 1.5) * 10;
            l.pae = r.Pae;
            l.dureeMs = 2500;
            l.saisie = QStringLiteral("clavier");
            l.erreur = r.Juste ? QString() : QStringLiteral("autre");
            QVERIFY(scores::EcrireJournal(dossier.filePath("ANNE.jrn"), l));
        }
        TEleveLu eleve;
        eleve.Code = QStringLiteral("ANNE");
        eleve.Journal.Fichier = QStringLiteral("ANNE.jrn");
        auto fenetre = std::make_unique<TFenetreHistorique>(dossier.path(), eleve);
        fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
        fenetre->resize(taille.expandedTo(fenetre->minimumSizeHint()));
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
        if (graphiqueMinimal) {
            auto* partage = fenetre->findChild<QSplitter*>();
            QVERIFY(partage);
            partage->setSizes({1, 100000});
        }
        auto* vue = fenetre->findChild<QChartView*>();
        QVERIFY(vue);
        QCoreApplication::processEvents();
        QVERIFY(vue->height() < fenetre->height());
        TitresEntiers(TextesMontres(*vue->scene()), legende);
    }
};

QTEST_MAIN(TestGraphiqueHistorique)
#include "tst_graphiquehistorique.moc"
