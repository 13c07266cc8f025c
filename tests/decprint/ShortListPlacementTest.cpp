// The list of short-shipped lines on page 1 of an amended declaration, from a dozen lines to the
// most a declaration holds (999, every line short), in every paper layout: the list stands inside
// its place under the acceptance's date and time, wrapped or smaller, or goes to the last page with
// the note in its place; nothing on any page is overprinted.
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/ValueFit.h"
#include "decprint/front/FrontPage.h"
#include "platform/Db.h"
#include "platform/UserSettings.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/PaperLayouts.h"
#include "support/TestDatabases.h"

#include <QRegularExpression>

using namespace decprint;
using namespace testing_support;

namespace {

const QString kNote = QStringLiteral(u"พิมพ์รายการ Short ที่หน้าสุดท้าย");

class ShortListPlacementTest : public DemoPrintEnv {
protected:
    // The demo's first declaration (or `decno`) accepted with its lines 1 to `lines` shipped short.
    void acceptShort(int lines, const QString& decno = QStringLiteral("A2801691200011"))
    {
        platform::Connection& o = *core::state().mConnOwn;
        const QString transno = QStringLiteral("SHRT000000099");
        o.Execute(QStringLiteral("delete from short_hdr where transno=?"), {transno});
        o.Execute(QStringLiteral("delete from short_det where transno=?"), {transno});
        o.Execute(QStringLiteral("insert into short_hdr (transno,decno,status,rcvdate,rcvtime) values (?,?,'A',?,?)"),
                  {transno, decno, QDateTime(QDate(2026, 12, 10), QTime(14, 5)), QStringLiteral("14:05")});
        platform::Transaction tx(o);
        for (int i = 1; i <= lines; ++i)
            o.Execute(QStringLiteral("insert into short_det (transno,decline) values (?,?)"), {transno, i});
        tx.Commit();
    }
};

QString ListOf(int lines)
{
    QStringList numbers;
    for (int i = 1; i <= lines; ++i)
        numbers << QString::number(i);
    return numbers.join(u',');
}

// The list as the memo rows of every page carry it, heading and all.
QString MemoList(const platform::PageDocument& doc)
{
    static const QRegularExpression row(QStringLiteral(u"^(รายการ Short : รายการที่ )?[0-9,]+$"));
    QString memo;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const PageText& t : PageTexts(doc, p))
            if (t.text.contains(u',') && row.match(t.text).hasMatch())
                memo += t.text;
    return memo;
}

TEST_F(ShortListPlacementTest, TheListStaysInsideItsPlaceOrGoesToTheLastPageInEveryLayout)
{
    struct Case {
        int lines;
        bool onPageOne;  // on the sheets that print it
    };
    for (const Case c : {Case{12, true}, Case{20, true}, Case{999, false}}) {
        acceptShort(c.lines);
        for (const int paper : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.lines << " lines, paper layout " << paper);
            UsePaperLayout(paper);
            platform::PageDocument doc;
            const DeclarationPdfResult r =
                SaveDeclarationPdf(QStringLiteral("EX26120001"),
                                   path(QStringLiteral("pdf%1-%2").arg(paper).arg(c.lines)), QString(), &doc);
            ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
            CollisionOptions o;
            if (paper == 1)
                o.marginCm = 0.1;  // the pre-printed sheet is printed to its paper's edge
            const auto collisions = PageCollisions(doc, 0, o);
            EXPECT_TRUE(collisions.isEmpty()) << qPrintable(DescribeCollisions(collisions).join(u'\n'));
            const QString list = QStringLiteral(u"รายการที่ ") + ListOf(c.lines);
            const auto update = FindPageText(doc, QStringLiteral("SHORT UPDATE : "), 1);
            const auto onPage = FindPageText(doc, list, 1);
            const auto note = FindPageText(doc, kNote, 1);
            if (paper == 3) {  // the customs layout prints neither
                EXPECT_FALSE(update || onPage || note);
                continue;
            }
            if (!update) {
                ADD_FAILURE() << "no SHORT UPDATE on page 1";
                continue;
            }
            const PageText placed = c.onPageOne ? onPage.value_or(PageText()) : note.value_or(PageText());
            if (placed.text.isEmpty()) {
                ADD_FAILURE() << (c.onPageOne ? "no list on page 1" : "no note on page 1");
                continue;
            }
            EXPECT_FALSE(c.onPageOne ? bool(note) : bool(onPage));
            EXPECT_GE(placed.size, 6) << "never below the form's least size";
            // Its box: under the date and time, 5.2 cm wide, above the declarant's statement (0.6 cm).
            EXPECT_NEAR(placed.x, update->x, 1e-6);
            EXPECT_GE(placed.y, update->y + 0.6 - 1e-6);
            const double foot = update->y + 0.6 + 0.6;
            QVector<QRectF> lines;
            for (const InkedText& t : InkedTexts(doc.pages[0]))
                if ((list.contains(t.text) || kNote.contains(t.text)) && t.cm.top() >= placed.y - 0.01
                    && t.cm.left() < placed.x + 0.2)
                    lines << t.cm;
            EXPECT_FALSE(lines.isEmpty());
            for (int i = 0; i < lines.size(); ++i) {
                EXPECT_GE(lines[i].left(), placed.x - 0.05);
                EXPECT_LE(lines[i].right(), placed.x + 5.2 + 0.05);
                EXPECT_LE(lines[i].bottom(), foot);
                for (int j = i + 1; j < lines.size(); ++j)
                    EXPECT_FALSE(lines[i].intersects(lines[j])) << "two lines of the list over each other";
            }
            if (!c.onPageOne) {
                // The whole list in the memo rows after the items, under its heading.
                EXPECT_EQ(MemoList(doc), QStringLiteral(u"รายการ Short : ") + list);
            }
            if (c.lines == 20) {
                for (int p = 1; p <= doc.pageCount(); ++p)
                    EXPECT_TRUE(SmokePng(doc, p, QStringLiteral("short-list-%1-%2").arg(paper).arg(c.lines)));
            }
        }
    }
}

