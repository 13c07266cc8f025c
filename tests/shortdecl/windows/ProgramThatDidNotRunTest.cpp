// What a press knows it did itself. A VAN program that does not run (no such file, a folder, a file
// without the right to run it, a file that is no program) takes nothing: the declaration stays in
// the Outbox, and the document that goes once the program is put right is the one customs answers,
// with no question and no word of a document sent twice. A document taken back from the out folder
// (where the site's own program may have read it) is withdrawn whole with its mark: a statement the
// database refuses half-way is told in Thai, the file is never judged taken by the VAN program nor
// removed while its mark does not say it was withdrawn, and the next press finishes the withdrawal;
// taken back from the Outbox in the send window, the same refusal is told in one Thai box and the
// next press there finishes it.
// On the demo (DEMO000000001), with the program's connections of the embedded kind and of the
// MS ACCESS stand-in.
#include "shortdecl/windows/HandOverFixture.h"

#include "decl/HandOver.h"
#include "decl/SentDocuments.h"
#include "platform/BusyWait.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "support/KindStandIn.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

using namespace handover_test;
using platform::DbKind;

const QString kAccepted = QStringLiteral("2026-12-12T11:00:00");

// How the VAN program is set wrong.
enum class Broken { Missing, Folder, NotRunnable, NoProgram };

struct ProgramCase {
    Broken broken;
    DbKind kind;
};

std::string CaseName(const testing::TestParamInfo<ProgramCase>& info)
{
    const char* broken = info.param.broken == Broken::Missing       ? "Missing"
                         : info.param.broken == Broken::Folder      ? "Folder"
                         : info.param.broken == Broken::NotRunnable ? "WithoutTheRightToRun"
                                                                    : "NoProgramInIt";
    return std::string(broken) + (info.param.kind == DbKind::Access ? "OnAccess" : "Embedded");
}

class ProgramThatDidNotRun : public AnswersOnTheDemo {
protected:
    void SetUp() override
    {
        AnswersOnTheDemo::SetUp();
        if (HasFatalFailure())
            return;
        core::ProgramState& s = core::state();
        s.bZODProj = true;
        s.bSendDcla = true;
        s.mAutoPDFProgram = QStringLiteral("PDFCreator");
        program = own().Query(QStringLiteral("select SEND_RCV from vorna")).Field(0).toString();
        ASSERT_FALSE(program.trimmed().isEmpty());
    }
    void TearDown() override
    {
        platform::SetStatementHooks({}, {});
        shortdecl::HandOver::SetWithdrawalHook({});
        AnswersOnTheDemo::TearDown();
    }
    void onKind(DbKind kind)
    {
        if (kind == DbKind::Sqlite)
            return;
        standIn = std::make_unique<testing_support::KindStandIn>();
        ReopenAsKind(kind);
    }
    // The VAN program set wrong as `broken` says.
    void setBroken(Broken broken)
    {
        QString wrong;
        switch (broken) {
        case Broken::Missing: wrong = path(QStringLiteral("no-such-van-program.exe")); break;
        case Broken::Folder:
            wrong = path(QStringLiteral("van-program-folder"));
            ASSERT_TRUE(QDir().mkpath(wrong));
            break;
        case Broken::NotRunnable:
        case Broken::NoProgram: {
            wrong = path(broken == Broken::NotRunnable ? QStringLiteral("van-program-not-runnable")
                                                       : QStringLiteral("van-program-no-program"));
            QFile f(wrong);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("\x01\x02\x03 no program\n", 15));
            f.close();
            ASSERT_TRUE(f.setPermissions(broken == Broken::NotRunnable
                                             ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ExeGroup | QFileDevice::ExeOther));
            break;
        }
        }
        own().Execute(QStringLiteral("update vorna set SEND_RCV=?"), {wrong});
    }
    void programPutRight() { own().Execute(QStringLiteral("update vorna set SEND_RCV=?"), {program}); }
    qsizetype pdfs()
    {
        return QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files).size();
    }
    QString outFolder() { return shortdecl::HandOver::OutFolder(own()); }
    QStringList inOutFolder()
    {
        return QDir(outFolder())
            .entryList({QStringLiteral("ebxml_SHORTDCL_") + kX + QStringLiteral("_*")}, QDir::Files);
    }
    // No VAN program here: a press puts the declaration's document in the out folder, where it waits
    // for the site's own program. Its file (empty where it is not there alone).
    QString waitingForTheSitesProgram()
    {
        own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL"));
        sendReceive();
        const QStringList waiting = inOutFolder();
        EXPECT_EQ(waiting.size(), 1) << told().toStdString();
        return waiting.size() == 1 ? outFolder() + QLatin1Char('/') + waiting.first() : QString();
    }
    QString markState()
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select STATE from SEND_PENDING where TRANSNO=?"), {kX});
        return rs.IsEOF() ? QStringLiteral("(none)") : rs.Field(0).toString().trimmed();
    }
    QString documentState(int seq)
    {
        const platform::Recordset rs =
            own().Query(QStringLiteral("select STATE from SENT_DOC where TRANSNO=? and SEQ=?"), {kX, seq});
        return rs.IsEOF() ? QStringLiteral("(none)") : rs.Field(0).toString().trimmed();
    }
    // Every question the press asked (a box with Yes and No).
    QStringList questions()
    {
        QStringList asked;
        for (const testing_support::Prompt& p : prompter->prompts)
            if (p.buttons() == platform::mb::YesNo || p.buttons() == platform::mb::YesNoCancel)
                asked << p.text;
        return asked;
    }
    // A program error's box (its report, titled "Error") among what the press told.
    bool errorBoxShown()
    {
        for (const testing_support::Prompt& p : prompter->prompts)
            if (p.title == QLatin1String("Error"))
                return true;
        return false;
    }

    QString program;
    std::unique_ptr<testing_support::KindStandIn> standIn;
};

