// An out folder on a share that refuses an exclusive rename (RENAME_NOREPLACE: EINVAL) and hard
// links (EPERM), as FUSE-mounted office shares and older kernels do. The test runs a copy of itself
// with the library of tests/paperless/shim loaded (LD_PRELOAD), which also reaches the stand-in VAN
// program: 50 declarations and three presses of Send/Receive, with and without log checking. Every
// declaration is handed over once, or its failure is told with the folder and the reason; no
// document whose partial file is still there is ever called taken or sent. A site's own VAN program
// polling the out folder every 2 ms never finds an empty or partial document there, also when a run
// is killed at any step of putting a document in place.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "decl/HandOver.h"
#include "paperless/DocumentFile.h"
#include "paperless/SendRun.h"
#include "paperless/ShortDocument.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "support/KillRun.h"
#include "support/SendKillChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>
#include <QXmlStreamReader>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <thread>
#include <unistd.h>

#ifdef WEXIL_REFUSING_SHARE

namespace {

using paperless_test::refOf;
using testing_support::Say;

const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");
const QString kNothingSent = QStringLiteral(u"ไม่ได้ส่งเอกสารในรอบนี้ : เอกสาร 2 ฉบับยังอยู่ใน Outbox");
const QString kSomeSent = QStringLiteral(u"ส่งเอกสาร 48 ฉบับ ส่วนอีก 2 ฉบับยังอยู่ใน Outbox");
const char* const kUnderShim = "WEXIL_UNDER_REFUSING_SHARE";
constexpr int kDeclarations = 50;

bool wholeXml(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    bool element = false;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            element = true;
    return element && !xml.hasError();
}

// A VAN program a site runs by itself: it looks at the out folder every 2 ms for "*.xml", as such
// programs do, and either moves what it finds away and sends it from there, or reads it in place,
// uploads it (30 ms) and then deletes it by name. It logs each send in the VAN's day log (a file it
// could not send as a whole document: "Failed") and keeps what it sent.
class SiteProgram {
public:
    enum class Kind { Moves, ReadsInPlace };
    struct Sent {
        QString name;
        QByteArray bytes;
    };
    // `day`: the day log it writes; invalid: today's by the real clock.
    SiteProgram(Kind kind, const QString& out, const QString& logFolder, const QDate& day)
        : mKind(kind), mOut(out), mLogFolder(logFolder), mDay(day), mThread([this] { work(); })
    {
    }
    ~SiteProgram()
    {
        mStop = true;
        mThread.join();
    }
    SiteProgram(const SiteProgram&) = delete;
    SiteProgram& operator=(const SiteProgram&) = delete;

