// An out folder on a share that refuses an exclusive rename (RENAME_NOREPLACE: EINVAL) and hard
// links (EPERM), as FUSE-mounted office shares and older kernels do. The test runs a copy of itself
// with the library of tests/paperless/shim loaded (LD_PRELOAD), which also reaches the stand-in VAN
// program: 50 declarations and three presses of Send/Receive, with and without log checking. Every
// declaration is handed over once, or its failure is told with the folder and the reason; no
// document whose partial file is still there is ever called taken or sent.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "decl/HandOver.h"
#include "paperless/DocumentFile.h"
#include "paperless/SendRun.h"
#include "paperless/ShortDocument.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#ifdef WEXIL_REFUSING_SHARE

namespace {

using paperless_test::refOf;

const QString kDone = QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว");
const char* const kUnderShim = "WEXIL_UNDER_REFUSING_SHARE";
constexpr int kDeclarations = 50;

class RefusingShareTest : public paperless_test::PaperlessEnv {
protected:
    void TearDown() override
    {
        qunsetenv("WEXIL_REFUSING_FOLDER");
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
            EXPECT_TRUE(texts.last().startsWith(kDone)) << texts.last().toStdString();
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
// file that is there; an empty file a stop left under the name (between taking the name and the
// rename) is replaced by the whole document.
TEST_F(RefusingShareTest, PuttingInPlaceWorksAndNeverReplacesAFile)
{
    if (!underShim())
        return;
    // The refusals the share made so far (the shim's count): each case must meet one.
    using Refusals = int (*)();
    const auto refusals = reinterpret_cast<Refusals>(dlsym(RTLD_DEFAULT, "wexil_refusing_share_refusals"));
    ASSERT_NE(refusals, nullptr) << "the refusing share is not loaded";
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
        {"an empty file a stop left", "", true, "mine"},
        {"a file of another", "theirs", false, "theirs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(final);
        writeFile(QStringLiteral("van/out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml.part"), "mine");
        if (c.there)
            writeFile(QStringLiteral("van/out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml"), c.there);
        QString why;
        const int refusedBefore = refusals();
        EXPECT_EQ(ShortDocument::Publish(final, &why), c.placed);
        EXPECT_GT(refusals(), refusedBefore) << "the share refused nothing: put in place as on a local disk";
        EXPECT_EQ(readFile(QStringLiteral("van/out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml")), c.after);
        EXPECT_EQ(QFile::exists(final + QStringLiteral(".part")), !c.placed);
        EXPECT_EQ(why.isEmpty(), c.placed) << why.toStdString();
    }
}

}  // namespace

#endif
