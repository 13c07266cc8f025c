// A short declaration whose status changes underneath the open editor (a send run, the response
// reader): the editor shows it again as stored, and a save of the stale screen is refused.
#include "shortdecl/windows/EditorFixture.h"

#include "core/ProgramState.h"
#include "decl/QueueRules.h"
#include "paperless/windows/frmBrCont.h"
#include "paperless/windows/frmSend.h"
#include "schema/DemoData.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTableView>

using namespace editor_test;

namespace {

class StatusChangeTest : public EditorEnv {};

TEST_F(StatusChangeTest, SaveOfARecordAcceptedUnderneathIsRefusedAndTheRecordShownAgain)
{
    addShort(QStringLiteral("ABCD000000050"), QStringLiteral("N"));
    addLine(QStringLiteral("ABCD000000050"), 1);
    frmShort& e = open();
    e.mTransno = QStringLiteral("ABCD000000050");
    ASSERT_TRUE(e.GetData());
    ASSERT_FALSE(e.mLocked);
    e.TDBNumber2->setText(QStringLiteral("12"));
    e.mChanged = true;
    // Sent and accepted meanwhile.
    own().Execute("update short_hdr set STATUS='A' where TRANSNO='ABCD000000050'");
    prompter->clear();
    e.SSCommand2_Click();
    ASSERT_EQ(prompter->prompts.size(), 1) << prompter->texts().join(u" | ").toStdString();
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("ABCD000000050")));
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("FINISHED")));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Exclamation);
    platform::Recordset hdr = own().Query("select STATUS, GROSSWGT from short_hdr where TRANSNO='ABCD000000050'");
    EXPECT_EQ(hdr["STATUS"].toString(), "A");
    EXPECT_DOUBLE_EQ(hdr["GROSSWGT"].toDouble(), 10) << "nothing written over the accepted declaration";
    EXPECT_EQ(e.Label4->text(), QStringLiteral("FINISHED"));
    EXPECT_TRUE(e.mLocked);
    EXPECT_FALSE(e.mChanged);
}

// The editor shows a declaration waiting for customs' answer; the status browser puts it back
// into the Outbox ("ไป OUTBOX"): the editor shows it queued at once. Changed again underneath
// (another workstation sent it), the Ref. No. change shows the stored status before it refuses.
TEST_F(StatusChangeTest, TheEditorShowsAPutBackFromTheStatusBrowser)
{
    const QString ref = QStringLiteral("ABCD000000051");
    addShort(ref, QStringLiteral("W"));
    addLine(ref, 1);
    frmShort& e = open();
    e.mTransno = ref;
    ASSERT_TRUE(e.GetData());
    ASSERT_EQ(e.Label4->text(), QStringLiteral(u"รอรับผล"));

    frmBrCont browser;
    browser.Form_Load();
    browser.Option5->setChecked(true);
    for (int r = 0; r < browser.TData1->rowCount(); ++r)
        if (browser.TData1->Field(r, QStringLiteral("TRANSNO")).toString() == ref)
            browser.TDBGrid1->setCurrentIndex(browser.TData1->index(r, 0));
    prompter->clear();
    prompter->answer(platform::mb::Yes);  // the caution that customs may receive it twice
    browser.SSCommand6_Click();
    ASSERT_EQ(status(ref), QStringLiteral("O")) << prompter->texts().join(u" | ").toStdString();
    EXPECT_EQ(e.Label4->text(), QStringLiteral("Outbox"));
    EXPECT_EQ(e.mStatus, QStringLiteral("O"));

    own().Execute("update short_hdr set STATUS='W' where TRANSNO=?", {ref});
    prompter->clear();
    e.SSCommand10_Click();
    EXPECT_EQ(e.Label4->text(), QStringLiteral(u"รอรับผล"));
    EXPECT_EQ(e.mStatus, QStringLiteral("W"));
    ASSERT_FALSE(prompter->prompts.isEmpty());
    EXPECT_EQ(prompter->lastText(), QueueRules::AlreadySentText());
    EXPECT_TRUE(takeRefNoDialogs().isEmpty());
}

// The open editor shows the demo's queued declaration; Send/Receive in the send window sends it
// and files the customs' acceptance: the editor shows it accepted and read-only at once.
class DemoStatusChangeTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        delete frmShort::Loaded();
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
};

TEST_F(DemoStatusChangeTest, SendReceiveRefreshesTheOpenEditor)
{
    const QString demo =
        testing_support::OpenQueuedDemo(path(QStringLiteral("demo")), QStringLiteral(WEXIL_VAN_CLIENT));

    frmShort e;
    e.Form_Load();
    e.Form_Activate();
    e.mTransno = QStringLiteral("DEMO000000001");
    ASSERT_TRUE(e.GetData());
    ASSERT_EQ(e.Label4->text(), QStringLiteral("Outbox"));

    frmSend window;
    window.Form_Load();
    window.Form_Activate();
    window.SSCommand2_Click();
    ASSERT_EQ(core::state()
                  .mConnOwn->Query(QStringLiteral("select STATUS from short_hdr where transno='DEMO000000001'"))
                  .Field(0),
              QStringLiteral("A"));
    EXPECT_EQ(e.Label4->text(), QStringLiteral("FINISHED"));
    EXPECT_TRUE(e.mLocked);
    EXPECT_FALSE(e.SSCommand2->isEnabled() && !e.mLocked);
}

}  // namespace
