#include "platform/PdfTextMap.h"

#include "platform/PdfDeflate.h"

#include <cstring>
#include <functional>

#include <QHash>
#include <QIODevice>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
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

// The bytes of a file this layer reads: its end from `tailAt` on and, when given, its first
// bytes. What lies between them is written already and is neither read nor changed. Offsets
// are the file's.
struct FileBytes {
    const QByteArray& head;
    const QByteArray& tail;
    qint64 tailAt = 0;

    qint64 end() const { return tailAt + tail.size(); }
    bool inTail(qint64 at) const { return at >= tailAt && at < end(); }
    // The piece that holds the byte at `at`, and the file offset it starts at; nullptr when the
    // byte is not held.
    const QByteArray* pieceOf(qint64 at, qint64& start) const
    {
        if (inTail(at)) {
            start = tailAt;
            return &tail;
        }
        if (at >= 0 && at < head.size() && at < tailAt) {
            start = 0;
            return &head;
        }
        return nullptr;
    }
    // Before the tail and not held: a part of the file written already.
    bool writtenBefore(qint64 at) const { return at >= 0 && at < tailAt && at >= head.size(); }
};

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "N G R" at `p` (no blank before it): the object N and where the reference ends; -1 when there
// is none. With `generationZero`, only the generation "0".
int RefAt(const char* p, const char* end, const char** after, bool generationZero = false)
{
    const char* q = p;
    while (q < end && IsDigit(*q))
        ++q;
    if (q == p || q == end || !IsBlank(*q))
        return -1;
    const int object = QByteArray::fromRawData(p, q - p).toInt();
    while (q < end && IsBlank(*q))
        ++q;
    const char* g = q;
    while (q < end && IsDigit(*q))
        ++q;
    if (q == g || q == end || !IsBlank(*q) || (generationZero && (q - g != 1 || *g != '0')))
        return -1;
    while (q < end && IsBlank(*q))
        ++q;
    if (q == end || *q != 'R')
        return -1;
    if (after)
        *after = q + 1;
    return object;
}

// The cross-reference table a file ends with: each object in use, its offset and where the
// entry's offset digits stand (offsets in the file).
struct Xref {
    struct Entry {
        int object;
        qint64 offset;
        qint64 at;
    };
    qint64 at = -1;  // of the table
    QVector<Entry> entries;
    QHash<int, qint64> offsets;
};

