#include "resultats/styleresultats.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QtTest>

using namespace resultats;

namespace {

// The application's style as Qt chooses it, without ours over it.
std::unique_ptr<QStyle> StyleDeQt() {
    TStyleResultats nous;
    return std::unique_ptr<QStyle>(QStyleFactory::create(nous.baseStyle()->name()));
}

QImage Image(const QIcon& icone, int cote, qreal echelle, QIcon::Mode mode) {
    return icone.pixmap(QSize(cote, cote), echelle, mode).toImage();
}

// A window whose bars are too narrow for what they hold, under the
// application's style: their extension buttons show.
QImage Fenetre(Qt::LayoutDirection sens) {
    QMainWindow fenetre;
    fenetre.setLayoutDirection(sens);
    for (const char* titre : {"Fichier", "Outils", "Élèves", "Aide"})
        fenetre.menuBar()->addMenu(QString::fromUtf8(titre));
    QToolBar* outils = fenetre.addToolBar(QStringLiteral("Outils"));
    for (const char* action : {"Ouvrir", "Actualiser", "Exporter", "Imprimer", "Quitter"})
        outils->addAction(QString::fromUtf8(action));
    fenetre.resize(90, 120);
    fenetre.show();
    if (!QTest::qWaitForWindowExposed(&fenetre))
        return {};
    QCoreApplication::processEvents();
    return fenetre.grab().toImage();
}

} // namespace

class TestStyleResultats : public QObject {
    Q_OBJECT

private slots:
    // The extension buttons' pictures, read late, are the style's own, in
    // both directions, at every size and scale and in every mode; the other
    // pictures come straight from the style.
    void memesImages_data() {
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("sens");
        const std::pair<const char*, QStyle::StandardPixmap> images[] = {
            {"barre horizontale", QStyle::SP_ToolBarHorizontalExtensionButton},
            {"barre verticale", QStyle::SP_ToolBarVerticalExtensionButton},
            {"flèche", QStyle::SP_ArrowBack}};
        for (const auto& [nom, image] : images)
            for (const Qt::LayoutDirection sens : {Qt::LeftToRight, Qt::RightToLeft})
                QTest::addRow("%s, %s", nom,
                              sens == Qt::LeftToRight ? "gauche à droite" : "droite à gauche")
                    << int(image) << int(sens);
    }
    void memesImages() {
        QFETCH(int, image);
        QFETCH(int, sens);
        TStyleResultats nous;
        const std::unique_ptr<QStyle> qt = StyleDeQt();
        QStyleOption option;
        option.direction = Qt::LayoutDirection(sens);
        const auto sp = QStyle::StandardPixmap(image);
        const QIcon notre = nous.standardIcon(sp, &option);
        const QIcon sienne = qt->standardIcon(sp, &option);
        QCOMPARE(notre.isNull(), sienne.isNull());
        for (const int cote : {12, 16, 24, 32, 48})
            for (const qreal echelle : {1.0, 1.6, 2.0})
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    QCOMPARE(Image(notre, cote, echelle, mode), Image(sienne, cote, echelle, mode));
                    QCOMPARE(notre.actualSize(QSize(cote, cote), mode),
                             sienne.actualSize(QSize(cote, cote), mode));
                }
        QCOMPARE(notre.availableSizes(), sienne.availableSizes());
        // A copy asked for before any picture draws the same.
        const QIcon copie = QIcon(nous.standardIcon(sp, &option));
        QCOMPARE(Image(copie, 16, 1.0, QIcon::Normal), Image(sienne, 16, 1.0, QIcon::Normal));
    }

    // Bars too narrow for their menus and actions look the same under our
    // style as under Qt's: the extension buttons with their pictures.
    void barresEtroites_data() {
        QTest::addColumn<int>("sens");
        QTest::newRow("gauche à droite") << int(Qt::LeftToRight);
        QTest::newRow("droite à gauche") << int(Qt::RightToLeft);
    }
    void barresEtroites() {
        QFETCH(int, sens);
        const QString nom = StyleDeQt()->name();
        QApplication::setStyle(QStyleFactory::create(nom));
        const QImage sienne = Fenetre(Qt::LayoutDirection(sens));
        QApplication::setStyle(new TStyleResultats);
        const QImage notre = Fenetre(Qt::LayoutDirection(sens));
        QApplication::setStyle(QStyleFactory::create(nom));
        QVERIFY(!notre.isNull());
        QCOMPARE(notre, sienne);
    }
};

QTEST_MAIN(TestStyleResultats)
#include "tst_styleresultats.moc"
