// The e-container report: its queries, range, page texts and HTML export.
#include "responses/ResponseFixture.h"

#include "paperless/EContainerReport.h"
#include "paperless/windows/frmRptECont.h"
#include "ui/PreviewShell.h"
#include "support/PageOps.h"
#include "ui/ModalDialog.h"

#include <QDialog>

#include <QFileInfo>
#include <QLineEdit>

namespace {

using namespace responses_test;

// The range query is the opening query with up to two conditions placed before the sort. An empty
// bound adds neither a condition nor a parameter.
TEST(EContainerQueries, OpeningAndRanges)
{
    // The brackets around the two edistatus tests are needed because "and" binds tighter than
    // "or". Without them rows with U would escape the join, and a range added at the end would
    // apply to them alone.
    const QString base = QStringLiteral("select h.*,d.* from short_hdr h,short_det d where h.transno=d.transno and "
                                        "(d.edistatus='A' or d.edistatus='U')");
    EXPECT_EQ(EContainerReport::OpeningQuery().sql, base + QStringLiteral(" order by d.refno"));
    const struct {
        const char *from, *to, *condition;
        QVariantList params;
    } cases[] = {
        {"", "", "", {}},
        {"R1", "", " and d.refno>=?", {"R1"}},
        {"", "R2", " and d.refno<=?", {"R2"}},
        {"R1", "R2", " and d.refno>=? and d.refno<=?", {"R1", "R2"}},
        {" x' ", "", " and d.refno>=?", {" x' "}},
    };
    // The parameters must come in the order of their question marks, from before to. The value "
    // x' " shows that a bound is passed on as typed, blanks and quote included.
    for (const auto& c : cases) {
        const auto q = EContainerReport::RangeQuery(QLatin1String(c.from), QLatin1String(c.to));
        EXPECT_EQ(q.sql, base + QLatin1String(c.condition) + QStringLiteral(" order by d.refno")) << c.from << c.to;
        EXPECT_EQ(q.params, c.params);
    }
    // Tabs divide the line into parts: the preview shows the text before the first tab at the left
    // and the next part centred. The user name is trimmed first.
    EXPECT_EQ(EContainerReport::PageHeader(QStringLiteral(" EDI01 ")),
              QStringLiteral("User : EDI01\tE-Container report\t"));
    // The \p is replaced by the page number when the pages are made, so page one reads "Page: 1".
    EXPECT_EQ(EContainerReport::PageFooter(), QStringLiteral("\tPage: \\p"));
    // Weights get commas between thousands and always three decimals, so 0.25 becomes 0.250.
    EXPECT_EQ(EContainerReport::WeightText(1234567.5), QStringLiteral("1,234,567.500"));
    EXPECT_EQ(EContainerReport::WeightText(0.25), QStringLiteral("0.250"));
}

// Fixture with two lines that belong in the report, R10 with status A and R2 with status U, both
// under kRef1. The lines of kRef2 get status N and are left out.
class EContainerWindow : public ResponseDb {
protected:
    void SetUp() override
    {
        ResponseDb::SetUp();
        own().Execute(
            QStringLiteral(
                "update short_det set edistatus='A', refno='R10', WEIGHT=1500.5 where TRANSNO=? and DECLINE=1"),
            {kRef1});
        own().Execute(QStringLiteral("update short_det set edistatus='U', refno='R2' where TRANSNO=? and DECLINE=2"),
                      {kRef1});
        own().Execute(QStringLiteral("update short_det set edistatus='N', refno='R3' where TRANSNO=?"), {kRef2});
        own().Execute(QStringLiteral("update vorna set EDI_USERID='EDI01' where REC_NO=1"));
        // The form fills its list while loading, so the rows and the user name have to be in place
        // before this call.
        window.Form_Load();
    }
    // Reads the first column as displayed, from top to bottom, so the result also shows the sort
    // order.
    QStringList refs()
    {
        QStringList out;
        for (int r = 0; r < window.TData1->rowCount(); ++r)
            out << window.TData1->data(window.TData1->index(r, 0), Qt::DisplayRole).toString();
        return out;
    }
    // Runs the print preview; the pages it showed.
    platform::PageDocument preview()
    {
        platform::PageDocument doc;
        int shown = 0;
        // The hook answers in place of the user. The document is copied inside it, while the
        // dialog and its PreviewShell still exist.
        const ui::ModalHook old = ui::SetModalHook([&](QDialog& host) {
            ++shown;
            if (auto* shell = host.findChild<PreviewShell*>())
                doc = shell->vp.document();
            return int(QDialog::Accepted);
        });
        window.Command2_Click();
        // The hook holds references to doc and shown, so it must be taken out before this function
        // returns.
        ui::SetModalHook(old);
        EXPECT_EQ(shown, 1);
        return doc;
    }
    // The window is constructed together with the fixture, before SetUp has prepared the data, so
    // loading is left to Form_Load.
    frmRptECont window;
};

TEST_F(EContainerWindow, PreviewShowsHeaderHeadingsRowsAndFooterOnPageOne)
{
    const platform::PageDocument doc = preview();
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.pages[0].orientation, platform::Orientation::Landscape);
    EXPECT_EQ(doc.pages[0].paperCode, platform::paper::A4);
    const auto user = testing_support::FindPageText(doc, QStringLiteral("User : EDI01"), 1);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->size, 16);
    EXPECT_EQ(user->alignment, platform::align::Left);
    const auto title = testing_support::FindPageText(doc, QStringLiteral("E-Container report"), 1);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->alignment, platform::align::Center);
    const auto page = testing_support::FindPageText(doc, QStringLiteral("Page: 1"), 1);
    ASSERT_TRUE(page);
    // y grows down the page, so a larger value puts the page number below the title.
    EXPECT_GT(page->y, title->y);
    for (const char* text : {"Ref. no.", "Container no.", "Weight", "R10", "R2", "1,500.500"})
        EXPECT_TRUE(testing_support::FindPageText(doc, QLatin1String(text), 1)) << text;
    // Every text stays inside the page.
    for (const auto& t : testing_support::PageTexts(doc, 1))
        EXPECT_LE(t.x + t.width, doc.pages[0].widthCm + 1e-9) << t.text.toStdString();

    window.Text1->setText(QStringLiteral("Z"));  // an empty list still previews one page
    // The text box alone changes nothing; this click runs the query again. Z sorts after every R
    // number, so no row is left.
    window.Command3_Click();
    const platform::PageDocument empty = preview();
    ASSERT_EQ(empty.pages.size(), 1);
    EXPECT_TRUE(testing_support::FindPageText(empty, QStringLiteral("Ref. no."), 1));
    EXPECT_TRUE(testing_support::FindPageText(empty, QStringLiteral("Page: 1"), 1));
}

