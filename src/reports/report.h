#pragma once

#include "db/recordset.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class QTextDocument;

namespace zorbis {

// The values a report template is given: variables, data sets and bar codes.
//
// In the template (HTML with mustache tags) a variable is {{NAME}}; a data set
// is a section {{#NAME}} ... {{/NAME}} repeated once per row, in which the
// row's fields are {{FIELD}}; {{^NAME}} ... {{/NAME}} shows when it has no
// row. A field may itself hold a list of rows (a QVariantList of QVariantMap),
// which nests the same way, so grouped reports need no template logic. A bar
// code is an image: <img src="{{NAME}}">.
//
// Texts are HTML-escaped by {{NAME}}; numbers (double) are written in the
// program's general number form with the decimal comma.
class ReportValues
{
public:
    using Row = QVariantMap;

    void setVariable(const QString &name, const QVariant &value);
    QVariant variable(const QString &name) const { return m_variables.value(name); }
    const QVariantMap &variables() const { return m_variables; }

    void setDataSet(const QString &name, QVector<Row> rows);
    // The visible rows of a record set, by its field names (a saved query's rows, say).
    void setDataSet(const QString &name, const RecordSet &records);
    void appendRow(const QString &dataSet, const Row &row);
    QVector<Row> dataSet(const QString &name) const { return m_dataSets.value(name); }
    QStringList dataSetNames() const { return m_dataSets.keys(); }

    // A Code 39 bar code carrying text; also published as the variable name.
    void setBarCode(const QString &name, const QString &text);
    QString barCodeText(const QString &name) const { return m_barCodes.value(name); }
    const QHash<QString, QString> &barCodes() const { return m_barCodes; }

    // Removes every variable, data set and bar code.
    void clear();

private:
    QVariantMap m_variables;
    QHash<QString, QVector<Row>> m_dataSets;
    QHash<QString, QString> m_barCodes;
};

// A report: a template plus its values, rendered into a text document that
// the preview shows and that is printed or exported.
// Not thread-safe; documents belong to the caller.
class Report
{
public:
    // Throws Error when the file cannot be read.
    static Report fromFile(const QString &path);
    explicit Report(QString templateText, QString name = QString());

    const QString &name() const { return m_name; }
    const QString &templateText() const { return m_template; }
    ReportValues &values() { return m_values; }
    const ReportValues &values() const { return m_values; }

    // The template filled in; throws Error with the template's fault.
    QString html() const;
    // The document of html(), with its bar-code images as resources.
    std::unique_ptr<QTextDocument> render() const;

private:
    QString m_template;
    QString m_name;
    ReportValues m_values;
};

// The URL under which the image of a bar code is kept in a rendered document.
QString barCodeUrl(const QString &name);

// A Code 39 bar code with its text beneath; throws Error when text holds a
// character Code 39 cannot carry.
QImage barCodeImage(const QString &text);

} // namespace zorbis
