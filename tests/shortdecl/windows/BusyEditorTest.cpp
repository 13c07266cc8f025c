// The editor's check before a sent declaration is edited (who holds it, what is stored) on a
// database another workstation holds in a write of its own: the user is told in Thai which
// workstation writes and to press again, never the error report; the window's timers fire while
// it waits, and the declaration stays read-only. A re-read of the stored status (after a send run
// or another window changed statuses) that meets a busy database is shown in place of the status,
// and nothing can be edited until a re-read succeeds: then the window shows what is stored.
#include "shortdecl/windows/EditorFixture.h"

#include "decl/QueueRules.h"
#include "support/BusyHolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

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

// A declaration not yet sent is open, editable; another workstation holds the database while the
// window re-reads its status. Cases: it was queued to the Outbox meanwhile (shown so once the
// window can read again, read-only); nothing changed (editable again, as before); a queued one,
// read-only, unchanged (read-only again). The search ("ค้นหาโดย") stays open throughout.
TEST_F(BusyEditorTest, AReReadThatMeetsABusyDatabaseLetsNothingBeEditedUntilItCanRead)
{
    const struct {
        const char* what;
        const char* storedBefore;
        const char* storedMeanwhile;
        bool lockedAfter;
    } cases[] = {
        {"queued meanwhile", "N", "O", true},
        {"unchanged", "N", "N", false},
        {"queued, unchanged", "O", "O", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute("delete from short_det");
        own().Execute("delete from short_hdr");
        addShort(QStringLiteral("ABCD000000001"), QString::fromLatin1(c.storedBefore));
        addLine(QStringLiteral("ABCD000000001"), 1);
        frmShort& e = open();
        e.mTransno = QStringLiteral("ABCD000000001");
        ASSERT_TRUE(e.GetData());
        e.mChanged = false;
        ASSERT_EQ(e.mLocked, QLatin1String(c.storedBefore) == QLatin1String("O"));
        const QString shownBefore = e.Label4->text();
        {
            testing_support::BusyHolder other(own().ConnectionString());
            ASSERT_TRUE(other.hold("BEGIN EXCLUSIVE"));
            e.StoredStatusChanged();
        }
        EXPECT_TRUE(e.StatusUnread());
        EXPECT_TRUE(e.mLocked) << "the window lets the user edit what it could not read again";
        EXPECT_TRUE(e.TDBCombo2->isEnabled()) << "the search greyed while the window waits to read";
        EXPECT_TRUE(e.Text3->isReadOnly());
        EXPECT_FALSE(e.SaveRecord());
        EXPECT_TRUE(e.Label4->text().startsWith(QStringLiteral(u"อ่านสถานะล่าสุดของรายการนี้ไม่ได้ : ")))
            << e.Label4->text().toStdString();
        EXPECT_TRUE(prompter->texts().isEmpty()) << prompter->texts().join('\n').toStdString();
        own().Execute("update short_hdr set STATUS=? where TRANSNO='ABCD000000001'",
                      {QString::fromLatin1(c.storedMeanwhile)});
        // The window reads again by itself.
        QElapsedTimer waited;
        waited.start();
        while (e.StatusUnread() && waited.elapsed() < 30000) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        ASSERT_FALSE(e.StatusUnread()) << "the window did not read the status again";
        EXPECT_EQ(e.mLocked, c.lockedAfter);
        EXPECT_EQ(e.Text3->isReadOnly(), c.lockedAfter);
        EXPECT_TRUE(e.TDBCombo2->isEnabled()) << "the search greyed after the re-read";
        EXPECT_TRUE(e.Text2->isEnabled() && !e.Text2->isReadOnly()) << "the search greyed after the re-read";
        EXPECT_EQ(e.mStatus, QString::fromLatin1(c.storedMeanwhile));
        if (c.lockedAfter)
            EXPECT_EQ(e.Label4->text(), QueueRules::ForStatus(QStringLiteral("O")).caption);
        else
            EXPECT_EQ(e.Label4->text(), shownBefore);
    }
}

}  // namespace
