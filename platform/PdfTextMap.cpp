#include "platform/PdfTextMap.h"

#include "platform/PdfDeflate.h"

#include <cstring>
#include <functional>

#include <QHash>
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

namespace {

// The cross-reference table a file ends with: each object in use, its offset and where the
// entry's offset digits stand.
struct Xref {
    struct Entry {
        int object;
        qint64 offset;
        qsizetype at;
    };
    qint64 at = -1;  // of the table
    QVector<Entry> entries;
    QHash<int, qint64> offsets;
};

bool ReadXref(const QByteArray& pdf, Xref& x)
{
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return false;
    bool ok = false;
    const qint64 xrefAt = pdf.mid(sx + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xrefAt <= 0 || xrefAt >= sx || !pdf.mid(xrefAt, 4).startsWith("xref"))
        return false;
    x.at = xrefAt;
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
                return false;
            if (e[17] == 'n') {
                x.entries.push_back({firstObj + k, e.left(10).toLongLong(), pos});
                x.offsets.insert(firstObj + k, x.entries.last().offset);
            }
        }
    }
    return !x.entries.isEmpty();
}

// The dictionary of the object at `at` (from its start to its stream or its end), empty when
// there is no object there.
QByteArray DictAt(const QByteArray& pdf, qint64 at)
{
    if (at < 0 || at >= pdf.size())
        return {};
    const qsizetype end = pdf.indexOf("endobj", at);
    if (end < 0)
        return {};
    const qsizetype stream = pdf.indexOf("stream", at);
    return pdf.mid(at, (stream >= 0 && stream < end ? stream : end) - at);
}

// The object a dictionary's key refers to ("/Key 12 0 R"); -1 when it is not a reference.
int RefIn(const QByteArray& dict, const char* key)
{
    const QRegularExpression re(QStringLiteral("%1\\s+(\\d+)\\s+\\d+\\s+R").arg(QLatin1String(key)));
    const auto m = re.match(QString::fromLatin1(dict));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The page objects in the order of the file's pages; empty when the page tree cannot be read.
QVector<int> PageObjects(const QByteArray& pdf, const Xref& x)
{
    const qsizetype trailer = pdf.indexOf("trailer", x.at);
    if (trailer < 0)
        return {};
    const int root = RefIn(pdf.mid(trailer, pdf.indexOf("startxref", trailer) - trailer), "/Root");
    const int tree = RefIn(DictAt(pdf, x.offsets.value(root, -1)), "/Pages");
    QVector<int> pages;
    static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
    // Depth first, the kids in order; a node met twice ends the walk (not a tree).
    QVector<int> seen;
    std::function<bool(int, int)> walk = [&](int node, int depth) {
        if (node < 0 || depth > 32 || seen.contains(node))
            return false;
        seen << node;
        const QByteArray dict = DictAt(pdf, x.offsets.value(node, -1));
        if (dict.isEmpty())
            return false;
        const auto k = kids.match(QString::fromLatin1(dict));
        if (!k.hasMatch()) {
            pages << node;
            return true;
        }
        for (auto it = ref.globalMatch(k.captured(1)); it.hasNext();)
            if (!walk(it.next().captured(1).toInt(), depth + 1))
                return false;
        return true;
    };
    if (!walk(tree, 0))
        return {};
    return pages;
}

// A stream object's data: where its dictionary starts and its data start and end, the data
// decoded; the reason as `why` when it is not one this layer reads.
struct StreamAt {
    qint64 at = -1, dataAt = -1, dataEnd = -1;
    bool deflated = false;
    int lengthObject = -1;                      // the object that holds the length, when it is one
    qsizetype lengthFrom = -1, lengthSize = 0;  // where the length's digits stand
    QByteArray data;
};

bool ReadStream(const QByteArray& pdf, const Xref& x, int object, StreamAt& s, QString& why)
{
    s.at = x.offsets.value(object, -1);
    const QByteArray dict = DictAt(pdf, s.at);
    const qsizetype streamKw = s.at < 0 ? -1 : pdf.indexOf("stream", s.at);
    if (dict.isEmpty() || streamKw != s.at + dict.size()) {
        why = QStringLiteral("object %1 is not a stream").arg(object);
        return false;
    }
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    static const QRegularExpression filter(QStringLiteral("/Filter\\s*(/?[A-Za-z]*)"));
    const QString d = QString::fromLatin1(dict);
    const auto lm = length.match(d);
    const auto fm = filter.match(d);
    if (!lm.hasMatch() || (fm.hasMatch() && fm.captured(1) != QLatin1String("/FlateDecode"))
        || d.contains(QLatin1String("/DecodeParms"))) {
        why = QStringLiteral("stream %1 has no length or is coded in a way not read here").arg(object);
        return false;
    }
    s.deflated = fm.hasMatch();
    qint64 len = -1;
    if (lm.capturedLength(2) > 0) {
        s.lengthObject = lm.captured(1).toInt();
        const qint64 at = x.offsets.value(s.lengthObject, -1);
        const qsizetype obj = at < 0 ? -1 : pdf.indexOf("obj", at);
        qsizetype k = obj < 0 ? pdf.size() : obj + 3;
        while (k < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[k])))
            ++k;
        qsizetype e = k;
        while (e < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[e])))
            ++e;
        if (e > k) {
            len = pdf.mid(k, e - k).toLongLong();
            s.lengthFrom = k;
            s.lengthSize = e - k;
        }
    } else {
        len = lm.captured(1).toLongLong();
        s.lengthFrom = s.at + lm.capturedStart(1);
        s.lengthSize = lm.capturedLength(1);
    }
    s.dataAt = streamKw + 6;
    if (pdf.mid(s.dataAt, 2) == "\r\n")
        s.dataAt += 2;
    else if (s.dataAt < pdf.size() && (pdf[s.dataAt] == '\n' || pdf[s.dataAt] == '\r'))
        s.dataAt += 1;
    s.dataEnd = s.dataAt + len;
    if (len < 0 || s.dataEnd > pdf.size() || pdf.indexOf("endstream", s.dataEnd) < 0) {
        why = QStringLiteral("the length of stream %1 is not its data's").arg(object);
        return false;
    }
    if (!s.deflated) {
        s.data = pdf.mid(s.dataAt, len);
        return true;
    }
    if (!PdfDeflate::Inflated(pdf.constData() + s.dataAt, len, s.data)) {
        why = QStringLiteral("stream %1 does not inflate").arg(object);
        return false;
    }
    return true;
}

}  // namespace

