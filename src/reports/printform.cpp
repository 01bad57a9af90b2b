#include "reports/printform.h"

#include "db/error.h"
#include "exchange/datahash.h"
#include "reports/reportdata.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QRegularExpression>

namespace zorbis {

namespace {

// The names a template shows with {{NAME}}, in the order they first appear.
QStringList tagNames(const QString &templateText)
{
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}"));
    QStringList names;
    for (auto it = tag.globalMatch(templateText); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// Sets the bar codes of the template: every object named "Barcode" and a
// number up to count carries the hash, BarCode_ID the organisation; names
// are matched without regard to letter case. Each of them must be there.
void setBarCodes(Report &report, const QString &templateText, int count, const QString &hash, const QString &idText)
{
    static const QRegularExpression numbered(QStringLiteral("^barcode(\\d+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QVector<bool> found(count + 1, false);
    bool idFound = false;
    for (const QString &name : tagNames(templateText)) {
        if (name.compare(QLatin1String("BarCode_ID"), Qt::CaseInsensitive) == 0) {
            report.values().setBarCode(name, idText);
            idFound = true;
            continue;
        }
        const QRegularExpressionMatch m = numbered.match(name);
        if (!m.hasMatch())
            continue;
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= count) {
            report.values().setBarCode(name, hash);
            found[n] = true;
        }
    }
    const QString file = QFileInfo(report.name()).fileName();
    QStringList missing;
    for (int n = 1; n <= count; ++n)
        if (!found[n])
            missing << QStringLiteral("Barcode%1").arg(n);
    if (!idFound)
        missing << QStringLiteral("BarCode_ID");
    if (!missing.isEmpty())
        throw Error(QStringLiteral("В шаблоне печатной формы \"%1\" нет штрихкода: %2")
                        .arg(file, missing.join(QStringLiteral(", "))));
}

} // namespace

QString PrintForm::caption(Kind kind)
{
    switch (kind) {
    case Kind::Blank: return QStringLiteral("Пустой бланк");
    case Kind::Filled: return QStringLiteral("Отчет");
    case Kind::Consolidated: return QStringLiteral("Свод");
    }
    return {};
}

std::unique_ptr<QTextDocument> PrintForm::document(const Report &report)
{
    std::unique_ptr<QTextDocument> doc = report.render();
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    // In the document's own units, which are points at the screen's 96 dpi.
    const QRectF body = a4.paintRect(QPageLayout::Inch);
    doc->setPageSize(QSizeF(body.width() * 96.0, body.height() * 96.0));
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setMargin(0);
    doc->rootFrame()->setFrameFormat(root);
    return doc;
}

Report PrintForm::prepare(const Database &db, const ProgramFolder &folder, Kind kind, int orgId, int parentId)
{
    const QString name = FormTemplate::fileName(kind);
    const QString path = folder.file(name);
    if (!QFileInfo(path).isFile())
        throw Error(
            QStringLiteral("Не найден шаблон печатной формы \"%1\" в папке программы %2").arg(name, folder.dir()));
    Report report = Report::fromFile(path);
    if (kind == Kind::Blank)
        return report;

    const bool consolidated = kind == Kind::Consolidated;
    const int titleOrg = consolidated ? parentId : orgId;
    if (consolidated)
        ReportData_Svod(db, report.values(), parentId);
    else
        ReportData(db, report.values(), orgId);
    reportBuildings(db, report.values(), titleOrg, consolidated);

    // The consolidated form's codes carry the head organisation's consolidated
    // hash, the one its output file carries, whichever of its organisations is chosen.
    setBarCodes(report, report.templateText(), FormTemplate::barCodeCount(kind),
                MD5(GetHash(db, titleOrg, consolidated)), barCodeIdText(titleOrg));
    return report;
}

} // namespace zorbis
