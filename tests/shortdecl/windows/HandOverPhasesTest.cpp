// Two workstations on one demo database: A presses Send/Receive while B, whose windows show the
// Outbox as it stood before, edits the queued declaration and saves it queued again, clicks
// "don't send" or "send" on a stale row, or moves it out of the Outbox from a fresh list, at each
// phase of A's run: before A reads its list under the send lock, list read and the document not
// yet written, handed to the VAN and not judged, judged (sent, the response not yet read). Whatever B does, no
// declaration goes to the VAN twice, the figures the customs' acceptance writes back are those of the document sent,
// and every change refused is told in Thai; B's windows read their lists again.
#include "shortdecl/windows/HandOverFixture.h"

#include <QTemporaryDir>
#include <cctype>
#include <xlsxwriter.h>
#include <functional>
#include <memory>

namespace {

namespace mb = platform::mb;

using namespace handover_test;

enum class Phase { BeforeHandOver, ListReadNotWritten, HandedOverNotJudged, Judged };

const char* nameOf(Change c)
{
    switch (c) {
    case Change::EditSavedAndQueued: return "edit saved and queued again";
    case Change::DontSendStaleRow: return "\"don't send\" on a stale row";
    case Change::SendStaleRow: return "\"send\" on a stale row";
    case Change::MoveOutFreshList: return "moved out of the Outbox";
    }
    return "";
}
const char* nameOf(Phase p)
{
    switch (p) {
    case Phase::BeforeHandOver: return "before the hand-over";
    case Phase::ListReadNotWritten: return "list read, document not written";
    case Phase::HandedOverNotJudged: return "handed over, not judged";
    case Phase::Judged: return "judged";
    }
    return "";
}

// What B is told.
enum class Told { Nothing, HeldByA, SentElsewhere, QueuedElsewhere, StatusChangedOnSave };

struct Case {
    Change change;
    Phase phase;
    Told told;
    int handedOver;  // documents of X the VAN took, after A's run and then B's own Send/Receive
    bool edited;     // B's figures stored and sent
};
// clang-format off
const Case kCases[] = {
    {Change::EditSavedAndQueued, Phase::BeforeHandOver,      Told::Nothing,             1, true},
    {Change::EditSavedAndQueued, Phase::ListReadNotWritten,  Told::Nothing,             1, true},
    {Change::EditSavedAndQueued, Phase::HandedOverNotJudged, Told::HeldByA,             1, false},
    {Change::EditSavedAndQueued, Phase::Judged,              Told::StatusChangedOnSave, 1, false},
    {Change::DontSendStaleRow,   Phase::BeforeHandOver,      Told::Nothing,             0, false},
    {Change::DontSendStaleRow,   Phase::ListReadNotWritten,  Told::Nothing,             0, false},
    {Change::DontSendStaleRow,   Phase::HandedOverNotJudged, Told::HeldByA,             1, false},
    {Change::DontSendStaleRow,   Phase::Judged,              Told::SentElsewhere,       1, false},
    {Change::SendStaleRow,       Phase::BeforeHandOver,      Told::QueuedElsewhere,     1, false},
    {Change::SendStaleRow,       Phase::ListReadNotWritten,  Told::QueuedElsewhere,     1, false},
    {Change::SendStaleRow,       Phase::HandedOverNotJudged, Told::HeldByA,             1, false},
    {Change::SendStaleRow,       Phase::Judged,              Told::SentElsewhere,       1, false},
    {Change::MoveOutFreshList,   Phase::BeforeHandOver,      Told::Nothing,             0, false},
    {Change::MoveOutFreshList,   Phase::ListReadNotWritten,  Told::Nothing,             0, false},
    {Change::MoveOutFreshList,   Phase::HandedOverNotJudged, Told::HeldByA,             1, false},
    {Change::MoveOutFreshList,   Phase::Judged,              Told::Nothing,             1, false},
};
// clang-format on

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = std::string(nameOf(info.param.change)) + "_" + nameOf(info.param.phase);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

class HandOverPhasesTest : public TwoWorkstationsOnTheDemo, public testing::WithParamInterface<Case> {};

TEST_P(HandOverPhasesTest, NoChangeOfAnotherWorkstationReachesTheDeclarationUnlessItIsStillAsShown)
{
    const Case& c = GetParam();
    {
        const double original = storedWeight();
        ASSERT_NE(original, kEditedWeight);

        // B's windows as they stood before A's run.
        if (c.change == Change::SendStaleRow) {
            own().Execute(QStringLiteral("update short_hdr set STATUS='N' where TRANSNO=?"), {kX});
            b = openSendWindow();
            ASSERT_GE(rowOf(b->NotSentArray()), 0);
            own().Execute(QStringLiteral("update short_hdr set STATUS='O' where TRANSNO=?"), {kX});  // queued by A
        } else {
            b = openSendWindow();
            ASSERT_GE(rowOf(b->OutboxArray()), 0);
        }
        if (c.change == Change::EditSavedAndQueued) {
            editInB();
            if (HasFatalFailure())
                return;
        }
        a = openSendWindow();
        ASSERT_GE(rowOf(a->OutboxArray()), 0);
        prompter->clear();

        // B's change, at A's phase.
        QString told;        // what B is expected to be told
        QString statusSeen;  // X's status when B acted
        bool acted = false;
        bool listsCurrent = false;  // B's window shows the lists as stored once B has acted
        const auto act = [&] {
            if (acted)
                return;
            acted = true;
            statusSeen = status();
            const qsizetype before = prompter->prompts.size();
            bChanges(c.change);
            switch (c.told) {
            case Told::Nothing: break;
            case Told::HeldByA: told = heldText(); break;
            case Told::SentElsewhere:
                told = QStringLiteral(u"Ref. No. %1 ถูกส่งจากเครื่องอื่นไปแล้ว (สถานะ รอรับผล) จึงไม่ได้เปลี่ยนสถานะ\r\n"
                                      u"รายการจะแสดงใหม่ตามที่บันทึกไว้")
                           .arg(kX);
                break;
            case Told::QueuedElsewhere:
                told = QStringLiteral(u"สถานะของ Ref. No. %1 ถูกเปลี่ยนเป็น Outbox จากเครื่องอื่นแล้ว จึงไม่ได้เปลี่ยนสถานะ\r\n"
                                      u"รายการจะแสดงใหม่ตามที่บันทึกไว้")
                           .arg(kX);
                break;
            case Told::StatusChangedOnSave:
                told = QStringLiteral(u"Ref. No. %1 เปลี่ยนสถานะเป็น รอรับผล แล้ว ไม่ได้บันทึกการแก้ไข ข้อมูลจะแสดงใหม่ตามที่บันทึกไว้")
                           .arg(kX);
                break;
            }
            Q_UNUSED(before);
            const frmSend* window = c.change == Change::MoveOutFreshList ? fresh.get() : b.get();
            if (window) {
                const auto refs = [](const QVector<OutboxRows::Row>& rows) {
                    QStringList out;
                    for (const OutboxRows::Row& r : rows)
                        out << r.transno;
                    return out;
                };
                listsCurrent = refs(window->OutboxArray()) == refs(OutboxRows::Queued(own()))
                               && refs(window->NotSentArray()) == refs(OutboxRows::NotQueued(own()));
            }
        };
        SendReceive::Context& run = a->mRun;
        QMetaObject::Connection hook;
        switch (c.phase) {
        case Phase::BeforeHandOver:
            hook = QObject::connect(&run, &SendReceive::Context::runningChanged, [&](bool running) {
                if (running)
                    act();
            });
            break;
        case Phase::ListReadNotWritten:
            hook = QObject::connect(&run, &SendReceive::Context::documentsProgress, [&](int done, int total) {
                if (done == 1 && total == 1)
                    act();
            });
            break;
        case Phase::HandedOverNotJudged:
            hook = QObject::connect(&run, &SendReceive::Context::documentsProgress, [&](int done, int total) {
                if (done == 0 && total == 0)
                    act();
            });
            break;
        case Phase::Judged:
            hook = QObject::connect(&run, &SendReceive::Context::responsesProgress, [&](int, int) { act(); });
            break;
        }
        a->SSCommand2_Click();
        QObject::disconnect(hook);
        ASSERT_TRUE(acted) << "the phase never came";
        EXPECT_EQ(statusSeen, c.phase == Phase::Judged ? QStringLiteral("W") : QStringLiteral("O"));

        // Every refusal told, in Thai, once.
        const QStringList texts = prompter->texts();
        if (c.told == Told::Nothing) {
            for (const QString& t : texts)
                EXPECT_FALSE(t.contains(QStringLiteral(u"จึงไม่ได้")) || t.contains(QStringLiteral(u"ไม่ได้บันทึก")))
                    << t.toStdString();
        } else {
            EXPECT_EQ(texts.count(told), 1) << "told:\n"
                                            << told.toStdString() << "\nshown:\n"
                                            << texts.join(QStringLiteral("\n----\n")).toStdString();
        }
        // B's send window read its lists again when its change was refused.
        if (c.told != Told::Nothing && c.change != Change::EditSavedAndQueued) {
            EXPECT_TRUE(listsCurrent);
        }

        // B presses Send/Receive too: what A handed over never goes again.
        b->SSCommand2_Click();
        const QStringList sent = sentDocuments();
        EXPECT_EQ(sent.size(), c.handedOver) << "handed to the VAN " << sent.size() << " times";
        EXPECT_EQ(own().Query(QStringLiteral("select count(*) from tblLogSent where TRANSNO=?"), {kX}).Field(0).toInt(),
                  c.handedOver);

        // No edit lost, none written back unsent: the stored figures, the document and the
        // acceptance's write-back agree.
        EXPECT_EQ(storedWeight(), c.edited ? kEditedWeight : original);
        if (c.handedOver > 0) {
            EXPECT_EQ(status(), QStringLiteral("A"));
            const QList<double> weights = documentWeights(sent.last());
            ASSERT_GE(weights.size(), kEditedLine);
            EXPECT_EQ(weights.at(kEditedLine - 1), storedWeight()) << "the document sent holds the stored figures";
            EXPECT_EQ(writtenBackWeight(), weights.at(kEditedLine - 1))
                << "the acceptance wrote back figures customs never received";
        } else {
            EXPECT_EQ(status(), QStringLiteral("N"));
        }
        EXPECT_TRUE(own().Query(QStringLiteral("select * from SEND_PENDING")).IsEOF()) << "a hold left behind";
    }
}

// Every box of a run that waits for a person comes once the send lock is released: another
// workstation may send meanwhile.
INSTANTIATE_TEST_SUITE_P(Table, HandOverPhasesTest, testing::ValuesIn(kCases), caseName);

using RunBoxesTest = TwoWorkstationsOnTheDemo;

TEST_F(RunBoxesTest, TheRunsBoxesComeAfterTheSendLockIsReleased)
{
    // A failure to list and a schema-error file for the viewer.
    QFile ini(demo + QStringLiteral("/van/client/van-client.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("RESPONSE=schema-error\r\n");
    ini.close();
    a = openSendWindow();
    QStringList lockAtBox;
    class Watching : public testing_support::ScriptedPrompter {
    public:
        std::function<void()> seen;
        int msgBox(const QString& text, int style, const QString& title) override
        {
            seen();
            return ScriptedPrompter::msgBox(text, style, title);
        }
    };
    auto watching = std::make_shared<Watching>();
    const auto lockHeld = [&] { return !own().Query(QStringLiteral("select * from SEND_LOCK")).IsEOF(); };
    watching->seen = [&] { lockAtBox << (lockHeld() ? QStringLiteral("held") : QStringLiteral("free")); };
    platform::SetPrompter(watching);
    int viewers = 0;
    bool lockAtViewer = true;
    QObject::connect(&a->mRun, &SendReceive::Context::schemaErrors, [&](const QString&) {
        ++viewers;
        lockAtViewer = lockHeld();
    });
    a->SSCommand2_Click();
    platform::SetPrompter(prompter);
    EXPECT_EQ(viewers, 1);
    EXPECT_FALSE(lockAtViewer) << "the schema-error viewer came while the lock was held";
    ASSERT_GE(watching->prompts.size(), 2) << watching->texts().join(u'|').toStdString();
    EXPECT_TRUE(watching->texts().first().startsWith(QStringLiteral(u"มี Schema Error จากกรมศุล")))
        << watching->texts().join(u'|').toStdString();
    EXPECT_EQ(watching->texts().last(), QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว"));
    EXPECT_EQ(lockAtBox, QStringList(lockAtBox.size(), QStringLiteral("free"))) << lockAtBox.join(u' ').toStdString();
}

// The workbook import into the declaration open in B's editor, while A's run has it handed over:
// refused and told, the lines stay those of the document sent.
TEST_F(RunBoxesTest, AWorkbookImportIntoADeclarationHandedOverIsRefused)
{
    const QString book = path(QStringLiteral("single.xlsx"));
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(book).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(ws, 0, 0, "DECLINE", nullptr);
        worksheet_write_string(ws, 0, 1, "WEIGHT", nullptr);
        worksheet_write_number(ws, 1, 0, kEditedLine, nullptr);
        worksheet_write_number(ws, 1, 1, kEditedWeight, nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    const double original = storedWeight();
    editInB(false);  // Edit pressed before A's run
    if (HasFatalFailure())
        return;
    a = openSendWindow();
    prompter->clear();
    QString told;
    bool acted = false;
    QObject::connect(&a->mRun, &SendReceive::Context::documentsProgress, [&](int done, int total) {
        if (acted || done != 0 || total != 0)
            return;
        acted = true;
        told = heldText();
        editor->ExcelFileName = book;
        editor->mImportBatch = false;
        editor->GetFile();
    });
    a->SSCommand2_Click();
    ASSERT_TRUE(acted);
    EXPECT_EQ(prompter->texts().count(told), 1) << prompter->texts().join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_EQ(storedWeight(), original) << "the import changed a declaration handed over";
    const QStringList sent = sentDocuments();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(documentWeights(sent.last()).value(kEditedLine - 1), original);
    EXPECT_EQ(writtenBackWeight(), original);
}

}  // namespace