    QVector<Sent> sent() const
    {
        QMutexLocker lock(&mMutex);
        return mSent;
    }
    QVector<Sent> sentOf(const QString& ref) const
    {
        QVector<Sent> of;
        for (const Sent& one : sent())
            if (one.name.contains(QLatin1Char('_') + ref + QLatin1Char('_')))
                of << one;
        return of;
    }
    // Waits until it has taken every document of the out folder and sent it; false after a minute.
    bool waitIdle() const
    {
        QElapsedTimer waited;
        waited.start();
        int quiet = 0;
        while (waited.elapsed() < 60000) {
            const bool idle = !mBusy && QDir(mOut).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty();
            quiet = idle ? quiet + 1 : 0;
            if (quiet >= 5)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

private:
    void work()
    {
        while (!mStop) {
            for (const QString& name : QDir(mOut).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
                mBusy = true;
                takeOne(name);
                mBusy = false;
            }
            QThread::msleep(2);
        }
    }
    void takeOne(const QString& name)
    {
        const QString file = mOut + QLatin1Char('/') + name;
        QByteArray bytes;
        if (mKind == Kind::Moves) {
            const QString away = QDir::cleanPath(mOut + QStringLiteral("/../sent/") + name);
            if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(away).constData()) != 0)
                return;
            QFile taken(away);
            if (taken.open(QIODevice::ReadOnly))
                bytes = taken.readAll();
        } else {
            QFile inPlace(file);
            if (!inPlace.open(QIODevice::ReadOnly))
                return;
            bytes = inPlace.readAll();
            inPlace.close();
            QThread::msleep(30);  // the upload
            ::unlink(QFile::encodeName(file).constData());
        }
        {
            QMutexLocker lock(&mMutex);
            mSent.push_back({name, bytes});
        }
        const QDate day = mDay.isValid() ? mDay : QDate::currentDate();
        QFile log(mLogFolder + QLatin1Char('/') + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write((QStringLiteral("10:30:00 - SendFile ") + name
                       + (wholeXml(bytes) ? QStringLiteral(" Success\r\n") : QStringLiteral(" Failed\r\n")))
                          .toUtf8());
    }

    const Kind mKind;
    const QString mOut, mLogFolder;
    const QDate mDay;
    mutable QMutex mMutex;
    QVector<Sent> mSent;
    std::atomic<bool> mStop{false}, mBusy{false};
    std::thread mThread;
};

}  // namespace

// A send run of the declarations KILL_REFS (site's own VAN program) that stops at the step KILL_STEP
// of putting its KILL_AT-th document in place (counted from 1): it tells the test the step and the
// document, and waits there to be killed.
KILL_CHILD(SendRunPuttingInPlace)
{
    testing_support::OpenForSendRun(folder, QStringLiteral("Y"));
    const QString step = qEnvironmentVariable("KILL_STEP");
    const int at = qEnvironmentVariableIntValue("KILL_AT");
    int looked = 0;
    DocumentFile::SetPlacingHook([&](const char* now, const QString& target) {
        if (qstrcmp(now, "look") == 0)
            ++looked;
        if (looked != at || step != QLatin1String(now))
            return;
        Say(QStringLiteral("at %1 %2").arg(step, QFileInfo(target).fileName()));
        testing_support::WaitToBeStopped();
    });
    Say(QStringLiteral("ready"));
    SendRun::Run(qEnvironmentVariable("KILL_REFS").split(QLatin1Char(',')), QString(), testing_support::SendingOnly());
    Say(QStringLiteral("ended"));
    testing_support::WaitToBeStopped();
}

namespace {

class RefusingShareTest : public paperless_test::PaperlessEnv {
protected:
    void TearDown() override
    {
        qunsetenv("WEXIL_REFUSING_FOLDER");
        qunsetenv("WEXIL_REFUSING_RENAME_MS");
        PaperlessEnv::TearDown();
    }
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        useStandInVan(
            QStringLiteral(WEXIL_VAN_CLIENT),
            QStringLiteral("LOG_DATE=%1\r\n").arg(platform::Clock::today().toString(QStringLiteral("yyyyMMdd"))));
        // The VAN's out folder is on the refusing share.
        qputenv("WEXIL_REFUSING_FOLDER", QFile::encodeName(path(QStringLiteral("van/out"))));
        for (int i = 1; i <= kDeclarations; ++i) {
            addDeclaration(refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
    }
    // Under the refusing share: true. Otherwise runs this test in a copy of the program with the
    // library loaded, expects it to pass, and gives false.
    static bool underShim()
    {
        if (qEnvironmentVariableIsSet(kUnderShim))
            return true;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(WEXIL_REFUSING_SHARE));
        env.insert(QLatin1String(kUnderShim), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
        EXPECT_TRUE(child.waitForFinished(600000));
        const QByteArray output = child.readAll();
        // What a kill test prints of its seed and its kills, also here.
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith("kill test ") || line.startsWith("killed at "))
                std::printf("%s\n", line.constData());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return false;
    }
    QString status(const QString& ref) { return hdr(ref, QStringLiteral("STATUS")).toString(); }
    int marks() { return own().Query(QStringLiteral("select count(*) from SEND_PENDING")).Field(0).toInt(); }
    int logRows(const QString& ref)
    {
        return own().Query(QStringLiteral("select count(*) from tblLogSent where transno=?"), {ref}).Field(0).toInt();
    }
    QStringList docs(const char* sub, const QString& ref)
    {
        return filesIn(QLatin1String(sub), QStringLiteral("ebxml_SHORTDCL_") + ref + QStringLiteral("_*"));
    }
    // No VAN program configured: the site runs its own.
    void siteProgram() { own().Execute(QStringLiteral("update vorna set SEND_RCV=NULL where rec_no=1")); }
    // Presses Send/Receive for `refs` (each time once the site's program has taken what it found)
    // until none of them is handed over any more, at most four times; every text told is kept.
    void pressUntilSettled(const QStringList& refs, const SiteProgram& program, QStringList& told,
                           bool takeOver = false)
    {
        for (int press = 1; press <= 4; ++press) {
            prompter->clear();
            if (takeOver && press == 1)
                prompter->answer(platform::mb::Yes);  // the killed run's lock
            SendRun::Run(refs, QString(), {});
            told += prompter->texts();
            ASSERT_TRUE(program.waitIdle()) << "the site's program never took every document";
            if (own().Query(QStringLiteral("select count(*) from SEND_PENDING")).Field(0).toInt() == 0)
                return;
        }
    }
    // Every declaration of `refs` reached the site's program once, as a whole document, and is
    // recorded as sent once; nothing was told failed.
    void expectSentOnce(const QStringList& refs, const SiteProgram& program, const QStringList& told)
    {
        for (const QString& ref : refs) {
            SCOPED_TRACE(ref.toStdString());
            const QVector<SiteProgram::Sent> sent = program.sentOf(ref);
            EXPECT_EQ(sent.size(), 1) << "reached the VAN program " << sent.size() << " times";
            for (const SiteProgram::Sent& one : sent)
                EXPECT_TRUE(wholeXml(one.bytes)) << "an empty or partial document: " << one.bytes.size() << " bytes";
            EXPECT_EQ(status(ref), QStringLiteral("W"));
            EXPECT_EQ(logRows(ref), 1) << "recorded as sent once";
        }
        for (const SiteProgram::Sent& one : program.sent())
            EXPECT_TRUE(wholeXml(one.bytes)) << one.name.toStdString() << ": " << one.bytes.size() << " bytes";
        const QString all = told.join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QStringLiteral(u"ล้มเหลว"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral(u"ไม่สำเร็จ"))) << all.toStdString();
    }
    QStringList queued()
    {
        QStringList refs;
        for (platform::Recordset rs =
                 own().Query(QStringLiteral("select TRANSNO from short_hdr where STATUS='O' order by TRANSNO"));
             !rs.IsEOF(); rs.MoveNext())
            refs << rs.Field(0).toString();
        return refs;
    }
};

// A count the refusing share keeps: "refusals" (the calls it refused), "slowed_renames" (the
// renames into its folder it slowed). -1: the share is not loaded into this process.
int shareCount(const char* what)
{
    using Count = int (*)();
    const auto count =
        reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, (QByteArray("wexil_refusing_share_") + what).constData()));
    return count ? count() : -1;
}

