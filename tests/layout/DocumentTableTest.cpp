// The table of printed documents x data (demo, long values) x paper layouts: every page of every
// document is counted for collisions with the check's default measures, and a value cut to fit
// its place (an ellipsis at its end) is named in the composition's warnings by what it starts
// with.
#include "layout/DocumentTable.h"

#include "decprint/ValueFit.h"

#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/PaperLayouts.h"
#include "platform/PdfOutput.h"

#include <QDir>
#include <QLineF>
#include <QRegularExpression>

#include <algorithm>

namespace testing_support {

const char* TableName(TableData d) { return d == TableData::Demo ? "demo" : "long"; }
const char* TableName(TableLayout l)
{
    switch (l) {
    case TableLayout::A4: return "a4";
    case TableLayout::PrePrinted: return "preprinted";
    case TableLayout::Customs: return "customs";
    case TableLayout::Own: return "own";
    }
    return "";
}

namespace {
QVector<DocumentRow>& rows()
{
    static QVector<DocumentRow> all;
    return all;
}
}  // namespace

const QVector<DocumentRow>& AllDocumentRows() { return rows(); }
DocumentRows::DocumentRows(std::initializer_list<DocumentRow> list)
{
    for (const DocumentRow& r : list)
        rows().push_back(r);
}

void SetTableLayout(TableLayout layout)
{
    UsePaperLayout(layout == TableLayout::PrePrinted ? 1 : (layout == TableLayout::Customs ? 3 : 2));
}

namespace {

struct TableCase {
    int row;
    TableData data;
    TableLayout layout;
    int part = 0;  // of the row's parts: the pages checked are every parts-th from this one
};

std::string CaseName(const testing::TestParamInfo<TableCase>& info)
{
    std::string name = std::string(AllDocumentRows()[info.param.row].name) + "_" + TableName(info.param.data);
    if (info.param.layout != TableLayout::Own)
        name += std::string("_") + TableName(info.param.layout);
    const int parts = AllDocumentRows()[info.param.row].parts;
    if (parts > 1)
        name += "_part_" + std::to_string(info.param.part + 1) + "_of_" + std::to_string(parts);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::vector<TableCase> AllCases()
{
    std::vector<TableCase> out;
    for (int i = 0; i < AllDocumentRows().size(); ++i)
        for (TableData d : {TableData::Demo, TableData::Long})
            for (TableLayout l : AllDocumentRows()[i].layouts)
                for (int part = 0; part < AllDocumentRows()[i].parts; ++part)
                    out.push_back({i, d, l, part});
    return out;
}

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << AllDocumentRows()[c.row].name << ' ' << TableName(c.data) << ' ' << TableName(c.layout);
    if (AllDocumentRows()[c.row].parts > 1)
        *os << " part " << c.part + 1 << '/' << AllDocumentRows()[c.row].parts;
}

// What a warning names as cut to fit its place: the value ("value cut to fit its place:
// <value>", after the Ref. No. on the declaration's road), or what was printed of it (the
// declaration's pages name the field and the page); blanks and line breaks as single blanks; ""
// when it names none.
QString CutValue(const QString& warning)
{
    const QString shown = decprint::CutShown(warning);
    if (!shown.isEmpty())
        return shown.simplified();
    const QString mark = QStringLiteral("value cut to fit its place: ");
    const qsizetype at = warning.indexOf(mark);
    return at < 0 ? QString() : warning.mid(at + mark.size()).simplified();
}

// The lines of one wrapped box that come closer to each other than the white letters keep
// (their inked boxes, the marks over and under the letters included).
// The lines of a wrapped box that end inside a run of Thai letters although the line holds a
// blank to end at (a word the dictionary does not hold is split: "บุญ|ญฤทธิ์").
QStringList ThaiWordsBroken(const platform::PageDocument& doc, int page)
{
    QStringList out;
    const platform::Page& pg = doc.pages[page - 1];
    const QVector<platform::PageOp> ops = platform::OpsOf(pg);
    for (const platform::PageOp& any : ops) {
        const auto* b = std::get_if<platform::TextBoxOp>(&any);
        if (!b || !b->wrap)
            continue;
        const QStringList lines = b->layout->lines();
        for (int k = 1; k < lines.size(); ++k) {
            const QString& a = lines[k - 1];
            const QString& next = lines[k];
            if (a.isEmpty() || next.isEmpty() || a.back().script() != QChar::Script_Thai
                || next.front().script() != QChar::Script_Thai || !a.trimmed().contains(QLatin1Char(' ')))
                continue;
            // broken inside a run when the source holds the two lines' letters side by side
            if (b->text().contains(a.right(2) + next.left(2)))
                out << QStringLiteral("page %1: \"%2\" | \"%3\"").arg(page).arg(a, next);
        }
    }
    return out;
}

constexpr double kLineGapCm = 0.001;
constexpr double kPrintableTopCm = 0.4;
constexpr double kPrintableRightCm = 0.5;
QStringList LinesTouching(const platform::PageDocument& doc, int page, double gapCm)
{
    QStringList out;
    const QVector<InkedText> inks = InkedTexts(doc.pages[page - 1]);
    for (int i = 1; i < inks.size(); ++i) {
        const InkedText& a = inks[i - 1];
        const InkedText& b = inks[i];
        if (a.op != b.op)
            continue;
        // ink closer than the gap on either side (a turned box's lines stand side by side)
        if (!a.cm.adjusted(-gapCm, -gapCm, gapCm, gapCm).intersects(b.cm))
            continue;
        out << QStringLiteral("page %1: \"%2\" (foot %3 cm) / \"%4\" (top %5 cm)")
                   .arg(page)
                   .arg(a.text)
                   .arg(a.cm.bottom(), 0, 'f', 3)
                   .arg(b.text)
                   .arg(b.cm.top(), 0, 'f', 3);
    }
    return out;
}

// What a page draws in the way of a text: the rules (a rectangle as its four edges) and the
// barcodes and QR codes, in cm.
struct Obstacles {
    QVector<QLineF> rules;
    QVector<QRectF> codes;
};
Obstacles ObstaclesOf(const platform::Page& page)
{
    Obstacles out;
    for (const platform::PageOp& any : platform::OpsOf(page)) {
        if (const auto* l = std::get_if<platform::LineOp>(&any)) {
            out.rules << QLineF(l->x1Cm, l->y1Cm, l->x2Cm, l->y2Cm);
        } else if (const auto* r = std::get_if<platform::RectOp>(&any)) {
            out.rules << QLineF(r->x1Cm, r->y1Cm, r->x2Cm, r->y1Cm) << QLineF(r->x1Cm, r->y2Cm, r->x2Cm, r->y2Cm)
                      << QLineF(r->x1Cm, r->y1Cm, r->x1Cm, r->y2Cm) << QLineF(r->x2Cm, r->y1Cm, r->x2Cm, r->y2Cm);
        } else if (const auto* pic = std::get_if<platform::PictureOp>(&any)) {
            if (pic->picture.kind() == platform::PagePicture::Kind::Modules)
                out.codes << QRectF(pic->leftCm, pic->topCm, pic->widthCm, pic->heightCm);
        }
    }
    return out;
}

// The barcodes and QR codes a rule runs through (its bars cut by the rule, or the code past its
// column).
QStringList CodesCrossed(const platform::PageDocument& doc, int page)
{
    QStringList out;
    const Obstacles o = ObstaclesOf(doc.pages[page - 1]);
    for (const QRectF& code : o.codes)
        for (const QLineF& r : o.rules) {
            const QRectF span = QRectF(r.p1(), r.p2()).normalized().adjusted(-1e-3, -1e-3, 1e-3, 1e-3);
            if (span.intersects(code.adjusted(0.01, 0.01, -0.01, -0.01))) {
                out << QStringLiteral("page %1: code (%2, %3)-(%4, %5) cm crossed by the rule (%6, %7)-(%8, %9) cm")
                           .arg(page)
                           .arg(code.left(), 0, 'f', 2)
                           .arg(code.top(), 0, 'f', 2)
                           .arg(code.right(), 0, 'f', 2)
                           .arg(code.bottom(), 0, 'f', 2)
                           .arg(r.x1(), 0, 'f', 2)
                           .arg(r.y1(), 0, 'f', 2)
                           .arg(r.x2(), 0, 'f', 2)
                           .arg(r.y2(), 0, 'f', 2);
                break;
            }
        }
    return out;
}

// The fields held to the room of their place (their captions as the cut warnings name them):
// the vessel, the payer's name of the e-payment form, the air waybills.
const char16_t* const kRoomHeld[] = {u"ชื่อยานพาหนะ", u"ชื่อ", u"เลขที่ใบตราส่ง"};
// The caption of the field a cut warning names ("หน้า 1 ช่อง "ชื่อ" ..."): "" when it names none.
QString CutCaption(const QString& warning)
{
    const QString mark = QStringLiteral(u"ช่อง \"");
    const qsizetype at = warning.indexOf(mark);
    if (at < 0)
        return QString();
    const qsizetype end = warning.indexOf(QLatin1Char('"'), at + mark.size());
    return end < 0 ? QString() : warning.mid(at + mark.size(), end - at - mark.size());
}
// The values the warnings of a document name as cut, looked up by what a page draws of them:
// each warning read once, so that a document of a thousand items and as many warnings is checked
// in time that grows with its texts, not with their product.
class CutNames {
public:
    explicit CutNames(const QStringList& warnings)
    {
        for (const QString& w : warnings) {
            const QString value = CutValue(w);
            mValues << value;
            // the text before each ellipsis of the value, read backwards (a stem it ends with is then
            // what it begins with)
            for (qsizetype at = value.indexOf(QChar(0x2026)); at >= 0; at = value.indexOf(QChar(0x2026), at + 1))
                mBeforeEllipsis << reversed(value.left(at));
            const QString caption = CutCaption(w);
            for (const char16_t* held : kRoomHeld)
                if (caption == QString::fromUtf16(held)
                    || caption.startsWith(QString::fromUtf16(held) + QLatin1Char(' '))) {
                    mHeld << value;
                    break;
                }
        }
        for (QStringList* l : {&mValues, &mBeforeEllipsis, &mHeld})
            std::sort(l->begin(), l->end());
    }
    // Whether a warning names a value that begins with `stem`, or that holds `stem` and an
    // ellipsis after it (a value itself cut on its road).
    bool named(const QString& stem) const
    {
        return !stem.isEmpty() && (anyStartsWith(mValues, stem) || anyStartsWith(mBeforeEllipsis, reversed(stem)));
    }
    // Whether the value cut to `stem` (what is drawn before its ellipsis) is named by a warning of
    // a field held to its room.
    bool heldToRoom(const QString& stem) const { return !stem.isEmpty() && anyStartsWith(mHeld, stem); }

private:
    static QString reversed(QString s)
    {
        std::reverse(s.begin(), s.end());
        return s;
    }
    // In a sorted list the texts that begin with `prefix` follow each other from the first text
    // not less than it.
    static bool anyStartsWith(const QStringList& sorted, const QString& prefix)
    {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), prefix);
        return at != sorted.end() && at->startsWith(prefix);
    }
    QStringList mValues;
    QStringList mBeforeEllipsis;
    QStringList mHeld;
};

