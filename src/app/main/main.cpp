// The desktop program: the start-up check, then the first window.
#include "app/guiuserinterface.h"
#include "app/programwindows.h"
#include "app/qttranslation.h"
#include "app/tfrmdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QElapsedTimer started;
    started.start();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZORBIS"));

    // Every number shows and parses with the decimal comma, whatever the machine's locale.
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    zorbis::installQtTranslation();

    const zorbis::ProgramFolder folder =
        zorbis::ProgramFolder::fromArguments(QApplication::arguments(), QApplication::applicationDirPath());
    zorbis::GuiUserInterface ui;
    zorbis::ProgramWindows windows(folder, ui);

    // Start-up measurement: print the milliseconds until the main window is
    // up (tabs built, first tab loaded) and quit without touching Temp.txt.
    if (qEnvironmentVariableIsSet("ZORBIS_BENCH_STARTUP")) {
        QObject::connect(&windows, &zorbis::ProgramWindows::mainWindowShown, &app, [&] {
            QTimer::singleShot(0, &app, [&] {
                QTextStream(stdout) << started.elapsed() << Qt::endl;
                QApplication::exit(0);
            });
        });
    }

    if (!windows.start())
        return 1;
    return QApplication::exec();
}
