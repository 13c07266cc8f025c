// After each answer the user gives the send window (a held answer's Yes or No, a release's OK), the
// window stays in front with the focus, its list read again, and a message of its own tells what
// was done. The message boxes close as under a window manager: once a box has closed nothing of the
// program is active until the window manager hands the program's window back, after the window's
// own handling of the click has ended and the row's button that went with its row is gone.
#include "paperless/PaperlessFixture.h"
#include "paperless/OutboxRows.h"
#include "paperless/SendHandOver.h"
#include "paperless/windows/SendWindowOverAnEditor.h"
#include "paperless/windows/frmSend.h"
#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

namespace {

namespace mb = platform::mb;
namespace ho = shortdecl::HandOver;

const QString kHeld = QStringLiteral("ABCD000000001");
const QString kTaken = QStringLiteral("ABCD000000002");
const QString kTakenDoc = QStringLiteral("ebxml_SHORTDCL_ABCD000000002_20261212103015.xml");
// Customs' stamp of the answer held.
const QString kStamp = QStringLiteral("2026-12-15T10:00:00");

class SendWindowAnswersTest : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        own().Execute(QStringLiteral("update vorna set PROFILE='ABCD', OUT_PATH=? where rec_no=1"),
                      {makeDir(QStringLiteral("van/out"))});
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    }
    // A declaration waiting for customs, sent twice with the same figures; customs' rejection
    // stamped kStamp is held: either document's.
    void addHeld()
    {
        addDeclaration(kHeld, {{QStringLiteral("STATUS"), QStringLiteral("W")}});
        addLine(kHeld, 1, {{QStringLiteral("WEIGHT"), 10}});
        SentDocuments::Keep(own(), kHeld, QStringLiteral("first.xml"), QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5)));
        SentDocuments::Keep(own(), kHeld, QStringLiteral("second.xml"),
                            QDateTime(QDate(2026, 12, 14), QTime(15, 30, 45)));
        const SentDocuments::Received rejection{
            QStringLiteral("SDCR"), kStamp, QDate(2026, 12, 15), QStringLiteral("10:00:00"), {}};
        SentDocuments::AddEvidence(own(), kHeld, rejection, 1);
        SentDocuments::Store(own(), kHeld, SentDocuments::Settle(own(), kHeld));
    }
    // A declaration whose document the VAN program took and no day log told of ("U"): releasable.
    void addReleasable()
    {
        addDeclaration(kTaken);
        SendHandOver::AddPending(own(), {kTaken, kTakenDoc, QDateTime(QDate(2026, 12, 12), QTime(0, 0)),
                                         QStringLiteral("10:30:15"), QStringLiteral("20261212"), QStringLiteral("U"),
                                         kTakenDoc});
    }
};

// The question shows customs' stamp as the window writes dates and times, beside the documents'.
TEST_F(SendWindowAnswersTest, TheHeldAnswersQuestionShowsTheStampInTheFormOfTheDates)
{
    addHeld();
    const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kHeld);
    ASSERT_EQ(held.kind, SentDocuments::Answer::Kind::Held);
    const QString question = ho::PlaceQuestion(kHeld, held);
    EXPECT_TRUE(question.contains(QStringLiteral(u"ลงเวลา 15/12/2026 10:00:00 ของ Ref. No. ") + kHeld))
        << question.toStdString();
    EXPECT_FALSE(question.contains(kStamp)) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("14/12/2026 09:00:05"))) << question.toStdString();
    const struct {
        const char* stamp;
        const char* shown;
    } stamps[] = {
        {"2026-12-15T10:00:00", "15/12/2026 10:00:00"},
        {"2026-12-15 10:00:00", "15/12/2026 10:00:00"},
        {"2026-12-15T10:00:00+07:00", "15/12/2026 10:00:00"},
        {"2026-12-15", "15/12/2026"},
        {"15/12/2026", "15/12/2026"},
        // A stamp that names its minute alone is shown as a minute: "07:39:00" would read as an
        // answer made before documents sent at 07:39:02.
        {"2026-12-15T07:39", "15/12/2026 07:39"},
        {"2026-12-15 07:39", "15/12/2026 07:39"},
        {"2026-12-15T07:39+07:00", "15/12/2026 07:39"},
        {"15/12/2026 07:39", "15/12/2026 07:39"},
        {"2026-12-15T07:39:00", "15/12/2026 07:39:00"},
        {"no stamp", "no stamp"},
    };
    for (const auto& s : stamps)
        EXPECT_EQ(ho::StampShown(QLatin1String(s.stamp)), QLatin1String(s.shown)) << s.stamp;
}