// The one-line values cut with an ellipsis although their place has room to spare: more than a
// centimetre of white beside the cut (up to the next rule, text, code or the page's margin on
// its line), or white under it for another line of its size (up to the next rule, text, code
// or margin under it). On sheets whose rules are drawn (the pre-printed sheet's are in its
// picture); the last line of a wrapped value cut at its box's foot may end short.
constexpr double kRoomBesideCm = 1.0;
QStringList CutWithRoom(const platform::PageDocument& doc, int page, double marginCm, const CutNames& names)
{
    QStringList out;
    const platform::Page& pg = doc.pages[page - 1];
    const QVector<platform::PageOp> ops = platform::OpsOf(pg);
    const QVector<InkedText> inks = InkedTexts(pg);
    const Obstacles o = ObstaclesOf(pg);
    for (const InkedText& t : inks) {
        if (!t.text.trimmed().endsWith(QChar(0x2026))
            || !names.heldToRoom(t.text.left(t.text.indexOf(QChar(0x2026))).simplified()))
            continue;
        double lineCm = 0;
        if (const auto* p = std::get_if<platform::TextOp>(&ops[t.op]); p && p->angle == 0)
            lineCm = platform::TwipsToCm(p->lineHeightTwips);
        else if (const auto* b = std::get_if<platform::TextBoxOp>(&ops[t.op]);
                 b && b->angle == 0 && b->layout->lines().size() == 1)
            lineCm = platform::TwipsToCm(b->layout->lineHeight());
        if (lineCm <= 0)
            continue;
        const QRectF& a = t.cm;
        double beside = pg.widthCm - marginCm;
        double under = pg.heightCm - marginCm;
        auto take = [&](const QRectF& b) {
            if (b.bottom() > a.top() && b.top() < a.bottom() && b.right() > a.right())
                beside = std::min(beside, std::max(b.left(), a.right()));
            if (b.right() > a.left() && b.left() < a.right() && b.bottom() > a.bottom())
                under = std::min(under, std::max(b.top(), a.bottom()));
        };
        for (const InkedText& b : inks)
            if (b.op != t.op)
                take(b.cm);
        for (const QRectF& c : o.codes)
            take(c);
        for (const QLineF& r : o.rules)
            take(QRectF(r.p1(), r.p2()).normalized().adjusted(-1e-3, -1e-3, 1e-3, 1e-3));
        if (beside - a.right() > kRoomBesideCm || under - a.bottom() > lineCm)
            out << QStringLiteral("page %1: \"%2\" %3 cm beside it, %4 cm under it")
                       .arg(page)
                       .arg(t.text)
                       .arg(beside - a.right(), 0, 'f', 2)
                       .arg(under - a.bottom(), 0, 'f', 2);
    }
    return out;
}

