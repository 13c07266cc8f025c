// The Outbox list shows a declaration whose document the VAN program took, and whose day log has
// not told the result yet, as taken and waiting for its log: not as ready to send, and without a
// button to move it.
#include "paperless/PaperlessFixture.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendHandOver.h"
#include "paperless/windows/frmSend.h"

#include <QStyle>
#include <QTableWidget>

namespace {

class OutboxTakenRowTest : public paperless_test::PaperlessEnv {};

TEST_F(OutboxTakenRowTest, ADocumentTakenByTheVanProgramIsShownAsWaitingForItsLog)
{
    const QString doc = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212103015.xml");
    own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', OUT_PATH=? where rec_no=1"),
                  {makeDir(QStringLiteral("van/out"))});
    testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    addDeclaration(QStringLiteral("ABCD000000001"));
    addDeclaration(QStringLiteral("ABCD000000002"));
    const auto leaveWaiting = [&](const QString& ref, const QString& name) {
        SendHandOver::AddPending(own(),
                                 {ref, name, QDateTime(QDate(2026, 12, 12), QTime(0, 0)), QStringLiteral("10:30:15"),
                                  QStringLiteral("20261212"), QStringLiteral("W"), name});
    };
    leaveWaiting(QStringLiteral("ABCD000000001"), doc);  // taken: no longer in the out folder
    const QString waiting = QStringLiteral("ebxml_SHORTDCL_ABCD000000002_20261212103015.xml");
    writeFile(QStringLiteral("van/out/") + waiting, "<x/>");
    leaveWaiting(QStringLiteral("ABCD000000002"), waiting);  // still there

    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    ASSERT_EQ(window.TDBGrid1->rowCount(), 2);
    EXPECT_EQ(window.TDBGrid1->item(0, 4)->text(), OutboxRows::TakenCaption());
    EXPECT_EQ(window.TDBGrid1->item(0, 4)->toolTip(), OutboxRows::TakenTip());
    EXPECT_EQ(window.TDBGrid1->cellWidget(0, 4), nullptr) << "nothing to move";
    // The caption shows whole in its column, not cut to "VAN รับไปแล้..." with the rest in the tooltip.
    const QTableWidget& grid = *window.TDBGrid1;
    const int margin = 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 2;
    EXPECT_GE(grid.columnWidth(4), grid.fontMetrics().horizontalAdvance(OutboxRows::TakenCaption()) + margin);
    EXPECT_EQ(window.TDBGrid1->item(1, 4)->text(), QStringLiteral(u"click ไม่ส่ง"));
    EXPECT_NE(window.TDBGrid1->cellWidget(1, 4), nullptr);
}

}  // namespace
