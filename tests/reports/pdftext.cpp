/*
 * Pulls the shown text out of a PDF so tests can check an export's words. It first indexes every
 * numbered object and builds a glyph-to-text table for each font resource from its ToUnicode CMap.
 * It then inflates each content stream and replays the font selections and hex string shows in
 * order. Glyph codes are read four hex digits at a time, so one glyph is a two-byte code. A font
 * without a ToUnicode entry gets no table, and its glyphs add nothing. The PDF bytes are read as
 * Latin-1 so the regular expressions run over them one byte per character.
 */
#include "pdftext.h"

#include <QHash>
#include <QRegularExpression>
#include <zlib.h>

namespace {

// Decompresses a zlib stream in 16 KiB chunks. The loop goes on while inflate reports progress.
// The result is empty unless the stream ends with Z_STREAM_END, so plain or truncated stream data
// gives nothing.
QByteArray inflate(const QByteArray &data)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    QByteArray out;
    char buffer[16384];
    int rc = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        // Appends only what this call produced: the buffer size minus the space left unused.
        out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
    } while (rc == Z_OK);
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

// glyph -> text of one ToUnicode map: its range lines "<a> <b> [<u>...]" and "<a> <b> <u>".
QHash<uint, QString> readCMap(const QString &cmap)
{
    QHash<uint, QString> map;
    static const QRegularExpression arrayRange(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression plainRange(
        QStringLiteral("^<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*$"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    // Turns a hex string into UTF-16 units, four digits each: "00410042" gives "AB". Trailing
    // digits short of four are dropped.
    const auto unit = [](const QString &h) {
        QString s;
        for (int i = 0; i + 4 <= h.size(); i += 4)
            s += QChar(ushort(h.mid(i, 4).toUInt(nullptr, 16)));
        // The space glyph is mapped to a tab; words read better with a blank.
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return s;
    };
    // In an array range the code starts at the lower bound and rises by one per entry in the
    // brackets; the upper bound is not used. "<0003> <0005> [<0041> <0042> <0043>]" maps 3, 4 and
    // 5 to A, B and C.
    for (auto it = arrayRange.globalMatch(cmap); it.hasNext();) {
        const auto m = it.next();
        uint code = m.captured(1).toUInt(nullptr, 16);
        for (auto u = hex.globalMatch(m.captured(3)); u.hasNext(); ++code)
            map.insert(code, unit(u.next().captured(1)));
    }
    // The anchors with the multiline option match only whole lines of three hex values, so array
    // lines are not read again here. Code first+k maps to base+k: "<0010> <0012> <0061>" gives
    // 16→a, 17→b, 18→c. The 65536 limit bounds the loop when the upper bound is huge.
    for (auto it = plainRange.globalMatch(cmap); it.hasNext();) {
        const auto m = it.next();
        const uint first = m.captured(1).toUInt(nullptr, 16);
        const uint last = m.captured(2).toUInt(nullptr, 16);
        const uint base = m.captured(3).toUInt(nullptr, 16);
        for (uint c = first; c <= last && c - first < 65536; ++c)
            map.insert(c, QString(QChar(ushort(base + (c - first)))));
    }
    return map;
}

} // namespace

QString pdfText(const QByteArray &pdf)
{
    // The match is non-greedy, so each object ends at its own endobj. Only objects of generation 0
    // are indexed.
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(pdf);
    QHash<int, QString> objects;
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        objects.insert(m.captured(1).toInt(), m.captured(2));
    }

    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression fontRef(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    QHash<QString, QHash<uint, QString>> fonts; // resource name -> map
    // Each font resource such as "/F1 5 0 R" is looked up and its object searched for a ToUnicode
    // reference. A name seen again overwrites the earlier table.
    for (auto it = fontRef.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto tu = toUnicode.match(objects.value(m.captured(2).toInt()));
        if (tu.hasMatch())
            fonts.insert(m.captured(1), readCMap(objects.value(tu.captured(1).toInt())));
    }

    static const QRegularExpression stream(QStringLiteral("stream\\r?\\n(.*?)endstream"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // Group 1 matches a font selection like "/F2 9.5 Tf" and group 2 a hex string show like
    // "<0041> Tj", in the order they occur.
    static const QRegularExpression op(QStringLiteral("/(F\\d+) [\\d.]+ Tf|<([0-9A-Fa-f]+)> Tj"));
    QString out;
    for (auto it = stream.globalMatch(text); it.hasNext();) {
        const QByteArray content = inflate(it.next().captured(1).toLatin1());
        // Streams that fail to inflate or draw no text, such as images and fonts, are skipped.
        if (!content.contains("Tj"))
            continue;
        // The table is reset for each stream. Glyphs shown before any Tf in that stream map to
        // nothing.
        QHash<uint, QString> current;
        for (auto o = op.globalMatch(QString::fromLatin1(content)); o.hasNext();) {
            const auto m = o.next();
            if (!m.captured(1).isEmpty()) {
                current = fonts.value(m.captured(1));
                continue;
            }
            const QString glyphs = m.captured(2);
            // A code missing from the current table appends an empty string.
            for (int i = 0; i + 4 <= glyphs.size(); i += 4)
                out += current.value(glyphs.mid(i, 4).toUInt(nullptr, 16));
        }
    }
    return out;
}