// The share does what the test says: no exclusive rename, no hard link, an ordinary rename.
void expectRefusingShare(const QString& folder)
{
    const QByteArray a = QFile::encodeName(folder + QStringLiteral("/a")),
                     b = QFile::encodeName(folder + QStringLiteral("/b"));
    QFile file(QString::fromLocal8Bit(a));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    errno = 0;
    EXPECT_NE(::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE), 0);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_NE(::link(a.constData(), b.constData()), 0);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(::rename(a.constData(), b.constData()), 0);
    QFile::remove(QString::fromLocal8Bit(b));
}

// Three presses of Send/Receive with and without log checking: each declaration reaches the VAN
// program once and is recorded as sent once; two whose final names a folder of the share already
// holds are never handed over, and every press tells each with the folder and the reason instead of
// calling them taken or sent.
TEST_F(RefusingShareTest, EveryDeclarationIsHandedOverOnceOrItsFailureTold)
{
    if (!underShim())
        return;
    expectRefusingShare(makeDir(QStringLiteral("van/out/probe")));
    for (const char* checkLog : {"Y", "N"}) {
        SCOPED_TRACE(checkLog);
        core::state().mCheckLog = QLatin1String(checkLog);
        if (QLatin1String(checkLog) == QLatin1String("N")) {
            // The same 50 again, from the start.
            own().Execute(QStringLiteral("update short_hdr set STATUS='O', SENDDATE=null, SENDTIME=null"));
            own().Execute(QStringLiteral("delete from tblLogSent"));
            for (const QString& name : filesIn(QStringLiteral("van/sent")))
                QFile::remove(path(QStringLiteral("van/sent/")) + name);
            platform::Clock::set(platform::Clock::now().addSecs(3600));
        }
        // Something of the share's own stands under the names two documents would get.
        const QStringList blocked{refOf(7), refOf(31)};
        for (const QString& ref : blocked)
            makeDir(QStringLiteral("van/out/") + ShortDocument::DocumentFileName(ref, platform::Clock::now()));
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE(press);
            prompter->clear();
            SendRun::Run(queued(), QString(), {});
            const QStringList texts = prompter->texts();
            ASSERT_FALSE(texts.isEmpty());
            // The first press sends all the others and says that two did not go; the later ones
            // send nothing and do not say that they sent. None says it is done.
            EXPECT_TRUE(texts.last().startsWith(press == 1 ? kSomeSent : kNothingSent)) << texts.last().toStdString();
            EXPECT_FALSE(texts.last().contains(kDone)) << texts.last().toStdString();
            EXPECT_FALSE(texts.join(QLatin1Char('\n')).contains(QStringLiteral(u"รับไปจาก Outbound แล้ว")));
            for (const QString& ref : blocked) {
                const QString failures = texts.first();
                EXPECT_TRUE(failures.contains(QStringLiteral(u"สร้าง XML ไฟล์ของ Ref No. %1 ไม่สำเร็จ : วางไฟล์").arg(ref)))
                    << failures.toStdString();
                EXPECT_TRUE(failures.contains(path(QStringLiteral("van/out")))) << "the folder";
                EXPECT_TRUE(failures.contains(QStringLiteral(u"มีไฟล์ชื่อนี้อยู่ในโฟลเดอร์แล้ว"))) << "the reason";
                EXPECT_TRUE(texts.last().contains(ref)) << "the end of the run tells it too";
                EXPECT_EQ(status(ref), QStringLiteral("O"));
                EXPECT_EQ(logRows(ref), 0);
            }
            EXPECT_EQ(marks(), 0) << "nothing held: no document is called taken";
            EXPECT_TRUE(filesIn(QStringLiteral("van/out"), QStringLiteral("*.part")).isEmpty());
        }
        for (int i = 1; i <= kDeclarations; ++i) {
            const QString ref = refOf(i);
            if (ref == refOf(7) || ref == refOf(31))
                continue;
            SCOPED_TRACE(ref.toStdString());
            EXPECT_EQ(status(ref), QStringLiteral("W"));
            EXPECT_EQ(docs("van/sent", ref).size(), 1) << "handed to the VAN program once";
            EXPECT_EQ(logRows(ref), 1) << "recorded as sent once";
        }
        EXPECT_EQ(docs("van/sent", refOf(7)).size() + docs("van/sent", refOf(31)).size(), 0);
        for (const QString& name : filesIn(QStringLiteral("van/sent")))
            EXPECT_GT(QFileInfo(path(QStringLiteral("van/sent/")) + name).size(), 0) << "never an empty document";
        for (const QString& name : QDir(path(QStringLiteral("van/out"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(path(QStringLiteral("van/out/")) + name).removeRecursively();
    }
}

// Putting a document in place on such a share: the whole file under the final name, never over a
// file that is there, also not over an empty one (a VAN program may be reading it in place, to
// delete it by name once sent).
TEST_F(RefusingShareTest, PuttingInPlaceWorksAndNeverReplacesAFile)
{
    if (!underShim())
        return;
    // The refusals the share made so far: each case must meet one.
    ASSERT_GE(shareCount("refusals"), 0) << "the refusing share is not loaded";
    const QString out = makeDir(QStringLiteral("van/out"));
    const QString final = out + QStringLiteral("/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml");
    struct Case {
        const char* what;
        const char* there;  // under the final name beforehand (nullptr: nothing)
        bool placed;
        QByteArray after;
    };
    const Case cases[] = {
        {"a free name", nullptr, true, "mine"},
        {"an empty file", "", false, ""},
        {"a file of another", "theirs", false, "theirs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(final);
        writeFile(QStringLiteral("van/out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml.part"), "mine");
        if (c.there)
            writeFile(QStringLiteral("van/out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml"), c.there);
        QString why;
        const int refusedBefore = shareCount("refusals");
        EXPECT_EQ(ShortDocument::Publish(final, &why), c.placed);
        EXPECT_GT(shareCount("refusals"), refusedBefore)
            << "the share refused nothing: put in place as on a local disk";
        EXPECT_EQ(readFile(QStringLiteral("van/out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml")), c.after);
        EXPECT_EQ(QFile::exists(final + QStringLiteral(".part")), !c.placed);
        EXPECT_EQ(why.isEmpty(), c.placed) << why.toStdString();
    }
}

// A site's own program that polls the out folder every 2 ms, on a share whose rename into the
// folder takes 10 ms: one that moves what it finds, one that reads it in place and deletes it by
// name once uploaded. It never finds an empty or partial document under a document's name, and
// every declaration reaches it once. Each document met the share: its exclusive rename refused, its
// rename into the folder slowed.
TEST_F(RefusingShareTest, ASitesOwnProgramPollingTheOutFolderTakesEachDocumentOnceAndWhole)
{
    if (!underShim())
        return;
    ASSERT_GE(shareCount("refusals"), 0) << "the refusing share is not loaded";
    siteProgram();
    core::state().mCheckLog = QStringLiteral("Y");
    qputenv("WEXIL_REFUSING_RENAME_MS", "10");
    struct Case {
        const char* what;
        SiteProgram::Kind kind;
        int first;  // its ten declarations from this one
    };
    const Case cases[] = {
        {"a program that moves what it finds", SiteProgram::Kind::Moves, 1},
        {"a program that reads in place and deletes by name", SiteProgram::Kind::ReadsInPlace, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList refs;
        for (int i = c.first; i < c.first + 10; ++i)
            refs << refOf(i);
        const SiteProgram program(c.kind, path(QStringLiteral("van/out")), path(QStringLiteral("van/log")),
                                  platform::Clock::today());
        const int refusedBefore = shareCount("refusals"), slowedBefore = shareCount("slowed_renames");
        QStringList told;
        pressUntilSettled(refs, program, told);
        expectSentOnce(refs, program, told);
        EXPECT_GE(shareCount("refusals") - refusedBefore, refs.size()) << "the share refused too little";
        EXPECT_GE(shareCount("slowed_renames") - slowedBefore, refs.size()) << "the renames were not slowed";
    }
}

// A send run killed at each step of putting a document in place (before the look at its name,
// between the look and the rename, once it is there), at the first, a middle and the last document
// of the run, while a site's own program that moves what it finds polls the out folder; then
// ordinary presses of Send/Receive. Every declaration reaches the program once and whole, and
// nothing is told failed.
TEST_F(RefusingShareTest, AKillAtAnyStepOfPuttingADocumentInPlaceSendsEachOnceAndTellsNoFailure)
{
    if (!underShim())
        return;
    siteProgram();
    core::state().mCheckLog = QStringLiteral("Y");
    platform::Clock::reset();  // the killed run's clock is the real one
    const quint32 seed = testing_support::KillSeed();
    testing_support::PrintKillSeed("RefusingShareTest.AKillAtAnyStepOfPuttingADocumentInPlace", seed);
    SCOPED_TRACE(QStringLiteral("WEXIL_KILL_SEED=%1").arg(seed).toStdString());
    QRandomGenerator random(seed);
    constexpr int kPerRun = 5;
    const QString out = path(QStringLiteral("van/out"));
    const SiteProgram program(SiteProgram::Kind::Moves, out, path(QStringLiteral("van/log")), QDate());
    int next = 1;
    for (const char* step : {"look", "rename", "placed"}) {
        for (const int at : {1, 2 + int(random.bounded(kPerRun - 2)), kPerRun}) {
            SCOPED_TRACE(testing::Message() << "killed at " << step << " of document " << at);
            std::printf("killed at %s of document %d of %d\n", step, at, kPerRun);
            QStringList refs;
            for (int i = 0; i < kPerRun; ++i)
                refs << refOf(next++);
            QProcess child;
            qputenv("KILL_STEP", step);
            qputenv("KILL_AT", QByteArray::number(at));
            qputenv("KILL_REFS", refs.join(QLatin1Char(',')).toUtf8());
            const bool started = testing_support::StartKillChild(child, "SendRunPuttingInPlace", folder());
            for (const char* name : {"KILL_STEP", "KILL_AT", "KILL_REFS"})
                qunsetenv(name);
            ASSERT_TRUE(started) << child.readAllStandardError().toStdString();
            QString reached;
            QElapsedTimer waited;
            waited.start();
            while (reached.isEmpty() && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
                child.waitForReadyRead(200);
                while (child.canReadLine()) {
                    const QString line = QString::fromUtf8(child.readLine()).trimmed();
                    if (line.startsWith(QLatin1String("at ")))
                        reached = line;
                }
            }
            ASSERT_FALSE(reached.isEmpty())
                << "the run never reached the step: " << child.readAllStandardError().toStdString();
            child.kill();  // SIGKILL, inside the step
            child.waitForFinished();
            // The kill landed inside the step: the document named is that of the step's Ref. No.,
            // still beside its name before the rename, no longer after it.
            const QString name = reached.section(QLatin1Char(' '), 2);
            EXPECT_TRUE(name.contains(QLatin1Char('_') + refs[at - 1] + QLatin1Char('_'))) << name.toStdString();
            EXPECT_EQ(QFile::exists(out + QLatin1Char('/') + name + QStringLiteral(".part")),
                      QLatin1String(step) != QLatin1String("placed"));
            ASSERT_TRUE(program.waitIdle());
            QStringList told;
            pressUntilSettled(refs, program, told, true);
            expectSentOnce(refs, program, told);
            if (HasFailure())
                return;
        }
    }
}

}  // namespace

#endif
