#include "windows/tfrmlogo.h"

#include <QLabel>
#include <QTest>

using namespace zorbis;

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void versionText_data()
    {
        QTest::addColumn<QString>("applicationVersion");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four numbers") << "9.3.26.1"
                                      << "9.3.26.1";
        QTest::newRow("no version") << ""
                                    << "0.0.0.0";
        QTest::newRow("missing parts are 0") << "1.2"
                                             << "1.2.0.0";
        QTest::newRow("not numbers") << "9.3.beta"
                                     << "0.0.0.0";
        QTest::newRow("too many parts") << "1.2.3.4.5"
                                        << "0.0.0.0";
        // Each part must fit in 16 bits; 70000 is above 65535, so the whole version falls back.
        QTest::newRow("part above 16 bits") << "70000.1.1.1"
                                            << "0.0.0.0";
    }
    void versionText()
    {
        QFETCH(QString, applicationVersion);
        QFETCH(QString, shown);
        QCOMPARE(TfrmLogo::versionText(applicationVersion), shown);
    }

    void windowShowsTheRunningVersion()
    {
        // The application-wide version is set before the window is built, and the label is
        // expected to show it unchanged.
        QCoreApplication::setApplicationVersion(QStringLiteral("9.3.26.1"));
        TfrmLogo about;
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about.versionLabel()->text(), QStringLiteral("9.3.26.1"));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
