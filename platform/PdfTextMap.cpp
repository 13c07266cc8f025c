#include "platform/PdfTextMap.h"

#include <cstring>

#include <QMap>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <cctype>

namespace platform::PdfTextMap {
namespace {

// One token of a character map: a hex string (its bytes as hex digits), "[", "]" or a word.
struct Token {
    enum Kind { Hex, Open, Close, Word } kind;
    QByteArray text;
};

QVector<Token> Tokens(const QByteArray& s)
{
    QVector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const char c = s[i];
        if (c == '<' && i + 1 < n && s[i + 1] != '<') {
            const qsizetype end = s.indexOf('>', i);
            if (end < 0)
                break;
            QByteArray hex;
            for (qsizetype k = i + 1; k < end; ++k)
                if (std::isxdigit(static_cast<unsigned char>(s[k])))
                    hex += s[k];
            out.push_back({Token::Hex, hex.toUpper()});
            i = end + 1;
        } else if (c == '[') {
            out.push_back({Token::Open, {}});
            ++i;
        } else if (c == ']') {
            out.push_back({Token::Close, {}});
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            qsizetype k = i;
            while (k < n && !std::isspace(static_cast<unsigned char>(s[k])) && s[k] != '<' && s[k] != '['
                   && s[k] != ']')
                ++k;
            out.push_back({Token::Word, s.mid(i, std::max<qsizetype>(1, k - i))});
            i = std::max<qsizetype>(i + 1, k);
        }
    }
    return out;
}

QVector<char16_t> Units(const QByteArray& hex)
{
    QVector<char16_t> u;
    for (int i = 0; i + 4 <= hex.size(); i += 4)
        u << char16_t(hex.mid(i, 4).toUInt(nullptr, 16));
    return u;
}

QByteArray Hex(uint v, int digits) { return QByteArray::number(v, 16).toUpper().rightJustified(digits, '0'); }

}  // namespace

char32_t ThaiOfPresentationForm(char32_t u)
{
    if (u < 0xF700 || u > 0xF71A)
        return u;
    if (u >= 0xF705 && u <= 0xF709)  // tone marks and thanthakhat, low and shifted left
        return 0x0E48 + (u - 0xF705);
    if (u >= 0xF70A && u <= 0xF70E)  // the same, low
        return 0x0E48 + (u - 0xF70A);
    if (u >= 0xF713 && u <= 0xF717)  // the same, shifted left
        return 0x0E48 + (u - 0xF713);
    switch (u) {
    case 0xF700: return 0x0E10;  // tho than without its lower part
    case 0xF701: return 0x0E34;  // sara i, shifted left
    case 0xF702: return 0x0E35;
    case 0xF703: return 0x0E36;
    case 0xF704: return 0x0E37;
    case 0xF70F: return 0x0E0D;  // yo ying without its lower part
    case 0xF710: return 0x0E31;  // mai han-akat, shifted left
    case 0xF711: return 0x0E4D;  // nikhahit, shifted left
    case 0xF712: return 0x0E47;  // maitaikhu, shifted left
    case 0xF718: return 0x0E38;  // sara u, low
    case 0xF719: return 0x0E39;  // sara uu, low
    case 0xF71A: return 0x0E3A;  // phinthu, low
    default: return u;
    }
}

