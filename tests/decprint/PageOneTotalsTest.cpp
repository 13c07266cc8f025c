// The totals at the foot of page 1 and of the continuation pages of the demo's twelve-line
// declaration (lines 1 to 12 accepted short), with one, two or three units of net weight, of
// quantity and of invoice quantity among the items of page 1 and charges of one, two or three
// currencies with 7- to 9-digit amounts (every kind of charge and a price increase), on the A4
// and the pre-printed layout: the totals, the invoice quantities, the charges lines (a page's and
// the first item's own, of up to three currencies), the list of short lines and the acceptance's
// date touch no other text, rule or caption of the form (their ink boxes compared as the page's
// collision check does); each page's charges line stands at its foot or, where it fits no place
// there, in the memo rows with a note in its place; an item's charges line is drawn at 6 points or
// more; each line of the totals and of the charges reads back whole from the PDF by both text
// extractors.
#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "decprint/front/FrontPage.h"
#include "platform/Db.h"
#include "support/PageCollisions.h"
#include "support/PageOps.h"
#include "support/PaperLayouts.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <QStandardPaths>

using namespace decprint;
using namespace testing_support;

namespace {

struct Case {
    int units;          // of net weight, quantity and invoice quantity among items 1 to 3
    int currencies;     // of the charges; 0: the demo's own charges
    int itemLines = 1;  // invoice lines of item 1, each with charges in a currency of its own
};

std::string CaseName(const testing::TestParamInfo<Case>& i)
{
    return "Units" + std::to_string(i.param.units) + "Currencies" + std::to_string(i.param.currencies)
           + (i.param.itemLines > 1 ? "ItemLines" + std::to_string(i.param.itemLines) : std::string());
}

class PageOneTotalsTest : public DemoPrintEnv, public testing::WithParamInterface<Case> {
protected:
    const QString refno = QStringLiteral("EX26120012");

