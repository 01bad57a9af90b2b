// merge: a branch's file into this head copy, replacing that branch's record and data.
#include "app/core/startup.h"
#include "cli/command.h"
#include "db/database.h"
#include "exchange/branchmerge.h"
#include "exchange/outputfilereader.h"

#include <QDir>

namespace zorbis::cli {

namespace {

const char kUsage[] = "merge FILE... [--into BRANCH_ID]";

// Error messages may span several lines, and joining them keeps each refused file to one line. The
// pairs "\r\n" and "\n\r" are replaced before single breaks, so each pair gives one space, not
// two: "a\r\nb" becomes "a b". A lone "\r" is dropped.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1String("\n\r"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.remove(QLatin1Char('\r'));
    return text;
}

// One file in its own transaction; its line goes to standard output when
// stored, to standard error otherwise.
int mergeOne(Context &ctx, Database &db, const QString &path, std::optional<int> into)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Prints the message after the path as the user gave it, in native separators. It hands back
    // the exit code, so each refusal is a single return.
    const auto refuse = [&](const QString &text, int code) {
        ctx.err << shown << ": " << oneLine(text) << Qt::endl;
        return code;
    };
    try {
        // Read as a branch file, and only its first organisation is used below.
        const OutputFileContent file = OutputFileReader(OutputFileReader::Kind::Branch).readArchive(path);
        const FileOrganisation &org = file.organisations.first();
        const QVector<BranchListEntry> branches = readBranchList(db);
        if (branches.isEmpty())
            return refuse(merge::kNoBranches, kFindings);
        // Without --into, the branch is looked up by the identifier in the file. With it, the
        // given identifier is used, so a file can replace a branch of another code.
        const int index = FindListFil(branches, into.value_or(org.id()));
        if (index < 0)
            return refuse(into ? QStringLiteral("Организация с кодом %1 не является филиалом в БД.").arg(*into)
                               : merge::kNotAmongBranches,
                          kFindings);
        // The branch stays with the head organisation it belongs to.
        const BranchListEntry &target = branches[index];
        replaceBranch(db, file, target.id, target.parentId);
        ctx.out << merge::replacedMessage(org.value("NAME")) << Qt::endl;
        return kOk;
    } catch (const FileFormatError &e) {
        // A file that cannot be read as a branch file is a finding (exit 1). Any other Error ends
        // that file with exit 2, and mergeFiles goes on with the next file.
        return refuse(e.message(), kFindings);
    } catch (const Error &e) {
        return refuse(e.message(), kError);
    }
}

int mergeFiles(Context &ctx)
{
    std::optional<int> into;
    QStringList files;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        // A trailing --into with no value falls to the next branch. It starts with "--", so it
        // empties the file list and ends in the usage message.
        if (a == QLatin1String("--into") && i + 1 < ctx.args.size()) {
            int id = 0;
            if (!parseId(ctx, ctx.args[++i], id))
                return kError;
            into = id;
        } else if (a.startsWith(QLatin1String("--"))) {
            // Any other option makes the call invalid. Clearing the list leads to the usage
            // message below.
            files.clear();
            break;
        } else {
            files << a;
        }
    }
    // One branch cannot take several files: the last would silently win.
    if (files.isEmpty() || (into && files.size() > 1)) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }

    Database db(ctx.folder.database());
    // Only a head copy takes branch files, and a branch copy is refused as a finding rather than
    // an error.
    if (isBranchCopy(readDatabaseKind(db))) {
        ctx.err << "Данные филиала загружаются только в программе головной образовательной организации." << Qt::endl;
        return kFindings;
    }
    int result = kOk;
    // Every file is tried even after one fails, and the worst code wins because kOk < kFindings <
    // kError. For example, ok, finding, ok gives 1.
    for (const QString &path : std::as_const(files))
        result = std::max(result, mergeOne(ctx, db, path, into));
    return result;
}

const Command registered("merge", kUsage, mergeFiles);

} // namespace

} // namespace zorbis::cli