QByteArray CorrectedCMap(const QByteArray& cmap)
{
    static const QRegularExpression first(QStringLiteral("\\d+\\s+beginbf(char|range)"));
    const QString text = QString::fromLatin1(cmap);
    const auto m = first.match(text);
    const qsizetype lastChar = cmap.lastIndexOf("endbfchar");
    const qsizetype lastRange = cmap.lastIndexOf("endbfrange");
    if (!m.hasMatch())
        return cmap;
    const qsizetype begin = int(m.capturedStart());
    const qsizetype end = std::max<qsizetype>(lastChar < 0 ? -1 : lastChar + 9, lastRange < 0 ? -1 : lastRange + 10);
    if (end <= begin)
        return cmap;

    // code -> destination units, in code order
    QMap<uint, QVector<char16_t>> map;
    int codeDigits = 4;
    const QVector<Token> t = Tokens(cmap.mid(begin, end - begin));
    enum { None, Char, Range } mode = None;
    for (int i = 0; i < t.size();) {
        const Token& k = t[i];
        if (k.kind == Token::Word) {
            if (k.text == "beginbfchar")
                mode = Char;
            else if (k.text == "beginbfrange")
                mode = Range;
            else if (k.text.startsWith("endbf"))
                mode = None;
            ++i;
            continue;
        }
        if (mode == Char && k.kind == Token::Hex && i + 1 < t.size() && t[i + 1].kind == Token::Hex) {
            codeDigits = int(k.text.size());
            map.insert(k.text.toUInt(nullptr, 16), Units(t[i + 1].text));
            i += 2;
            continue;
        }
        if (mode == Range && k.kind == Token::Hex && i + 2 < t.size() && t[i + 1].kind == Token::Hex) {
            codeDigits = int(k.text.size());
            const uint lo = k.text.toUInt(nullptr, 16), hi = t[i + 1].text.toUInt(nullptr, 16);
            if (t[i + 2].kind == Token::Hex) {
                QVector<char16_t> u = Units(t[i + 2].text);
                for (uint c = lo; c <= hi && c - lo <= 0xFFFF && !u.isEmpty(); ++c) {
                    map.insert(c, u);
                    ++u.last();  // the last unit counts up
                }
                i += 3;
                continue;
            }
            if (t[i + 2].kind == Token::Open) {
                int j = i + 3;
                uint c = lo;
                for (; j < t.size() && t[j].kind == Token::Hex; ++j, ++c)
                    if (c <= hi)
                        map.insert(c, Units(t[j].text));
                i = j + 1;  // past "]"
                continue;
            }
        }
        ++i;
    }

    bool changed = false;
    for (auto it = map.begin(); it != map.end(); ++it)
        for (char16_t& u : *it) {
            const char32_t thai = ThaiOfPresentationForm(u);
            if (thai != u) {
                u = char16_t(thai);
                changed = true;
            }
        }
    if (!changed)
        return cmap;

    QByteArray body;
    const QList<uint> codes = map.keys();
    for (int i = 0; i < codes.size(); i += 100) {
        const int n = std::min<int>(100, int(codes.size()) - i);
        body += QByteArray::number(n) + " beginbfchar\n";
        for (int k = i; k < i + n; ++k) {
            QByteArray dest;
            for (char16_t u : map.value(codes[k]))
                dest += Hex(u, 4);
            body += '<' + Hex(codes[k], codeDigits) + "> <" + dest + ">\n";
        }
        body += "endbfchar\n";
    }
    if (body.endsWith('\n'))
        body.chop(1);
    return cmap.left(begin) + body + cmap.mid(end);
}

QByteArray CorrectTextLayer(const QByteArray& pdf)
{
    // The cross-reference table the file ends with.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return pdf;
    bool ok = false;
    const qint64 xrefAt = pdf.mid(sx + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xrefAt <= 0 || xrefAt >= sx || !pdf.mid(xrefAt, 4).startsWith("xref"))
        return pdf;
    struct Entry {
        int object;
        qint64 offset;
        qsizetype at;  // where the entry's offset digits stand
    };
    QVector<Entry> entries;
    {
        qsizetype pos = xrefAt + 4;
        static const QRegularExpression head(QStringLiteral("^\\s*(\\d+) (\\d+)\\s*?\\r?\\n"));
        for (;;) {
            const auto h = head.match(QString::fromLatin1(pdf.mid(pos, 40)));
            if (!h.hasMatch())
                break;
            const int firstObj = h.captured(1).toInt();
            const int count = h.captured(2).toInt();
            pos += int(h.capturedLength());
            for (int k = 0; k < count; ++k, pos += 20) {
                const QByteArray e = pdf.mid(pos, 20);
                if (e.size() < 18)
                    return pdf;
                if (e[17] == 'n')
                    entries.push_back({firstObj + k, e.left(10).toLongLong(), pos});
            }
        }
    }
    if (entries.isEmpty())
        return pdf;
    auto offsetOf = [&](int object) -> qint64 {
        for (const Entry& e : entries)
            if (e.object == object)
                return e.offset;
        return -1;
    };

    // The uncompressed ToUnicode streams: (start, end, replacement).
    struct Edit {
        qint64 start, end;
        QByteArray with;
    };
    QVector<Edit> edits;
    static const QRegularExpression ref(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    QVector<int> seen;
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = ref.globalMatch(latin); it.hasNext();) {
        const int object = it.next().captured(1).toInt();
        if (seen.contains(object))
            continue;
        seen << object;
        const qint64 at = offsetOf(object);
        if (at < 0)
            continue;
        const qsizetype streamKw = pdf.indexOf("stream", at);
        if (streamKw < 0)
            continue;
        const QByteArray dict = pdf.mid(at, streamKw - at);
        const auto lm = length.match(QString::fromLatin1(dict));
        if (!lm.hasMatch() || lm.capturedLength(2) > 0 || dict.contains("/Filter"))
            continue;  // compressed or of an indirect length: left as it is
        qsizetype dataAt = streamKw + 6;
        if (pdf.mid(dataAt, 2) == "\r\n")
            dataAt += 2;
        else if (pdf[dataAt] == '\n' || pdf[dataAt] == '\r')
            dataAt += 1;
        const qsizetype oldLen = lm.captured(1).toInt();
        const QByteArray data = pdf.mid(dataAt, oldLen);
        const QByteArray fixed = CorrectedCMap(data);
        if (fixed == data)
            continue;
        // The dictionary with the new length, the keyword, the new data.
        QByteArray head = pdf.mid(at, dataAt - at);
        const qsizetype lenAt = int(lm.capturedStart(1));
        head.replace(lenAt, int(lm.capturedLength(1)), QByteArray::number(fixed.size()));
        edits.push_back({at, dataAt + oldLen, head + fixed});
    }
    if (edits.isEmpty())
        return pdf;
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });

    auto moved = [&](qint64 old) {
        qint64 delta = 0;
        for (const Edit& e : edits)
            if (e.end <= old)
                delta += e.with.size() - (e.end - e.start);
        return old + delta;
    };
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qint64 pos = 0;
    for (const Edit& e : edits) {
        if (e.start < pos)
            return pdf;  // overlapping edits: not a file written by this layer
        out += pdf.mid(pos, e.start - pos);
        out += e.with;
        pos = e.end;
    }
    out += pdf.mid(pos);
    // The offsets of the table and the table's own place.
    for (const Entry& e : entries) {
        const qint64 entryAt = moved(e.at);
        out.replace(entryAt, 10, QByteArray::number(moved(e.offset)).rightJustified(10, '0'));
    }
    const qint64 newSx = out.lastIndexOf("startxref");
    const qsizetype numStart = out.indexOf(QByteArray::number(xrefAt), newSx);
    if (numStart < 0)
        return pdf;
    out.replace(numStart, QByteArray::number(xrefAt).size(), QByteArray::number(moved(xrefAt)));
    return out;
}

