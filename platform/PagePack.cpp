/*
 * Turns a page's list of drawing operations into one byte string plus tables of numbers, fonts,
 * pictures and measurers, and back again. pack() drives a Writer, which emits a tag byte and then
 * the fields of each operation, and moves the results into a PackedOps. unpack() drives a Reader
 * over the same bytes and tables. The bytes carry no field names or lengths of records, so both
 * sides must handle the same fields in the same order. OpsOf() gives callers the operations
 * whichever way the page holds them.
 */
#include "platform/PagePack.h"

#include <QHash>
#include <cstring>

namespace platform {
namespace {

// The first byte of each record, which unpack() switches on. A new kind of operation needs a tag,
// a branch in pack() and a case in unpack() together.
enum Tag : unsigned char { kText = 1, kBox, kLine, kRect, kPicture };

// Numbers and fonts are written as their place in the page's tables, texts as their length and
// characters (one byte each where every character fits one).
class Writer {
public:
    QByteArray out;
    QVector<double> numbers;
    QVector<PageFontSpec> fonts;
    QVector<PagePicture> pictures;
    QVector<std::shared_ptr<const TextMeasurer>> measurers;

    void byte(unsigned char b) { out.append(char(b)); }
    // Seven bits a byte, lowest first, the top bit set on every byte but the last: 300 becomes AC
    // 02. Table places below 128 thus take one byte.
    void count(quint64 v)
    {
        while (v >= 0x80) {
            out.append(char((v & 0x7F) | 0x80));
            v >>= 7;
        }
        out.append(char(v));
    }
    // The sign goes into the lowest bit so that small negatives stay short: 2 is written as 4, -3
    // as 5. Adding 1 before negating keeps the smallest qint64 from overflowing.
    void integer(qint64 v) { count(quint64(v < 0 ? ((-(v + 1)) << 1) | 1 : v << 1)); }
    void number(double v)
    {
        // Bit for bit: -0.0 and 0.0 (and every NaN) keep their own places.
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        place(mNumberAt, bits, numbers, v);
    }
    void font(const PageFontSpec& f) { place(mFontAt, f, fonts, f); }
    void text(const QString& s)
    {
        bool narrow = true;
        for (const QChar c : s)
            if (c.unicode() > 0xFF) {
                narrow = false;
                break;
            }
        // The lowest bit of the head tells the width: three narrow characters give 6, three wide
        // ones 7. The length counts UTF-16 units, not bytes.
        count(quint64(s.size()) << 1 | (narrow ? 0 : 1));
        if (narrow) {
            const qsizetype at = out.size();
            out.resize(at + s.size());
            char* d = out.data() + at;
            for (const QChar c : s)
                *d++ = char(c.unicode());
        } else {
            out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * qsizetype(sizeof(char16_t)));
        }
    }
    void measurer(const std::shared_ptr<const TextMeasurer>& m)
    {
        // Measurers are matched by pointer, so two separate objects keep separate places even if
        // they measure alike.
        qsizetype i = measurers.indexOf(m);
        if (i < 0) {
            i = measurers.size();
            measurers.push_back(m);
        }
        count(quint64(i));
    }
    void pen(const PagePen& p)
    {
        number(p.widthCm);
        integer(p.style);
    }
    // A line's or a rectangle's corners and pen.
    template <typename Op> void corners(const Op& o)
    {
        number(o.x1Cm);
        number(o.y1Cm);
        number(o.x2Cm);
        number(o.y2Cm);
        pen(o.pen);
    }

private:
    // Writes the place of a value in its table, adding it there when it is new.
    template <typename Key, typename Value>
    void place(QHash<Key, int>& at, const Key& key, QVector<Value>& table, const Value& value)
    {
        auto it = at.constFind(key);
        if (it == at.constEnd()) {
            it = at.insert(key, int(table.size()));
            table.push_back(value);
        }
        count(quint64(*it));
    }
    // Lookups needed only while packing; they go with the Writer, since reading needs just the
    // tables.
    QHash<quint64, int> mNumberAt;
    QHash<PageFontSpec, int> mFontAt;
};

// Walks the bytes with a bare pointer and keeps references to the tables, so the PackedOps must
// outlive it. It does not look for the end of the bytes: the calls must mirror the Writer's
// exactly.
class Reader {
public:
    Reader(const QByteArray& bytes, const QVector<double>& numbers, const QVector<PageFontSpec>& fonts)
        : mAt(reinterpret_cast<const unsigned char*>(bytes.constData())), mNumbers(numbers), mFonts(fonts)
    {
    }
    unsigned char byte() { return *mAt++; }
    quint64 count()
    {
        quint64 v = 0;
        int shift = 0;
        for (;;) {
            const unsigned char b = *mAt++;
            v |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
            shift += 7;
        }
    }
    qint64 integer()
    {
        const quint64 v = count();
        // Undoes Writer::integer(): 5 has its low bit set, so it gives -2 - 1 = -3.
        return v & 1 ? -qint64(v >> 1) - 1 : qint64(v >> 1);
    }
    double number() { return mNumbers[qsizetype(count())]; }
    const PageFontSpec& font() { return mFonts[qsizetype(count())]; }
    QString text()
    {
        const quint64 head = count();
        const qsizetype n = qsizetype(head >> 1);
        if (head & 1) {
            // Copies n UTF-16 units in the machine's own byte order, as the Writer laid them down;
            // the pointer then moves by twice n bytes.
            QString s(reinterpret_cast<const QChar*>(mAt), n);
            mAt += n * qsizetype(sizeof(char16_t));
            return s;
        }
        QString s = QString::fromLatin1(reinterpret_cast<const char*>(mAt), n);
        mAt += n;
        return s;
    }
    PagePen pen()
    {
        PagePen p;
        p.widthCm = number();
        p.style = int(integer());
        return p;
    }
    template <typename Op> void corners(Op& o)
    {
        o.x1Cm = number();
        o.y1Cm = number();
        o.x2Cm = number();
        o.y2Cm = number();
        o.pen = pen();
    }

private:
    const unsigned char* mAt;
    const QVector<double>& mNumbers;
    const QVector<PageFontSpec>& mFonts;
};

}  // namespace

