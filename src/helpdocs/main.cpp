// Makes the help documents at build time:
//   zorbis-helpdocs screenshots PROGRAM_DIR DEMO_VALUES_SQL OUT_DIR
//   zorbis-helpdocs instructions DATABASE TEMPLATE OUT_FILE
#include "db/constants.h"
#include "db/error.h"
#include "db/version.h"
#include "helpdocs/instructions.h"
#include "helpdocs/screenshots.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QIcon>
#include <QTextStream>

int main(int argc, char *argv[])
{
    using namespace zorbis;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZORBIS"));
    QApplication::setApplicationVersion(kProgramVersion);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zorbis.png")));
    // With the group separator off, numbers formatted through the default locale print without
    // thousands separators, so 12345 stays "12345".
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    QTextStream err(stderr);

    // The program name is dropped. Each command takes exactly three operands; any other form
    // prints the usage text and exits with 2.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QStringLiteral("screenshots"))
        return helpdocs::screenshots(args[1], args[2], args[3]) ? 0 : 1;
    if (args.size() == 4 && args[0] == QStringLiteral("instructions")) {
        try {
            QFile in(args[2]);
            // The template is opened before the database is copied, so a missing template fails
            // before any copy is made.
            if (!in.open(QIODevice::ReadOnly))
                throw Error(args[2] + QStringLiteral(": ") + in.errorString());
            // A copy: opening the database leaves its lock file beside it.
            QTemporaryDir scratch;
            // The scratch folder is removed when it goes out of scope, and the copy and its lock
            // file go with it.
            const QString copy = scratch.filePath(QStringLiteral("DBZORBIS.mdb"));
            if (!QFile::copy(args[1], copy))
                throw Error(args[1] + QStringLiteral(": не удается скопировать"));
            const Database db(copy);
            const QString html = helpdocs::instructions(db, constants::kFormId, QString::fromUtf8(in.readAll()));
            QSaveFile out(args[3]);
            // QSaveFile replaces OUT_FILE only on commit, so a failed write leaves an existing
            // file as it was.
            if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit())
                throw Error(args[3] + QStringLiteral(": ") + out.errorString());
            return 0;
        } catch (const Error &e) {
            // Every failure in this branch ends here, printing only the error's message and
            // exiting with 1.
            err << e.message() << Qt::endl;
            return 1;
        }
    }
    err << "usage: zorbis-helpdocs screenshots PROGRAM_DIR DEMO_VALUES_SQL OUT_DIR\n"
           "       zorbis-helpdocs instructions DATABASE TEMPLATE OUT_FILE"
        << Qt::endl;
    return 2;
}