bool ReadXref(const FileBytes& f, Xref& x)
{
    const QByteArray& pdf = f.tail;
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return false;
    bool ok = false;
    const qint64 xrefAt = pdf.mid(sx + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    const qint64 local = xrefAt - f.tailAt;
    if (!ok || xrefAt <= 0 || local < 0 || local >= sx || !pdf.mid(local, 4).startsWith("xref"))
        return false;
    x.at = xrefAt;
    qsizetype pos = local + 4;
    static const QRegularExpression head(QStringLiteral("^\\s*(\\d+) (\\d+)\\s*?\\r?\\n"));
    for (;;) {
        const auto h = head.match(QString::fromLatin1(pdf.mid(pos, 40)));
        if (!h.hasMatch())
            break;
        const int firstObj = h.captured(1).toInt();
        const int count = h.captured(2).toInt();
        pos += int(h.capturedLength());
        x.entries.reserve(x.entries.size() + std::min(count, int((pdf.size() - pos) / 20 + 1)));
        for (int k = 0; k < count; ++k, pos += 20) {
            if (pdf.size() - pos < 18)
                return false;
            const char* e = pdf.constData() + pos;
            if (e[17] == 'n') {
                const qint64 offset = QByteArray::fromRawData(e, 10).toLongLong();
                x.entries.push_back({firstObj + k, offset, f.tailAt + pos});
                x.offsets.insert(firstObj + k, offset);
            }
        }
    }
    return !x.entries.isEmpty();
}

// The dictionary of the object at `at` (from its start to its stream or its end), empty when
// there is no object held there.
QByteArray DictAt(const FileBytes& f, qint64 at)
{
    qint64 start = 0;
    const QByteArray* piece = f.pieceOf(at, start);
    if (!piece)
        return {};
    const qsizetype local = at - start;
    const qsizetype end = piece->indexOf("endobj", local);
    if (end < 0)
        return {};
    const qsizetype stream = piece->indexOf("stream", local);
    return piece->mid(local, (stream >= 0 && stream < end ? stream : end) - local);
}

// The object a dictionary's key refers to ("/Key 12 0 R"); -1 when it is not a reference.
int RefIn(const QByteArray& dict, const char* key, bool generationZero = false)
{
    const qsizetype keySize = qsizetype(std::strlen(key));
    const char* const end = dict.constData() + dict.size();
    for (qsizetype k = dict.indexOf(key); k >= 0; k = dict.indexOf(key, k + 1)) {
        const char* p = dict.constData() + k + keySize;
        if (p == end || !IsBlank(*p))
            continue;
        while (p < end && IsBlank(*p))
            ++p;
        const int object = RefAt(p, end, nullptr, generationZero);
        if (object >= 0)
            return object;
    }
    return -1;
}

// The page objects in the order of the file's pages; empty when the page tree cannot be read.
// A kid written before the held end of the file is a page written already.
QVector<int> PageObjects(const FileBytes& f, const Xref& x)
{
    const qsizetype trailer = f.tail.indexOf("trailer", x.at - f.tailAt);
    if (trailer < 0)
        return {};
    const int root = RefIn(f.tail.mid(trailer, f.tail.indexOf("startxref", trailer) - trailer), "/Root");
    const int tree = RefIn(DictAt(f, x.offsets.value(root, -1)), "/Pages");
    QVector<int> pages;
    // Depth first, the kids in order; a node met twice ends the walk (not a tree).
    QSet<int> seen;
    std::function<bool(int, int)> walk = [&](int node, int depth) {
        if (node < 0 || depth > 32 || seen.contains(node))
            return false;
        seen.insert(node);
        const qint64 at = x.offsets.value(node, -1);
        if (depth > 0 && f.writtenBefore(at)) {
            pages << node;
            return true;
        }
        const QByteArray dict = DictAt(f, at);
        if (dict.isEmpty())
            return false;
        // "/Kids [ ... ]": a node; a page otherwise.
        qsizetype open = -1;
        for (qsizetype k = dict.indexOf("/Kids"); k >= 0 && open < 0; k = dict.indexOf("/Kids", k + 1)) {
            qsizetype p = k + 5;
            while (p < dict.size() && IsBlank(dict[p]))
                ++p;
            if (p < dict.size() && dict[p] == '[' && dict.indexOf(']', p) >= 0)
                open = p;
        }
        if (open < 0) {
            pages << node;
            return true;
        }
        const char* p = dict.constData() + open + 1;
        const char* const end = dict.constData() + dict.indexOf(']', open);
        while (p < end) {
            const char* after = nullptr;
            const int kid = RefAt(p, end, &after);
            if (kid < 0) {
                ++p;
                continue;
            }
            if (!walk(kid, depth + 1))
                return false;
            p = after;
        }
        return true;
    };
    if (!walk(tree, 0))
        return {};
    return pages;
}

// A stream object's data: where its dictionary starts and its data start and end, the data
// decoded; the reason as `why` when it is not one this layer reads. Only a stream in the held end
// of the file is read (offsets in the file).
struct StreamAt {
    qint64 at = -1, dataAt = -1, dataEnd = -1;
    bool deflated = false;
    int lengthObject = -1;                   // the object that holds the length, when it is one
    qint64 lengthFrom = -1, lengthSize = 0;  // where the length's digits stand
    QByteArray data;
};

bool ReadStream(const FileBytes& f, const Xref& x, int object, StreamAt& s, QString& why)
{
    const QByteArray& pdf = f.tail;
    s.at = x.offsets.value(object, -1);
    if (s.at >= 0 && s.at < f.tailAt) {
        why = QStringLiteral("object %1 is in the part of the file written already").arg(object);
        return false;
    }
    const QByteArray dict = DictAt(f, s.at);
    const qsizetype local = s.at - f.tailAt;
    const qsizetype streamKw = s.at < 0 ? -1 : pdf.indexOf("stream", local);
    if (dict.isEmpty() || streamKw != local + dict.size()) {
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
        if (at >= 0 && at < f.tailAt) {
            why = QStringLiteral("the length of stream %1 is in the part of the file written already").arg(object);
            return false;
        }
        const qsizetype obj = at < 0 ? -1 : pdf.indexOf("obj", at - f.tailAt);
        qsizetype k = obj < 0 ? pdf.size() : obj + 3;
        while (k < pdf.size() && IsBlank(pdf[k]))
            ++k;
        qsizetype e = k;
        while (e < pdf.size() && IsDigit(pdf[e]))
            ++e;
        if (e > k) {
            len = pdf.mid(k, e - k).toLongLong();
            s.lengthFrom = f.tailAt + k;
            s.lengthSize = e - k;
        }
    } else {
        len = lm.captured(1).toLongLong();
        s.lengthFrom = s.at + lm.capturedStart(1);
        s.lengthSize = lm.capturedLength(1);
    }
    qsizetype dataAt = streamKw + 6;
    if (pdf.mid(dataAt, 2) == "\r\n")
        dataAt += 2;
    else if (dataAt < pdf.size() && (pdf[dataAt] == '\n' || pdf[dataAt] == '\r'))
        dataAt += 1;
    s.dataAt = f.tailAt + dataAt;
    s.dataEnd = s.dataAt + len;
    if (len < 0 || dataAt + len > pdf.size() || pdf.indexOf("endstream", dataAt + len) < 0) {
        why = QStringLiteral("the length of stream %1 is not its data's").arg(object);
        return false;
    }
    if (!s.deflated) {
        s.data = pdf.mid(dataAt, len);
        return true;
    }
    if (!PdfDeflate::Inflated(pdf.constData() + dataAt, len, s.data)) {
        why = QStringLiteral("stream %1 does not inflate").arg(object);
        return false;
    }
    return true;
}

// The corrected end of a file: its held bytes with the replaced pieces put in, and the
// cross-reference table with the trailer after it rewritten; or the held bytes as they are.
struct Corrected {
    struct Edit {
        qint64 start, end;  // in the file
        QByteArray with;
    };
    bool unchanged = true;
    QVector<Edit> edits;  // in the file's order, before the table
    qint64 tableAt = -1;  // in the file
    QByteArray table;     // from the table to the end

    // Hands the pieces in order to `put` (data, size), stopping at the first it refuses.
    template <typename Put> bool putPieces(const FileBytes& f, Put&& put) const
    {
        if (unchanged)
            return put(f.tail.constData(), f.tail.size());
        qint64 pos = f.tailAt;
        for (const Edit& e : edits) {
            if (!put(f.tail.constData() + (pos - f.tailAt), e.start - pos) || !put(e.with.constData(), e.with.size()))
                return false;
            pos = e.end;
        }
        return put(f.tail.constData() + (pos - f.tailAt), tableAt - pos) && put(table.constData(), table.size());
    }
    qint64 size(const FileBytes& f) const
    {
        qint64 n = 0;
        putPieces(f, [&n](const char*, qint64 size) {
            n += size;
            return true;
        });
        return n;
    }
};

Corrected Correct(const FileBytes& f, const QVector<PageRuns>& pages, Marking* marking)
{
    Corrected result;
    const QByteArray& pdf = f.tail;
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
    if (!ReadXref(f, xref)) {
        for (const PageRuns* p : toMark)
            pageFault(*p, QStringLiteral("the file's cross-reference table is not one read here"));
        return result;
    }

    // The replaced pieces of the file.
    QVector<Corrected::Edit> edits;

    // The uncompressed ToUnicode streams of the held end ("/ToUnicode N 0 R").
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    QSet<int> seen;
    const char* const pdfEnd = pdf.constData() + pdf.size();
    for (qsizetype k = pdf.indexOf("/ToUnicode"); k >= 0; k = pdf.indexOf("/ToUnicode", k + 10)) {
        const char* p = pdf.constData() + k + 10;
        if (p == pdfEnd || !IsBlank(*p))
            continue;
        while (p < pdfEnd && IsBlank(*p))
            ++p;
        const int object = RefAt(p, pdfEnd, nullptr, true);
        if (object < 0 || seen.contains(object))
            continue;
        seen.insert(object);
        const qint64 at = xref.offsets.value(object, -1);
        if (!f.inTail(at))
            continue;  // not held: left as it is
        const qsizetype local = at - f.tailAt;
        const qsizetype streamKw = pdf.indexOf("stream", local);
        if (streamKw < 0)
            continue;
        const QByteArray dict = pdf.mid(local, streamKw - local);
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
        QByteArray head = pdf.mid(local, dataAt - local);
        const qsizetype lenAt = int(lm.capturedStart(1));
        head.replace(lenAt, int(lm.capturedLength(1)), QByteArray::number(fixed.size()));
        edits.push_back({at, f.tailAt + dataAt + oldLen, head + fixed});
    }

    // The content of the pages whose words are to be marked, found through the page tree.
    if (!toMark.isEmpty()) {
        const QVector<int> pageObjects = PageObjects(f, xref);
        for (const PageRuns* p : toMark) {
            if (p->page < 0 || p->page >= pageObjects.size()) {
                pageFault(*p, pageObjects.isEmpty() ? QStringLiteral("the file's page tree is not one read here")
                                                    : QStringLiteral("no such page in the file"));
                continue;
            }
            const qint64 pageAt = xref.offsets.value(pageObjects[p->page], -1);
            if (f.writtenBefore(pageAt)) {
                pageFault(*p, QStringLiteral("the page is in the part of the file written already"));
                continue;
            }
            const int contents = RefIn(DictAt(f, pageAt), "/Contents");
            if (contents < 0) {
                pageFault(*p, QStringLiteral("no content stream of its own"));
                continue;
            }
            StreamAt s;
            QString why;
            if (!ReadStream(f, xref, contents, s, why)) {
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
                QByteArray head = pdf.mid(s.at - f.tailAt, s.dataAt - s.at);
                head.replace(s.lengthFrom - s.at, s.lengthSize, QByteArray::number(data.size()));
                edits.push_back({s.at, s.dataEnd, head + data});
            } else {
                edits.push_back({s.dataAt, s.dataEnd, data});
                edits.push_back({s.lengthFrom, s.lengthFrom + s.lengthSize, QByteArray::number(data.size())});
            }
        }
    }
    if (edits.isEmpty())
        return result;
    std::sort(edits.begin(), edits.end(),
              [](const Corrected::Edit& a, const Corrected::Edit& b) { return a.start < b.start; });

    // Offsets move by what the edits before them added or took away.
    QVector<qint64> ends;
    QVector<qint64> shift;  // the sum of the size changes of the edits up to and with each
    qint64 sum = 0;
    qint64 pos = f.tailAt;
    auto overlap = [&] {
        for (const PageRuns* p : toMark)
            pageFault(*p, QStringLiteral("the file's pieces overlap"));
        marks.spans = marks.pages = 0;
        return Corrected{};  // overlapping edits: not a file written by this layer
    };
    for (const Corrected::Edit& e : edits) {
        if (e.start < pos)
            return overlap();
        sum += e.with.size() - (e.end - e.start);
        ends << e.end;
        shift << sum;
        pos = e.end;
    }
    if (pos > xref.at)
        return overlap();
    auto moved = [&](qint64 old) {
        // the edits that end at or before `old` (they are sorted and do not overlap)
        const auto n = std::upper_bound(ends.begin(), ends.end(), old) - ends.begin();
        return old + (n > 0 ? shift[n - 1] : 0);
    };
    // The table with the moved offsets, and its own place after "startxref".
    QByteArray table = pdf.mid(xref.at - f.tailAt);
    for (const Xref::Entry& e : xref.entries)
        table.replace(e.at - xref.at, 10, QByteArray::number(moved(e.offset)).rightJustified(10, '0'));
    const qsizetype newSx = table.lastIndexOf("startxref");
    const qsizetype numStart = newSx < 0 ? -1 : table.indexOf(QByteArray::number(xref.at), newSx);
    if (numStart < 0) {
        for (const PageRuns* p : toMark)
            pageFault(*p, QStringLiteral("the file's end is not one read here"));
        marks.spans = marks.pages = 0;
        return result;
    }
    table.replace(numStart, QByteArray::number(xref.at).size(), QByteArray::number(moved(xref.at)));
    result.unchanged = false;
    result.edits = std::move(edits);
    result.tableAt = xref.at;
    result.table = std::move(table);
    return result;
}

}  // namespace

