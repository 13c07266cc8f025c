// The e-container report: its queries, range, page texts and HTML export.
#include "ResponseFixture.h"

#include "paperless/EContainerReport.h"
#include "paperless/frmRptECont.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

using namespace responses_test;

// Pins the SQL text and its bound values exactly, without opening a database, so a change of
// spacing, alias or ordering in the builder fails here. The formatting helpers are checked on
// fixed inputs in the same way.
TEST(EContainerQueries, OpeningAndRanges)
{
    const QString base = QStringLiteral("select h.*,d.* from short_hdr h,short_det d where h.transno=d.transno and "
                                        "(d.edistatus='A' or d.edistatus='U')");
    EXPECT_EQ(EContainerReport::OpeningQuery().sql, base + QStringLiteral(" order by d.refno"));
    // An empty bound adds neither a condition nor a parameter, so two empty bounds give the
    // opening query again. The last case keeps its spaces and its quote: the value is bound as
    // typed, neither trimmed nor escaped.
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
    for (const auto& c : cases) {
        const auto q = EContainerReport::RangeQuery(QLatin1String(c.from), QLatin1String(c.to));
        EXPECT_EQ(q.sql, base + QLatin1String(c.condition) + QStringLiteral(" order by d.refno")) << c.from << c.to;
        EXPECT_EQ(q.params, c.params);
    }
    // The user name is trimmed here, unlike the range bounds; the tabs part the header's sections.
    EXPECT_EQ(EContainerReport::PageHeader(QStringLiteral(" EDI01 ")), QStringLiteral("User : EDI01\tE-Container report\t"));
    EXPECT_EQ(EContainerReport::PageFooter(), QStringLiteral("\tPage: \\p"));
    EXPECT_EQ(EContainerReport::WeightText(1234567.5), QStringLiteral("1,234,567.500"));
    EXPECT_EQ(EContainerReport::WeightText(0.25), QStringLiteral("0.250"));
}

// The window is a member, so it is constructed before SetUp opens the databases; its data is
// loaded only by Form_Load.
class EContainerWindow : public ResponseDb {
protected:
    void SetUp() override
    {
        ResponseDb::SetUp();
        own().Execute(QStringLiteral("update short_det set edistatus='A', refno='R10', WEIGHT=1500.5 where TRANSNO=? and DECLINE=1"), {kRef1});
        own().Execute(QStringLiteral("update short_det set edistatus='U', refno='R2' where TRANSNO=? and DECLINE=2"), {kRef1});
        // Status N lies outside the query's A and U, so R3 must not appear in any list below.
        own().Execute(QStringLiteral("update short_det set edistatus='N', refno='R3' where TRANSNO=?"), {kRef2});
        own().Execute(QStringLiteral("update vorna set EDI_USERID='EDI01' where REC_NO=1"));
        // Comes after the updates because the tests check the list as loaded, before any button is
        // pressed.
        window.Form_Load();
    }
    QStringList refs()
    {
        QStringList out;
        for (int r = 0; r < window.TData1->rowCount(); ++r)
            out << window.TData1->data(window.TData1->index(r, 0), Qt::DisplayRole).toString();
        return out;
    }
    frmRptECont window;
};

TEST_F(EContainerWindow, EntriesInRefNoOrderAndWithinTheRange)
{
    EXPECT_EQ(refs(), (QStringList{"R10", "R2"}));  // text order
    EXPECT_EQ(window.TData1->data(window.TData1->index(0, 9), Qt::DisplayRole).toString(), QStringLiteral("1,500.500"));
    // Both range boxes are still empty, so this must give the opening list again.
    window.Command3_Click();
    EXPECT_EQ(refs(), (QStringList{"R10", "R2"}));
    window.Text2->setText(QStringLiteral("R15"));  // text compare: "R10" < "R15" < "R2"
    window.Command3_Click();
    EXPECT_EQ(refs(), QStringList{"R10"});
    // The upper bound R15 still stands, and as text "R3" comes after it, so the range is reversed
    // and matches nothing.
    window.Text1->setText(QStringLiteral("R3"));
    window.Command3_Click();
    EXPECT_TRUE(refs().isEmpty());
    window.Command2_Click();  // no check for rows
    EXPECT_EQ(window.PageHeaderText, QStringLiteral("User : EDI01\tE-Container report\t"));
}

TEST_F(EContainerWindow, ExportWritesTestHtmlAndAnEmptyListWritesNothing)
{
    window.Command1_Click();
    const QString file = path(QStringLiteral("test.html"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(prompter->lastText(), QStringLiteral("Export to file : ") + QDir::toNativeSeparators(file) + QStringLiteral(" เรียบร้อยแล้ว"));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Information);
    const QString html = QString::fromUtf8(readFile(QStringLiteral("test.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Ref. no.</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>R10</td>")));
    // One heading row and the two entries, R10 and R2.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);

    // "Z" sorts after every "R" reference, which empties the list.
    window.Text1->setText(QStringLiteral("Z"));
    window.Command3_Click();
    window.Command1_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ไม่มีข้อมูล"));
    // The refused export must leave the earlier file as it was, neither emptied nor rewritten.
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("test.html"))), html);
}

}  // namespace