namespace {

// "/Span<</ActualText<FEFF…>>>BDC": the text in UTF-16, big-endian, as hex digits.
QByteArray SpanStart(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out = "/Span<</ActualText<FEFF";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4)
            out += digits[(u >> shift) & 0xF];
    }
    out += ">>>BDC\n";
    return out;
}

}  // namespace

QByteArray WithActualText(const QByteArray& c, const QVector<Run>& runs)
{
    // Runs after the last one with something to mark are left as they are: not even read.
    qsizetype last = -1;
    for (qsizetype i = 0; i < runs.size(); ++i)
        if (!runs[i].spans.isEmpty() || runs[i].open || runs[i].close)
            last = i;
    if (last < 0)
        return c;
    bool any = false;
    for (const Run& r : runs)
        any = any || !r.spans.isEmpty() || r.open;
    if (!any)
        return c;
    const char* const data = c.constData();
    const qsizetype size = c.size();
    // The glyph lines ("... Tj") of the text object [from, to): their number, or with `starts`
    // and `ends` given, where each starts and ends (after its line feed).
    auto glyphLines = [data](qsizetype from, qsizetype to, QVector<qsizetype>* starts, QVector<qsizetype>* ends) {
        int n = 0;
        for (qsizetype k = from; k + 2 < to;) {
            const void* hit = memmem(data + k, size_t(to - k), "Tj\n", 3);
            if (!hit)
                break;
            const qsizetype t = static_cast<const char*>(hit) - data;  // the 'T'
            // A line of at least four characters (the line feed before it is not among the last two).
            if (t - 2 >= from && data[t - 1] != '\n' && data[t - 2] != '\n') {
                ++n;
                if (starts) {
                    qsizetype ls = t - 2;
                    while (ls > from && data[ls - 1] != '\n')
                        --ls;
                    *starts << ls;
                    *ends << t + 3;
                }
            }
            k = t + 3;
        }
        return n;
    };
    QByteArray out;
    out.reserve(size + size / 4);
    qsizetype pos = 0;
    QVector<qsizetype> starts, ends;  // of each glyph's line in the text object
    bool open = false;                // a span over several runs
    for (qsizetype r = 0; r <= last; ++r) {
        const Run& run = runs[r];
        if (run.glyphs < 0)
            break;
        qsizetype bt = c.indexOf("BT\n", pos);
        while (bt > 0 && data[bt - 1] != '\n')
            bt = c.indexOf("BT\n", bt + 1);
        if (bt < 0)
            break;
        const qsizetype et = c.indexOf("\nET\n", bt);
        if (et < 0)
            break;
        const bool marks = !run.spans.isEmpty();
        starts.clear();
        ends.clear();
        // The object's lines run from after "BT\n" to the line feed that ends "\nET".
        const int lines = glyphLines(bt + 3, et + 1, marks ? &starts : nullptr, marks ? &ends : nullptr);
        if (lines != run.glyphs || (run.open && open))
            break;
        qsizetype at = pos;
        if (run.open) {
            out.append(data + at, bt - at);
            out += SpanStart(run.openText);
            at = bt;
            open = true;
        }
        for (const Span& s : run.spans) {
            if (s.first < 0 || s.count <= 0 || s.first + s.count > run.glyphs)
                continue;
            const qsizetype from = starts[s.first], to = ends[s.first + s.count - 1];
            if (from < at)
                continue;
            out.append(data + at, from - at);
            out += SpanStart(s.text);
            out.append(data + from, to - from);
            out += "EMC\n";
            at = to;
        }
        out.append(data + at, et + 4 - at);
        pos = et + 4;
        if (run.close && open) {
            out += "EMC\n";
            open = false;
        }
    }
    if (open)
        out += "EMC\n";
    out.append(data + pos, size - pos);
    return out;
}

}  // namespace platform::PdfTextMap