// ---------------------------------------------------------------------------- no program ran

class NoProgramRan : public ProgramThatDidNotRun, public testing::WithParamInterface<ProgramCase> {};

// Three presses with the program set wrong: each tells that the document did not go and the
// declaration stays in the Outbox. Put right, the next press sends it and customs accepts it: the
// declaration ends accepted with the sent document's figures, one PDF, without a question or a word
// of a document sent twice.
TEST_P(NoProgramRan, TheDocumentThatWentIsTheOneCustomsAnswers)
{
    onKind(GetParam().kind);
    setBroken(GetParam().broken);
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        sendReceive();
        EXPECT_TRUE(told().contains(QStringLiteral(u"เอกสาร 1 ฉบับไม่ได้ถูกส่ง รายการยังอยู่ใน Outbox")))
            << told().toStdString();
        EXPECT_EQ(status(), QStringLiteral("O"));
        EXPECT_TRUE(inOutFolder().isEmpty()) << inOutFolder().join(u' ').toStdString();
        EXPECT_FALSE(errorBoxShown()) << told().toStdString();
    }
    programPutRight();
    sendReceive();
    ASSERT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    ASSERT_EQ(sentDocuments().size(), 1);
    answer(true, 1, kAccepted);
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("A")) << told().toStdString();
    EXPECT_EQ(writtenBackWeight(), sentWeight);
    EXPECT_EQ(activity(), QStringList{QStringLiteral("9809")});
    EXPECT_EQ(pdfs(), 1);
    EXPECT_TRUE(questions().isEmpty()) << questions().join(u'|').toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral(u"ส่งข้อมูลซ้ำ"))) << told().toStdString();
    EXPECT_EQ(SentDocuments::HeldAnswer(own(), kX).kind, SentDocuments::Answer::Kind::None);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, NoProgramRan,
    testing::Values(ProgramCase{Broken::Missing, DbKind::Sqlite}, ProgramCase{Broken::Folder, DbKind::Sqlite},
                    ProgramCase{Broken::NotRunnable, DbKind::Sqlite}, ProgramCase{Broken::NoProgram, DbKind::Sqlite},
                    ProgramCase{Broken::Missing, DbKind::Access}, ProgramCase{Broken::NoProgram, DbKind::Access}),
    CaseName);

// ---------------------------------------------------------------------------- a withdrawal refused half-way

// The statement of the withdrawal the database refuses once, as its start reads.
struct Refused {
    const char* name;
    const char* statement;  // the start of the statement's text, without case
    bool afterTheRename;    // refused only once the file is aside
};

struct RefusedCase {
    Refused refused;
    DbKind kind;
};

std::string RefusedName(const testing::TestParamInfo<RefusedCase>& info)
{
    return std::string(info.param.refused.name) + (info.param.kind == DbKind::Access ? "OnAccess" : "Embedded");
}

class WithdrawalRefused : public ProgramThatDidNotRun, public testing::WithParamInterface<RefusedCase> {};