    void acceptLinesOneToTwelve()
    {
        platform::Connection& o = *core::state().mConnOwn;
        const QString transno = QStringLiteral("SHRT000000099");
        o.Execute(QStringLiteral("insert into short_hdr (transno,decno,status,rcvdate,rcvtime) values (?,?,'A',?,?)"),
                  {transno, QStringLiteral("A2801691200019"), QDateTime(QDate(2026, 12, 10), QTime(14, 5)),
                   QStringLiteral("14:05")});
        platform::Transaction tx(o);
        for (int i = 1; i <= 12; ++i)
            o.Execute(QStringLiteral("insert into short_det (transno,decline) values (?,?)"), {transno, i});
        tx.Commit();
    }
    void withUnits(int count)
    {
        platform::Connection& x = *core::state().mConnExport;
        const char* weights[] = {"KGM", "TNE", "GRM"};
        const char* quantities[] = {"PCE", "SET", "CTN"};
        for (int item = 1; item <= 3; ++item) {
            const int u = std::min(item, count) - 1;
            x.Execute(QStringLiteral("update ddec set weight=?, weight_u=?, qty=?, qty_u=?, invqty=?, invqty_u=? "
                                     "where refno=? and item=?"),
                      {9999999.999, QString::fromLatin1(weights[u]), 9999999.999, QString::fromLatin1(quantities[u]),
                       9999999.999, QString::fromLatin1(quantities[u]), refno, item});
        }
    }
    void withCharges(int currencies)
    {
        core::state().mForwardCharge = QStringLiteral(u"ค่าธรรมเนียมส่งต่อ");
        const char* names[] = {"USD", "EUR", "JPY"};
        for (int item = 1; item <= 3; ++item) {
            const QString c = QString::fromLatin1(names[(item - 1) % currencies]);
            core::state().mConnExport->Execute(
                QStringLiteral("update inv_det set frif=9999999.99, frib=999999999.99, fricurr=?, insf=9999999.99, "
                               "insb=999999999.99, inscurr=?, forf=9999999.99, forb=999999999.99, forcurr=?, "
                               "incrb=9999999.99 where refno=? and decl=?"),
                {c, c, c, refno, item});
        }
    }
    // Item 1's further invoice lines, each with every charge in the next currency.
    void withItemLines(int lines)
    {
        const char* names[] = {"EUR", "JPY", "GBP"};
        for (int i = 1; i < lines; ++i)
            core::state().mConnExport->Execute(
                QStringLiteral("insert into inv_det (refno, decl, item, invno, invcurr, invexch, amtf, frif, frib, "
                               "fricurr, insf, insb, inscurr, forf, forb, forcurr, incrb) values (?, 1, ?, "
                               "'LF-2612/101', 'USD', 33.825, 0, 9999999.99, 999999999.99, ?, 9999999.99, "
                               "999999999.99, ?, 9999999.99, 999999999.99, ?, 9999999.99)"),
                {refno, 100 + i, QString::fromLatin1(names[i - 1]), QString::fromLatin1(names[i - 1]),
                 QString::fromLatin1(names[i - 1])});
    }
};

// The texts of the totals at a page's foot: the captions "Total ..." and the charges line, the
// amounts with their units, the list of short lines and the acceptance's date.
bool OfTheTotals(const QString& t)
{
    static const QStringList units = {QStringLiteral(" KGM"), QStringLiteral(" TNE"), QStringLiteral(" GRM"),
                                      QStringLiteral(" PCE"), QStringLiteral(" SET"), QStringLiteral(" CTN")};
    if (t.startsWith(QStringLiteral("Total")) || t.startsWith(QStringLiteral("Fri."))
        || t.startsWith(QStringLiteral("Ins.")) || t.startsWith(QStringLiteral(u"ค่า"))
        || t.startsWith(QStringLiteral(u"เพิ่มราคา")) || t.startsWith(QStringLiteral(u"รายการที่"))
        || t.startsWith(QStringLiteral("10/12/26")) || t.startsWith(QStringLiteral("SHORT UPDATE"))
        || t.startsWith(QStringLiteral("THB ")))
        return true;
    for (const QString& u : units)
        if (t.endsWith(u))
            return true;
    return false;
}

// A line of an item's own charges line (freight first).
bool OfAnItemsCharges(const QString& t)
{
    return t.startsWith(QStringLiteral("Fr.")) || t.startsWith(QStringLiteral("Ins."))
           || t.startsWith(QStringLiteral(u"ค่า.")) || t.startsWith(QStringLiteral(u"เพิ่มราคา"))
           || t.contains(QStringLiteral("=THB"));
}

QString Extracted(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_P(PageOneTotalsTest, TheTotalsStayClearOfEachOtherAndOfTheFormAndReadBackWhole)
{
    const Case c = GetParam();
    acceptLinesOneToTwelve();
    withUnits(c.units);
    if (c.currencies > 0)
        withCharges(c.currencies);
    withItemLines(c.itemLines);
    for (const int paper : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "paper layout " << paper);
        UsePaperLayout(paper);
        platform::PageDocument doc;
        const DeclarationPdfResult r =
            SaveDeclarationPdf(refno, path(QStringLiteral("pdf%1").arg(paper)), QString(), &doc);
        ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        const QString pdf = r.path;
        CollisionOptions o;
        if (paper == 1)
            o.marginCm = 0.1;  // the pre-printed sheet is printed to its paper's edge
        // At the foot of a page, under the goods; an item's charges line wherever its item stands.
        const auto atFoot = [](const QRectF& cm) { return cm.top() > 24; };
        const auto ofOurs = [&](const QString& t, const QRectF& cm) {
            return (OfTheTotals(t) && atFoot(cm)) || (OfAnItemsCharges(t) && !atFoot(cm));
        };
        QVector<PageCollision> ours;
        for (const PageCollision& k : PageCollisions(doc, 0, o))
            if (ofOurs(k.text, k.textCm) || ofOurs(k.other, k.otherCm))
                ours << k;
        EXPECT_TRUE(ours.isEmpty()) << qPrintable(DescribeCollisions(ours).join(u'\n'));
        // Each page's charges line, or the note that it is on the last page, and then the line
        // named by the items it totals there.
        const auto withTotals = [&](int page) {
            return !PageTextsStarting(doc, QStringLiteral("Total G.W."), page).isEmpty();
        };
        for (int page = 1; page <= doc.pageCount(); ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page);
            if (withTotals(page))
                EXPECT_TRUE(!PageTextsStarting(doc, QStringLiteral("Total Fri."), page).isEmpty()
                            || FindPageText(doc, kChargesNote, page));
        }
        // A continuation page's line, over items 1 to its last (a page after the last item's
        // totals them all), in the memo rows after the last item.
        for (int page = 2; page <= doc.pageCount(); ++page)
            if (FindPageText(doc, kChargesNote, page))
                EXPECT_FALSE(
                    PageTextsStarting(
                        doc, QStringLiteral(u"รายการที่ 1-%1 : Total Fri.").arg(std::min(4 + 5 * (page - 2) + 4, 12)), 0)
                        .isEmpty())
                    << "page " << page;
        // An item's charges line at a readable size.
        for (const PageText& t : PageTexts(doc))
            if (OfAnItemsCharges(t.text) && t.y < 24)
                EXPECT_GE(t.size, 6 - 1e-9) << t.text.toStdString();
        // Lines 1 to 12 are listed on page 1 (or the note that they are on the last page).
        EXPECT_TRUE(FindPageText(doc, QStringLiteral(u"รายการที่ 1,2,3,4,5,6,7,8,9,10,11,12"), 1)
                    || FindPageText(doc, QStringLiteral(u"พิมพ์รายการ Short ที่หน้าสุดท้าย"), 1));
        for (int page = 1; page <= doc.pageCount(); ++page)
            EXPECT_TRUE(SmokePng(doc, page,
                                 QStringLiteral("page-one-totals-%1-%2-%3-p%4")
                                     .arg(c.units)
                                     .arg(c.currencies)
                                     .arg(c.itemLines)
                                     .arg(paper)));
        for (const QString& program : {QStringLiteral("pdftotext"), QStringLiteral("mutool")})
            if (QStandardPaths::findExecutable(program).isEmpty())
                GTEST_FAIL() << program.toStdString() << " is needed: tools/setup-packages";
        for (int page = 1; page <= doc.pageCount(); ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page);
            // Each line of the totals and the charges as drawn, and the captions under them, read
            // back whole by both extractors.
            QStringList lines;
            for (const InkedText& t : InkedTexts(doc.pages[page - 1]))
                if (ofOurs(t.text, t.cm) && !t.text.startsWith(QStringLiteral(u"รายการที่")))
                    lines << t.text.trimmed();
            // The form's captions under them word by word (the extractors may put the signer's
            // caption and name in a column of their own).
            QStringList words;
            if (paper == 2)
                words = QStringLiteral(u"รวม/ยกไป (ชื่อผู้ส่งของออก / ผู้รับมอบ) "
                                       u"ขอรับรองว่าข้อมูลถูกต้องได้รับรองการบรรทุกและส่งออกสำเร็จ")
                            .split(u' ');
            const QString number = QString::number(page);
            for (const QString& program : {QStringLiteral("pdftotext"), QStringLiteral("mutool")}) {
                const QString text = program == QStringLiteral("pdftotext")
                                         ? Extracted(program, {QStringLiteral("-f"), number, QStringLiteral("-l"),
                                                               number, QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                               pdf, QStringLiteral("-")})
                                         : Extracted(program, {QStringLiteral("draw"), QStringLiteral("-q"),
                                                               QStringLiteral("-F"), QStringLiteral("txt"),
                                                               QStringLiteral("-o"), QStringLiteral("-"), pdf, number});
                for (const QString& line : lines + (page == 1 ? words : QStringList()))
                    EXPECT_TRUE(text.contains(line)) << program.toStdString() << ": " << line.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, PageOneTotalsTest,
                         testing::Values(Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{1, 1}, Case{1, 2}, Case{1, 3},
                                         Case{2, 2}, Case{3, 1}, Case{3, 2}, Case{3, 3}, Case{1, 3, 3}, Case{3, 3, 3}),
                         CaseName);

}  // namespace
