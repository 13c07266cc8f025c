// A window's status change is a compare-and-set on the status it showed, refused while a send run
// holds the declaration; what the user is told names what happened.
#include "core/ProgramState.h"
#include "decl/HandOver.h"
#include "platform/Clock.h"
#include "support/SilentLock.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>

namespace {

using shortdecl::Status;
using shortdecl::HandOver::Change;
using testing_support::DbEnv;

// Runs one status change per table row against a real test database and checks what came of it.
// Each case seeds a header, perhaps a SEND_PENDING mark and perhaps a SEND_LOCK row, then passes
// the shown and wanted status to SetStatus. The Change that comes back goes to ChangeText, whose
// wording is compared with the table. The tables are read again afterwards, so a refusal that
// still wrote something fails too.
const QString kRef = QStringLiteral("ABCD000000001");
const QString kShownAgain = QStringLiteral(u"รายการจะแสดงใหม่ตามที่บันทึกไว้");

class HandOverTest : public DbEnv {};

// The mark in SEND_PENDING is what refuses a change, while the lock row only decides how the
// refusal is worded. That is why "out of the Outbox" succeeds under a live lock without a mark,
// and a marked declaration is refused even with no lock row at all.
TEST_F(HandOverTest, AStatusChangeHappensOnlyFromTheStatusShownAndNeverWhileARunHoldsIt)
{
    // Live and Old are locks of another machine, told apart by their BEAT and age. Gone is a lock
    // of this machine whose process no longer runs.
    enum class Lock { None, Live, Old, Gone };
    struct Case {
        const char* what;
        QVariant stored;  // the STATUS stored (Null: none); "<none>": no declaration
        QString shown;
        Status to;
        bool marked;  // a send run's mark
        Lock lock;
        Change::Outcome outcome;
        QString text;
    };
    // One reading feeds both the seeded lock rows and the expected texts. The texts show seconds,
    // so separate readings could differ by one and fail the comparison.
    const QDateTime now = platform::Clock::now();
    // Must match the STARTED of a Live lock below: with now at 10:00:00 the text says 09:59:30.
    const QString since = now.addSecs(-30).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Must match the STARTED of an Old lock: with now at 10:00:00 the text says 07:00:00.
    const QString oldSince = now.addSecs(-3 * 3600).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Silent since this workstation first saw it (its own clock), whatever the holder wrote.
    const QString shownNow = now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside a value would
    // not be taken for a placeholder.
    const QString held = QStringLiteral(u"Ref. No. %1 กำลังถูกส่งจากเครื่อง OTHER-PC (เริ่มเมื่อ %2) จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้\r\n"
                                        u"กรุณารอให้ส่งเสร็จก่อน")
                             .arg(kRef, since);
    // Closing sentence shared by the refusals where the run ended before its result was known; a
    // live run gets a different one.
    const QString stopped = QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูล เพื่อตรวจสอบผลการส่งก่อน");
    // A Null status matches a shown "N", so the first row is a change and not a Moved. In "sent
    // meanwhile" the window showed O but W is stored: the outcome is Moved, W stays, and the text
    // names the status found.
    const Case cases[] = {
        {"queued from Null", QVariant(), QStringLiteral("N"), Status::Outbox, false, Lock::None,
         Change::Outcome::Changed, QString()},
        {"out of the Outbox", QStringLiteral("O"), QStringLiteral("O"), Status::NotSent, false, Lock::Live,
         Change::Outcome::Changed, QString()},
        {"sent meanwhile", QStringLiteral("W"), QStringLiteral("O"), Status::NotSent, false, Lock::None,
         Change::Outcome::Moved,
         QStringLiteral(u"Ref. No. %1 ถูกส่งจากเครื่องอื่นไปแล้ว (สถานะ รอรับผล) จึงไม่ได้เปลี่ยนสถานะ\r\n").arg(kRef)
             + kShownAgain},
        {"queued meanwhile", QStringLiteral("O"), QStringLiteral("N"), Status::Outbox, false, Lock::None,
         Change::Outcome::Moved,
         QStringLiteral(u"สถานะของ Ref. No. %1 ถูกเปลี่ยนเป็น Outbox จากเครื่องอื่นแล้ว จึงไม่ได้เปลี่ยนสถานะ\r\n").arg(kRef)
             + kShownAgain},
        {"held by a live run", QStringLiteral("O"), QStringLiteral("O"), Status::NotSent, true, Lock::Live,
         Change::Outcome::Held, held},
        {"held by a run silent longer than the lock's seconds", QStringLiteral("O"), QStringLiteral("O"),
         Status::NotSent, true, Lock::Old, Change::Outcome::Held,
         QStringLiteral(u"Ref. No. %1 ถูกส่งจากเครื่อง OTHER-PC (เริ่มเมื่อ %2) แต่การส่งหยุดไปก่อนทราบผล "
                        u"จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้\r\n"
                        u"เครื่อง OTHER-PCไม่ได้แจ้งว่ายังส่งอยู่ตั้งแต่ %3 (เครื่องอาจดับหรือโปรแกรมหยุดทำงาน)\r\n")
                 .arg(kRef, oldSince, shownNow)
             + stopped},
        {"held by this workstation's program that is gone", QStringLiteral("O"), QStringLiteral("O"), Status::NotSent,
         true, Lock::Gone, Change::Outcome::Held, QString()},
        {"held, its run's lock gone", QStringLiteral("O"), QStringLiteral("O"), Status::Deleted, true, Lock::None,
         Change::Outcome::Held,
         QStringLiteral(u"Ref. No. %1 ถูกส่งไปแล้ว แต่การส่งหยุดไปก่อนทราบผล จึงแก้ไขหรือเปลี่ยนสถานะไม่ได้\r\n").arg(kRef)
             + stopped},
        {"gone", QStringLiteral("<none>"), QStringLiteral("O"), Status::NotSent, false, Lock::None,
         Change::Outcome::Gone, QStringLiteral(u"ไม่พบ Ref. No. %1 แล้ว จึงไม่ได้เปลี่ยนสถานะ\r\n").arg(kRef) + kShownAgain},
    };
    // All cases share one database, so a lock or mark left by the previous case would change the
    // next outcome; the three tables are emptied first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from short_hdr"));
        own().Execute(QStringLiteral("delete from SEND_PENDING"));
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        if (c.stored != QVariant(QStringLiteral("<none>")))
            testing_support::Insert(own(), "short_hdr", {{"TRANSNO", kRef}, {"STATUS", c.stored}});
        if (c.marked)
            testing_support::Insert(own(), "SEND_PENDING", {{"TRANSNO", kRef}, {"FILENAME", "ebxml_SHORTDCL_x.xml"}});
        switch (c.lock) {
        case Lock::None: break;
        case Lock::Live:
        case Lock::Old:
            // An Old lock has no BEAT at all, so its silence cannot be read from the row and has
            // to be observed.
            testing_support::Insert(own(), "SEND_LOCK",
                                    {{"LOCKNAME", "SEND"},
                                     {"WORKSTATION", "OTHER-PC"},
                                     {"PID", 4242},
                                     {"STARTED", c.lock == Lock::Live ? now.addSecs(-30) : now.addSecs(-3 * 3600)},
                                     {"BEAT", c.lock == Lock::Live ? now.addSecs(-5) : QVariant()}});
            // Comes after the insert and before SetStatus, so the lock already counts as silent
            // when the change is asked for.
            if (c.lock == Lock::Old)
                testing_support::WatchLockGoSilent(own());
            break;
        case Lock::Gone:
            testing_support::Insert(own(), "SEND_LOCK",
                                    {{"LOCKNAME", "SEND"},
                                     {"WORKSTATION", shortdecl::HandOver::Workstation()},
                                     {"PID", 0x7ffffffe},
                                     {"STARTED", now.addSecs(-30)}});
            break;
        }
        const Change change = shortdecl::HandOver::SetStatus(own(), kRef, c.shown, c.to);
        // Cast to int so that a failure prints numbers, as a scoped enum has no stream output.
        EXPECT_EQ(int(change.outcome), int(c.outcome));
        const QString text = shortdecl::HandOver::ChangeText(kRef, change);
        // This text names the machine the test runs on, so only its fixed part is checked and the
        // table leaves the text empty.
        if (c.lock == Lock::Gone) {
            EXPECT_TRUE(text.contains(QStringLiteral(u"หยุดไปก่อนทราบผล"))) << text.toStdString();
        } else {
            EXPECT_EQ(text, c.text);
        }
        const platform::Recordset rs =
            own().Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {kRef});
        // A change must store the letter of the wanted status; a refusal must leave the stored
        // value as seeded. The "gone" case has no row to compare.
        if (c.outcome == Change::Outcome::Changed) {
            EXPECT_EQ(rs.Field(0).toString(), shortdecl::ToLetter(c.to));
        } else if (!rs.IsEOF()) {
            EXPECT_EQ(rs.Field(0), c.stored) << "changed though refused";
        }
        EXPECT_EQ(own().Query(QStringLiteral("select count(*) from SEND_PENDING")).Field(0).toInt(), c.marked ? 1 : 0)
            << "a hold is cleared only by a send run";
    }
}

}  // namespace
