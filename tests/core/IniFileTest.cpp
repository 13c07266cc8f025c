/*
 * Exercises reading and rewriting of INI settings files, and the process checks that decide which
 * leftover temporaries may go. Reading takes the first matching section and key, while a change
 * rewrites the file as a whole through a temporary beside it, whose name tells the workstation and
 * process that wrote it. Before and after its own work a rewrite removes temporaries whose writer
 * is gone, and RemoveRewriteLeftovers does the same on its own. The tests mostly compare the file
 * byte for byte, since line order, blanks, empty lines and code page 874 text are all part of the
 * contract. The last tests hold the combined key replacement to the result of the single calls.
 */
#include "core/mdINIBas.h"
#include "core/RunningProcess.h"
#include "platform/Codec874.h"
#include "platform/ExitHook.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

namespace {

using namespace mdINIBas;

// "ภาษาไทย" in code page 874.
#define THAI_874 "\xC0\xD2\xC9\xD2\xE4\xB7\xC2"

// A settings file as people leave it: comments, entries before the first header, irregular empty
// lines, a lower-case header with a comment, duplicate keys and sections, blanks in odd places.
const QByteArray kMessy = "; settings of the program\r\n"
                          "FORMAT=OUTSIDE\r\n"
                          "\r\n"
                          "[database] ; own database\r\n"
                          "FORMAT=SQLITE\r\n"
                          "format=DUPLICATE\r\n"
                          "SERVERNAME =NOPE\r\n"
                          "   USERID=LEADING\r\n"
                          "FORMATX=LONGER\r\n"
                          "PASSWORD=a=b=c  \r\n"
                          "COMMENT= spaced\r\n"
                          "EMPTY=\r\n"
                          "TABBED=x\t\r\n"
                          "\r\n"
                          "\r\n"
                          "[EXPORT]\r\n"
                          "FONTNAME1=" THAI_874 "\r\n"
                          "[DATABASE]\r\n"
                          "FORMAT=SECOND\r\n"
                          "DATABASEWEXIL=SECOND\r\n"
                          "[ E_CON ]\r\n"
                          "SCGPROJ=Y\r\n";

// kMessy after one rewrite that set [DATABASE] FORMAT to "MS SQL".
const QByteArray kMessyRewritten = "; settings of the program\r\n"
                                   "FORMAT=OUTSIDE\r\n"
                                   "\r\n"
                                   "[database] ; own database\r\n"
                                   "FORMAT=MS SQL\r\n"
                                   "format=DUPLICATE\r\n"
                                   "SERVERNAME =NOPE\r\n"
                                   "USERID=LEADING\r\n"
                                   "FORMATX=LONGER\r\n"
                                   "PASSWORD=a=b=c\r\n"
                                   "COMMENT= spaced\r\n"
                                   "EMPTY=\r\n"
                                   "TABBED=x\t\r\n"
                                   "\r\n"
                                   "[EXPORT]\r\n"
                                   "FONTNAME1=" THAI_874 "\r\n"
                                   "\r\n"
                                   "[DATABASE]\r\n"
                                   "FORMAT=SECOND\r\n"
                                   "DATABASEWEXIL=SECOND\r\n"
                                   "\r\n"
                                   "[ E_CON ]\r\n"
                                   "SCGPROJ=Y\r\n";

// Already in the layout a rewrite produces, with one empty line before each header, so in the
// tests below a difference comes from the change itself and not from tidying.
const QByteArray kSmall = "\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nK2=2\r\n";

class IniFileTest : public testing_support::TestEnv {
protected:
    QString ini() const { return path(QStringLiteral("mirkav.ini")); }
    // The default is a text that occurs in none of the files, so a missing key cannot be mistaken
    // for an empty value.
    QString get(const char* section, const char* key, const QString& def = QStringLiteral("<default>")) const
    {
        return GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(key), def, ini());
    }
};

