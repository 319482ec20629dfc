// A header that keeps the measures of its sections' texts is the header a
// table makes for itself: the same behaviour, the same sizes after any
// change, the same pixels.

#include "resultats/entete.h"
#include "resultats/styleresultats.h"

#include <QMetaProperty>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace resultats;

namespace {

using Changement = std::function<void(QTableView&, QStandardItemModel&)>;

// A results table's columns, sorted by the second one.
void Remplir(QStandardItemModel& modele) {
    // Scores come out as "0", "40" and "80", while the class and the name are the same in each
    // row. Sorting by either of those meets only ties; the score column alone shows an order.
    modele.setColumnCount(4);
    modele.setHorizontalHeaderLabels({"Classe", "Nom", "Dernier score", "État"});
    for (int r = 0; r < 3; ++r)
        modele.appendRow({new QStandardItem("6A"), new QStandardItem("Lévesque"),
                          new QStandardItem(QString::number(r * 40)), new QStandardItem("")});
}

// One table with either header, built by the same steps, so that a difference between two of them
// can come only from the header. The model is declared before the view, so the view is destroyed
// first and never outlives its data.
struct Table {
    QStandardItemModel modele;
    QTableView vue;
    explicit Table(bool notre) {
        // The header is a child of the view, which deletes it.
        if (notre)
            vue.setHorizontalHeader(new TEnteteTableau(Qt::Horizontal, &vue));
        vue.setSortingEnabled(true);
        Remplir(modele);
        vue.setModel(&modele);
        // Set once the model is in place, so that section 1 exists when it becomes the sorted one.
        vue.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
        vue.resize(520, 200);
    }
};

} // namespace

// Lets a std::function be a column of the test data and come back through QFETCH.
Q_DECLARE_METATYPE(Changement)

