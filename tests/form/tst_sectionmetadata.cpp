#include "db/constants.h"
#include "db/database.h"
#include "db/recordset.h"
#include "form/sectionmetadata.h"
#include "testfolder.h"

#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// The row numbers among rows that pass a record filter.
QList<int> passing(const QList<int> &rows, const QString &filter)
{
    QVector<QVector<QVariant>> values;
    for (int row : rows)
        values.append(QVector<QVariant>{row});
    RecordSet rs({QStringLiteral("ID_ROW")}, values);
    rs.setFilter(filter);
    rs.setFiltered(true);
    QList<int> out;
    for (int i = 0; i < rs.count(); ++i)
        out << rs.valueAt(i, 0).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

QList<int> sorted(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

class TestSectionMetadata : public QObject
{
    Q_OBJECT

private slots:
    // A grid shows the rows its filter lets through: a row the metadata gives
    // to one grid but the filter to the other could never be typed into.
    void rowFiltersSplitRowsAsTheMetadataDoes()
    {
        TestFolder dir;
        const Database db(dir.folder().database());
        int appendices = 0;
        for (const SectionInfo &info : loadSections(db, constants::kFormId)) {
            const auto [mainFilter, appendixFilter] = gridRowFilters(info.id);
            QCOMPARE(!mainFilter.isEmpty(), info.hasAppendix);
            if (!info.hasAppendix)
                continue;
            ++appendices;
            const SectionRows rows = readSectionRows(db, constants::kFormId, info.id);
            const QList<int> all = rows.names.keys();
            QCOMPARE(passing(all, mainFilter), sorted(rows.mainCodes.keys()));
            QCOMPARE(passing(all, appendixFilter), sorted(rows.appendixCodes.keys()));
        }
        QCOMPARE(appendices, 3); // 1.3, 3.1 and 3.2
    }
};

QTEST_GUILESS_MAIN(TestSectionMetadata)
#include "tst_sectionmetadata.moc"