// No VAN program here: the document waits in the out folder for the site's own program. The site
// then sets one that cannot start: the press takes the waiting document back, and a statement of
// that fails once (a disk error). The user is told in Thai, with no program error's box; the file is
// in place or aside under a mark that says it is being withdrawn, never judged taken nor removed;
// the next press finishes the withdrawal (kept as one the site's program may have read), and the
// press after it, with the program put right, sends the declaration once.
TEST_P(WithdrawalRefused, TheNextPressFinishesItAndNothingIsCalledTaken)
{
    const Refused refused = GetParam().refused;
    const QString file = waitingForTheSitesProgram();
    ASSERT_FALSE(file.isEmpty());
    const QString aside = shortdecl::HandOver::SetAsidePath(file);
    onKind(GetParam().kind);
    setBroken(Broken::Missing);

    bool armed = !refused.afterTheRename, failed = false;
    shortdecl::HandOver::SetWithdrawalHook([&] { armed = true; });
    platform::SetStatementHooks(
        [&](platform::Connection&, const QString& sql) {
            if (!armed || failed || !sql.trimmed().startsWith(QLatin1String(refused.statement), Qt::CaseInsensitive))
                return;
            failed = true;
            throw platform::Error(platform::err::DbGenericError, QStringLiteral("disk I/O error"));
        },
        {});
    sendReceive();
    platform::SetStatementHooks({}, {});
    ASSERT_TRUE(failed) << "the statement was never sent";
    EXPECT_FALSE(errorBoxShown()) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral(u"บันทึกลงฐานข้อมูลของโปรแกรมไม่ได้ (disk I/O error)")))
        << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral(u"รายการยังอยู่ใน Outbox"))) << told().toStdString();
    EXPECT_EQ(status(), QStringLiteral("O"));
    const QString state = markState();
    EXPECT_TRUE(QFile::exists(file) || QFile::exists(aside))
        << "the document's file is gone; its mark " << state.toStdString();
    if (!QFile::exists(file)) {
        EXPECT_EQ(state, QStringLiteral("X")) << "a file aside under a mark that does not say so";
    }
    EXPECT_FALSE(told().contains(QStringLiteral(u"รับไปจาก Outbound แล้ว"))) << told().toStdString();

    // The next press (the program still wrong) finishes the withdrawal.
    sendReceive();
    EXPECT_FALSE(told().contains(QStringLiteral(u"รับไปจาก Outbound แล้ว"))) << told().toStdString();
    EXPECT_FALSE(errorBoxShown()) << told().toStdString();
    EXPECT_EQ(markState(), QStringLiteral("(none)")) << told().toStdString();
    EXPECT_EQ(documentState(1), SentDocuments::WithdrawnLetter()) << "the site's program may have read it";
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(aside));
    EXPECT_EQ(status(), QStringLiteral("O"));
    EXPECT_TRUE(sentDocuments().isEmpty());

    // Put right: the declaration goes once.
    programPutRight();
    sendReceive();
    EXPECT_EQ(status(), QStringLiteral("W")) << told().toStdString();
    EXPECT_EQ(sentDocuments().size(), 1);
    EXPECT_TRUE(inOutFolder().isEmpty()) << inOutFolder().join(u' ').toStdString();
}

const Refused kRefused[] = {
    {"MarkedBeingWithdrawn", "update SEND_PENDING set STATE=? where TRANSNO=? and STATE=?", false},
    {"MarkRemoved", "delete from SEND_PENDING", true},
    {"DocumentMarkedWithdrawn", "update SENT_DOC set STATE", true},
    {"CommitAfterTheRename", "commit", true},
};

INSTANTIATE_TEST_SUITE_P(
    Statements, WithdrawalRefused,
    testing::Values(RefusedCase{kRefused[0], DbKind::Sqlite}, RefusedCase{kRefused[1], DbKind::Sqlite},
                    RefusedCase{kRefused[2], DbKind::Sqlite}, RefusedCase{kRefused[3], DbKind::Sqlite},
                    RefusedCase{kRefused[1], DbKind::Access}, RefusedCase{kRefused[2], DbKind::Access}),
    RefusedName);

// ---------------------------------------------------------------------------- refused in a window

// Taken back from the Outbox in the send window ("ไม่ส่ง") while its document waits in the out folder
// for the site's own program: a statement of the withdrawal the database refuses (or holds past the
// wait) is told in one box, in Thai, with the database's reason and where the document is; the
// declaration stays in the Outbox, the file in place or aside under a mark that says it is being
// withdrawn; the next press takes it back whole.
struct WindowRefused {
    const char* name;
    Refused refused;
    bool busy;           // another workstation's write, not a refusal
    const char* reason;  // what the user is told of the database
    const char* left;    // what the user is told the document is
    const char* mark;    // the mark after the refusal
    bool aside;          // the file put aside (in place otherwise)
};

