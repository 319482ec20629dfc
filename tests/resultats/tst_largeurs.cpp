// Columns fitted from their distinct texts get the widths the view itself
// gives them by laying every cell out.

#include "resultats/delegue.h"
#include "resultats/largeurs.h"
#include "resultats/styleresultats.h"

#include <QHeaderView>
#include <QSet>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace resultats;

namespace {

using Rangees = QList<QStringList>;

// A summary's table: its headers, its rows, its delegate and style.
void Remplir(QTableWidget& table, const QStringList& entetes, const Rangees& rangees,
             const QFont& police, bool grille, QStyle* style) {
    // QWidget::setStyle takes no ownership, so the caller has to keep the style alive as long as
    // the table.
    table.setStyle(style);
    table.setFont(police);
    table.setShowGrid(grille);
    // setItemDelegate takes no ownership either; the table given as parent deletes the delegate.
    table.setItemDelegate(new TDelegueResultats(&table));
    table.setColumnCount(static_cast<int>(entetes.size()));
    table.setHorizontalHeaderLabels(entetes);
    table.verticalHeader()->setVisible(false);
    table.setRowCount(static_cast<int>(rangees.size()));
    for (int r = 0; r < rangees.size(); ++r)
        for (int c = 0; c < rangees[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rangees[r][c]);
            // Columns 0 and 1 hold names and keep the default alignment; the figures start at
            // column 2.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table.setItem(r, c, item);
        }
}

} // namespace

// Two tables get the same setup; Qt sizes the columns of one and the tested function those of the
// other, so a different width can come from the fitting alone.
class TestLargeurs : public QObject {
    Q_OBJECT

private slots:
    // Names with accents, dashes and ligatures, numbers, empty cells, a
    // column whose header is wider than its texts and one without rows, in
    // several fonts, with and without the grid.
    void commeLaVue_data() {
        QTest::addColumn<QFont>("police");
        QTest::addColumn<bool>("grille");
        QTest::addColumn<Rangees>("rangees");
        const QStringList entetes = {"Exercice", "Programme", "Élèves", "Moyenne", "Médiane",
                                     "76 et plus"};
        // The "Lire1 (AUTRE)" row comes twice, so the sets of distinct texts are smaller than the
        // columns they stand for.
        const Rangees resume = {
            {"Lire une abscisse — graduation 1 (Lire1)", "TAVODPR", "30", "52,3", "50", "9"},
            {"Placer un point — graduation 0,001 autour de 1,75 (Placer5)", "TAVODPR", "28",
             "100", "100", "28"},
            {"Lire1 (AUTRE)", "AUTRE", "7", "0", "0", "0"},
            {"fi ffl AV Ta Wö Œuvre", "", "1234", "9,5", "12,5", ""},
            {"Lire1 (AUTRE)", "AUTRE", "7", "0", "0", "0"}};
        QFont gras = QApplication::font();
        gras.setBold(true);
        QFont grande = QApplication::font();
        grande.setPointSizeF(grande.pointSizeF() * 1.37);
        grande.setItalic(true);
        QTest::newRow("police du programme") << QApplication::font() << true << resume;
        QTest::newRow("sans grille") << QApplication::font() << false << resume;
        QTest::newRow("gras") << gras << true << resume;
        QTest::newRow("grande et penchée") << grande << true << resume;
        // One-letter cells leave the header to decide the width of the column.
        QTest::newRow("entêtes plus larges") << QApplication::font() << true
                                             << Rangees{{"a", "b", "1", "2", "3", "4"}};
        // Without rows the lists of texts are all empty and the headers alone give the widths.
        QTest::newRow("sans rangées") << QApplication::font() << true << Rangees{};
    }
    void commeLaVue() {
        QFETCH(QFont, police);
        QFETCH(bool, grille);
        QFETCH(Rangees, rangees);
        const QStringList entetes = {"Exercice", "Programme", "Élèves", "Moyenne", "Médiane",
                                     "76 et plus"};
        // Declared before the tables, hence destroyed after them: both still use the style while
        // they are being destroyed.
        const std::unique_ptr<QStyle> style = std::make_unique<TStyleResultats>();
        QTableWidget vue;
        QTableWidget ajustee;
        Remplir(vue, entetes, rangees, police, grille, style.get());
        Remplir(ajustee, entetes, rangees, police, grille, style.get());
        vue.resizeColumnsToContents();
        // Sized from the headers and not from the rows, so that a table without rows still passes
        // six lists, one per column.
        std::vector<QSet<QString>> distincts(static_cast<size_t>(entetes.size()));
        for (const QStringList& r : rangees)
            for (int c = 0; c < r.size(); ++c)
                distincts[static_cast<size_t>(c)].insert(r[c]);
        std::vector<QStringList> textes;
        // QSet gives its values in no fixed order, so the widths must not depend on the order of
        // the texts.
        for (const QSet<QString>& d : distincts)
            textes.push_back(d.values());
        AjusterAuxTextes(&ajustee, textes);
        for (int c = 0; c < entetes.size(); ++c)
            QCOMPARE(ajustee.columnWidth(c), vue.columnWidth(c));
    }
};

// Widgets and fonts need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestLargeurs)
#include "tst_largeurs.moc"