class DocumentTableTest : public DocumentTableEnv, public testing::WithParamInterface<TableCase> {};

TEST_P(DocumentTableTest, NoTextTouchesAnotherOrARuleOrLeavesItsPlace)
{
    const TableCase& c = GetParam();
    const DocumentRow& row = AllDocumentRows()[c.row];
    ASSERT_TRUE(row.parts == 1 || row.known.isEmpty()) << "a row of known collisions is checked in one part";
    if (row.prepare) {
        ASSERT_NO_FATAL_FAILURE(row.prepare());
    }
    if (c.data == TableData::Long) {
        ASSERT_NO_FATAL_FAILURE(row.lengthen());
    }
    SetTableLayout(c.layout);
    const QVector<ComposedDocument> docs = row.compose(*this);
    ASSERT_FALSE(docs.isEmpty());
    QVector<KnownCollision> known;
    QStringList knownTexts;
    for (const KnownCollision& k : row.known)
        if (k.data == c.data && k.layout == c.layout) {
            known << k;
            knownTexts << QString::fromUtf16(k.text);
        }
    QVector<int> knownFound(known.size(), 0);
    // The pages of this case: of the pages of all documents in turn, every parts-th from its part.
    int pagesBefore = 0;
    for (const ComposedDocument& d : docs) {
        const int firstPage = pagesBefore;
        pagesBefore += d.doc.pageCount();
        const auto ours = [&](int page) { return (firstPage + page - 1) % row.parts == c.part; };
        SCOPED_TRACE(d.name.toStdString());
        ASSERT_GE(d.doc.pageCount(), 1);
        // named by the row too: rows of other data print documents of the same name
        const QString smoke = QStringLiteral("table-%1-%2-%3-%4")
                                  .arg(QString::fromLatin1(row.name), d.name, TableName(c.data), TableName(c.layout));
        const CutNames names(d.warnings);
        // The pre-printed sheet is fed through a printer that prints to the edge of its paper and
        // the form's own places come that close: its pages are held to the paper's edge.
        CollisionOptions options;
        if (c.layout == TableLayout::PrePrinted || row.preprintedSheet)
            options.marginCm = 0.1;
        for (int p = 1; p <= d.doc.pageCount(); ++p) {
            if (!ours(p))
                continue;
            const auto all = PageCollisions(d.doc, p, options);
            const auto found = CollisionsExcept(all, knownTexts);
            for (const PageCollision& col : all)
                for (int k = 0; k < known.size(); ++k)
                    if (col.text.contains(knownTexts[k]) || col.other.contains(knownTexts[k])) {
                        ++knownFound[k];
                        break;
                    }
            EXPECT_TRUE(found.isEmpty()) << found.size() << " collisions:\n"
                                         << qPrintable(DescribeCollisions(found).join(u'\n'));
            // The lines of a wrapped value keep white between them: the marks of one line
            // never reach into the line above (the ink of consecutive lines never meets).
            const QStringList touching = LinesTouching(d.doc, p, kLineGapCm);
            EXPECT_TRUE(touching.isEmpty()) << touching.size() << " lines of a box touching the line above:\n"
                                            << qPrintable(touching.join(u'\n'));
            const QStringList crossed = CodesCrossed(d.doc, p);
            EXPECT_TRUE(crossed.isEmpty()) << qPrintable(crossed.join(u'\n'));
            if (c.layout != TableLayout::PrePrinted && !row.preprintedSheet) {
                const QStringList room = CutWithRoom(d.doc, p, options.marginCm, names);
                EXPECT_TRUE(room.isEmpty()) << room.size() << " values cut although their place has room:\n"
                                            << qPrintable(room.join(u'\n'));
            }
            const QStringList broken = ThaiWordsBroken(d.doc, p);
            EXPECT_TRUE(broken.isEmpty()) << broken.size() << " Thai words broken at a wrap:\n"
                                          << qPrintable(broken.join(u'\n'));
            // A pre-printed sheet keeps its values inside what a printer prints at its top (its
            // unprintable margin is up to 4 mm), and its counter of sheets ("149/200", growing
            // with the declaration) inside the 5 mm at its right.
            if (c.layout == TableLayout::PrePrinted) {
                const double right = d.doc.pages[p - 1].widthCm - kPrintableRightCm;
                static const QRegularExpression counter(QStringLiteral("^\\d+/\\d+$"));
                for (const InkedText& t : InkedTexts(d.doc.pages[p - 1])) {
                    EXPECT_GE(t.cm.top(), kPrintableTopCm) << "page " << p << ": \"" << t.text.toStdString() << '"';
                    if (counter.match(t.text).hasMatch()) {
                        EXPECT_LE(t.cm.right(), right) << "page " << p << ": \"" << t.text.toStdString() << '"';
                    }
                }
            }
            // Pictures for a person to look at: the first pages and the last of a long document.
            if (p <= 3 || p == d.doc.pageCount())
                SmokePng(d.doc, p, smoke);
        }
        // The whole document as a PDF beside them, to be read back by hand, when asked for.
        if (c.part == 0 && qEnvironmentVariableIntValue("WEXIL_SMOKE_PDF") == 1)
            platform::PdfOutput::write(d.doc,
                                       QDir::current().absoluteFilePath(QStringLiteral("smoke/%1.pdf").arg(smoke)));
        // A value cut with an ellipsis is named in the warnings: one of them names a value that
        // begins with what is drawn before the ellipsis (a text with nothing before it shows
        // nothing of its value and names none).
        for (const PageText& t : PageTexts(d.doc)) {
            if (!ours(t.page))
                continue;
            const qsizetype at = t.text.indexOf(QChar(0x2026));
            if (at < 0)
                continue;
            const QString stem = t.text.left(at).simplified();
            EXPECT_TRUE(names.named(stem))
                << "page " << t.page << ": \"" << t.text.toStdString() << "\" is cut and no warning names it:\n"
                << d.warnings.join(u'\n').toStdString();
        }
    }
    for (int k = 0; k < known.size(); ++k)
        EXPECT_EQ(knownFound[k], known[k].count)
            << "collisions naming \"" << knownTexts[k].toStdString() << "\" (" << known[k].reason << ")";
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentTableTest, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace testing_support