TEST_F(IniFileTest, ReadsFirstMatchOfSectionAndKeyWithoutCase)
{
    writeFile(QStringLiteral("mirkav.ini"), kMessy);
    // The search ends with the first section that matches: DATABASEWEXIL stands only in the second
    // [DATABASE] and is not found. Key names must match exactly apart from case, so a blank before
    // the "=" or before the name hides the key. Header names are as strict, which is why "[ E_CON
    // ]" is not E_CON.
    struct Case {
        const char* section;
        const char* key;
        QString value;
    } cases[] = {
        {"DATABASE", "FORMAT", QStringLiteral("SQLITE")},  // lower-case header with comment, first key line
        {"Database", "format", QStringLiteral("SQLITE")},
        {"DATABASE", "SERVERNAME", QStringLiteral("<default>")},  // blank before "="
        {"DATABASE", "USERID", QStringLiteral("<default>")},      // leading blanks
        {"DATABASE", "FORMATX", QStringLiteral("LONGER")},
        {"DATABASE", "PASSWORD", QStringLiteral("a=b=c  ")},  // after the first "=", blanks kept
        {"DATABASE", "COMMENT", QStringLiteral(" spaced")},
        {"DATABASE", "EMPTY", QString()},                            // empty, not the default
        {"DATABASE", "DATABASEWEXIL", QStringLiteral("<default>")},  // only in the second [DATABASE]
        {"EXPORT", "FONTNAME1", QStringLiteral("ภาษาไทย")},
        {"EXPORT", "FORMAT", QStringLiteral("<default>")},  // only in other sections
        {"E_CON", "SCGPROJ", QStringLiteral("<default>")},  // header with blanks
        {"MISSING", "FORMAT", QStringLiteral("<default>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(get(c.section, c.key), c.value);
    }
}

TEST_F(IniFileTest, RewriteKeepsEveryOtherLineByteForByte)
{
    writeFile(QStringLiteral("mirkav.ini"), kMessy);
    WritePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), QStringLiteral("MS SQL"), ini());
    // Besides the changed value, a rewrite tidies the layout. Blanks before a key and at the end
    // of a line go, but a tab at the end stays. Each header ends up with one empty line before it:
    // the two before [EXPORT] become one, and the second [DATABASE], which had none, gets one.
    // Comments, duplicates and "SERVERNAME =NOPE" stay as they are.
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessyRewritten);
    // After the rewrite the formerly indented key is found and trailing blanks are gone.
    EXPECT_EQ(get("DATABASE", "USERID"), QStringLiteral("LEADING"));
    EXPECT_EQ(get("DATABASE", "PASSWORD"), QStringLiteral("a=b=c"));

    // A written file comes back unchanged from a rewrite with the same value.
    WritePrivateProfileString(QStringLiteral("EXPORT"), QStringLiteral("FONTNAME1"), QStringLiteral("ภาษาไทย"), ini());
    // The tidied layout is stable, so further rewrites do not add or drop lines.
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessyRewritten);
}

TEST_F(IniFileTest, WritesAndRemovesInPlace)
{
    // A new key goes directly under its header, ahead of the older keys. In the last section this
    // also leaves one more empty line at the end of the file. A replaced line takes the key name
    // as the caller wrote it, so "K2" becomes "k2", while the header keeps its own case. The value
    // "  v  " keeps its leading blanks and loses the trailing ones.
    struct Case {
        const char* what;
        bool remove;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    } cases[] = {
        {"new key goes under its header", false, "A", "NEW", "x", "\r\n[A]\r\nNEW=x\r\nK1=1\r\n\r\n[B]\r\nK2=2\r\n"},
        {"new key in the last section", false, "B", "NEW", "x", "\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nNEW=x\r\nK2=2\r\n\r\n"},
        {"new section after two empty lines", false, "C", "NEW", "x",
         "\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nK2=2\r\n\r\n\r\n[C]\r\nNEW=x\r\n"},
        {"existing key replaced where it stands", false, "b", "k2", "  v  ",
         "\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nk2=  v\r\n"},
        {"Thai value in code page 874", false, "A", "K1", "ภาษาไทย",
         "\r\n[A]\r\nK1=" THAI_874 "\r\n\r\n[B]\r\nK2=2\r\n"},
        {"key removed", true, "A", "K1", "", "\r\n[A]\r\n\r\n[B]\r\nK2=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh file, so the cases do not build on one another.
        writeFile(QStringLiteral("mirkav.ini"), kSmall);
        if (c.remove)
            RemovePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), ini());
        else
            WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                      QString::fromUtf8(c.value), ini());
        EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), c.expected);
    }
    writeFile(QStringLiteral("mirkav.ini"), kSmall);
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("ภาษาไทย"), ini());
    EXPECT_EQ(get("A", "K1"), QStringLiteral("ภาษาไทย"));
}