std::shared_ptr<const PackedOps> PackedOps::pack(const QVector<PageOp>& ops)
{
    Writer w;
    // A starting guess of 24 bytes an operation; the string grows if needed, and the spare room is
    // given back by squeeze() below.
    w.out.reserve(ops.size() * 24);
    for (const PageOp& any : ops) {
        if (const auto* t = std::get_if<TextOp>(&any)) {
            w.byte(kText);
            w.text(t->text);
            w.number(t->xCm);
            w.number(t->yCm);
            w.number(t->drawXCm);
            w.number(t->advanceTwips);
            w.number(t->ascentTwips);
            w.number(t->lineHeightTwips);
            w.font(t->font);
            w.integer(t->alignment);
            w.integer(t->angle);
        } else if (const auto* b = std::get_if<TextBoxOp>(&any)) {
            w.byte(kBox);
            w.number(b->leftCm);
            w.number(b->topCm);
            w.number(b->widthCm);
            w.number(b->heightCm);
            w.byte(b->wrap ? 1 : 0);
            w.font(b->font);
            w.integer(b->alignment);
            w.integer(b->angle);
            // The layout must be set, as it is dereferenced unchecked. Its own font and wrap are
            // stored beside the box's, so the two may differ and still come back as they were.
            const BoxLayout& l = *b->layout;
            w.text(l.text());
            w.font(l.font());
            w.number(l.widthTwips());
            w.number(l.spacingPercent());
            w.number(l.spacingTwips());
            w.byte(l.wraps() ? 1 : 0);
            w.measurer(l.measurer());
        } else if (const auto* ln = std::get_if<LineOp>(&any)) {
            w.byte(kLine);
            w.corners(*ln);
        } else if (const auto* r = std::get_if<RectOp>(&any)) {
            w.byte(kRect);
            w.corners(*r);
            w.integer(r->fill.colorBgr);
            w.integer(r->fill.style);
        } else if (const auto* p = std::get_if<PictureOp>(&any)) {
            w.byte(kPicture);
            // Each picture gets a new place without a search for an equal one; the place must be
            // written before the push, while it still equals the size.
            w.count(quint64(w.pictures.size()));
            w.pictures.push_back(p->picture);
            w.number(p->leftCm);
            w.number(p->topCm);
            w.number(p->widthCm);
            w.number(p->heightCm);
        }
    }
    auto packed = std::make_shared<PackedOps>();
    w.out.squeeze();
    packed->mBytes = std::move(w.out);
    packed->mNumbers = std::move(w.numbers);
    packed->mNumbers.squeeze();
    packed->mFonts = std::move(w.fonts);
    packed->mPictures = std::move(w.pictures);
    packed->mMeasurers = std::move(w.measurers);
    // unpack() reads exactly this many records, so every operation must have written one.
    packed->mCount = int(ops.size());
    return packed;
}

