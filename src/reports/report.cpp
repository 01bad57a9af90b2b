/*
 * Fills a mustache template from ReportValues and turns the result into a QTextDocument. html()
 * builds one context from the variables, then each bar code's image URL under its name, then each
 * data set as a list of row objects. toData maps QVariants onto mustache data, nesting lists and
 * maps. render() first adds each bar code's Code 39 image as a document resource at that same URL,
 * so the template's img tags find them.
 */
#include "reports/report.h"

#include "db/error.h"
#include "db/numbertext.h"

#include <QFile>
#include <QTextDocument>
#include <QUrl>

#include <kainjow/mustache.hpp>
#include <zint.h>

namespace zorbis {

namespace mst = kainjow::mustache;

namespace {

// Declared ahead because rowData and toData call each other for rows nested in fields.
mst::data toData(const QVariant &value);

mst::data rowData(const QVariantMap &row)
{
    mst::data object(mst::data::type::object);
    for (auto it = row.begin(); it != row.end(); ++it)
        object.set(it.key().toStdString(), toData(it.value()));
    return object;
}

mst::data toData(const QVariant &value)
{
    switch (value.typeId()) {
    // Booleans become mustache true and false, so a {{#FIELD}} section shows only when the field
    // is true.
    case QMetaType::Bool: return mst::data(value.toBool() ? mst::data::type::bool_true : mst::data::type::bool_false);
    case QMetaType::Double:
    // Doubles arrive as text in numtext::general's form. Every other type but lists and maps falls
    // to toString below.
    case QMetaType::Float: return mst::data(numtext::general(value.toDouble()).toStdString());
    case QMetaType::QVariantList: {
        mst::data list(mst::data::type::list);
        for (const QVariant &item : value.toList())
            list.push_back(item.typeId() == QMetaType::QVariantMap ? rowData(item.toMap()) : toData(item));
        return list;
    }
    case QMetaType::QVariantMap: return rowData(value.toMap());
    default: return mst::data(value.toString().toStdString());
    }
}

} // namespace

void ReportValues::setVariable(const QString &name, const QVariant &value) { m_variables.insert(name, value); }

void ReportValues::setDataSet(const QString &name, QVector<Row> rows) { m_dataSets.insert(name, std::move(rows)); }

void ReportValues::setDataSet(const QString &name, const RecordSet &records)
{
    QVector<Row> rows;
    rows.reserve(records.count());
    for (int i = 0; i < records.count(); ++i) {
        Row row;
        for (int c = 0; c < records.fields().size(); ++c)
            row.insert(records.fields().at(c), records.valueAt(i, c));
        rows.append(row);
    }
    setDataSet(name, std::move(rows));
}

// A data set not yet there is created by the hash's operator[], so rows can be appended without
// setDataSet first.
void ReportValues::appendRow(const QString &dataSet, const Row &row) { m_dataSets[dataSet].append(row); }

void ReportValues::setBarCode(const QString &name, const QString &text) { m_barCodes.insert(name, text); }

void ReportValues::clear()
{
    m_variables.clear();
    m_dataSets.clear();
    m_barCodes.clear();
}

Report Report::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удается открыть файл шаблона '%1': %2").arg(path, file.errorString()));
    // The template is read as UTF-8, and its path is kept as the name shown in error messages.
    return Report(QString::fromUtf8(file.readAll()), path);
}

Report::Report(QString templateText, QString name) : m_template(std::move(templateText)), m_name(std::move(name)) {}

QString Report::html() const
{
    mst::mustache tmpl(m_template.toStdString());
    if (!tmpl.is_valid())
        throw Error(
            QStringLiteral("Ошибка в шаблоне отчета %1: %2").arg(m_name, QString::fromStdString(tmpl.error_message())));

    mst::data context(mst::data::type::object);
    const QVariantMap &variables = m_values.variables();
    for (auto it = variables.begin(); it != variables.end(); ++it)
        context.set(it.key().toStdString(), toData(it.value()));
    // Bar codes come after variables, so a bar code replaces a variable of the same name with its
    // image URL.
    for (auto it = m_values.barCodes().begin(); it != m_values.barCodes().end(); ++it)
        context.set(it.key().toStdString(), mst::data(barCodeUrl(it.key()).toStdString()));
    // Data sets last: a data set wins over a variable of the same name.
    for (const QString &name : m_values.dataSetNames()) {
        mst::data list(mst::data::type::list);
        for (const ReportValues::Row &row : m_values.dataSet(name))
            list.push_back(rowData(row));
        context.set(name.toStdString(), list);
    }

    // The template is checked again after rendering, since a fault found while rendering also
    // marks it invalid.
    const std::string out = tmpl.render(context);
    if (!tmpl.is_valid())
        throw Error(
            QStringLiteral("Ошибка в шаблоне отчета %1: %2").arg(m_name, QString::fromStdString(tmpl.error_message())));
    return QString::fromStdString(out);
}

std::unique_ptr<QTextDocument> Report::render() const
{
    auto doc = std::make_unique<QTextDocument>();
    // The images are added before setHtml, so they are already there when the HTML refers to them.
    for (auto it = m_values.barCodes().begin(); it != m_values.barCodes().end(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(barCodeUrl(it.key())), barCodeImage(it.value()));
    doc->setHtml(html());
    return doc;
}

QString barCodeUrl(const QString &name) { return QStringLiteral("zorbis-barcode:") + name; }

QImage barCodeImage(const QString &text)
{
    // The deleter frees the symbol on every exit, the throws below included.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw Error(QStringLiteral("Недостаточно памяти для штрихкода"));
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 1;
    symbol->scale = 1.0f;
    symbol->height = 24.0f; // bars short enough that fourteen codes leave room for the form
    // Characters outside Latin-1 do not survive toLatin1; Code 39 carries fewer still, and zint
    // reports the ones it refuses.
    const QByteArray data = text.toLatin1();
    const int rc = ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                              int(data.size()), 0);
    // Codes at or above ZINT_ERROR are failures; lower ones are warnings and still come with a
    // bitmap.
    if (rc >= ZINT_ERROR || !symbol->bitmap)
        throw Error(QStringLiteral("Штрихкод \"%1\": %2").arg(text, QString::fromLatin1(symbol->errtxt)));
    const int w = symbol->bitmap_width;
    const int h = symbol->bitmap_height;
    QImage image(w, h, QImage::Format_RGB888);
    // zint's bitmap is packed RGB, three bytes a pixel and w * 3 bytes a line. A QImage's scan
    // lines may be padded, so the lines are copied one at a time.
    for (int y = 0; y < h; ++y)
        memcpy(image.scanLine(y), symbol->bitmap + std::size_t(y) * std::size_t(w) * 3, std::size_t(w) * 3);
    return image;
}

} // namespace zorbis
