// What the teacher reads in the window: exercises named in words, a search
// that ignores accents, a chart that counts pupils with whole ticks and
// labels never cut, and a big folder that stays usable.

#include "common/eleves.h"
#include "resultats/enregistrement.h"
#include "resultats/fenetreresultats.h"
#include "resultats/fichiers.h"
#include "resultats/nomsexercices.h"
#include "resultats/recherche.h"
#include "resultats/resume.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>

#include "platform/application.h"
#include "platform/help.h"
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace resultats;
using eleves::Fiche;
using eleves::Ligne;
using fichiers::Ecrire;

namespace {

// The texts the chart's scene draws: title, axis titles and tick labels.
QStringList TextesDuGraphique(QChartView* vue) {
    QStringList textes;
    for (QGraphicsItem* item : vue->scene()->items())
        if (auto* texte = dynamic_cast<QGraphicsTextItem*>(item); texte && texte->isVisible())
            textes << texte->toPlainText();
    return textes;
}

// The tick labels of the pupil axis: the texts that are whole numbers and
// are not the score axis's categories.
QList<int> Graduations(QChartView* vue) {
    QList<int> nombres;
    for (const QString& t : TextesDuGraphique(vue)) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (ok)
            nombres << n;
    }
    return nombres;
}

TResumeTheme Resume(const QString& theme, std::array<int, kNbTranches> repartition) {
    TResumeTheme r;
    r.Theme = theme;
    r.Programme = QStringLiteral("TAVODPR");
    r.Repartition = repartition;
    for (int n : repartition)
        r.Eleves += n;
    return r;
}

template <class T> T* Enfant(QObject& fenetre, const char* nom) {
    T* enfant = fenetre.findChild<T*>(QLatin1String(nom));
    Q_ASSERT(enfant);
    return enfant;
}

} // namespace

