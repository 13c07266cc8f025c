// Totals at the foot of the declaration's pages whole and clear, on the demo's twelve-item
// declaration: twelve units of quantity and of invoice quantity (each unit of the items up to a
// page's last on that page, or carried whole to the memo rows and named in the warnings); the list
// of short lines under the acceptance's date on the amended page 1 with 1, 12 and 60 lines (their
// ink as drawn, marks included, 0.3 mm apart); the charges line of 140 items, items 1 to 3 with
// 9-digit charges, broken in rows 0.3 mm apart; the FOB totals in 3, 6 and 12 currencies (each
// fitted in its cell, or carried whole to the memo rows and named in the warnings).
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/front/FrontPage.h"
#include "platform/Db.h"
#include "platform/UserSettings.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/PaperLayouts.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <string>
#include <tuple>
#include <vector>

using namespace decprint;
using namespace testing_support;

namespace {

const QString kRef = QStringLiteral("EX26120012");
// The least white a reader needs between two inks (cm).
constexpr double kApartCm = 0.03;

const char* const kUnits[] = {"PCE", "SET", "CTN", "DZN", "C62", "PR", "BOX", "BAG", "BTL", "ROL", "PAL", "DRM"};

class TotalsListsTest : public DemoPrintEnv {
protected:
    platform::Connection& x() { return *core::state().mConnExport; }
    void setting(const char* key, const QString& value)
    {
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QString::fromLatin1(key), value);
    }
    platform::PageDocument save(const QString& name, DeclarationPdfResult& r)
    {
        platform::PageDocument doc;
        r = SaveDeclarationPdf(kRef, path(name), QString(), &doc);
        EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        for (int page = 1; page <= doc.pageCount(); ++page)
            EXPECT_TRUE(SmokePng(doc, page, QStringLiteral("totals-%1-p%2").arg(name).arg(page)));
        return doc;
    }
    // The items' last on a continuation page: 3 on page 1, then 5 a page.
    static int lastItemOf(int page, int items) { return std::min(3 + 5 * (page - 1), items); }
};

// The memo rows of the continuation and memo pages: texts at the memo's left edge under the
// items' heading (where the first carried row begins: 2.1 cm on A4), joined per carried total
// ("รายการที่ 1-N : ..." and the rows that go on with it).
QStringList CarriedRows(const platform::PageDocument& doc)
{
    double left = 2.1;
    for (const PageText& t : PageTexts(doc))
        if (t.page > 1 && !t.box && t.text.startsWith(QStringLiteral(u"รายการที่ 1-"))) {
            left = t.x;
            break;
        }
    QStringList rows;
    for (const PageText& t : PageTexts(doc)) {
        if (t.page == 1 || t.box || std::abs(t.x - left) > 0.05 || t.y < 4 || t.y > 25.5)
            continue;
        if (t.text.startsWith(QStringLiteral(u"รายการที่ 1-")) || rows.isEmpty())
            rows << t.text;
        else
            rows.last() += QLatin1Char(' ') + t.text;
    }
    return rows;
}

bool Named(const DeclarationPdfResult& r, int page, const QString& caption)
{
    for (const QString& w : r.warnings)
        if (w.contains(QStringLiteral(u"หน้า %1").arg(page)) && w.contains(caption))
            return true;
    return false;
}