TEST_F(IniFileTest, RemoveDeletesOnlyTheFirstLineAndLeavesAMissingKeyAlone)
{
    writeFile(QStringLiteral("mirkav.ini"), kMessy);
    RemovePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("NOSUCHKEY"), ini());
    RemovePrivateProfileString(QStringLiteral("NOSUCHSECTION"), QStringLiteral("FORMAT"), ini());
    // Any rewrite would have tidied the irregular layout of kMessy, so equal bytes show that the
    // file was not written at all.
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessy);  // not rewritten

    RemovePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), ini());
    // With the first FORMAT line gone, the "format=DUPLICATE" line behind it becomes the first
    // match and supplies the value.
    EXPECT_EQ(get("DATABASE", "FORMAT"), QStringLiteral("DUPLICATE"));
    const QByteArray after = readFile(QStringLiteral("mirkav.ini"));
    EXPECT_FALSE(after.contains("FORMAT=SQLITE"));
    EXPECT_TRUE(after.contains("FORMAT=SECOND"));
    EXPECT_TRUE(after.contains("FORMAT=OUTSIDE"));
}

TEST_F(IniFileTest, MissingOrEmptyFileGivesDefaultsAndIsNeverCreated)
{
    // Writing to a missing file does nothing and reports nothing. A caller that needs the file
    // must create it first.
    WritePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), QStringLiteral("SQLITE"), ini());
    RemovePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), ini());
    EXPECT_FALSE(QFileInfo::exists(ini()));
    EXPECT_EQ(get("DATABASE", "FORMAT"), QStringLiteral("<default>"));

    // A file that holds nothing but empty lines is treated like an empty one: no section is added
    // and the bytes stay.
    writeFile(QStringLiteral("mirkav.ini"), "\r\n\r\n");
    WritePrivateProfileString(QStringLiteral("DATABASE"), QStringLiteral("FORMAT"), QStringLiteral("SQLITE"), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), QByteArray("\r\n\r\n"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(IniFileTest, NamesWithBracketsOrEqualsAndLineBreaksChangeNothing)
{
    writeFile(QStringLiteral("mirkav.ini"), kSmall);
    EXPECT_EQ(get("A]", "K1"), QStringLiteral("<default>"));
    EXPECT_EQ(get("A", "K1=1"), QStringLiteral("<default>"));
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K=1"), QStringLiteral("x"), ini());
    WritePrivateProfileString(QStringLiteral("[B"), QStringLiteral("K"), QStringLiteral("x"), ini());
    // Written as it stands, this value would end the K1 line and add a [B] header and a K2 line of
    // its own. The call is dropped as a whole instead of storing the part before the break.
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("x\r\n[B]\r\nK2=evil"), ini());
    RemovePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1="), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kSmall);
}

