// Writes the print-form templates from the metadata of a built database:
// mktemplates DBZORBIS.mdb OUTDIR
#include "db/error.h"
#include "reports/formtemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorbis;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s DBZORBIS.mdb OUTDIR\n", argv[0]);
        return 2;
    }
    try {
        // A copy is read, so that the built database keeps its time stamp and no lock file is left beside it.
        QTemporaryDir tmp;
        const QString copy = tmp.filePath(QStringLiteral("DBZORBIS.mdb"));
        if (!tmp.isValid() || !QFile::copy(args[1], copy))
            throw Error(QStringLiteral("cannot copy %1").arg(args[1]));
        Database db(copy);
        for (FormTemplate::Kind kind :
             {FormTemplate::Kind::Blank, FormTemplate::Kind::Filled, FormTemplate::Kind::Consolidated}) {
            QSaveFile out(QDir(args[2]).filePath(FormTemplate::fileName(kind)));
            if (!out.open(QIODevice::WriteOnly))
                throw Error(out.errorString());
            out.write(FormTemplate::generate(db, kind).toUtf8());
            if (!out.commit())
                throw Error(out.errorString());
        }
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
