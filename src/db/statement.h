#pragma once

#include "db/error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace zorbis {

class Database;

// A value column of the form's data (GR3 … GR13) holds a finite number or
// nothing (the empty value). Text, bytes or an infinity there were written
// by another tool; reading them as 0 would seal a wrong value, so they are
// refused. Thrown where such a value is met without knowing its place; the
// reader that knows the row catches it and calls damagedValueError.
class DamagedValue : public Error
{
public:
    explicit DamagedValue(QString stored)
        : Error(QStringLiteral("значение не является числом")), m_stored(std::move(stored))
    {}
    // The stored value as a short text for a message.
    const QString &stored() const { return m_stored; }

private:
    QString m_stored;
};

// A prepared statement of the engine's own dialect, for the statements run
// per organisation or per finding: prepared once, its parameters bound by
// position (from 1) or by name (":ID"), its rows stepped through with next()
// and its columns read by type. Failures throw Error with the engine's
// message. A statement lives no longer than its connection.
class Statement
{
public:
    // How the engine stores a column's value.
    enum class Type { Null, Integer, Real, Text, Blob };

    // A statement of its own, finalized with this object.
    Statement(const Database &db, const QByteArray &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement &operator=(Statement &&) = delete;

    Statement &bind(int position, int value);
    Statement &bind(int position, qint64 value);
    // An infinity or NaN is refused: every reader of the file takes its
    // numbers for finite.
    Statement &bind(int position, double value);
    // Always a text, the empty text for a null QString.
    Statement &bind(int position, const QString &value);
    // Whole numbers and Booleans as integers, reals as reals, bytes as a
    // blob, a null value as NULL, anything else as its text.
    Statement &bind(int position, const QVariant &value);
    Statement &bindNull(int position);
    // name as written in the statement, ":ID" say; an unknown name throws.
    Statement &bind(const char *name, const QVariant &value);
    // Binds the values to the positions 1, 2, ...
    Statement &bindAll(const QVariantList &values);

    // Steps to the next result row; false when there is none, and the
    // statement is then reset for the next run, its bindings kept.
    bool next();
    // Runs an action statement to its end and resets it; returns the number
    // of rows it changed.
    int run();
    // Back to before the first row; the bindings are kept.
    void reset();

    // The current row's columns, from 0. A blob read as text is taken for
    // text from then on, so its type is read first.
    int columnCount() const;
    Type type(int column) const;
    bool isNull(int column) const;
    int integer(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    // Text as stored, or the value as the record sets show it as text;
    // a null QString for NULL.
    QString text(int column) const;
    // The stored bytes of a text or blob.
    QByteArray bytes(int column) const;
    // As the record sets give it: whole numbers as qlonglong, reals as
    // double, texts as QString, NULL as a null value, so that what is
    // written from either read is the same. Blobs as their bytes.
    QVariant value(int column) const;

    // A value column: its number, 0 for NULL. Anything but a finite number
    // throws DamagedValue.
    double number(int column) const;
    // The same, false (and 0) for NULL.
    bool number(int column, double *value) const;
    // A stored value that is no number, as a short text for a message.
    QString describe(int column) const;

private:
    friend class Database;
    struct Handle; // the engine's statement, never defined here

    Statement(const Database &db, Handle *handle, QByteArray keptAs);
    void check(int rc) const;

    Handle *m_handle = nullptr;
    const Database *m_db = nullptr;
    // Its text when the connection keeps it for the next use; empty when
    // the statement is its own.
    QByteArray m_keptAs;
    // The bound texts, by position, held here so that the engine need not
    // copy them: a check binds two texts for each of its many findings.
    std::vector<QByteArray> m_texts;
};

} // namespace zorbis