class TestVueResultats : public QObject {
    Q_OBJECT

private slots:
    void nomsExercices_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("nom");
        QTest::newRow("placer, unité 1") << "Placer1"
                                         << "TAVODPR"
                                         << "Placer un point — graduation 1 (Placer1)";
        QTest::newRow("lire, unité 10") << "Lire2"
                                        << "TAVODPR"
                                        << "Lire une abscisse — graduation 10 (Lire2)";
        QTest::newRow("placer, unité 0,5") << "Placer3"
                                           << "TAVODPR"
                                           << "Placer un point — graduation 0,5 (Placer3)";
        QTest::newRow("lire, centièmes")
            << "Lire4"
            << "TAVODPR"
            << "Lire une abscisse — graduation 0,01 autour de 1,5 (Lire4)";
        QTest::newRow("placer, millièmes")
            << "Placer5"
            << "TAVODPR"
            << "Placer un point — graduation 0,001 autour de 1,75 (Placer5)";
        QTest::newRow("personnalisé") << "Lire6"
                                      << "TAVODPR"
                                      << "Lire une abscisse — graduation personnalisée (Lire6)";
        QTest::newRow("fractions") << "Placer7"
                                   << "TAVODPR"
                                   << "Placer un point — fractions (Placer7)";
        QTest::newRow("fractions, lire") << "Lire7"
                                         << "TAVODPR"
                                         << "Lire une abscisse — fractions (Lire7)";
        QTest::newRow("série mélangée") << "Placer8"
                                        << "TAVODPR"
                                        << "Placer un point — série mélangée (Placer8)";
        QTest::newRow("série mélangée, lire") << "Lire8"
                                              << "TAVODPR"
                                              << "Lire une abscisse — série mélangée (Lire8)";
        QTest::newRow("programme en minuscules") << "Lire1"
                                                 << "tavodpr"
                                                 << "Lire une abscisse — graduation 1 (Lire1)";
        QTest::newRow("chiffre inconnu") << "Lire9"
                                         << "TAVODPR"
                                         << "Lire9";
        QTest::newRow("sans chiffre") << "Placer"
                                      << "TAVODPR"
                                      << "Placer";
        QTest::newRow("fin d'un dialogue refusé")
            << QString("Placer") + QChar(0) << "TAVODPR" << QString("Placer") + QChar(0);
        QTest::newRow("thème en minuscules") << "lire1"
                                             << "TAVODPR"
                                             << "lire1";
        QTest::newRow("deux chiffres") << "Lire12"
                                       << "TAVODPR"
                                       << "Lire12";
        QTest::newRow("autre programme") << "Lire1"
                                         << "AUTRE"
                                         << "Lire1";
        QTest::newRow("autre programme, autre thème") << "DroiteNu"
                                                      << "GEOMETRI"
                                                      << "DroiteNu";
    }
    void nomsExercices() {
        QFETCH(QString, theme);
        QFETCH(QString, programme);
        QFETCH(QString, nom);
        QCOMPARE(NomExercice(theme, programme), nom);
    }

    void replier_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("replie");
        QTest::newRow("accent aigu") << "Clément"
                                     << "clement";
        QTest::newRow("capitales") << "CLEMENT"
                                   << "clement";
        QTest::newRow("capitale accentuée") << "ÉLODIE"
                                            << "elodie";
        QTest::newRow("tréma et cédille") << "Noël Garçon"
                                          << "noel garcon";
        QTest::newRow("ligatures") << "Œdipe Lætitia"
                                   << "oedipe laetitia";
        QTest::newRow("trait d'union gardé") << "Jean-Loïc"
                                             << "jean-loic";
        QTest::newRow("chiffres") << "00123"
                                  << "00123";
        // Letters of the first 256 fold one by one, others with the whole
        // text: both give what a teacher expects.
        QTest::newRow("ligature et capitales du premier bloc") << "Lætitia MÜLLER"
                                                               << "laetitia muller";
        QTest::newRow("lettre hors du premier bloc") << "Ÿvette Müller"
                                                     << "yvette muller";
        QTest::newRow("accent déjà décomposé") << "Cle\u0301ment"
                                               << "clement";
        QTest::newRow("lettre sans décomposition") << "Øberg Åsa"
                                                   << "øberg asa";
        // « ß » has no capital of its own in the keys a teacher types: it is
        // « ss », whether the text is in the first 256 letters or not.
        QTest::newRow("ß") << "Strauß"
                           << "strauss";
        QTest::newRow("ß et accents") << "Weißmüller"
                                      << "weissmuller";
        QTest::newRow("capitale ẞ") << "STRAUẞ"
                                    << "strauss";
        QTest::newRow("ß hors du premier bloc") << "Ÿvette Weiß"
                                                << "yvette weiss";
        QTest::newRow("fraction") << "½"
                                  << "1⁄2";
    }
    void replier() {
        QFETCH(QString, texte);
        QFETCH(QString, replie);
        QCOMPARE(Replier(texte), replie);
    }

    void graduation_data() {
        QTest::addColumn<int>("plusHaut");
        QTest::addColumn<int>("pas");
        QTest::addColumn<int>("haut");
        QTest::newRow("aucun élève") << 0 << 1 << 1;
        QTest::newRow("un élève") << 1 << 1 << 1;
        QTest::newRow("sept") << 7 << 1 << 7;
        QTest::newRow("dix") << 10 << 1 << 10;
        QTest::newRow("onze") << 11 << 2 << 12;
        QTest::newRow("trente") << 30 << 5 << 30;
        QTest::newRow("3682") << 3682 << 500 << 4000;
        QTest::newRow("20000") << 20000 << 2000 << 20000;
        QTest::newRow("20001") << 20001 << 5000 << 25000;
    }
    void graduation() {
        QFETCH(int, plusHaut);
        QFETCH(int, pas);
        QFETCH(int, haut);
        const TGraduation g = GraduationEleves(plusHaut);
        QCOMPARE(g.Pas, pas);
        QCOMPARE(g.Haut, haut);
    }

    // However small the zone and however many pupils, every text of the
    // chart is whole (no "1…" for 100) and its ticks are whole numbers, a
    // few of them.
    void graphiqueLisible_data() {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<int>("eleves");
        QTest::newRow("petit, une classe") << QSize(440, 300) << 28;
        QTest::newRow("petit, grand dossier") << QSize(440, 300) << 19873;
        QTest::newRow("grand, une classe") << QSize(1200, 800) << 28;
        QTest::newRow("grand, grand dossier") << QSize(1200, 800) << 19873;
    }
    void graphiqueLisible() {
        QFETCH(QSize, taille);
        QFETCH(int, eleves);
        std::array<int, kNbTranches> repartition{};
        repartition[10] = eleves / 2;
        repartition[7] = eleves - eleves / 2;
        const TResumeTheme resume = Resume(QStringLiteral("Placer5"), repartition);
        QChartView vue(CreerGraphique(&resume));
        vue.resize(taille);
        vue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vue));
        QCoreApplication::processEvents();
        const QStringList textes = TextesDuGraphique(&vue);
        QVERIFY2(textes.contains("100"), qPrintable(textes.join('|')));
        QVERIFY2(textes.contains("Élèves"), qPrintable(textes.join('|')));
        for (const QString& t : textes)
            QVERIFY2(!t.contains(QChar(0x2026)) && !t.endsWith("..."), qPrintable(t));
        const QList<int> graduations = Graduations(&vue);
        QVERIFY(graduations.size() < 30);
        const int haut = GraduationEleves(eleves - eleves / 2).Haut;
        QVERIFY2(graduations.contains(haut), qPrintable(QString::number(haut)));
    }

    // The freeze a teacher met: on a big folder, a search typed then
    // cleared gave the axis its new range while the old step of 1 held,
    // one tick per pupil. The chart must keep a few ticks throughout, and
    // the columns stay wide enough for every row once the search is gone.
    void grandDossierRechercheEffacee() {
        QTemporaryDir racine;
        const QString dossier = racine.filePath("grand");
        fichiers::GrandDossier(dossier, 3000, 20);
        Ecrire(dossier + "/LONG.sco", Fiche("Delacroix-Montmorency", "Marie-Clementine", "6A") +
                                          Ligne("Lire1", "TAVODPR", 1, 50));
        Ecrire(dossier + "/CLEM.sco",
               Fiche("Cl\x82ment", "Jo", "6A") + Ligne("Lire1", "TAVODPR", 2, 100));
        TFenetreResultats fenetre;
        fenetre.resize(1280, 760);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        fenetre.OuvrirDossier(dossier);
        QCOMPARE(fenetre.Modele()->rowCount(), 3000 * 20 + 2);
        auto* recherche = Enfant<QLineEdit>(fenetre, "EditRecherche");
        const auto graduationsBornees = [&] {
            fenetre.MettreAJourResume();
            QCoreApplication::processEvents();
            const int items = fenetre.Graphique()->scene()->items().size();
            QVERIFY2(items < 400, qPrintable(QString::number(items)));
            QVERIFY(Graduations(fenetre.Graphique()).size() < 30);
        };
        graduationsBornees();
        QTest::keyClicks(recherche, "CLEMENT");
        QCoreApplication::processEvents();
        // Clément and Marie-Clementine.
        QCOMPARE(fenetre.Filtre()->rowCount(), 2);
        graduationsBornees();
        // The folder read again while the search shows one row: its columns
        // are fitted to every row all the same.
        fenetre.Actualiser(true);
        recherche->clear();
        QCOMPARE(fenetre.Filtre()->rowCount(), 3000 * 20 + 2);
        graduationsBornees();
        QTableView* table = Enfant<QTableView>(fenetre, "TableResultats");
        const QFontMetrics fm(table->font());
        QVERIFY(table->columnWidth(ColNom) > fm.horizontalAdvance("Delacroix-Montmorency"));
        QVERIFY(table->columnWidth(ColPrenom) > fm.horizontalAdvance("Marie-Clementine"));
        QVERIFY(
            table->columnWidth(ColTheme) >
            fm.horizontalAdvance("Lire une abscisse — graduation 0,001 autour de 1,75 (Lire5)"));
    }

    // The chart counts pupils, one exercise at a time chosen beside it: a
    // pupil with four exercises counts once in each.
    void graphiqueParExercice() {
        QTemporaryDir racine;
        const QString dossier = racine.filePath("classe");
        Ecrire(dossier + "/A.sco",
               Fiche("Martin", "Anne", "6A") + Ligne("Lire1", "TAVODPR", 1, 100) +
                   Ligne("Placer3", "TAVODPR", 2, 40) + Ligne("Lire1", "TAVODPR", 9, 0));
        Ecrire(dossier + "/B.sco",
               Fiche("Petit", "Paul", "6A") + Ligne("Lire1", "TAVODPR", 1, 100));
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier);
        fenetre.MettreAJourResume();
        auto* choix = Enfant<QComboBox>(fenetre, "ComboGraphique");
        QCOMPARE(choix->count(), 2);
        QCOMPARE(choix->itemText(0), QString("Lire une abscisse — graduation 1 (Lire1)"));
        QCOMPARE(choix->itemText(1), QString("Placer un point — graduation 0,5 (Placer3)"));
        QChart* chart = fenetre.Graphique()->chart();
        // Anne's second Lire1 line, which the exercise never reads, is not a
        // second pupil.
        auto* barres = qobject_cast<QAbstractBarSeries*>(chart->series().first());
        QVERIFY(barres);
        QCOMPARE(barres->barSets().first()->at(10), 2.0);
        QCOMPARE(barres->barSets().first()->at(0), 0.0);
        choix->setCurrentIndex(1);
        QCOMPARE(barres->barSets().first()->at(4), 1.0);
        QCOMPARE(barres->barSets().first()->at(10), 0.0);
        // The choice stays through a new reading.
        fenetre.Actualiser(true);
        fenetre.MettreAJourResume();
        QCOMPARE(choix->currentIndex(), 1);
        // The summary names the exercises in words and counts pupils.
        auto* table = fenetre.findChild<QTableWidget*>("TableResume");
        QCOMPARE(table->item(0, 0)->text(), choix->itemText(0));
        QCOMPARE(table->item(0, 2)->text(), QString("2"));
    }

    // The filters' boxes are as wide as the longest value of their lists,
    // for the folder the window opens with and for one opened once it is
    // on the screen.
    void boitesDesFiltresALaLargeurDeLeursValeurs() {
        QTemporaryDir racine;
        const QString court = racine.filePath("court");
        const QString large = racine.filePath("large");
        Ecrire(court + "/A.sco",
               Fiche("Martin", "Anne", "6A") + Ligne("Lire1", "TAVODPR", 1, 100));
        Ecrire(large + "/A.sco",
               Fiche("Martin", "Anne", "6EMEWWWWWW") + Ligne("Lire1", "WWWWWWWW", 1, 100));
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(court);
        fenetre.resize(1280, 760);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        auto* classe = Enfant<QComboBox>(fenetre, "ComboClasse");
        auto* programme = Enfant<QComboBox>(fenetre, "ComboProgramme");
        const QFontMetrics fm(classe->font());
        const auto montre = [&](QComboBox* boite, const char* valeur) {
            return boite->width() > fm.horizontalAdvance(QString::fromLatin1(valeur));
        };
        QVERIFY(montre(classe, "(toutes)"));
        QVERIFY(montre(programme, "TAVODPR"));
        // Past the first frame, with its deferred work done.
        QTRY_VERIFY(Enfant<QLineEdit>(fenetre, "EditRecherche")->isClearButtonEnabled());
        fenetre.OuvrirDossier(large);
        QTRY_VERIFY2(montre(classe, "6EMEWWWWWW"), qPrintable(QString::number(classe->width())));
        QTRY_VERIFY2(montre(programme, "WWWWWWWW"),
                     qPrintable(QString::number(programme->width())));
    }

    // The folder and the filters come back at the next session, in the
    // program's own settings; another folder starts without them.
    void sessionMemorisee() {
        QTemporaryDir racine;
        const QString dossier = racine.filePath("classe");
        Ecrire(dossier + "/A.sco",
               Fiche("Martin", "Anne", "6A") + Ligne("Lire1", "TAVODPR", 1, 100));
        Ecrire(dossier + "/B.sco",
               Fiche("Petit", "Paul", "6B") + Ligne("Placer3", "TAVODPR", 1, 50));
        {
            TFenetreResultats fenetre;
            fenetre.OuvrirDossier(dossier);
            fenetre.ChoisirFiltres({"6B", "", "Placer3", "pet"});
            fenetre.show();
            fenetre.close();
        }
        QVERIFY(QFile::exists(Reglages().fileName()));
        QVERIFY(!Reglages().fileName().endsWith("rodazuve.ini"));
        const TSession session = SessionMemorisee();
        QCOMPARE(session.Dossier, dossier);
        TFenetreResultats apres;
        apres.OuvrirDossier(session.Dossier);
        apres.ReprendreSession(session);
        QCOMPARE(apres.Filtre()->Filtres().Classe, QString("6B"));
        QCOMPARE(apres.Filtre()->Filtres().Theme, QString("Placer3"));
        QCOMPARE(Enfant<QLineEdit>(apres, "EditRecherche")->text(), QString("pet"));
        QCOMPARE(apres.Filtre()->rowCount(), 1);
        TFenetreResultats ailleurs;
        ailleurs.OuvrirDossier(racine.path());
        ailleurs.ReprendreSession(session);
        QVERIFY(ailleurs.Filtre()->Filtres().EstVide());
    }

    // The summary stays when a menu's tip passes over the status bar; an
    // export says where it went.
    void barreDEtat() {
        QTemporaryDir racine;
        const QString dossier = racine.filePath("classe");
        Ecrire(dossier + "/A.sco",
               Fiche("Martin", "Anne", "6A") + Ligne("Lire1", "TAVODPR", 1, 100));
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier);
        fenetre.show();
        fenetre.MettreAJourResume();
        auto* etat = Enfant<QLabel>(fenetre, "LabelEtat");
        QVERIFY(etat->text().startsWith("1 ligne(s) montrée(s) sur 1, 1 élève(s)"));
        QStatusTipEvent passage(QString{});
        QCoreApplication::sendEvent(&fenetre, &passage);
        QCOMPARE(fenetre.Etat(), etat->text());
        QVERIFY(etat->isVisible());
        const QString csv = racine.filePath("a.csv");
        QVERIFY(fenetre.ExporterCsv(csv));
        QCOMPARE(fenetre.statusBar()->currentMessage(), QString("Exporté dans « %1 ».").arg(csv));
        QVERIFY(etat->text().startsWith("1 ligne(s)"));
    }

    // Quitter closes the help window with the main one: nothing keeps the
    // program alive.
    void aideFermeeAvecLaFenetre() {
        QTemporaryDir racine;
        const QString aide = racine.filePath("aide.hlp");
        Ecrire(aide, "<html><body><h1>Aide</h1></body></html>");
        platform::SetHelpFile(aide);
        TFenetreResultats fenetre;
        fenetre.show();
        Enfant<QAction>(fenetre, "ActionAide")->trigger();
        QVERIFY(platform::help::CurrentWindow());
        QTRY_VERIFY(platform::help::CurrentWindow()->isVisible());
        Enfant<QAction>(fenetre, "ActionQuitter")->trigger();
        QTRY_VERIFY(!platform::help::CurrentWindow() ||
                    !platform::help::CurrentWindow()->isVisible());
    }
};

QTEST_MAIN(TestVueResultats)
#include "tst_vueresultats.moc"