// A one-line list (on A4) and a dozen lines (pre-printed) under the acceptance's date and time, at the sizes of the
// print settings between whole points (the date is drawn on the baseline of the whole size) and in
// the faces the pages are printed in, on the A4 and the pre-printed sheets: the list's first line
// (the marks over "ที่" among its letters) keeps the page's clearance from the date's figures.
TEST_F(ShortListPlacementTest, TheListKeepsClearOfTheDateAsItIsDrawn)
{
    for (const char* face : {"Cordia New", "Angsana New"})
        for (const char* size : {"11.5", "13.5"})
            for (const int paper : {1, 2}) {
                const int lines = paper == 1 ? 12 : 1;
                SCOPED_TRACE(testing::Message()
                             << face << ' ' << size << " pt, paper layout " << paper << ", " << lines << " lines");
                UsePaperLayout(paper);
                core::state().mFontName1 = QString::fromLatin1(face);
                platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("FONTSIZE"),
                                      QString::fromLatin1(size));
                acceptShort(lines);
                platform::PageDocument doc;
                const DeclarationPdfResult r =
                    SaveDeclarationPdf(QStringLiteral("EX26120001"),
                                       path(QStringLiteral("date-%1-%2").arg(paper).arg(lines)), QString(), &doc);
                ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
                std::optional<QRectF> date, first;
                for (const InkedText& t : InkedTexts(doc.pages[0])) {
                    if (t.text == QStringLiteral("10/12/26 14:05"))
                        date = t.cm;
                    if (!first && t.text.startsWith(QStringLiteral(u"รายการที่ ")))
                        first = t.cm;
                }
                ASSERT_TRUE(date && first);
                EXPECT_GT(first->right(), date->left());
                EXPECT_GE(first->top() - date->bottom(), kInkClearCm - 1e-6)
                    << "date foot " << date->bottom() << ", list top " << first->top();
            }
}

// The demo's twelve-line declaration accepted with 12, 20 or 999 lines short, in every layout: as
// it is (two units of quantity and of invoice quantity on page 1, the charges line 0.8 cm under
// the quantities' caption), with three units of each total (on the pre-printed sheet the net
// weights and invoice quantities bring the charges line to the list's place), with six (with and
// without the invoice quantities, which the charges line follows when they are printed), and with
// the longest charges line (every kind of charge in three currencies and a price increase, wrapped
// at the least size). The list of short lines (or its note) and the acceptance's date stand clear
// of every other text (the charges line among them) and rule, the demo as it is has no collision
// on any page, and the list is whole on page 1 or in the memo rows of the last page.
enum class Data { AsItIs, ThreeUnits, SixUnits, SixUnitsNoInvoiceQuantities, LongestCharges };

class ShortListBesideChargesTest : public ShortListPlacementTest, public testing::WithParamInterface<Data> {};