class TestEntete : public QObject {
    Q_OBJECT

private slots:
    // What a table's own header is set to, ours is, and clicking a title
    // sorts by it.
    void commeCeluiDeLaTable() {
        Table qt(false);
        Table notre(true);
        QHeaderView* a = qt.vue.horizontalHeader();
        QHeaderView* b = notre.vue.horizontalHeader();
        QVERIFY(qobject_cast<TEnteteTableau*>(b));
        // The properties are listed from QHeaderView itself, inherited ones included, so each
        // index is valid for both headers.
        const QMetaObject& meta = QHeaderView::staticMetaObject;
        for (int i = 0; i < meta.propertyCount(); ++i) {
            const QMetaProperty p = meta.property(i);
            // A window's icon and the like cannot be compared.
            if (QByteArray(p.name()) == "objectName" || !p.metaType().isEqualityComparable())
                continue;
            QCOMPARE(p.read(b), p.read(a));
        }
        // sectionsClickable is not a Qt property, so the loop above cannot see it.
        QCOMPARE(b->sectionsClickable(), a->sectionsClickable());
        QCOMPARE(b->highlightSections(), a->highlightSections());
        QCOMPARE(b->isSortIndicatorShown(), a->isSortIndicatorShown());
        QCOMPARE(b->isFirstSectionMovable(), a->isFirstSectionMovable());
        notre.vue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notre.vue));
        // Five pixels inside the third title, since a press on the border itself would start
        // resizing the section before it.
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {},
                          QPoint(b->sectionViewportPosition(2) + 5, b->height() / 2));
        QCOMPARE(b->sortIndicatorSection(), 2);
        // A first click sorts in ascending order, which puts "0" on top; descending order would
        // give "80".
        QCOMPARE(notre.modele.item(0, 2)->text(), QString("0"));
    }

    // After each change the header's sizes are Qt's own, and so are its
    // pixels.
    void memesTailles_data() {
        QTest::addColumn<Changement>("changement");
        QTest::newRow("rien") << Changement([](QTableView&, QStandardItemModel&) {});
        QTest::newRow("titre plus long")
            << Changement([](QTableView&, QStandardItemModel& m) {
                   // A width kept from "Nom" would be too small for this title.
                   m.setHeaderData(1, Qt::Horizontal, "Nom de famille de l'élève");
               });
        QTest::newRow("titre sur deux lignes")
            << Changement([](QTableView&, QStandardItemModel& m) {
                   // The line break makes the header taller, so a kept height is put to the test
                   // as well as a width.
                   m.setHeaderData(2, Qt::Horizontal, "Dernier\nscore");
               });
        QTest::newRow("police plus grande") << Changement([](QTableView& v, QStandardItemModel&) {
            QFont f = v.horizontalHeader()->font();
            f.setPointSizeF(f.pointSizeF() * 1.5);
            v.horizontalHeader()->setFont(f);
        });
        // The font is set on the view, and the header only inherits it: no setFont call reaches
        // the header directly.
        QTest::newRow("police de la table") << Changement([](QTableView& v, QStandardItemModel&) {
            QFont f = v.font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * 1.3);
            v.setFont(f);
        });
        QTest::newRow("sans flèche de tri")
            << Changement([](QTableView& v, QStandardItemModel&) { v.setSortingEnabled(false); });
        // A font for section 0 alone: a measure depends on the section's own data, not just on the
        // header's font.
        QTest::newRow("police d'une colonne")
            << Changement([](QTableView&, QStandardItemModel& m) {
                   QFont f;
                   f.setPointSize(20);
                   m.setHeaderData(0, Qt::Horizontal, f, Qt::FontRole);
               });
        // Qt takes this size as it is, instead of measuring the title.
        QTest::newRow("taille d'une colonne")
            << Changement([](QTableView&, QStandardItemModel& m) {
                   m.setHeaderData(3, Qt::Horizontal, QSize(90, 40), Qt::SizeHintRole);
               });
        // Columns 4 and 5 are new. Column 5 gets a title, and column 4 keeps the default one, its
        // number "5".
        QTest::newRow("colonnes ajoutées") << Changement([](QTableView&, QStandardItemModel& m) {
            m.setColumnCount(6);
            m.setHeaderData(5, Qt::Horizontal, "Un titre nouveau et long");
        });
        QTest::newRow("autre style") << Changement([](QTableView& v, QStandardItemModel&) {
            v.horizontalHeader()->setStyle(QStyleFactory::create("Windows"));
        });
    }
    void memesTailles() {
        QFETCH(Changement, changement);
        // setStyle does not take ownership, so the style is declared before the tables and
        // destroyed after them.
        const std::unique_ptr<QStyle> style = std::make_unique<TStyleResultats>();
        Table qt(false);
        Table notre(true);
        for (Table* t : {&qt, &notre}) {
            t->vue.setStyle(style.get());
            t->vue.show();
            QVERIFY(QTest::qWaitForWindowExposed(&t->vue));
            // Measured once before the change, as a window measures them
            // at its start.
            t->vue.horizontalHeader()->sizeHint();
            changement(t->vue, t->modele);
            // Lets posted layout work finish before sizes are read.
            QCoreApplication::processEvents();
        }
        QHeaderView* a = qt.vue.horizontalHeader();
        QHeaderView* b = notre.vue.horizontalHeader();
        QCOMPARE(b->sizeHint(), a->sizeHint());
        QCOMPARE(b->height(), a->height());
        for (int c = 0; c < a->count(); ++c)
            QCOMPARE(b->sectionSizeHint(c), a->sectionSizeHint(c));
        // Column widths now come from the header's hints as well as the cells, so a wrong hint
        // would also shift the pixels compared below.
        qt.vue.resizeColumnsToContents();
        notre.vue.resizeColumnsToContents();
        QCOMPARE(notre.vue.grab().toImage(), qt.vue.grab().toImage());
    }
};

QTEST_MAIN(TestEntete)
#include "tst_entete.moc"