QVector<PageOp> PackedOps::unpack() const
{
    QVector<PageOp> ops;
    ops.reserve(mCount);
    Reader r(mBytes, mNumbers, mFonts);
    for (int i = 0; i < mCount; ++i) {
        switch (r.byte()) {
        case kText: {
            TextOp t;
            t.text = r.text();
            t.xCm = r.number();
            t.yCm = r.number();
            t.drawXCm = r.number();
            t.advanceTwips = r.number();
            t.ascentTwips = r.number();
            t.lineHeightTwips = r.number();
            t.font = r.font();
            t.alignment = int(r.integer());
            t.angle = int(r.integer());
            ops.push_back(std::move(t));
            break;
        }
        case kBox: {
            TextBoxOp b;
            b.leftCm = r.number();
            b.topCm = r.number();
            b.widthCm = r.number();
            b.heightCm = r.number();
            b.wrap = r.byte() != 0;
            b.font = r.font();
            b.alignment = int(r.integer());
            b.angle = int(r.integer());
            // Read into locals first, because C++ leaves the order of evaluating a call's
            // arguments open and these reads must follow the order written.
            QString text = r.text();
            PageFontSpec font = r.font();
            const double width = r.number();
            const double percent = r.number();
            const double pitch = r.number();
            const bool wrap = r.byte() != 0;
            const auto& measurer = mMeasurers[qsizetype(r.count())];
            b.layout = std::make_shared<const BoxLayout>(std::move(text), std::move(font), width, percent, pitch, wrap,
                                                         measurer);
            ops.push_back(std::move(b));
            break;
        }
        case kLine: {
            LineOp l;
            r.corners(l);
            ops.push_back(l);
            break;
        }
        case kRect: {
            RectOp rc;
            r.corners(rc);
            rc.fill.colorBgr = int(r.integer());
            rc.fill.style = int(r.integer());
            ops.push_back(rc);
            break;
        }
        case kPicture: {
            PictureOp p;
            p.picture = mPictures[qsizetype(r.count())];
            p.leftCm = r.number();
            p.topCm = r.number();
            p.widthCm = r.number();
            p.heightCm = r.number();
            ops.push_back(std::move(p));
            break;
        }
        // Tells the compiler no other tag occurs; an unknown one is undefined behaviour, not an
        // error.
        default: Q_UNREACHABLE();
        }
    }
    return ops;
}

qsizetype PackedOps::bytes() const
{
    // Counts room allocated rather than used. Of the fonts only the structs are counted, and the
    // picture and measurer tables are left out.
    return mBytes.capacity() + mNumbers.capacity() * qsizetype(sizeof(double))
           + mFonts.capacity() * qsizetype(sizeof(PageFontSpec)) + qsizetype(sizeof(PackedOps));
}

// A packed page is unpacked anew on each call, so keep the result instead of calling again in a
// loop.
QVector<PageOp> OpsOf(const Page& page) { return page.packed ? page.packed->unpack() : page.ops; }

}  // namespace platform
