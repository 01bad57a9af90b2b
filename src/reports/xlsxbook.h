#pragma once

#include <QString>
#include <memory>

namespace zorbis {

// How a cell of a workbook looks.
struct CellStyle
{
    enum class Align { Default, Left, Center, Right };
    bool bold = false;
    bool wrap = false;
    bool border = true;
    Align align = Align::Default;
    quint32 fill = 0;     // RGB, 0 for none
    QString numberFormat; // "0.0" and the like; empty for the general one

    QString key() const;
};

// An XLSX workbook being written (over libxlsxwriter, which nothing else
// includes). The file appears only when save() succeeds and then replaces
// any file of that name; until then it is written beside it under a
// temporary name, which goes away with the object if save() is never
// reached. Errors throw Error with a Russian message naming the file.
class XlsxBook
{
public:
    explicit XlsxBook(const QString &path);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // A new sheet; the name is cut to the 31 characters a sheet name holds.
    int addSheet(const QString &name);
    void text(int sheet, int row, int column, const QString &value, const CellStyle &style = {});
    void number(int sheet, int row, int column, double value, const CellStyle &style = {});
    // One cell over the range, holding the text.
    void merge(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &value,
               const CellStyle &style = {});
    void setColumnWidth(int sheet, int column, double characters);
    void setRowHeight(int sheet, int row, double points);
    void freezePanes(int sheet, int row, int column);
    void save();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zorbis
