/*
 * Rebuilds, from a parsed output file's own rows, the texts its hashes were made from and compares
 * their MD5 with the hashes the file carries. fileDataText gives one organisation's filled rows in
 * key order, and fileConsolidatedText sums the filled rows of every organisation under one parent,
 * key by key. checkOutputFile marks each organisation's Hash as Ok, Missing or Differs, then looks
 * for the head whose consolidated text matches Service/Hash. intact() folds those outcomes into
 * one answer; a branch file has no hash and is always intact.
 */
#include "exchange/outputfilecheck.h"

#include "exchange/datahash.h"
#include "exchange/valuetext.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace zorbis {

namespace {

bool isFilled(const FileRow &row)
{
    // A row counts as filled only with no empty cell and a positive total: values 0 and 0 give 0
    // and are skipped, and 5 and -5 cancel to 0 and are skipped too.
    if (row.empty != 0)
        return false; // the stored sum of a row with an empty cell is empty
    double sum = 0;
    for (const double v : row.values)
        sum += v;
    return sum > 0;
}

using RowKey = std::tuple<int, int, qint64>;

// Tuples compare member by member, so rows order by section, then row, then DIC_VAL.
RowKey keyOf(const FileRow &row) { return {row.section, row.row, row.dicVal}; }

void appendRow(QByteArray &text, const std::array<double, FileRow::kValueCount> &values)
{
    for (const double v : values)
        appendValueText(text, v);
}

} // namespace

QByteArray fileDataText(const OutputFileContent &content, int institutionId)
{
    // Pointers into content.rows, which stays unchanged while they are used. The parser refuses a
    // repeated key within one organisation's data, so the unstable sort below still yields a
    // single order.
    QVector<const FileRow *> rows;
    for (const FileRow &r : content.rows)
        if (r.institutionId == institutionId && isFilled(r))
            rows << &r;
    std::sort(rows.begin(), rows.end(), [](const FileRow *a, const FileRow *b) { return keyOf(*a) < keyOf(*b); });
    QByteArray text;
    for (const FileRow *r : rows)
        appendRow(text, r->values);
    return text;
}

QByteArray fileConsolidatedText(const OutputFileContent &content, int parentId)
{
    // values[1] is PARENT_ID; an organisation without one is counted under no parent.
    QSet<int> members;
    for (const FileOrganisation &o : content.organisations)
        if (!o.values[1].isNull() && o.parentId() == parentId)
            members.insert(o.id());
    // Summed in ascending organisation order, as the engine walks them.
    QVector<const FileRow *> rows;
    for (const FileRow &r : content.rows)
        if (members.contains(r.institutionId) && isFilled(r))
            rows << &r;
    // Sorting by organisation alone, and stably, fixes the order in which the floating-point sums
    // are added, since another order can round differently.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FileRow *a, const FileRow *b) { return a->institutionId < b->institutionId; });
    // QMap keeps its keys ascending, so the sums come out in the same section, row, DIC_VAL order
    // as fileDataText; a new key starts at all zeros. Two members with key (1, 2, 0) and GR3 of
    // 1.5 and 2.5 give one row whose GR3 is 4.
    QMap<RowKey, std::array<double, FileRow::kValueCount>> sums;
    for (const FileRow *r : rows) {
        auto &sum = sums[keyOf(*r)];
        for (int c = 0; c < FileRow::kValueCount; ++c)
            sum[std::size_t(c)] += r->values[std::size_t(c)];
    }
    QByteArray text;
    for (const auto &sum : std::as_const(sums))
        appendRow(text, sum);
    return text;
}

bool OutputFileCheck::intact() const
{
    // A branch file carries no seals, so there is nothing that could fail to match.
    if (!full)
        return true;
    for (const Organisation &o : organisations)
        if (o.status != Status::Ok)
            return false;
    return service == Status::Ok;
}

OutputFileCheck checkOutputFile(const OutputFileContent &content)
{
    OutputFileCheck check;
    check.full = content.isFull();
    for (const FileOrganisation &o : content.organisations) {
        OutputFileCheck::Organisation line;
        line.id = o.id();
        line.name = o.value("NAME");
        line.rows = content.rowCount(o.id());
        if (check.full) {
            // Hex digits are compared case-insensitively, so upper- and lower-case hashes both
            // match.
            if (!o.hash)
                line.status = OutputFileCheck::Status::Missing;
            else if (o.hash->compare(md5Hex(fileDataText(content, o.id())), Qt::CaseInsensitive) != 0)
                line.status = OutputFileCheck::Status::Differs;
        }
        check.organisations << line;
    }
    if (!check.full)
        return check;

    // The consolidated hash covers the head organisation the file was made
    // for; the file does not name it, so every head it might be is tried,
    // the heads among its organisations first.
    QVector<int> candidates;
    // Organisations that are their own parent are tried first, then each parent a member names,
    // every id once; with no candidate at all, 0 is tried.
    for (const FileOrganisation &o : content.organisations)
        if (o.id() == o.parentId() && !candidates.contains(o.id()))
            candidates << o.id();
    for (const FileOrganisation &o : content.organisations)
        if (!o.values[1].isNull() && !candidates.contains(o.parentId()))
            candidates << o.parentId();
    if (candidates.isEmpty())
        candidates << 0;
    // Set before the search so that a Missing or Differs outcome still names a head; the first
    // matching candidate replaces it.
    check.serviceHead = candidates.first();
    if (!content.serviceHash) {
        check.service = OutputFileCheck::Status::Missing;
    } else {
        check.service = OutputFileCheck::Status::Differs;
        for (const int head : std::as_const(candidates)) {
            if (content.serviceHash->compare(md5Hex(fileConsolidatedText(content, head)), Qt::CaseInsensitive) == 0) {
                check.serviceHead = head;
                check.service = OutputFileCheck::Status::Ok;
                break;
            }
        }
    }
    // rowCount counts every row of a member, filled or not, so this can exceed the rows that went
    // into the sums.
    for (const FileOrganisation &o : content.organisations)
        if (!o.values[1].isNull() && o.parentId() == check.serviceHead)
            check.serviceRows += content.rowCount(o.id());
    return check;
}

} // namespace zorbis