// The text an extractor reads back from one page of a PDF: "pdftotext" or "mutool" (draw -F txt).
QString Extracted(const QString& program, const QString& pdf, int page)
{
    const QString number = QString::number(page);
    QProcess p;
    if (program == QStringLiteral("pdftotext"))
        p.start(program, {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-enc"),
                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    else
        p.start(program, {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                          QStringLiteral("-o"), QStringLiteral("-"), pdf, number});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Twelve items, each with a quantity and an invoice quantity in a unit of its own, on the
// pre-printed sheet, A4 and the customs layout from 8 to 14 points (and in Thai units with stacked
// marks, the largest amounts the fields hold, at 8, 11 and 14 points): every page's "Total QTY." and
// "Total Inv. QTY." over its items (page 1's items 1-3 too) name every unit of them, at the page's
// foot (each amount with its unit read back whole by both extractors) or in the carried row of the
// memo (the warnings then name the total on that page); their ink touches nothing at the foot.
// Each set of units on each paper layout at each size is a test of its own, so that each ends well
// within its time on a busy machine.
struct UnitsCase {
    bool thai;  // the Thai units with stacked marks, else the Latin ones
    int paper;
    int points;
};

std::vector<UnitsCase> UnitsCases()
{
    std::vector<UnitsCase> cases;
    for (const bool thai : {false, true})
        for (const int paper : {1, 2, 3})
            for (const int points : thai ? std::vector<int>{8, 11, 14} : std::vector<int>{8, 9, 10, 11, 12, 13, 14})
                cases.push_back({thai, paper, points});
    return cases;
}

class TotalsListsUnitsTest : public TotalsListsTest, public ::testing::WithParamInterface<UnitsCase> {};

TEST_P(TotalsListsUnitsTest, EveryQuantityUnitIsOnItsPageOrCarriedWholeAndNamed)
{
    for (const QString& program : {QStringLiteral("pdftotext"), QStringLiteral("mutool")})
        ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty())
            << program.toStdString() << " is needed: tools/setup-packages";
    x().Execute(QStringLiteral("update hdec set printshipping=1 where refno=?"), {kRef});
    QStringList latin;
    for (const char* u : kUnits)
        latin << QString::fromLatin1(u);
    const struct Units {
        QStringList units;
        double amount;
        QString printed;  // the amount as printed
    } sets[] = {{latin, 550, QStringLiteral("550.000")},
                {QStringLiteral(u"ชิ้น คู่ ม้วน ตั้ง กิ่ง ปี้ ลิ้น ผื่น ปั้น ซี่ ที่ ถั่ว").split(u' '), 9999999.999,
                 QStringLiteral("9,999,999.999")}};
    const Units& set = sets[GetParam().thai ? 1 : 0];
    const int paper = GetParam().paper;
    const int points = GetParam().points;
    SCOPED_TRACE(testing::Message() << set.units.first().toStdString() << ", paper layout " << paper << ", " << points
                                    << " pt");
    for (int item = 1; item <= 12; ++item)
        x().Execute(QStringLiteral("update ddec set qty=?, qty_u=?, invqty=?, invqty_u=? where refno=? and item=?"),
                    {set.amount, set.units[item - 1], set.amount, set.units[item - 1], kRef, item});
    UsePaperLayout(paper);
    setting("FONTSIZE", QString::number(points));
    DeclarationPdfResult r;
    const platform::PageDocument doc = save(QStringLiteral("units-%1-%2-%3").arg(set.amount).arg(paper).arg(points), r);
    ASSERT_TRUE(r.ok);
    const QStringList carried = CarriedRows(doc);
    int pagesChecked = 0;
    for (int page = 1; page <= doc.pageCount(); ++page) {
        // under the goods: page 1's totals begin higher on the pre-printed sheet
        const double footTop = page == 1 ? 24.3 : 24.5;
        const QVector<PageText> captions = PageTextsStarting(doc, QStringLiteral("Total QTY."), page);
        if (std::none_of(captions.begin(), captions.end(), [&](const PageText& t) { return t.y > footTop; }))
            continue;
        ++pagesChecked;
        const int last = lastItemOf(page, 12);
        SCOPED_TRACE(testing::Message() << "page " << page << ", items 1-" << last);
        // the quantities left of the weights' column, the invoice quantities in it
        constexpr double kColumnLeft = 9.6;
        QString footLeft, footRight;
        for (const PageText& t : PageTexts(doc, page))
            if (t.y > footTop)
                (t.x < kColumnLeft ? footLeft : footRight) += t.text + QLatin1Char('\n');
        QString row;
        for (const QString& c : carried)
            if (c.startsWith(QStringLiteral(u"รายการที่ 1-%1 :").arg(last)))
                row += c;
        const QString read[] = {Extracted(QStringLiteral("pdftotext"), r.path, page),
                                Extracted(QStringLiteral("mutool"), r.path, page)};
        for (const QString& caption : {QStringLiteral("Total QTY."), QStringLiteral("Total Inv. QTY.")}) {
            // the part of the carried row after the total's caption, up to the next caption
            const qsizetype at = row.indexOf(caption + QStringLiteral(" :"));
            QString inRow = at < 0 ? QString() : row.mid(at + caption.size());
            const qsizetype next = inRow.indexOf(QStringLiteral("Total "));
            if (next >= 0)
                inRow = inRow.left(next);
            // carried: the note in the list's place
            const QString& foot = caption == QStringLiteral("Total QTY.") ? footLeft : footRight;
            const bool isCarried = foot.contains(kColumnNote + QLatin1Char('\n'));
            for (int item = 1; item <= last; ++item) {
                const QString amount = set.printed + QLatin1Char(' ') + set.units[item - 1];
                if (isCarried) {
                    EXPECT_TRUE(inRow.contains(amount)) << caption.toStdString() << ": " << amount.toStdString()
                                                        << " not in the carried row " << row.toStdString();
                    continue;
                }
                EXPECT_TRUE(foot.contains(amount + QLatin1Char('\n')))
                    << caption.toStdString() << ": " << amount.toStdString() << " neither on the page nor "
                    << "carried";
                for (const QString& text : read)
                    EXPECT_TRUE(text.contains(amount))
                        << caption.toStdString() << ": " << amount.toStdString() << " not read back whole";
            }
            if (isCarried) {
                EXPECT_TRUE(Named(r, page, caption)) << r.warnings.join(u'\n').toStdString();
            }
        }
        // the captions read back whole
        for (const PageText& t : PageTextsStarting(doc, QStringLiteral("Total "), page))
            if (t.y > footTop && !t.text.startsWith(QStringLiteral("Total Fri.")))
                for (const QString& text : read)
                    EXPECT_TRUE(text.contains(t.text.trimmed())) << t.text.toStdString() << " split";
        // the lines of the quantities and the invoice quantities, their captions and the note
        // left in their place, at the foot
        const QRegularExpression unit(QLatin1Char('^') + QRegularExpression::escape(set.printed)
                                      + QStringLiteral(" \\S+$"));
        const auto ours = [&](const QString& t) {
            return unit.match(t.trimmed()).hasMatch() || t == kColumnNote || t.startsWith(QStringLiteral("Total QTY."))
                   || t.startsWith(QStringLiteral("Total Inv. QTY."));
        };
        // every page's marks as drawn
        CollisionOptions options;
        options.drawnMarks = true;
        if (paper == 1)
            options.marginCm = 0.1;  // the pre-printed sheet is printed to its paper's edge
        QVector<PageCollision> atFoot;
        for (const PageCollision& k : PageCollisions(doc, page, options))
            if ((ours(k.text) && k.textCm.top() > footTop) || (ours(k.other) && k.otherCm.top() > footTop))
                atFoot << k;
        EXPECT_TRUE(atFoot.isEmpty()) << qPrintable(DescribeCollisions(atFoot).join(u'\n'));
    }
    // the customs layout prints no weights or quantities at the foot
    if (paper != 3)
        EXPECT_GE(pagesChecked, 3);
}

INSTANTIATE_TEST_SUITE_P(UnitsPaperAndSize, TotalsListsUnitsTest, ::testing::ValuesIn(UnitsCases()),
                         [](const ::testing::TestParamInfo<UnitsCase>& info) {
                             return std::string(info.param.thai ? "ThaiUnits" : "LatinUnits") + "OnPaper"
                                    + std::to_string(info.param.paper) + "At" + std::to_string(info.param.points)
                                    + "pt";
                         });

// The amended page 1 with its lines 1 to 1, 12 or 60 accepted short, on the A4 and the
// pre-printed sheet: the list (or its note) keeps 0.3 mm from the acceptance's date over it, both
// measured as drawn (the tone over "ที่" as the shaping stacks it).
TEST_F(TotalsListsTest, TheShortListKeepsClearOfTheDateAsDrawn)
{
    platform::Connection& own = *core::state().mConnOwn;
    for (const int lines : {1, 12, 60})
        for (const int paper : {1, 2}) {
            SCOPED_TRACE(testing::Message() << lines << " lines, paper layout " << paper);
            UsePaperLayout(paper);
            const QString transno = QStringLiteral("SHRT000000099");
            own.Execute(QStringLiteral("delete from short_hdr where transno=?"), {transno});
            own.Execute(QStringLiteral("delete from short_det where transno=?"), {transno});
            own.Execute(
                QStringLiteral("insert into short_hdr (transno,decno,status,rcvdate,rcvtime) values (?,?,'A',?,?)"),
                {transno, QStringLiteral("A2801691200011"), QDateTime(QDate(2026, 12, 10), QTime(14, 5)),
                 QStringLiteral("14:05")});
            for (int i = 1; i <= lines; ++i)
                own.Execute(QStringLiteral("insert into short_det (transno,decline) values (?,?)"), {transno, i});
            platform::PageDocument doc;
            const DeclarationPdfResult r =
                SaveDeclarationPdf(QStringLiteral("EX26120001"),
                                   path(QStringLiteral("short-%1-%2").arg(paper).arg(lines)), QString(), &doc);
            ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
            std::optional<QRectF> date, first;
            for (const InkedText& t : InkedTexts(doc.pages[0], true)) {
                if (t.text == QStringLiteral("10/12/26 14:05"))
                    date = t.cm;
                if (!first
                    && (t.text.startsWith(QStringLiteral(u"รายการที่ "))
                        || t.text.startsWith(QStringLiteral(u"พิมพ์รายการ Short"))))
                    first = t.cm;
            }
            ASSERT_TRUE(date && first);
            EXPECT_GE(first->top() - date->bottom(), kApartCm - 1e-9)
                << "date's ink ends at " << date->bottom() << " cm, the list's begins at " << first->top() << " cm";
        }
}

// 140 items, items 1 to 3 with 9-digit charges in one currency, on A4: where a page's charges line
// is broken in rows, its rows' ink as drawn (the marks of "ค่า" and "เพิ่ม") keeps 0.3 mm from the row
// over it.
TEST_F(TotalsListsTest, TheChargesLinesRowsKeepApart)
{
    UsePaperLayout(2);
    core::state().mForwardCharge = QStringLiteral(u"ค่าธรรมเนียมส่งต่อ");
    x().Execute(QStringLiteral("create temp table item_row as select * from ddec where refno=? and item=12"), {kRef});
    x().Execute(QStringLiteral("create temp table line_row as select * from inv_det where refno=? and decl=12"),
                {kRef});
    {
        platform::Transaction tx(x());
        for (int item = 13; item <= 140; ++item) {
            x().Execute(QStringLiteral("update item_row set item=?"), {item});
            x().Execute(QStringLiteral("insert into ddec select * from item_row"));
            x().Execute(QStringLiteral("update line_row set decl=?, item=?"), {item, item});
            x().Execute(QStringLiteral("insert into inv_det select * from line_row"));
        }
        tx.Commit();
    }
    x().Execute(QStringLiteral("update inv_det set frif=999999999.99, frib=999999999.99, fricurr='USD', "
                               "insf=999999999.99, insb=999999999.99, inscurr='USD', forf=999999999.99, "
                               "forb=999999999.99, forcurr='USD', incrb=999999999.99 where refno=? and decl<=3"),
                {kRef});
    DeclarationPdfResult r;
    const platform::PageDocument doc = save(QStringLiteral("charges140"), r);
    ASSERT_TRUE(r.ok);
    int broken = 0;
    for (int page = 1; page <= doc.pageCount(); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QVector<InkedText> inked = InkedTexts(doc.pages[page - 1], true);
        for (qsizetype i = 0; i < inked.size(); ++i) {
            if (!inked[i].text.startsWith(QStringLiteral("Total Fri.")))
                continue;
            qsizetype k = i + 1;
            for (; k < inked.size() && inked[k].op == inked[i].op; ++k) {
                EXPECT_GE(inked[k].cm.top() - inked[k - 1].cm.bottom(), kApartCm - 1e-9)
                    << "\"" << inked[k].text.toStdString() << "\" under \"" << inked[k - 1].text.toStdString() << "\"";
            }
            broken += k - i > 1 ? 1 : 0;
        }
    }
    EXPECT_GE(broken, 1) << "no page broke its charges line in rows";
}

// Page 1 on A4 from 8 to 10 points: the gross and net weights' captions and values on the row
// under the rule over them keep their ink as drawn (the rule's pen included) 0.3 mm from it.
TEST_F(TotalsListsTest, TheWeightsRowKeepsClearOfTheRuleOverIt)
{
    UsePaperLayout(2);
    for (const int points : {8, 9, 10}) {
        SCOPED_TRACE(testing::Message() << points << " pt");
        setting("FONTSIZE", QString::number(points));
        DeclarationPdfResult r;
        const platform::PageDocument doc = save(QStringLiteral("weights-row-%1").arg(points), r);
        ASSERT_TRUE(r.ok);
        double rule = 0, pen = 0;
        for (const platform::LineOp& l : PageLines(doc, 1))
            if (std::abs(l.y1Cm - l.y2Cm) < 1e-6 && l.x1Cm < 4.6 && l.x2Cm > 13.8 && l.y1Cm > 25 && l.y1Cm < 25.9)
                rule = l.y1Cm, pen = l.pen.widthCm;
        ASSERT_GT(rule, 0) << "no rule over the weights";
        int checked = 0;
        for (const InkedText& t : InkedTexts(doc.pages[0], true)) {
            if (t.cm.top() < rule || t.cm.top() > rule + 0.3 || t.cm.left() < 4 || t.cm.right() > 14)
                continue;
            ++checked;
            EXPECT_GE(t.cm.top() - (rule + pen / 2), kApartCm - 1e-9)
                << "\"" << t.text.toStdString() << "\" begins at " << t.cm.top() << " cm, the rule at " << rule;
        }
        EXPECT_GE(checked, 4);
    }
}

// The text pdftotext reads back from one page of a PDF, line by line.
QStringList ReadBack(const QString& pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        lines << line.simplified();
    return lines;
}

// The twelve items' FOB in 1, 2, 3, 6 or 12 currencies, on the pre-printed sheet, on A4 and on the
// customs layout: on page 1 and on every continuation page, each currency's total over the page's
// items and the baht total read back whole by pdftotext at the page's foot, or the list carried
// whole to the memo rows (its note in its place, the page named in the warnings); their ink over no
// rule, no caption, the signer or the frame (where the sheet is drawn), nor over each other; at the
// demo's size and at 14 pt. Each paper layout at each size is a test of its own, so that each ends
// well within its time on a busy machine.
class TotalsListsFobTest : public TotalsListsTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(TotalsListsFobTest, TheFobListFitsItsCellOrIsCarriedWhole)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "pdftotext is needed: tools/setup-packages";
    const char* const currencies[] = {"AUD", "CAD", "CHF", "CNY", "EUR", "GBP",
                                      "HKD", "JPY", "KRW", "MYR", "SGD", "USD"};
    static const QRegularExpression amount(QStringLiteral("^[A-Z]{3} \\d{1,3}(,\\d{3})*\\.\\d\\d$"));
    const int paper = std::get<0>(GetParam());
    const bool large = std::get<1>(GetParam());
    for (const int count : {1, 2, 3, 6, 12}) {
        SCOPED_TRACE(testing::Message() << count << " currencies, paper layout " << paper
                                        << (large ? ", 14 pt" : ", the demo's size"));
        UsePaperLayout(paper);
        if (large)
            setting("FONTSIZE", QStringLiteral("14"));
        for (int item = 1; item <= 12; ++item)
            x().Execute(QStringLiteral("update ddec set curr_code=?, fob_vf=?, fob_vf1=null, free_c=0 "
                                       "where refno=? and item=?"),
                        {QString::fromLatin1(currencies[(item - 1) % count]), 1234567.89 + item, kRef, item});
        DeclarationPdfResult r;
        const platform::PageDocument doc =
            save(QStringLiteral("fob-%1-%2-%3").arg(paper).arg(count).arg(large ? 14 : 0), r);
        ASSERT_TRUE(r.ok);
        const QStringList carried = CarriedRows(doc);
        int pagesChecked = 0;
        for (int page = 1; page <= doc.pageCount(); ++page) {
            const bool totals = page == 1 || !PageTextsStarting(doc, QStringLiteral("THB "), page).isEmpty();
            if (!totals)
                continue;
            ++pagesChecked;
            const int last = page == 1 ? 3 : lastItemOf(page, 12);
            SCOPED_TRACE(testing::Message() << "page " << page << ", items 1-" << last);
            QStringList expected;
            platform::Recordset sums =
                x().Query(QStringLiteral("select curr_code, sum(round(fob_vf,2)) as s from ddec where refno=? "
                                         "and item<=? group by curr_code order by curr_code"),
                          {kRef, last});
            for (; !sums.IsEOF(); sums.MoveNext())
                expected
                    << sums.Field(QStringLiteral("curr_code")).toString() + QLatin1Char(' ')
                           + QLocale(QLocale::English).toString(sums.Field(QStringLiteral("s")).toDouble(), 'f', 2);
            const QStringList read = ReadBack(r.path, page);
            QString row;
            for (const QString& c : carried)
                if (c.startsWith(QStringLiteral(u"รายการที่ 1-%1 :").arg(last)) && c.contains(QStringLiteral("FOB")))
                    row += c;
            if (!row.isEmpty()) {
                for (const QString& e : expected)
                    EXPECT_TRUE(row.contains(e)) << e.toStdString() << " not in the carried row " << row.toStdString();
                EXPECT_TRUE(Named(r, page, QStringLiteral("FOB"))) << r.warnings.join(u'\n').toStdString();
                EXPECT_TRUE(read.contains(kColumnNote));
            } else {
                for (const QString& e : expected)
                    EXPECT_TRUE(read.contains(e)) << e.toStdString() << " not read back whole from the page";
            }
            EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const QString& l) {
                return l.startsWith(QStringLiteral("THB "));
            })) << "no baht total read back";
            // the lines of the list, the baht line and the note: over no rule, caption or signer
            const auto ours = [](const QString& t) { return amount.match(t.trimmed()).hasMatch() || t == kColumnNote; };
            CollisionOptions options;
            options.drawnMarks = true;
            QVector<PageCollision> atFoot;
            for (const PageCollision& k : PageCollisions(doc, page, options))
                if ((ours(k.text) && k.textCm.top() > 24.5) || (ours(k.other) && k.otherCm.top() > 24.5))
                    atFoot << k;
            EXPECT_TRUE(atFoot.isEmpty()) << qPrintable(DescribeCollisions(atFoot).join(u'\n'));
            // inside the frame where it is drawn: over its lowest rule
            double frameFoot = 1000;
            for (const platform::LineOp& l : PageLines(doc, page))
                if (std::abs(l.y1Cm - l.y2Cm) < 1e-6 && l.x2Cm - l.x1Cm > 15)
                    frameFoot = frameFoot == 1000 ? l.y1Cm : std::max(frameFoot, l.y1Cm);
            for (const InkedText& t : InkedTexts(doc.pages[page - 1], true))
                if (ours(t.text) && t.cm.top() > 24.5) {
                    EXPECT_LT(t.cm.bottom(), frameFoot) << t.text.toStdString() << " past the frame";
                }
        }
        EXPECT_GE(pagesChecked, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(PaperAndSize, TotalsListsFobTest,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return "Paper" + std::to_string(std::get<0>(info.param))
                                    + (std::get<1>(info.param) ? "At14pt" : "AtTheDemosSize");
                         });

}  // namespace