struct WindowRefusedCase {
    WindowRefused refused;
    DbKind kind;
};

std::string WindowRefusedName(const testing::TestParamInfo<WindowRefusedCase>& info)
{
    return std::string(info.param.refused.name) + (info.param.kind == DbKind::Access ? "OnAccess" : "Embedded");
}

class WithdrawalRefusedInTheOutbox : public ProgramThatDidNotRun,
                                     public testing::WithParamInterface<WindowRefusedCase> {
protected:
    // "ไม่ส่ง" on X's row of a send window's Outbox list; false when X is not listed there.
    bool takeBack(frmSend& window)
    {
        const int r = rowOf(window.OutboxArray());
        if (r < 0)
            return false;
        prompter->clear();
        window.TDBGrid1->setCurrentCell(r, 0);
        window.TDBGrid1_ButtonClick(4);
        return true;
    }
};

TEST_P(WithdrawalRefusedInTheOutbox, IsToldInThaiOnceAndTheNextPressFinishesIt)
{
    const WindowRefused c = GetParam().refused;
    const QString file = waitingForTheSitesProgram();
    ASSERT_FALSE(file.isEmpty());
    const QString aside = shortdecl::HandOver::SetAsidePath(file);
    onKind(GetParam().kind);
    const QString queued = status();

    bool armed = !c.refused.afterTheRename, failed = false;
    shortdecl::HandOver::SetWithdrawalHook([&] { armed = true; });
    platform::SetStatementHooks(
        [&](platform::Connection&, const QString& sql) {
            if (!armed || failed || !sql.trimmed().startsWith(QLatin1String(c.refused.statement), Qt::CaseInsensitive))
                return;
            failed = true;
            if (c.busy)
                throw platform::Error::Busy(platform::err::DbGenericError, QStringLiteral("database is locked"));
            throw platform::Error(platform::err::DbGenericError, QStringLiteral("disk I/O error"));
        },
        {});
    std::unique_ptr<frmSend> window = openSendWindow();
    ASSERT_TRUE(takeBack(*window));
    platform::SetStatementHooks({}, {});
    ASSERT_TRUE(failed) << "the statement was never sent";
    EXPECT_EQ(prompter->prompts.size(), 1) << told().toStdString();
    EXPECT_FALSE(errorBoxShown()) << told().toStdString();
    const QString box = told();
    EXPECT_TRUE(box.contains(
        QStringLiteral(u"นำเอกสาร %1 ของ Ref. No. %2 ออกจาก Outbound ไม่เสร็จ").arg(QFileInfo(file).fileName(), kX)))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8(c.reason))) << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8(c.left))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral(u"กดอีกครั้ง"))) << box.toStdString();
    // Where the document's file lies.
    EXPECT_TRUE(box.contains(QDir::toNativeSeparators(c.aside ? aside : file))) << box.toStdString();
    // Whole: still queued, its document in place or aside under a mark that says so.
    EXPECT_EQ(status(), queued);
    EXPECT_GE(rowOf(window->OutboxArray()), 0) << "listed in the Outbox as it is";
    EXPECT_EQ(markState(), QLatin1String(c.mark));
    EXPECT_EQ(QFile::exists(aside), c.aside);
    EXPECT_EQ(QFile::exists(file), !c.aside);
    EXPECT_NE(documentState(1), SentDocuments::WithdrawnLetter()) << "marked withdrawn with its mark standing";

    // Pressed again: taken back whole, kept as a document the site's program may have read.
    ASSERT_TRUE(takeBack(*window));
    EXPECT_TRUE(prompter->prompts.isEmpty()) << told().toStdString();
    EXPECT_EQ(markState(), QStringLiteral("(none)"));
    EXPECT_EQ(documentState(1), SentDocuments::WithdrawnLetter());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(aside));
    EXPECT_LT(rowOf(window->OutboxArray()), 0);
    EXPECT_GE(rowOf(window->NotSentArray()), 0);
    EXPECT_NE(status(), queued);
}