TEST_F(IniFileTest, FailedRewriteIsReportedAndKeepsTheOldFile)
{
    // A name so long that no temporary file can be made beside it.
    const QString name = QString(250, QLatin1Char('n')) + QStringLiteral(".ini");
    // The name has 254 characters. Common file systems allow 255, so the file itself can be made,
    // but not a temporary with a longer name.
    writeFile(name, kSmall);
    // OK lets the program go on after the report, so the call returns normally and the old file
    // can be checked.
    prompter->answer(platform::mb::OK);
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("changed"), path(name));
    EXPECT_EQ(readFile(name), kSmall);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral(" in (Module) mdINIBas::Sub SaveINIFile (Line #: ")));
    EXPECT_EQ(prompter->prompts.first().title, QStringLiteral("Error"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);  // no temporary file left

    // Cancel ends the program.
    prompter->answer(platform::mb::Cancel);
    EXPECT_THROW(WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("x"), path(name)),
                 platform::ProgramExit);
    EXPECT_EQ(readFile(name), kSmall);
}

TEST(IniRewriteTemporary, OnlyTheRewritesOwnNamesAreTakenForItsTemporaries)
{
    const QString ini = QStringLiteral("mirkav.ini");
    // A temporary is named after the file, then ".wexil-rewrite-", the workstation, the process
    // id, eight lower-case hex digits and ".tmp", with dots between the parts. The workstation is
    // percent-encoded, its dots included, because a bare dot would be read as the end of that
    // part: "ws%2Eoffice%2Elan" is ws.office.lan, but "ws.office" is refused. The id must be a
    // positive number without leading zeros. Matching has to be this strict because a file that
    // fits may be deleted.
    const struct {
        const char* name;
        const char* workstation;  // nullptr: not a temporary of the rewrite
        qint64 pid;
    } cases[] = {
        {"mirkav.ini.wexil-rewrite-WS01.4242.0123abcd.tmp", "WS01", 4242},
        {"mirkav.ini.wexil-rewrite-ws%2Eoffice%2Elan.17.ffffffff.tmp", "ws.office.lan", 17},
        {"mirkav.ini.wexil-rewrite-%E0%B8%81.1.00000000.tmp", "\xE0\xB8\x81", 1},
        // Copies a user keeps beside the file, some of them named as another program's temporaries.
        {"mirkav.ini.261213", nullptr, 0},
        {"mirkav.ini.BACKUP", nullptr, 0},
        {"mirkav.ini.k1LLed", nullptr, 0},
        {"mirkav.ini.bak", nullptr, 0},
        // Near misses of the rewrite's own names.
        {"mirkav.ini.wexil-rewrite-0123456789ab.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-WS01.4242.0123ABCD.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-WS01.4242.0123abc.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-WS01.4242.0123abcde.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-WS01.0.0123abcd.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-WS01.042.0123abcd.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-WS01.x42.0123abcd.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-.42.0123abcd.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-ws.office.42.0123abcd.tmp", nullptr, 0},
        {"mirkav.ini.wexil-rewrite-WS01.4242.0123abcd.tmp.keep", nullptr, 0},
        {"copy of mirkav.ini.wexil-rewrite-WS01.4242.0123abcd.tmp", nullptr, 0},
        {"download.ini.wexil-rewrite-WS01.4242.0123abcd.tmp", nullptr, 0},
        {"mirkav.ini", nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::optional<RewriteWriter> writer = RewriteTemporaryWriter(ini, QString::fromLatin1(c.name));
        // Both functions must agree on every name: one says whether it is a temporary, the other
        // also takes the writer out of it.
        EXPECT_EQ(IsRewriteTemporary(ini, QString::fromLatin1(c.name)), c.workstation != nullptr) << c.name;
        ASSERT_EQ(writer.has_value(), c.workstation != nullptr) << c.name;
        if (writer) {
            EXPECT_EQ(writer->workstation, QString::fromUtf8(c.workstation)) << c.name;
            EXPECT_EQ(writer->pid, c.pid) << c.name;
        }
    }
}

// The id of a process of this workstation that ran and ended.
qint64 EndedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    EXPECT_TRUE(p.waitForStarted());
    // The id is read while the QProcess still has it, as processId() gives 0 once the program has
    // finished. After waitForFinished the id belongs to no running process until the system gives
    // it out again.
    const qint64 pid = p.processId();
    EXPECT_TRUE(p.waitForFinished());
    return pid;
}