TEST_P(ShortListBesideChargesTest, TheListStaysClearOfTheChargesLineInEveryLayout)
{
    const Data data = GetParam();
    const QString refno = QStringLiteral("EX26120012");
    platform::Connection& x = *core::state().mConnExport;
    const QStringList units = {QStringLiteral("C62"), QStringLiteral("DZN"), QStringLiteral("KGM"),
                               QStringLiteral("LTR"), QStringLiteral("MTR"), QStringLiteral("PCE")};
    const auto withUnits = [&](int count) {
        // A unit of quantity, net weight and invoice quantity an item; more units than page 1's
        // three items from rows numbered below its first, which count in its sums (over the items
        // up to its last).
        for (int item = 0; item > 3 - count; --item) {
            x.Execute(QStringLiteral("create temp table demo_unit_row as select * from ddec where refno=? and item=1"),
                      {refno});
            x.Execute(QStringLiteral("update demo_unit_row set item=?"), {item});
            x.Execute(QStringLiteral("insert into ddec select * from demo_unit_row"));
            x.Execute(QStringLiteral("drop table demo_unit_row"));
        }
        for (int item = 4 - count; item <= 3; ++item)
            x.Execute(QStringLiteral("update ddec set qty_u=?, weight_u=?, invqty_u=? where refno=? and item=?"),
                      {units[item + count - 4], units[item + count - 4], units[item + count - 4], refno, item});
    };
    const auto longestCharges = [&] {
        core::state().mForwardCharge = QStringLiteral(u"ค่าธรรมเนียมส่งต่อ");
        const char* currencies[] = {"USD", "EUR", "JPY"};
        for (int item = 1; item <= 3; ++item)
            x.Execute(QStringLiteral("update inv_det set frif=9999999.99, frib=999999999.99, fricurr=?, "
                                     "insf=9999999.99, insb=999999999.99, inscurr=?, forf=9999999.99, "
                                     "forb=999999999.99, forcurr=?, incrb=9999999.99 where refno=? and decl=?"),
                      {QString::fromLatin1(currencies[item - 1]), QString::fromLatin1(currencies[item - 1]),
                       QString::fromLatin1(currencies[item - 1]), refno, item});
    };
    if (data == Data::ThreeUnits)
        withUnits(3);
    if (data == Data::SixUnits || data == Data::SixUnitsNoInvoiceQuantities)
        withUnits(6);
    if (data == Data::SixUnitsNoInvoiceQuantities)  // the charges line under the two quantity lines
        platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QStringLiteral("PRINTTOTALINVQTY"),
                              QStringLiteral("0"));
    if (data == Data::LongestCharges)
        longestCharges();
    for (const int lines : {12, 20, 999}) {
        acceptShort(lines, QStringLiteral("A2801691200019"));
        for (const int paper : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << lines << " lines, paper layout " << paper);
            UsePaperLayout(paper);
            platform::PageDocument doc;
            const QString name = QStringLiteral("%1-%2-p%3").arg(int(data)).arg(lines).arg(paper);
            const DeclarationPdfResult r =
                SaveDeclarationPdf(refno, path(QStringLiteral("pdf") + name), QString(), &doc);
            ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
            const QString list = QStringLiteral(u"รายการที่ ") + ListOf(lines);
            const auto onPage = FindPageText(doc, list, 1);
            const auto note = FindPageText(doc, kNote, 1);
            const auto charges = PageTextsStarting(doc, QStringLiteral("Total Fri."), 1);
            // A line of the list (on page 1 or in the memo rows), of the note or of the acceptance's
            // date: none over another text (the charges line among them) or a rule, on any page.
            const auto ours = [&](QString t) {
                t.remove(QStringLiteral(u"รายการ Short : "));
                return !t.isEmpty()
                       && (list.contains(t) || kNote.contains(t) || t.startsWith(QStringLiteral("SHORT UPDATE"))
                           || t.startsWith(QStringLiteral("10/12/26")));
            };
            CollisionOptions o;
            if (paper == 1)
                o.marginCm = 0.1;  // the pre-printed sheet is printed to its paper's edge
            QVector<PageCollision> theirs;
            for (const PageCollision& k : PageCollisions(doc, 0, o))
                if (ours(k.text) || ours(k.other))
                    theirs << k;
            EXPECT_TRUE(theirs.isEmpty()) << qPrintable(DescribeCollisions(theirs).join(u'\n'));
            if (data == Data::AsItIs) {  // and nothing else on any page
                const auto all = PageCollisions(doc, 0, o);
                EXPECT_TRUE(all.isEmpty()) << qPrintable(DescribeCollisions(all).join(u'\n'));
            }
            if (paper == 3) {  // the customs layout prints neither
                EXPECT_FALSE(onPage || note);
                EXPECT_TRUE(charges.isEmpty());
                continue;
            }
            // The charges line, or (the longest on A4) its note: the line is in the memo rows.
            ASSERT_EQ(charges.size() + (FindPageText(doc, kChargesNote, 1) ? 1 : 0), 1);
            ASSERT_TRUE(onPage || note);
            EXPECT_FALSE(onPage && note);
            const PageText placed = onPage ? *onPage : *note;
            EXPECT_GE(placed.size, 6) << "never below the form's least size";
            if (lines == 12) {
                EXPECT_TRUE(onPage) << "a dozen lines stay on page 1";
            }
            if (!onPage) {
                // The whole list in the memo rows, under its heading.
                EXPECT_EQ(MemoList(doc), QStringLiteral(u"รายการ Short : ") + list);
            }
            if (lines != 999) {
                EXPECT_TRUE(SmokePng(doc, 1, QStringLiteral("short-charges-") + name));
            }
        }
    }
}

std::string DataName(const testing::TestParamInfo<Data>& i)
{
    static const char* const names[] = {"TwoUnits", "ThreeUnits", "SixUnits", "SixUnitsNoInvoiceQuantities",
                                        "LongestCharges"};
    return names[int(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Demo, ShortListBesideChargesTest,
                         testing::Values(Data::AsItIs, Data::ThreeUnits, Data::SixUnits,
                                         Data::SixUnitsNoInvoiceQuantities, Data::LongestCharges),
                         DataName);

}  // namespace
