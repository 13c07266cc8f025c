// The editor's check before a sent declaration is edited (who holds it, what is stored) on a
// database another workstation holds in a write of its own: the user is told in Thai which
// workstation writes and to press again, never the error report; the window's timers fire while
// it waits, and the declaration stays read-only.
#include "shortdecl/windows/EditorFixture.h"

#include "support/BusyHolder.h"

using namespace editor_test;

namespace {

class BusyEditorTest : public EditorEnv {};

TEST_F(BusyEditorTest, AnEditCheckOnABusyDatabaseTellsWhoWritesAndWhatToDo)
{
    addShort(QStringLiteral("ABCD000000001"), QStringLiteral("O"));
    addLine(QStringLiteral("ABCD000000001"), 1);
    frmShort& e = open();
    e.mTransno = QStringLiteral("ABCD000000001");
    e.GetData();
    e.mChanged = false;
    ASSERT_TRUE(e.mLocked);
    testing_support::BusyHolder other(own().ConnectionString());
    prompter->clear();
    ASSERT_TRUE(other.hold("BEGIN EXCLUSIVE"));
    e.SSCommand13_Click();
    EXPECT_FALSE(other.holding()) << "nothing waited for the other workstation";
    EXPECT_TRUE(other.firedWhileWaiting()) << "the window's timer did not fire while the check waited";
    // Nobody can read who writes while the whole database is held.
    EXPECT_EQ(prompter->texts(), QStringList{testing_support::BusyText(QStringLiteral(u"เครื่องอื่น"))});
    EXPECT_TRUE(e.mLocked);
    EXPECT_FALSE(e.mEditSent);
}

}  // namespace
