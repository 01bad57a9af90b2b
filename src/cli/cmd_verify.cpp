// verify: whether a received output file or branch file is intact.
#include "cli/command.h"
#include "exchange/outputfilecheck.h"
#include "exchange/outputfilereader.h"

namespace zorbis::cli {

namespace {

const char kUsage[] = "verify FILE.zip";

// The switch covers all three statuses. The empty string after it is reached only for a value
// outside them.
QString statusText(OutputFileCheck::Status status)
{
    switch (status) {
    case OutputFileCheck::Status::Ok: return QStringLiteral("ok");
    case OutputFileCheck::Status::Differs: return QStringLiteral("hash differs");
    case OutputFileCheck::Status::Missing: return QStringLiteral("hash missing");
    }
    return {};
}

// Unlike oneLine, only tab, carriage return and line feed become spaces. Any of them would split a
// tab-separated line.
QString field(QString text)
{
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

int verify(Context &ctx)
{
    if (ctx.args.size() != 1) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    OutputFileContent content;
    try {
        // Kind::Any reads both output and branch files. A file that is neither is a finding, exit
        // 1, with nothing on standard output.
        content = OutputFileReader(OutputFileReader::Kind::Any).readArchive(ctx.args.first());
    } catch (const FileFormatError &e) {
        ctx.err << e.message() << Qt::endl;
        return kFindings;
    }
    const OutputFileCheck check = checkOutputFile(content);
    for (const OutputFileCheck::Organisation &o : check.organisations) {
        // Each line gives identifier, name and row count. The hash status is added only when the
        // file is full.
        ctx.out << o.id << '\t' << field(o.name) << '\t' << o.rows;
        if (check.full)
            ctx.out << '\t' << statusText(o.status);
        ctx.out << '\n';
    }
    // The consolidated hash of the head organisation and its branches.
    if (check.full)
        ctx.out << check.serviceHead << '\t' << "Свод" << '\t' << check.serviceRows << '\t' << statusText(check.service)
                << '\n';
    ctx.out.flush();
    // intact() alone decides between exit 0 and exit 1.
    return check.intact() ? kOk : kFindings;
}

const Command registered("verify", kUsage, verify);

} // namespace

} // namespace zorbis::cli
