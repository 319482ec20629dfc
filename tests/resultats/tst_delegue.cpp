#include "resultats/delegue.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace resultats;

namespace {

// A table of the results' kind: names with accents, numbers on the right,
// coloured cells, a text too wide for its column and an empty cell.
void Remplir(QStandardItemModel& modele) {
    const QStringList lignes[] = {
        {"6A", "Lefèvre", "Zoé", "ZOE", "Lire une abscisse — graduation 1 (Lire1)", "7", "80"},
        {"6A", "Garçon", "Noël", "NOEL", "Placer2", "12", "100"},
        {"6B", "Ærø-Würtz d'Œuvre de la Très Longue Famille", "Anaïs", "", "Lire1", "1", "9"},
        {"CM2", "fi ffl AV Ta", "Ève", "E9", "", "", ""}};
    for (const QStringList& l : lignes) {
        QList<QStandardItem*> rangee;
        for (int c = 0; c < l.size(); ++c) {
            auto* item = new QStandardItem(l[c]);
            if (c >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 6 && !l[c].isEmpty()) {
                item->setBackground(QColor::fromHsv(l[c].toInt() * 120 / 100, 110, 255));
                item->setForeground(QColor(Qt::black));
            }
            rangee << item;
        }
        modele.appendRow(rangee);
    }
}

QImage Image(QTableView& table) {
    table.viewport()->repaint();
    return table.viewport()->grab().toImage();
}

} // namespace

class TestDelegue : public QObject {
    Q_OBJECT

private slots:
    // The cells drawn with each text laid out once are the style's cells,
    // pixel for pixel: at several column widths (a text too wide is
    // elided), with a row chosen and a current cell, in a table that has
    // the keyboard or not, and with texts wrapped on several lines.
    void memesPixels_data() {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("choisie");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("renvoi");
        QTest::newRow("colonnes larges") << 260 << -1 << false << false;
        QTest::newRow("colonnes étroites, textes élidés") << 40 << -1 << false << false;
        QTest::newRow("une rangée choisie") << 120 << 1 << false << false;
        QTest::newRow("une rangée choisie, le clavier à la table") << 120 << 2 << true << false;
        QTest::newRow("textes sur plusieurs lignes") << 120 << 0 << true << true;
        // The summary's table wraps its texts, which fit on one line there.
        QTest::newRow("renvoi permis, textes sur une ligne") << 260 << -1 << false << true;
        QTest::newRow("renvoi permis, textes élidés ou renvoyés") << 40 << -1 << false << true;
        QTest::newRow("renvoi permis, une rangée choisie") << 260 << 3 << false << true;
    }
    void memesPixels() {
        QFETCH(int, largeur);
        QFETCH(int, choisie);
        QFETCH(bool, focus);
        QFETCH(bool, renvoi);
        QStandardItemModel modele;
        Remplir(modele);
        QImage images[2];
        for (int k = 0; k < 2; ++k) {
            QTableView table;
            table.setModel(&modele);
            // As the window's table is set up.
            table.setAlternatingRowColors(true);
            table.setSelectionBehavior(QAbstractItemView::SelectRows);
            table.setWordWrap(renvoi);
            if (k == 1)
                table.setItemDelegate(new TDelegueResultats(&table));
            table.resize(900, 200);
            for (int c = 0; c < modele.columnCount(); ++c)
                table.setColumnWidth(c, c == 4 ? 2 * largeur : largeur);
            table.show();
            QVERIFY(QTest::qWaitForWindowExposed(&table));
            if (focus)
                table.setFocus();
            if (choisie >= 0) {
                table.selectRow(choisie);
                table.setCurrentIndex(modele.index(choisie, 1));
            }
            images[k] = Image(table);
            // Drawn again from the layouts kept.
            QCOMPARE(Image(table), images[k]);
        }
        QCOMPARE(images[1], images[0]);
    }
};

QTEST_MAIN(TestDelegue)
#include "tst_delegue.moc"