// 60 new lines and the two from the fixture make 62 rows, which need two pages. The header, the
// headings and the page number have to be repeated on both.
TEST_F(EContainerWindow, LongListGoesOnPagesWithHeadingsAndNumbersOnEach)
{
    // The number is padded to two digits, giving R500 to R559, so that text order and number order
    // agree. R10 then comes first and R559 last.
    for (int i = 0; i < 60; ++i)
        Insert(own(), "short_det",
               {{"TRANSNO", kRef2},
                {"DECLINE", 10 + i},
                {"edistatus", "A"},
                {"refno", QStringLiteral("R5%1").arg(i, 2, 10, QLatin1Char('0'))}});
    window.Command3_Click();
    ASSERT_EQ(window.TData1->rowCount(), 62);
    const platform::PageDocument doc = preview();
    ASSERT_EQ(doc.pages.size(), 2);
    // The rows are counted by their leading R. The heading "Ref. no." starts with R as well, so
    // one is taken off for each page.
    int rows = 0;
    for (int page = 1; page <= 2; ++page) {
        EXPECT_TRUE(testing_support::FindPageText(doc, QStringLiteral("User : EDI01"), page)) << page;
        EXPECT_TRUE(testing_support::FindPageText(doc, QStringLiteral("Ref. no."), page)) << page;
        EXPECT_TRUE(testing_support::FindPageText(doc, QStringLiteral("Page: %1").arg(page), page)) << page;
        rows += int(testing_support::PageTextsStarting(doc, QStringLiteral("R"), page).size()) - 1;  // less the heading
    }
    EXPECT_EQ(rows, 62);  // each row once
    EXPECT_TRUE(testing_support::FindPageText(doc, QStringLiteral("R10"), 1));
    EXPECT_TRUE(testing_support::FindPageText(doc, QStringLiteral("R559"), 2));
    EXPECT_FALSE(testing_support::FindPageText(doc, QStringLiteral("R559"), 1));
}

TEST_F(EContainerWindow, EntriesInRefNoOrderAndWithinTheRange)
{
    EXPECT_EQ(refs(), (QStringList{"R10", "R2"}));  // text order
    // Column 9 shows the weight, already formatted by the rule of WeightText.
    EXPECT_EQ(window.TData1->data(window.TData1->index(0, 9), Qt::DisplayRole).toString(), QStringLiteral("1,500.500"));
    window.Command3_Click();
    EXPECT_EQ(refs(), (QStringList{"R10", "R2"}));
    window.Text2->setText(QStringLiteral("R15"));  // text compare: "R10" < "R15" < "R2"
    window.Command3_Click();
    EXPECT_EQ(refs(), QStringList{"R10"});
    // The upper bound R15 is still set. R3 sorts after it, so the range is turned round and
    // matches nothing.
    window.Text1->setText(QStringLiteral("R3"));
    window.Command3_Click();
    EXPECT_TRUE(refs().isEmpty());
    window.Command2_Click();  // no check for rows
    EXPECT_EQ(window.PageHeaderText, QStringLiteral("User : EDI01\tE-Container report\t"));
}

// The file is written only when the list has rows. Otherwise a message appears and an earlier
// export stays as it was.
TEST_F(EContainerWindow, ExportWritesTestHtmlAndAnEmptyListWritesNothing)
{
    window.Command1_Click();
    const QString file = path(QStringLiteral("test.html"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral("Export to file : ") + QDir::toNativeSeparators(file) + QStringLiteral(" เรียบร้อยแล้ว"));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Information);
    const QString html = QString::fromUtf8(readFile(QStringLiteral("test.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Ref. no.</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>R10</td>")));
    // One table row for the headings and one for each of the two entries.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);

    window.Text1->setText(QStringLiteral("Z"));
    window.Command3_Click();
    window.Command1_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ไม่มีข้อมูล"));
    // Comparing with the text read before shows that the second click neither emptied nor rewrote
    // the file.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("test.html"))), html);
}

}  // namespace
