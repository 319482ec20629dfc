// Qt's own texts in the system's language: the answer box's context menu,
// read in a copy of this test started under the locale of each row.

#include "platform/traductions.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const char* const Menu = "--menu";

// In the child: the translations of the system's locale, then the menu's
// entries, one a line.
int EcrireLeMenu() {
    platform::ChargerTraductionsQt();
    QLineEdit boite;
    std::unique_ptr<QMenu> menu(boite.createStandardContextMenu());
    QStringList textes;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            textes << action->text().section(QLatin1Char('\t'), 0, 0);
    std::fputs(textes.join(QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}

} // namespace

class TestTraductions : public QObject {
    Q_OBJECT
private slots:
    void menuContextuel_data();
    void menuContextuel();
    void langueSansTraduction();
};

void TestTraductions::menuContextuel_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("textes");
    const QStringList anglais{"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                              "&Paste", "Delete", "Select All"};
    QTest::newRow("fr_FR") << "fr_FR.UTF-8"
                           << QStringList{"&Annuler", "&Rétablir", "Co&uper", "Cop&ier",
                                          "Co&ller",  "Supprimer", "Tout sélectionner"};
    QTest::newRow("en_US") << "en_US.UTF-8" << anglais;
    QTest::newRow("C") << "C" << anglais;
}

void TestTraductions::menuContextuel() {
    QFETCH(QString, lang);
    QFETCH(QStringList, textes);
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("LANG"), lang);
    enfant.setProcessEnvironment(env);
    enfant.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Menu)});
    QVERIFY(enfant.waitForFinished(30000));
    QCOMPARE(enfant.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(enfant.readAllStandardOutput()).split(QLatin1Char('\n')), textes);
}

// A language Qt has no translation for keeps Qt's English texts.
void TestTraductions::langueSansTraduction() {
    QVERIFY(!platform::ChargerTraductionsQt(QLocale(QLocale::Esperanto)));
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], Menu) == 0)
        return EcrireLeMenu();
    TestTraductions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traductions.moc"