TEST_F(SendWindowAnswersTest, TheWindowStaysInFrontAfterEachAnswerAndTellsWhatWasDone)
{
    struct Case {
        const char* what;
        const char* button;  // the name of the row's button pressed
        int answer;
        QString row;
    };
    const Case cases[] = {
        {"the held answer's Yes", "held%1", mb::Yes, kHeld},
        {"the held answer's No", "held%1", mb::No, kHeld},
        {"the release", "release%1", mb::Yes, kTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SENT_DOC_DET"));
        own().Execute(QStringLiteral("delete from SENT_DOC"));
        own().Execute(QStringLiteral("delete from SENT_ANSWER"));
        own().Execute(QStringLiteral("delete from SEND_PENDING"));
        own().Execute(QStringLiteral("delete from short_det"));
        own().Execute(QStringLiteral("delete from short_hdr"));
        addHeld();
        addReleasable();
        const SentDocuments::Answer held = SentDocuments::HeldAnswer(own(), kHeld);
        ASSERT_EQ(held.awaiting.size(), 2);

        paperless_test::SendWindowOverAnEditor shown;
        shown.boxes->handBackLater = true;
        ASSERT_NO_FATAL_FAILURE(shown.open({1024, 698}));
        frmSend* window = shown.window;
        int r = 0;
        while (r < window->TDBGrid1->rowCount() && window->TDBGrid1->item(r, 0)->text() != c.row)
            ++r;
        ASSERT_LT(r, window->TDBGrid1->rowCount());
        auto* button = window->TDBGrid1->findChild<QPushButton*>(QString::fromLatin1(c.button).arg(r));
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::MouseFocusReason);  // pressed with the mouse
        ASSERT_TRUE(button->hasFocus());

        // The question with what each answer does, as the row stood when it was pressed.
        const QString question =
            c.row == kHeld ? OutboxRows::PlaceQuestion(own(), window->OutboxArray()[r]) : QString();
        shown.boxes->clear();
        shown.boxes->answer(c.answer);
        button->click();
        // The button pressed is gone once the click has ended; then the window manager hands the
        // program's window back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setActiveWindow(&shown.area);
        const QStringList behind =
            paperless_test::NotInFront(shown.area, shown.frame, QStringLiteral("after the answer"))
            + paperless_test::FocusOutside(window, QStringLiteral("after the answer"));
        EXPECT_TRUE(behind.isEmpty()) << behind.join(u'\n').toStdString();

        QStringList told;
        if (c.row == kHeld) {
            const SentDocuments::Document to = c.answer == mb::Yes ? held.awaiting.last() : held.awaiting.first();
            told = QStringList{question,
                               frmSend::PlacedText(kHeld, held, to, hdr(kHeld, QStringLiteral("STATUS")).toString())};
            EXPECT_TRUE(question.startsWith(ho::PlaceQuestion(kHeld, held)));
            EXPECT_TRUE(question.contains(QStringLiteral(u"เมื่อกด Yes : สถานะเปลี่ยนเป็นปฏิเสธ (E)")))
                << question.toStdString();
            EXPECT_TRUE(question.endsWith(OutboxRows::FinalText())) << question.toStdString();
            // The later document's rejection gives the status; the earlier one's leaves the later
            // awaiting its own answer.
            EXPECT_EQ(hdr(kHeld, QStringLiteral("STATUS")).toString(),
                      c.answer == mb::Yes ? QStringLiteral("E") : QStringLiteral("W"));
            EXPECT_TRUE(frmSend::PlacedText(kHeld, held, to).contains(SentDocuments::Described(to)));
            // The word says nothing of the other document: it awaits its own answer or keeps the
            // one it has, as the question said; no box calls it never received.
            const QString placed = frmSend::PlacedText(kHeld, held, to);
            EXPECT_FALSE(placed.contains(QStringLiteral(u"ไม่ถึงกรมศุลฯ"))) << placed.toStdString();
            EXPECT_TRUE(placed.contains(QStringLiteral(u"ข้อมูลที่ส่งครั้งอื่นยังรอผลของตัวเองจากกรมศุลฯ หรือคงผลที่ได้รับไว้แล้ว")))
                << placed.toStdString();
        } else {
            told = QStringList{ho::ReleaseQuestion(kTaken, kTakenDoc), frmSend::ReleasedText(kTaken)};
            EXPECT_FALSE(ho::HeldBy(own(), kTaken)) << "released";
        }
        EXPECT_EQ(shown.boxes->texts(), told);
        ASSERT_FALSE(shown.boxes->prompts.isEmpty());
        EXPECT_EQ(shown.boxes->prompts.last().icon(), mb::Information);
        platform::SetPrompter(prompter);
    }
}