QString TemporaryOf(const QString& workstation, qint64 pid, const char* random)
{
    // All three values go into one arg call, which fills the places in a single pass. In chained
    // calls the "%2" of an encoded dot, "%2E", would be taken for the second place and be replaced
    // by the process id. The "." is named in the encoding call because toPercentEncoding leaves
    // dots alone by default.
    return QStringLiteral("mirkav.ini.wexil-rewrite-%1.%2.%3.tmp")
        .arg(QString::fromLatin1(workstation.toUtf8().toPercentEncoding(QByteArray(), ".")), QString::number(pid),
             QLatin1String(random));
}

// A temporary is removed only when its writer is known to be gone: a process of this workstation
// that no longer runs. One of a process that still runs (this one, another one) or of another
// workstation (its writer may be writing it now, from the shared folder) stays. Removed at the
// program's start (RemoveRewriteLeftovers) and by each rewrite, before and after its own.
TEST_F(IniFileTest, OnlyTheTemporariesOfWritersThatAreGoneAreRemoved)
{
    writeFile(QStringLiteral("mirkav.ini"), kSmall);
    const QString here = QSysInfo::machineHostName();
    const qint64 ended = EndedProcessId();
    ASSERT_GT(ended, 0);
    QProcess running;
    // The child has to be alive during all checks below. It runs for 60 seconds at most and is
    // stopped at the end of the test.
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    // The second name has the workstation in upper case: workstation names are compared without
    // regard to case, so this one counts as local too.
    const QStringList gone = {TemporaryOf(here, ended, "0000000a"), TemporaryOf(here.toUpper(), ended, "0000000b")};
    // Each name is kept for its own reason: the first two writers still run, the next two belong
    // to other workstations, where a local process id says nothing, and the last does not have the
    // form of a temporary and so names no writer.
    const QStringList kept = {
        TemporaryOf(here, running.processId(), "0000000c"),
        TemporaryOf(here, QCoreApplication::applicationPid(), "0000000d"),
        TemporaryOf(here + QStringLiteral("-other"), ended, "0000000e"),
        TemporaryOf(QStringLiteral("other.workstation"), ended, "0000000f"),
        QStringLiteral("mirkav.ini.wexil-rewrite-0123456789ab.tmp"),
    };
    const auto plant = [&] {
        for (const QString& name : gone + kept)
            writeFile(name, "\r\n[DATABASE]\r\nPASSWORD=enciphered");
    };
    const auto expectOnlyKept = [&] {
        QStringList expected = kept;
        expected << QStringLiteral("mirkav.ini");
        expected.sort();
        // Hidden files are listed too, and the whole folder is compared, so both a leftover and a
        // file removed by mistake would show.
        QStringList now = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        now.sort();
        EXPECT_EQ(now, expected);
    };
    plant();
    // The return value is the number of files removed, here the two in gone.
    EXPECT_EQ(RemoveRewriteLeftovers(ini()), 2);
    expectOnlyKept();
    // The first removal took the files in gone, so they are planted again to see the rewrite
    // remove them as well.
    plant();
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("written"), ini());
    expectOnlyKept();
    EXPECT_EQ(get("A", "K1"), QStringLiteral("written"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
    running.kill();
    running.waitForFinished();
}

// A process that runs with the id a temporary names, but started after the temporary was last
// written, is not its writer: the id was given to it since. The temporary goes.
TEST_F(IniFileTest, ATemporaryWhoseWritersIdWasUsedAgainIsRemoved)
{
    writeFile(QStringLiteral("mirkav.ini"), kSmall);
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    // Both names carry the same workstation and the same running process id. Only the time of the
    // last write can tell them apart.
    const QString older = TemporaryOf(QSysInfo::machineHostName(), running.processId(), "0000000a");
    const QString newer = TemporaryOf(QSysInfo::machineHostName(), running.processId(), "0000000b");
    for (const QString& name : {older, newer})
        writeFile(name, "\r\n[DATABASE]\r\nPASSWORD=enciphered");
    // Written an hour before the process with its writer's id started.
    QFile file(path(older));
    // The file time can be set only while the file is open, and this mode leaves the content in
    // place.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    // The newer file was written after the process had started, so that process may be its writer
    // and the file stays.
    EXPECT_EQ(RemoveRewriteLeftovers(ini()), 1);
    EXPECT_FALSE(QFile::exists(path(older)));
    EXPECT_TRUE(QFile::exists(path(newer))) << "a temporary of a writer that runs was removed";
    running.kill();
    running.waitForFinished();
}

// The process check compares the start time as well: a process with the id but another start
// time is not the one that was recorded.
TEST(RunningProcess, AProcessIsTheOneRecordedOnlyWithItsStartTime)
{
    const qint64 me = QCoreApplication::applicationPid();
    const QString started = core::ProcessStart(me);
#ifdef Q_OS_LINUX
    // On Linux the start must be known. Elsewhere it may be empty, and the check with a changed
    // start time below is then skipped.
    ASSERT_FALSE(started.isEmpty());
#endif
    EXPECT_EQ(started, core::OwnProcessStart());
    EXPECT_TRUE(core::ProcessRuns(me, started));
    // An empty start time means that none was recorded, so the id alone decides.
    EXPECT_TRUE(core::ProcessRuns(me, QString()));
    if (!started.isEmpty()) {
        // One more digit makes a start time that differs from the real one, which stands for
        // another process with the same id.
        EXPECT_FALSE(core::ProcessRuns(me, started + QStringLiteral("1"))) << "an id used again counted as the holder";
    }
    EXPECT_FALSE(core::ProcessRuns(EndedProcessId(), started));
}

// The moment a process started is the one it really started: a child started between two reads
// of the clock is told as started between them (the system counts from its boot, known to the
// second).
TEST(RunningProcess, TheStartMomentIsTheProcesssRealStart)
{
    QProcess child;
    const QDateTime before = QDateTime::currentDateTime();
    child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(child.waitForStarted());
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime at = core::ProcessStartedAt(child.processId());
    // The child is stopped before the checks, because a failing ASSERT leaves the test at once.
    child.kill();
    child.waitForFinished();
    // Known on every system the program runs on (the process table's start, the creation time).
    ASSERT_TRUE(at.isValid());
    // The lower bound is wider, 1100 ms against 100 ms, because a boot time cut to the second can
    // shift the computed start by up to a second.
    EXPECT_GE(at, before.addMSecs(-1100)) << at.toString(Qt::ISODateWithMs).toStdString();
    EXPECT_LE(at, after.addMSecs(100)) << at.toString(Qt::ISODateWithMs).toStdString();
}

TEST_F(IniFileTest, TheUsersFilesBesideTheFileSurviveEveryRewrite)
{
    writeFile(QStringLiteral("mirkav.ini"), kSmall);
    // The last name is a complete temporary name with ".keep" behind it. It must survive because
    // the whole name has to fit, not just its beginning.
    const QStringList users = {
        QStringLiteral("mirkav.ini.261213"), QStringLiteral("mirkav.ini.BACKUP"),
        QStringLiteral("mirkav.ini.Copy01"), QStringLiteral("mirkav.ini.k1LLed"),
        QStringLiteral("mirkav.ini.backup"), TemporaryOf(QSysInfo::machineHostName(), 1, "0123abcd") + ".keep"};
    for (const QString& name : users)
        writeFile(name, "the user's own " + name.toUtf8());
    // What a rewrite stopped before its rename left.
    writeFile(TemporaryOf(QSysInfo::machineHostName(), EndedProcessId(), "0123abcd"), "\r\n[A]\r\nK1=");
    QStringList expected = users;
    expected << QStringLiteral("mirkav.ini");
    expected.sort();
    // Every third round, starting with n = 1, removes the key, and the next round adds it again as
    // a new one. The last round, 29, writes because 29 % 3 is 2, which gives the value expected
    // after the loop.
    for (int n = 0; n < 30; ++n) {
        SCOPED_TRACE(n);
        if (n % 3 == 1)
            RemovePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), ini());
        else
            WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QString::number(n), ini());
        QStringList now = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        now.sort();
        // The folder is compared after each rewrite, so the first round that removes a user's file
        // or leaves a temporary stops the test and is named by the trace.
        ASSERT_EQ(now, expected);
    }
    for (const QString& name : users)
        EXPECT_EQ(readFile(name), "the user's own " + name.toUtf8()) << name.toStdString();
    EXPECT_EQ(get("A", "K1"), QStringLiteral("29"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

#ifdef Q_OS_UNIX
TEST_F(IniFileTest, ASettingsFileThatIsALinkIsWrittenWhereTheLinkLeads)
{
    QDir(folder()).mkdir(QStringLiteral("shared"));
    writeFile(QStringLiteral("shared/mirkav.ini"), kSmall);
    // Renaming a new file over the link would replace the link with an ordinary file and leave the
    // shared file as it was. The target has to be found first and rewritten there.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("shared/mirkav.ini")), ini()));
    WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("linked"), ini());
    EXPECT_TRUE(QFileInfo(ini()).isSymLink());
    EXPECT_EQ(get("A", "K1"), QStringLiteral("linked"));
    // Nothing but the settings file may remain in the folder the link leads to, so a temporary
    // left on that side would show here.
    EXPECT_EQ(QDir(path(QStringLiteral("shared"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("mirkav.ini")});
    EXPECT_TRUE(prompter->prompts.isEmpty());
}
#endif

TEST_F(IniFileTest, RelativeNamesResolveInTheProgramFolderAndTheCurrentFolderStays)
{
    writeFile(QStringLiteral("download.ini"), kSmall);
    const QString before = QDir::currentPath();
    // The bare name is looked up in the folder that the test environment gives as the program
    // folder, where writeFile has put the file, and not in the current folder.
    EXPECT_EQ(
        GetPrivateProfileString(QStringLiteral("B"), QStringLiteral("K2"), QString(), QStringLiteral("download.ini")),
        QStringLiteral("2"));
    WritePrivateProfileString(QStringLiteral("B"), QStringLiteral("K2"), QStringLiteral("3"),
                              QStringLiteral("download.ini"));
    EXPECT_EQ(readFile(QStringLiteral("download.ini")), QByteArray("\r\n[A]\r\nK1=1\r\n\r\n[B]\r\nK2=3\r\n"));
    // The current folder belongs to the whole process, so changing it to resolve the name would
    // also affect other relative paths.
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(IniFileTest, LinesEndingInLfOrCrAloneAreRead)
{
    // The text mixes both endings, has no empty line before its first header and no line ending
    // after its last key.
    writeFile(QStringLiteral("mirkav.ini"), "[A]\nK1=1\n[B]\rK2=2");
    EXPECT_EQ(get("A", "K1"), QStringLiteral("1"));
    EXPECT_EQ(get("B", "K2"), QStringLiteral("2"));
}

TEST_F(IniFileTest, FilesBeyond32767LinesAreNotRead)
{
    // Header (plus its empty slot) and 32,765 key lines fill the table exactly.
    QByteArray bytes = "[S]\r\n";
    // The header takes two of the 32,767 slots, one for itself and one for its empty line, which
    // leaves 32,765 for the keys. K32765 is thus the last line that fits.
    for (int i = 1; i <= kMaxLines - 2; ++i)
        bytes += "K" + QByteArray::number(i) + "=v\r\n";
    writeFile(QStringLiteral("mirkav.ini"), bytes);
    EXPECT_EQ(get("S", "K32765"), QStringLiteral("v"));
    // One line more and the file is not read at all: even K1, near the top, gives the default.
    writeFile(QStringLiteral("mirkav.ini"), bytes + "K32766=v\r\n");
    EXPECT_EQ(get("S", "K1"), QStringLiteral("<default>"));
    // The write leaves the file alone as well. Rewriting from a table that cannot hold every line
    // would lose the rest.
    WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K1"), QStringLiteral("x"), ini());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), bytes + "K32766=v\r\n");
}

}  // namespace

namespace {

TEST_F(IniFileTest, ReplacingKeysInOneRewriteEqualsTheSingleCalls)
{
    const QString file = path(QStringLiteral("mirkav.ini"));
    const QStringList keys = {QStringLiteral("SERVERNAME"), QStringLiteral("FORMAT"), QStringLiteral("USERID"),
                              QStringLiteral("PASSWORD")};
    // The second set names one key of the four and gives it an empty value, so the other three are
    // removed without being written again.
    const QList<QList<QPair<QString, QString>>> writes = {
        {{QStringLiteral("SERVERNAME"), QStringLiteral("SRV")},
         {QStringLiteral("FORMAT"), QStringLiteral("MS SQL")},
         {QStringLiteral("USERID"), QStringLiteral("00AB")},
         {QStringLiteral("PASSWORD"), QStringLiteral("00CD")}},
        {{QStringLiteral("SERVERNAME"), QString()}},
    };
    // The files cover the irregular layout, a section with a single key, a file without
    // [DATABASE], and a section whose other key, DATABASEWEXIL, must stay.
    const QList<QByteArray> files = {kMessy, "[DATABASE]\r\nSERVERNAME=A\r\n", "[OTHER]\r\nX=1\r\n",
                                     "[DATABASE]\r\nDATABASEWEXIL=W\r\nFORMAT=MS ACCESS\r\n[WEXIL]\r\nCHECKLOG=Y\r\n"};
    for (const QByteArray& start : files) {
        for (const auto& entries : writes) {
            SCOPED_TRACE(start.constData());
            writeFile(QStringLiteral("mirkav.ini"), start);
            // The order matters: first every key is removed, then the entries are written one
            // after another. As a new key goes directly under its header, the entries end up in
            // reverse in the second file, with PASSWORD first and SERVERNAME last. The combined
            // call must give the same order.
            for (const QString& key : keys)
                RemovePrivateProfileString(QStringLiteral("DATABASE"), key, file);
            for (const auto& [key, value] : entries)
                WritePrivateProfileString(QStringLiteral("DATABASE"), key, value, file);
            const QByteArray oneByOne = readFile(QStringLiteral("mirkav.ini"));
            // The file is put back to its start, so the combined call works on the same bytes as
            // the single calls did.
            writeFile(QStringLiteral("mirkav.ini"), start);
            EXPECT_TRUE(ReplacePrivateProfileKeys(QStringLiteral("DATABASE"), keys, entries, file));
            EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), oneByOne);
        }
    }
}

TEST_F(IniFileTest, ReplacingKeysRefusesALineBreakAndChangesNothing)
{
    const QString file = path(QStringLiteral("mirkav.ini"));
    writeFile(QStringLiteral("mirkav.ini"), kMessy);
    // A line feed alone, a carriage return alone and both together are each refused, as any of
    // them ends a line when the file is read.
    for (const QString& bad : {QStringLiteral("A\nFORMAT=X"), QStringLiteral("A\r"), QStringLiteral("\r\n")}) {
        EXPECT_FALSE(ReplacePrivateProfileKeys(QStringLiteral("DATABASE"), {QStringLiteral("SERVERNAME")},
                                               {{QStringLiteral("SERVERNAME"), bad}}, file));
        // As kMessy would be tidied by any rewrite, equal bytes show that the call stopped before
        // writing.
        EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessy);
    }
    // A key name with "=" is refused even if it is only to be removed and no entry is written.
    EXPECT_FALSE(ReplacePrivateProfileKeys(QStringLiteral("DATABASE"), {QStringLiteral("A=B")}, {}, file));
    // A missing file gives false and is not created, in line with the single calls, which return
    // nothing to tell the caller so.
    EXPECT_FALSE(ReplacePrivateProfileKeys(QStringLiteral("DATABASE"), {}, {}, path(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.ini"))));
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kMessy);
}

}  // namespace