const char* const kAsItWas = "ยังไม่มีสิ่งใดถูกเปลี่ยน เอกสารยังรอส่งอยู่ใน Outbound ตามเดิม";
const char* const kSetAside = "เอกสารถูกย้ายออกจาก Outbound แล้ว (โปรแกรมส่งข้อมูลของ VAN จะไม่รับไปส่ง) "
                              "และบันทึกไว้ว่ากำลังดึงกลับ";

const char* const kWritten = "บันทึกลงฐานข้อมูลของโปรแกรมไม่ได้ (disk I/O error)";

const WindowRefused kWindowRefused[] = {
    {"MarkedBeingWithdrawn", kRefused[0], false, kWritten, kAsItWas, "W", false},
    {"MarkReadBack",
     {"", "select STATE from SEND_PENDING where TRANSNO=?", false},
     false,
     "อ่านฐานข้อมูลของโปรแกรมไม่ได้ (disk I/O error)",
     "บันทึกไว้ว่ากำลังดึงกลับ แต่เอกสารยังอยู่ใน Outbound",
     "X",
     false},
    {"MarkRemoved", kRefused[1], false, kWritten, kSetAside, "X", true},
    {"DocumentMarkedWithdrawn", kRefused[2], false, kWritten, kSetAside, "X", true},
    {"CommitAfterTheRename", kRefused[3], false, kWritten, kSetAside, "X", true},
    {"MarkRemovedWhileBusy", kRefused[1], true, "กำลังบันทึกข้อมูลลงฐานข้อมูลอยู่", kSetAside, "X", true},
    {"MarkedWhileBusy", kRefused[0], true, "กำลังบันทึกข้อมูลลงฐานข้อมูลอยู่", kAsItWas, "W", false},
};

INSTANTIATE_TEST_SUITE_P(Statements, WithdrawalRefusedInTheOutbox,
                         testing::Values(WindowRefusedCase{kWindowRefused[0], DbKind::Sqlite},
                                         WindowRefusedCase{kWindowRefused[1], DbKind::Sqlite},
                                         WindowRefusedCase{kWindowRefused[2], DbKind::Sqlite},
                                         WindowRefusedCase{kWindowRefused[3], DbKind::Sqlite},
                                         WindowRefusedCase{kWindowRefused[4], DbKind::Sqlite},
                                         WindowRefusedCase{kWindowRefused[5], DbKind::Sqlite},
                                         WindowRefusedCase{kWindowRefused[6], DbKind::Sqlite},
                                         WindowRefusedCase{kWindowRefused[1], DbKind::Access},
                                         WindowRefusedCase{kWindowRefused[2], DbKind::Access}),
                         WindowRefusedName);

// ---------------------------------------------------------------------------- busy at a withdrawal

// No VAN program here: the document waits in the out folder for the site's own program. The site
// then sets one that cannot start, and the press takes the document back while another workstation
// holds the database past the wait, at one statement of the withdrawal after another (from its
// first unit on). Every box the press shows about the declaration says where the document's file
// lies as the disk has it (in place, set aside where, or gone), none tells the user to look at a
// file that is not there; the next press finishes the withdrawal.
TEST_F(ProgramThatDidNotRun, ADatabaseBusyAtAWithdrawalIsToldWithWhereTheFileLies)
{
    int held = 0;
    QSet<int> places;  // where the file was found: in place, aside, gone
    for (int at = 0; at < 40; ++at) {
        SCOPED_TRACE(at);
        platform::Clock::set(platform::Clock::now().addSecs(60));
        const QString file = waitingForTheSitesProgram();
        ASSERT_FALSE(file.isEmpty());
        const QString aside = shortdecl::HandOver::SetAsidePath(file);
        setBroken(Broken::Missing);
        // The moments: the statements from the withdrawal's first on, to its last unit (the file
        // aside removed), which writes nothing and ends with a rollback (one never waits).
        int statement = -1;
        bool failed = false, ended = false;
        platform::SetStatementHooks(
            [&](platform::Connection& c, const QString& sql) {
                if (&c != &own() || failed || ended)
                    return;
                if (sql.trimmed().startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive)) {
                    ended = statement >= 0;
                    return;
                }
                if (statement < 0
                    && !sql.trimmed().startsWith(QLatin1String("update SEND_PENDING set STATE='W',OUTPATH=?"),
                                                 Qt::CaseInsensitive))
                    return;
                if (++statement == at) {
                    failed = true;
                    throw platform::Error::Busy(platform::err::DbGenericError, QStringLiteral("database is locked"));
                }
            },
            {});
        sendReceive();
        platform::SetStatementHooks({}, {});
        ASSERT_GE(statement, 0) << "the withdrawal never began: " << told().toStdString();
        if (!failed)
            break;  // the withdrawal ended before this statement
        ++held;
        EXPECT_FALSE(errorBoxShown()) << told().toStdString();
        // Where the file lies, and what would be said of each place.
        const int lies = QFile::exists(file) ? 0 : QFile::exists(aside) ? 1 : 2;
        const QString said[] = {QStringLiteral(u"ไฟล์ %1 ยังอยู่ใน Outbound ตามเดิม").arg(file),
                                QStringLiteral(u"ไฟล์ถูกย้ายออกจาก Outbound ไปไว้ที่ %1 แล้ว").arg(aside),
                                QStringLiteral(u"ไฟล์ %1 ไม่อยู่ใน Outbound แล้ว").arg(file)};
        places << lies;
        int naming = 0;
        for (const QString& text : prompter->texts()) {
            if (!text.contains(kX))
                continue;
            ++naming;
            for (int place = 0; place < 3; ++place)
                EXPECT_EQ(text.contains(said[place]), place == lies)
                    << "the file lies where " << said[lies].toStdString() << "; told:\n"
                    << text.toStdString();
        }
        EXPECT_GT(naming, 0) << told().toStdString();
        EXPECT_EQ(status(), QStringLiteral("O"));

        // The next press (the program still wrong) finishes the withdrawal.
        sendReceive();
        EXPECT_FALSE(errorBoxShown()) << told().toStdString();
        EXPECT_EQ(markState(), QStringLiteral("(none)")) << told().toStdString();
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(status(), QStringLiteral("O"));
    }
    EXPECT_GT(held, 3);
    EXPECT_TRUE(places.contains(0) && places.contains(1)) << "in place and aside were both met";
}

