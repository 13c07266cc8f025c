/*
 * Turns text into Code 128 symbols and paints them as bars. The constructor fills one table of 107
 * symbols, indexed by symbol value, and the other methods only read it. BuildStr walks the text,
 * picks a code set for each piece, and collects symbol values and their widths while it sums the
 * check symbol. Code128_Str and Code128_Values each return one half of that result; the width
 * calculation and the painter work from the joined widths. BarcodePicture runs the whole chain at
 * one pixel per module.
 */
#include "decprint/clsCode128.h"

#include <QStringList>

namespace decprint {

namespace {

// Bars and spaces of each symbol value 0..106 (ISO/IEC 15417), bar first.
const char* const kWidths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

struct Named {
    int value;
    const char16_t* a;
    const char16_t* b;
    const char16_t* c;
};

// The texts differ by column because one value can mean different things in each set: 100 is CODE
// B in sets A and C but FNC 4 in set B. BuildStr finds its switch symbols by these names, so their
// spelling must match the names array there.
const Named kNamed[] = {
    {96, u"FNC 3", u"FNC 3", u"96"},           {97, u"FNC 2", u"FNC 2", u"97"},
    {98, u"SHIFT", u"SHIFT", u"98"},           {99, u"CODE C", u"CODE C", u"99"},
    {100, u"CODE B", u"FNC 4", u"CODE B"},     {101, u"FNC 4", u"CODE A", u"CODE A"},
    {102, u"FNC 1", u"FNC 1", u"FNC 1"},       {103, u"Start A", u"Start A", u"Start A"},
    {104, u"Start B", u"Start B", u"Start B"}, {105, u"Start C", u"Start C", u"Start C"},
    {106, u"Stop", u"Stop", u"Stop"},
};

constexpr int kSetA = 1, kSetB = 2, kSetC = 3;
constexpr int kMargin = 14;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The length test comes first, so a text that ends before n characters gives false and is never
// indexed past its end.
bool startsWithDigits(const QString& s, qsizetype pos, int n)
{
    if (s.size() - pos < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (!isDigit(s[pos + i]))
            return false;
    return true;
}

const QString& cell(const clsCode128::Symbol& r, int set)
{
    return set == kSetA ? r.SetA : set == kSetB ? r.SetB : r.SetC;
}

}  // namespace

clsCode128::clsCode128()
{
    mSymbols.resize(107);
    auto spaced = [](const char* w) {
        QStringList digits;
        for (const char* p = w; *p; ++p)
            digits << QString(QChar(char16_t(*p)));
        return digits.join(u' ');
    };
    for (int v = 0; v < 96; ++v) {
        // Sets A and B agree for values 0 to 63. From 64 on, A holds the control characters 0 to
        // 31 and B the characters from 96 up, so a carriage return (13) is value 77 in A only.
        const QString a = v < 64 ? QString(QChar(char16_t(32 + v))) : QString(QChar(char16_t(v - 64)));
        const QString b = QString(QChar(char16_t(v == 95 ? 127 : 32 + v)));
        AddEntry(v, a, b, QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')), spaced(kWidths[v]));
    }
    for (const Named& n : kNamed)
        AddEntry(n.value, QString::fromUtf16(n.a), QString::fromUtf16(n.b), QString::fromUtf16(n.c),
                 spaced(kWidths[n.value]));
}

void clsCode128::AddEntry(int value, const QString& a, const QString& b, const QString& c, const QString& widths)
{
    Symbol& s = mSymbols[value];
    s.SetA = a;
    s.SetB = b;
    s.SetC = c;
    s.Widths = QString(widths).remove(u' ');
}

// Returns the first value whose text in the given set equals s, or -1. With fallBack it then tries
// the two other sets, and the caller must work out from the symbol which set matched.
int clsCode128::GetCharIndex(const QString& s, int codeSet, bool fallBack) const
{
    for (int v = 0; v < mSymbols.size(); ++v)
        if (cell(mSymbols[v], codeSet) == s)
            return v;
    if (!fallBack)
        return -1;
    // Rows are indexed by code set, and sets start at 1, so row 0 is only a filler. The nested
    // calls pass false, which keeps the recursion one level deep.
    static const int order[4][2] = {{0, 0}, {kSetC, kSetB}, {kSetA, kSetC}, {kSetB, kSetA}};
    for (int other : order[codeSet]) {
        const int v = GetCharIndex(s, other, false);
        if (v != -1)
            return v;
    }
    return -1;
}

// For "1234" the values are 105, 12 and 34; the sum is 105 + 12 x 1 + 34 x 2 = 185, so the check
// symbol is 185 - 103 = 82, followed by 106. The start symbol and the first symbol after it both
// have weight 1.
clsCode128::Encoded clsCode128::BuildStr(const QString& Str) const
{
    Encoded out;
    int current = startsWithDigits(Str, 0, 2) ? kSetC : kSetB;
    const int start = current == kSetC ? 105 : 104;
    qint64 weight = 1;
    qint64 sum = start;
    out.values << start;
    out.groups << mSymbols[start].Widths;
    int last = current;

    qsizetype pos = 0;
    while (pos < Str.size()) {
        // Four digits in a row are worth a switch to set C, where one symbol carries two digits.
        // Once in C, pairs go on until fewer than two digits are left.
        if (startsWithDigits(Str, pos, 4))
            current = kSetC;
        const bool pair = current == kSetC && startsWithDigits(Str, pos, 2);
        const QString piece = Str.mid(pos, pair ? 2 : 1);
        const int value = GetCharIndex(piece, current, true);
        if (value >= 0) {
            const Symbol& r = mSymbols[value];
            // Decides which set the symbol found belongs to, staying in the current set where that
            // set also has the piece. In "123" the lone 3 is missing from set C, so value 19 is
            // found in B and a CODE B symbol (100) is written before it.
            if (piece == r.SetB && ((current == kSetC && piece != r.SetC) || (current == kSetA && piece != r.SetA)))
                current = kSetB;
            else if (piece == r.SetA && piece != r.SetB)
                current = kSetA;
            else if (piece == r.SetC)
                current = kSetC;
            if (current != last) {
                static const char16_t* const names[4] = {u"", u"CODE A", u"CODE B", u"CODE C"};
                // The switch is looked up in the set being left, because the reader is still in
                // that set. It takes a weight of its own in the check sum, like a data symbol.
                const int sw = GetCharIndex(QString::fromUtf16(names[current]), last, false);
                out.values << sw;
                out.groups << mSymbols[sw].Widths;
                sum += qint64(sw) * weight;
                ++weight;
                last = current;
            }
            out.values << value;
            out.groups << r.Widths;
            sum += qint64(value) * weight;
            ++weight;
        }
        // This runs for a piece without a symbol too, so such a character is skipped and the loop
        // still ends.
        pos += piece.size();
    }
    const int check = int(sum % 103);
    out.values << check << 106;
    out.groups << mSymbols[check].Widths << mSymbols[106].Widths;
    return out;
}

QString clsCode128::Code128_Str(const QString& Str) const { return BuildStr(Str).groups.join(QString()); }

QVector<int> clsCode128::Code128_Values(const QString& Str) const { return BuildStr(Str).values; }

qint64 clsCode128::Code128_GetWidth(const QString& Str, int BarWidth) const
{
    qint64 modules = 0;
    for (QChar c : Code128_Str(Str))
        modules += c.digitValue();
    // Leaves out the leading bar and space that Code128_Print adds: "1234" has 57 modules, giving
    // 85 pixels here and 87 there at BarWidth 1.
    return modules * BarWidth + 2 * kMargin * qint64(BarWidth);
}

void clsCode128::EnlargePic(Code128Surface& pic, qint64 widthPx)
{
    if (pic.widthPx < widthPx)
        pic.widthPx = int(widthPx);
}

qint64 clsCode128::Code128_Print(const QString& Str, Code128Surface& pic, int BarWidth, bool AutoEnlarge) const
{
    if (BarWidth < 1)
        BarWidth = 1;
    // The prefix must have an even length: the loop takes widths in pairs of bar and space, and an
    // odd prefix would swap the two. The stop symbol has seven widths, so the last bar has no
    // space after it.
    const QString digits = QStringLiteral("11") + Code128_Str(Str);
    qint64 x = qint64(kMargin) * BarWidth;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int bar = digits[i].digitValue();
        const int space = i + 1 < digits.size() ? digits[i + 1].digitValue() : 0;
        const qint64 w = qint64(bar) * BarWidth;
        // A bar is kept only as far as it lies on the surface.
        const qint64 right = std::min<qint64>(x + w, pic.widthPx);
        if (right > x)
            pic.bars << QRectF(double(x), 0, double(right - x), pic.heightPx);
        x += w;
        // Widens after the bar is placed, to make room for the next one. A space and a bar are at
        // most 4 modules each, so 10 modules cover both.
        if (AutoEnlarge)
            EnlargePic(pic, x + 10 * qint64(BarWidth));
        x += qint64(space) * BarWidth;
    }
    x += qint64(kMargin) * BarWidth;
    if (AutoEnlarge)
        EnlargePic(pic, x);
    return x;
}

platform::PagePicture clsCode128::BarcodePicture(const QString& text, int heightPx)
{
    // Without this test BuildStr would leave such characters out, and the barcode would carry a
    // different text from the one asked for.
    for (QChar c : text)
        if (c.unicode() > 127)
            return {};
    Code128Surface pic;
    pic.widthPx = 1;
    pic.heightPx = heightPx;
    const clsCode128 code;
    const qint64 width = code.Code128_Print(text, pic, 1, true);
    return platform::PagePicture::fromModules(pic.bars, int(width), heightPx, QStringLiteral("Code128"), text);
}

}  // namespace decprint