QByteArray CorrectTextLayer(const QByteArray& pdf) { return CorrectTextLayer(pdf, {}, nullptr); }

QByteArray CorrectTextLayer(const QByteArray& pdf, const QVector<PageRuns>& pages, Marking* marking)
{
    Marking unused;
    Marking& marks = marking ? *marking : unused;
    QVector<const PageRuns*> toMark;
    for (const PageRuns& p : pages)
        if (SpansOf(p.runs) > 0)
            toMark << &p;
    auto pageFault = [&marks](const PageRuns& p, const QString& why) {
        marks.faults << QStringLiteral("page %1: %2").arg(p.page + 1).arg(why);
    };
    Xref xref;
    if (!ReadXref(pdf, xref)) {
        for (const PageRuns* p : toMark)
            pageFault(*p, QStringLiteral("the file's cross-reference table is not one read here"));
        return pdf;
    }

    // The replaced pieces of the file: (start, end, replacement).
    struct Edit {
        qint64 start, end;
        QByteArray with;
    };
    QVector<Edit> edits;

    // The uncompressed ToUnicode streams.
    static const QRegularExpression ref(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    QVector<int> seen;
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = ref.globalMatch(latin); it.hasNext();) {
        const int object = it.next().captured(1).toInt();
        if (seen.contains(object))
            continue;
        seen << object;
        const qint64 at = xref.offsets.value(object, -1);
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

    // The content of the pages whose words are to be marked, found through the page tree.
    if (!toMark.isEmpty()) {
        const QVector<int> pageObjects = PageObjects(pdf, xref);
        for (const PageRuns* p : toMark) {
            if (p->page < 0 || p->page >= pageObjects.size()) {
                pageFault(*p, pageObjects.isEmpty() ? QStringLiteral("the file's page tree is not one read here")
                                                    : QStringLiteral("no such page in the file"));
                continue;
            }
            const int contents = RefIn(DictAt(pdf, xref.offsets.value(pageObjects[p->page], -1)), "/Contents");
            if (contents < 0) {
                pageFault(*p, QStringLiteral("no content stream of its own"));
                continue;
            }
            StreamAt s;
            QString why;
            if (!ReadStream(pdf, xref, contents, s, why)) {
                pageFault(*p, why);
                continue;
            }
            int marked = 0;
            const QByteArray content = WithActualText(s.data, p->runs, &marked);
            const int expected = SpansOf(p->runs);
            if (marked < expected)
                pageFault(*p, QStringLiteral("%1 of %2 words marked: the content is not written as expected")
                                  .arg(marked)
                                  .arg(expected));
            if (marked == 0)
                continue;
            const QByteArray data = s.deflated ? PdfDeflate::Compressed(content.constData(), content.size()) : content;
            if (data.isEmpty() && !content.isEmpty()) {
                pageFault(*p, QStringLiteral("its content could not be compressed"));
                continue;
            }
            marks.spans += marked;
            marks.pages += marked == expected ? 1 : 0;
            if (s.lengthObject < 0) {
                QByteArray head = pdf.mid(s.at, s.dataAt - s.at);
                head.replace(s.lengthFrom - s.at, s.lengthSize, QByteArray::number(data.size()));
                edits.push_back({s.at, s.dataEnd, head + data});
            } else {
                edits.push_back({s.dataAt, s.dataEnd, data});
                edits.push_back({s.lengthFrom, s.lengthFrom + s.lengthSize, QByteArray::number(data.size())});
            }
        }
    }
    if (edits.isEmpty())
        return pdf;
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });

    // Offsets move by what the edits before them added or took away.
    QVector<qint64> ends;
    QVector<qint64> shift;  // the sum of the size changes of the edits up to and with each
    qint64 sum = 0;
    for (const Edit& e : edits) {
        sum += e.with.size() - (e.end - e.start);
        ends << e.end;
        shift << sum;
    }
    auto moved = [&](qint64 old) {
        // the edits that end at or before `old` (they are sorted and do not overlap)
        const auto n = std::upper_bound(ends.begin(), ends.end(), old) - ends.begin();
        return old + (n > 0 ? shift[n - 1] : 0);
    };
    QByteArray out;
    out.reserve(pdf.size() + sum + 4096);
    qint64 pos = 0;
    for (const Edit& e : edits) {
        if (e.start < pos) {
            for (const PageRuns* p : toMark)
                pageFault(*p, QStringLiteral("the file's pieces overlap"));
            marks.spans = marks.pages = 0;
            return pdf;  // overlapping edits: not a file written by this layer
        }
        out += pdf.mid(pos, e.start - pos);
        out += e.with;
        pos = e.end;
    }
    out += pdf.mid(pos);
    // The offsets of the table and the table's own place.
    for (const Xref::Entry& e : xref.entries) {
        const qint64 entryAt = moved(e.at);
        out.replace(entryAt, 10, QByteArray::number(moved(e.offset)).rightJustified(10, '0'));
    }
    const qint64 newSx = out.lastIndexOf("startxref");
    const qsizetype numStart = out.indexOf(QByteArray::number(xref.at), newSx);
    if (numStart < 0) {
        for (const PageRuns* p : toMark)
            pageFault(*p, QStringLiteral("the file's end is not one read here"));
        marks.spans = marks.pages = 0;
        return pdf;
    }
    out.replace(numStart, QByteArray::number(xref.at).size(), QByteArray::number(moved(xref.at)));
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

int SpansOf(const QVector<Run>& runs)
{
    int n = 0;
    for (const Run& r : runs)
        n += int(r.spans.size()) + (r.open ? 1 : 0);
    return n;
}

QByteArray WithActualText(const QByteArray& c, const QVector<Run>& runs, int* marked)
{
    if (marked)
        *marked = 0;
    int spans = 0;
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
            ++spans;
        }
        out.append(data + at, et + 4 - at);
        pos = et + 4;
        if (run.close && open) {
            out += "EMC\n";
            open = false;
            ++spans;
        }
    }
    if (open)
        out += "EMC\n";
    out.append(data + pos, size - pos);
    if (marked)
        *marked = spans;
    return out;
}

}  // namespace platform::PdfTextMap