// The editor's Delete on a declaration whose document waits in the out folder: the same refusal
// after the file is put aside is told in one Thai box after the question, the declaration stays as
// it is, and Delete pressed again takes the document back and deletes it.
TEST_F(ProgramThatDidNotRun, AWithdrawalRefusedUnderTheEditorsDeleteIsToldInThaiOnce)
{
    const QString file = waitingForTheSitesProgram();
    ASSERT_FALSE(file.isEmpty());
    const QString aside = shortdecl::HandOver::SetAsidePath(file);
    const QString queued = status();
    editor = std::make_unique<frmShort>();
    editor->Form_Load();
    editor->Form_Activate();
    editor->mTransno = kX;
    ASSERT_TRUE(editor->GetData());

    bool armed = false, failed = false;
    shortdecl::HandOver::SetWithdrawalHook([&] { armed = true; });
    platform::SetStatementHooks(
        [&](platform::Connection&, const QString& sql) {
            if (!armed || failed
                || !sql.trimmed().startsWith(QLatin1String("delete from SEND_PENDING"), Qt::CaseInsensitive))
                return;
            failed = true;
            throw platform::Error(platform::err::DbGenericError, QStringLiteral("disk I/O error"));
        },
        {});
    prompter->clear();
    prompter->answer(platform::mb::Yes);
    editor->SSCommand6_Click();
    platform::SetStatementHooks({}, {});
    ASSERT_TRUE(failed) << "the statement was never sent";
    ASSERT_EQ(questions().size(), 1) << told().toStdString();
    EXPECT_EQ(prompter->prompts.size(), 2) << told().toStdString();
    EXPECT_FALSE(errorBoxShown()) << told().toStdString();
    const QString box = prompter->lastText();
    EXPECT_TRUE(box.contains(QStringLiteral(u"บันทึกลงฐานข้อมูลของโปรแกรมไม่ได้ (disk I/O error)"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral(u"เอกสารถูกย้ายออกจาก Outbound แล้ว"))) << box.toStdString();
    EXPECT_EQ(status(), queued);
    EXPECT_EQ(markState(), QStringLiteral("X"));
    EXPECT_TRUE(QFile::exists(aside));

    prompter->clear();
    prompter->answer(platform::mb::Yes);
    editor->mTransno = kX;
    ASSERT_TRUE(editor->GetData());
    editor->SSCommand6_Click();
    EXPECT_EQ(prompter->prompts.size(), 1) << told().toStdString();
    EXPECT_EQ(markState(), QStringLiteral("(none)"));
    EXPECT_EQ(documentState(1), SentDocuments::WithdrawnLetter());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(aside));
    EXPECT_EQ(status(), shortdecl::ToLetter(shortdecl::Status::Deleted));
}

}  // namespace
