/*
 * Turns a Jet statement into SQLite text: one regex first rewrites Format(Now(),"YYYYMMDD") over
 * the whole text, then a scan splits the rest into quoted literals, bracketed names and plain
 * runs. Only plain runs pass through rewritePlain, so keywords or '&' inside a literal or a name
 * stay as written.
 */
#include "db/jetsql.h"

#include <QRegularExpression>

namespace zorbis {

namespace {

// Rewrites in text that lies outside literals and bracketed names.
QString rewritePlain(QString s)
{
    static const QRegularExpression deleteStar(QStringLiteral("\\bDELETE\\s*\\*\\s*FROM\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trueWord(QStringLiteral("\\bTrue\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression falseWord(QStringLiteral("\\bFalse\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nz(QStringLiteral("\\bNz\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    s.replace(deleteStar, QStringLiteral("DELETE FROM"));
    s.replace(trueWord, QStringLiteral("1"));
    s.replace(falseWord, QStringLiteral("0"));
    s.replace(nz, QStringLiteral("ifnull("));
    s.replace(QLatin1Char('&'), QStringLiteral("||"));
    return s;
}

} // namespace

QString jetToSqlite(const QString &jet)
{
    static const QRegularExpression formatNow(
        QStringLiteral("Format\\s*\\(\\s*Now\\s*\\(\\s*\\)\\s*,\\s*\"YYYYMMDD\"\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = jet;
    // Runs before the scan, which would otherwise cut "YYYYMMDD" out as a literal and split the
    // pattern; the '%Y%m%d' literal this leaves behind passes the scan unchanged.
    text.replace(formatNow, QStringLiteral("strftime('%Y%m%d','now','localtime')"));

    QString out;
    out.reserve(text.size() + 16);
    QString plain;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // The plain run gathered so far is flushed first, so no regex matches across a
            // literal.
            out += rewritePlain(plain);
            plain.clear();
            // A string literal; the quote doubled inside stands for itself.
            QString value;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        value += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                value += text[j];
            }
            // value holds the literal with its quoting undone; doubling single quotes escapes it
            // again for SQLite, so "it's" becomes 'it''s' and "a""b" becomes 'a"b'. An unclosed
            // literal runs to the end of the text.
            value.replace(QLatin1Char('\''), QStringLiteral("''"));
            out += QLatin1Char('\'') + value + QLatin1Char('\'');
            i = j;
        } else if (c == QLatin1Char('[')) {
            out += rewritePlain(plain);
            plain.clear();
            const qsizetype close = text.indexOf(QLatin1Char(']'), i);
            // Without a closing ']' the rest of the text is copied as part of the name.
            const qsizetype end = close < 0 ? n - 1 : close;
            out += text.mid(i, end - i + 1);
            i = end;
        } else {
            plain += c;
        }
    }
    out += rewritePlain(plain);
    return out;
}

} // namespace zorbis
