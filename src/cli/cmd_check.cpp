// check: the control run of one organisation, its protocol on standard output.
#include "cli/command.h"
#include "control/controlrun.h"
#include "db/database.h"
#include "db/userinterface.h"

namespace zorbis::cli {

namespace {

// What the window would show in a message box goes to standard error.
class TerminalUi : public RecordingUserInterface
{
public:
    explicit TerminalUi(QTextStream &err) : m_err(err) {}
    void message(const QString &, const QString &text, MessageIcon) override
    {
        QString line = text;
        line.remove(QLatin1Char('\r'));
        m_err << line << Qt::endl;
    }

private:
    QTextStream &m_err;
};

// Protocol texts are single-line in the table; a stray tab or line break in a
// stored code must not break the columns.
QString field(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

int check(Context &ctx)
{
    if (ctx.args.size() != 1) {
        ctx.err << "usage: zorbis-cli [--dir DIR] check ORG_ID" << Qt::endl;
        return kError;
    }
    int orgId = 0;
    if (!parseId(ctx, ctx.args.first(), orgId))
        return kError;

    Database db(ctx.folder.database());
    const QVariant parent =
        db.scalar(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID=:ID"), {{QStringLiteral("ID"), orgId}});
    if (!parent.isValid()) {
        ctx.err << "Организация с кодом " << orgId << " не найдена" << Qt::endl;
        return kError;
    }

    TerminalUi ui(ctx.err);
    if (runControl(db, orgId, parent.toInt(), ui) == ControlRunResult::NoData)
        return kNoData;

    const QVector<ProtocolEntry> entries = readProtocol(db);
    for (const ProtocolEntry &e : entries)
        ctx.out << e.id << '\t' << e.formId << '\t' << e.sectionId << '\t' << e.strk << '\t' << field(e.name) << '\t'
                << field(e.err) << '\n';
    ctx.out.flush();
    return entries.isEmpty() ? kOk : kFindings;
}

const Command registered("check", "check ORG_ID", check);

} // namespace

} // namespace zorbis::cli