QByteArray CorrectTextLayer(const QByteArray& pdf) { return CorrectTextLayer(pdf, {}, nullptr); }

QByteArray CorrectTextLayer(const QByteArray& pdf, const QVector<PageRuns>& pages, Marking* marking)
{
    const QByteArray none;
    const FileBytes f{none, pdf, 0};
    const Corrected c = Correct(f, pages, marking);
    if (c.unchanged)
        return pdf;
    QByteArray out;
    out.reserve(c.size(f));
    c.putPieces(f, [&out](const char* data, qint64 size) {
        out.append(data, size);
        return true;
    });
    return out;
}

bool CorrectTextLayer(const QByteArray& head, const QByteArray& tail, qint64 tailAt, const QVector<PageRuns>& pages,
                      Marking* marking, QIODevice& out)
{
    const FileBytes f{head, tail, tailAt};
    const Corrected c = Correct(f, pages, marking);
    return c.putPieces(f, [&out](const char* data, qint64 size) { return size == 0 || out.write(data, size) == size; });
}

namespace {

// "/Span<</ActualText<FEFF…>>>BDC": the text in UTF-16, big-endian, as hex digits.
QByteArray SpanStart(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    static const char head[] = "/Span<</ActualText<FEFF";
    static const char tail[] = ">>>BDC\n";
    const qsizetype headSize = sizeof(head) - 1, tailSize = sizeof(tail) - 1;
    QByteArray out(headSize + 4 * text.size() + tailSize, Qt::Uninitialized);
    char* o = out.data();
    std::memcpy(o, head, size_t(headSize));
    o += headSize;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4)
            *o++ = digits[(u >> shift) & 0xF];
    }
    std::memcpy(o, tail, size_t(tailSize));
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
            // The first "Tj\n" at or after k that ends by `to`: its 'j' found byte-wise (glyph
            // lines are short: a search for the whole string costs more to start than to run).
            const char* j = data + k + 1;
            const char* const jEnd = data + to - 1;  // the line feed must fall before `to`
            while (j < jEnd) {
                j = static_cast<const char*>(std::memchr(j, 'j', size_t(jEnd - j)));
                if (!j || (j[-1] == 'T' && j[1] == '\n'))
                    break;
                ++j;
            }
            if (!j || j >= jEnd)
                break;
            const qsizetype t = j - 1 - data;  // the 'T'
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
    // Where `needle` first stands at or after `from`; -1 when nowhere (the C library's search is
    // several times faster than QByteArray's over a page's content).
    auto find = [data, size](qsizetype from, const char* needle, size_t length) -> qsizetype {
        if (from < 0 || from >= size)
            return -1;
        const void* hit = memmem(data + from, size_t(size - from), needle, length);
        return hit ? static_cast<const char*>(hit) - data : -1;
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
        qsizetype bt = find(pos, "BT\n", 3);
        while (bt > 0 && data[bt - 1] != '\n')
            bt = find(bt + 1, "BT\n", 3);
        if (bt < 0)
            break;
        const qsizetype et = find(bt, "\nET\n", 4);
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
