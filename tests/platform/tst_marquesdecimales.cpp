// The pupil's answer under real locales: this test runs itself again with
// LC_ALL set, so that the decimal mark is the one the system gives, and
// reads what the child made of the answer.

#include "platform/errors.h"
#include "platform/numberformat.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace {

// Marks a run as the child. The parent passes it with one text after it, and main looks for that
// exact shape.
const char* const Lire = "--lire";

// In the child: the system's mark, then the answer as read, or the error.
int LireDansLaLocale(const QString& texte) {
    platform::ResetDecimalSeparator();
    // The output is the mark, a blank, then the result: "1,5" under a comma locale gives ", 1.5".
    // QString::number writes a point whatever the locale, so the expected number is the same in
    // each row group.
    QString sortie = QString(platform::DecimalSeparator()) + QLatin1Char(' ');
    try {
        sortie += QString::number(double(platform::StrToFloatEitherMark(texte)), 'g', 17);
    } catch (const platform::PlatformError& e) {
        sortie += e.Message();
    }
    // No newline is added, because the parent compares the whole output.
    std::fputs(sortie.toUtf8().constData(), stdout);
    return 0;
}

} // namespace

class TestMarquesDecimales : public QObject {
    Q_OBJECT
private slots:
    void lectureSousLaLocale_data();
    void lectureSousLaLocale();
};

void TestMarquesDecimales::lectureSousLaLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("marque");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("lu");
    // Three locales with four texts each make twelve rows. Either mark must be read under each
    // locale, while "1.5,3", which holds both, must give the error text.
    for (const auto& [locale, marque] :
         {std::pair{"C", "."}, std::pair{"en_US.UTF-8", "."}, std::pair{"fr_FR.UTF-8", ","}}) {
        QTest::addRow("%s, 1,5", locale) << locale << marque << "1,5" << "1.5";
        QTest::addRow("%s, 1.5", locale) << locale << marque << "1.5" << "1.5";
        QTest::addRow("%s, -0,25", locale) << locale << marque << "-0,25" << "-0.25";
        QTest::addRow("%s, 1.5,3", locale)
            << locale << marque << "1.5,3" << "'1.5,3' n'est pas une valeur flottante correcte";
    }
}

void TestMarquesDecimales::lectureSousLaLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, marque);
    QFETCH(QString, texte);
    QFETCH(QString, lu);
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LANG"));
    env.remove(QStringLiteral("LC_NUMERIC"));
    // LC_ALL outranks the other locale variables, so the row's locale decides alone.
    env.insert(QStringLiteral("LC_ALL"), locale);
    enfant.setProcessEnvironment(env);
    enfant.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Lire), texte});
    // False after 30 seconds, or when the child could not be started.
    QVERIFY(enfant.waitForFinished(30000));
    QCOMPARE(enfant.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(enfant.readAllStandardOutput()), marque + QLatin1Char(' ') + lu);
}

int main(int argc, char* argv[]) {
    // Made before the child branch: on Unix its constructor sets the C locale from the
    // environment, which is how LC_ALL reaches the reading. The parent also needs it for
    // applicationFilePath.
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], Lire) == 0)
        return LireDansLaLocale(QString::fromUtf8(argv[2]));
    TestMarquesDecimales test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_marquesdecimales.moc"