// A run of this workstation that ended without releasing the send lock refuses every release until
// a Send/Receive takes it over: the Outbox offers none then, and tells why and what to do, naming
// this workstation as itself. So too while another workstation's run holds the lock.
TEST_F(SendWindowAnswersTest, NoReleaseIsOfferedWhileARunHoldsTheLock)
{
    addReleasable();
    const struct {
        const char* what;
        bool dead;       // this workstation's run is gone
        bool otherRuns;  // another workstation's run holds the lock
        bool offered;
        const char* tells;
    } cases[] = {
        {"no run", false, false, true, ""},
        {"this workstation's run is gone", true, false, false, "การส่งข้อมูลจากเครื่องนี้"},
        {"another workstation's run", false, true, false, "การส่งข้อมูลจากเครื่อง OTHERPC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SEND_LOCK"));
        if (c.dead) {
            ASSERT_NO_FATAL_FAILURE(leaveDeadRun());
        }
        if (c.otherRuns) {
            own().Execute(QStringLiteral(
                "insert into SEND_LOCK (LOCKNAME,WORKSTATION,PID,RUNID) values ('SEND','OTHERPC',1,'r')"));
        }
        frmSend window;
        window.Form_Load();
        window.Form_Activate();
        ASSERT_EQ(window.TDBGrid1->rowCount(), 1);
        auto* button = qobject_cast<QPushButton*>(window.TDBGrid1->cellWidget(0, 4));
        EXPECT_EQ(button != nullptr, c.offered);
        if (c.offered) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), OutboxRows::ReleaseCaption());
            continue;
        }
        const QTableWidgetItem* cell = window.TDBGrid1->item(0, 4);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(), OutboxRows::NotReleasableCaption());
        EXPECT_TRUE(cell->toolTip().contains(QString::fromUtf8(c.tells))) << cell->toolTip().toStdString();
        EXPECT_FALSE(cell->toolTip().contains(ho::Workstation())) << "this workstation named as another";
        // What the release would be told, were it pressed, is what the row tells.
        const ho::Release refused = ho::ReleaseTaken(own(), kTaken, kTakenDoc, QStringLiteral("CLERK"));
        EXPECT_NE(refused.outcome, ho::Release::Outcome::Released);
        EXPECT_EQ(ho::ReleaseText(kTaken, refused), cell->toolTip());
    }
}

}  // namespace
