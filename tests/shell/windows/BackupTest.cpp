// Database backup: archive paths, the archives' contents, replacing an archive and failures.
#include "core/ProgramState.h"
#include "platform/Zip.h"
#include "shell/Backup.h"
#include "shell/windows/frmBackup.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <cstdio>

namespace {

using platform::mb::Critical;
using platform::mb::Information;

// A recorded prompt list that holds just this text also shows that no overwrite question and no
// error came up.
const QString kDone = QStringLiteral(u"สำรองข้อมูลเสร็จเรียบร้อยแล้ว");

// Each row passes the typed text through CompletedArchiveText and hands that result, not the typed
// text, to ArchivePathOf, so a row pins down both steps of the chain.
TEST(BackupPaths, ArchiveBoxTextAndPath)
{
    // Text without a dot is trimmed and gets ".zip". A dot anywhere stops that, even one in a
    // folder name: "D:\V1.2\BACKUP" stays as it is. Text with a dot also keeps its outer blanks in
    // the box, and ArchivePathOf takes them off later, as in " /home/Ann/Save.ZIP ". Blanks alone
    // shrink to nothing and end up as ".zip".
    const struct {
        QString typed, box, path;
    } cases[] = {
        {QStringLiteral("D:\\SAVE\\BACKUP"), QStringLiteral("D:\\SAVE\\BACKUP.zip"),
         QStringLiteral("D:\\SAVE\\BACKUP.zip")},
        {QStringLiteral("D:\\V1.2\\BACKUP"), QStringLiteral("D:\\V1.2\\BACKUP"), QStringLiteral("D:\\V1.2\\BACKUP")},
        {QStringLiteral("  /home/Ann/Save  "), QStringLiteral("/home/Ann/Save.zip"),
         QStringLiteral("/home/Ann/Save.zip")},
        {QStringLiteral(" /home/Ann/Save.ZIP "), QStringLiteral(" /home/Ann/Save.ZIP "),
         QStringLiteral("/home/Ann/Save.ZIP")},
        {QStringLiteral("   "), QStringLiteral(".zip"), QStringLiteral(".zip")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString box = Backup::CompletedArchiveText(c.typed);
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(Backup::ArchivePathOf(box), c.path);
    }
    // The separator follows the style of the folder's own text, not the platform the test runs on:
    // "D:\SAVE" gets a backslash and "/home/Ann" a slash. A folder that already ends in its
    // separator, as "D:\" and "/" do, gets no second one.
    EXPECT_EQ(Backup::ArchivePathInFolder(QStringLiteral("D:\\"), QStringLiteral("WEXIL.ZIP")),
              QStringLiteral("D:\\WEXIL.ZIP"));
    EXPECT_EQ(Backup::ArchivePathInFolder(QStringLiteral("D:\\SAVE"), QStringLiteral("A.ZIP")),
              QStringLiteral("D:\\SAVE\\A.ZIP"));
    EXPECT_EQ(Backup::ArchivePathInFolder(QStringLiteral("/home/Ann"), QStringLiteral("A.zip")),
              QStringLiteral("/home/Ann/A.zip"));
    EXPECT_EQ(Backup::ArchivePathInFolder(QStringLiteral("/"), QStringLiteral("A.zip")), QStringLiteral("/A.zip"));
}

// The kind decides the extension and whether the source counts as embedded: SQLITE gives ".db" and
// true, MS ACCESS gives ".MDB" and false. The entry name is the bare file name, without its
// folder.
TEST(BackupPaths, SourcesPerKind)
{
    const Backup::Source own =
        Backup::SourceOf(QStringLiteral("SQLITE"), QStringLiteral("/Data/Wexil"), QStringLiteral("WEXIL"));
    EXPECT_EQ(own.file, QStringLiteral("/Data/Wexil/WEXIL.db"));
    EXPECT_EQ(own.entryName, QStringLiteral("WEXIL.db"));
    EXPECT_TRUE(own.embedded);
    // The folder ends in a backslash here, and the joined path must not double it.
    const Backup::Source mdb =
        Backup::SourceOf(QStringLiteral("MS ACCESS"), QStringLiteral("C:\\DATA\\"), QStringLiteral("CUST_REF"));
    EXPECT_EQ(mdb.file, QStringLiteral("C:\\DATA\\CUST_REF.MDB"));
    EXPECT_EQ(mdb.entryName, QStringLiteral("CUST_REF.MDB"));
    EXPECT_FALSE(mdb.embedded);
}

// Puts a backup window, an empty target folder and known rows on top of the test databases. The
// tests fill the window's boxes, call its click handlers directly and then compare the recorded
// prompts, the files in the folder and the rows inside the archives.
class BackupTest : public testing_support::DbEnv {
protected:
    // The base set-up has to come first, because the target folder and the two rows are laid on
    // what it prepares.
    void SetUp() override
    {
        DbEnv::SetUp();
        // The blank in the folder name puts a space into the path of each archive written there.
        QDir(folder()).mkpath(QStringLiteral("Save Here"));
        // The table already has its ADMIN row, so with ZED it holds two. The row counts 2 and,
        // after 200 more inserts, 202 in the tests below rest on this.
        own().Execute(QStringLiteral("insert into username (uname, Password) values ('ZED', 'PW')"));
        // This is the single row of rfunt, which later checks count as 1.
        ref().Execute(QStringLiteral("insert into rfunt (G_UNITC, G_UNITN) values ('KGM', 'KILOGRAM')"));
    }
    QString saveFolder() const { return path(QStringLiteral("Save Here")); }

    // Extracts the one entry of an archive and returns how many rows the query counts in it.
    int countInArchive(const QString& archive, const QString& entry, const QString& countQuery)
    {
        const auto entries = platform::ZipList(archive);
        EXPECT_EQ(entries.size(), 1);
        // The failed expectation above does not stop the function, and a fatal assertion needs a
        // void function. The early return keeps entries[0] from being read out of range, and -1
        // can't match a row count.
        if (entries.size() != 1)
            return -1;
        EXPECT_EQ(entries[0].name, entry);
        // Each call gets a folder of its own, so two extractions in one test don't collide. The
        // folder lies beside the save folder, not in it, and so doesn't disturb the listings of
        // that folder.
        const QString out = path(QStringLiteral("extract-") + QString::number(++extracts));
        platform::ZipExtract(archive, out);
        platform::Connection copy;
        // The extracted file is opened through a separate connection, so the rows counted come
        // from the archive and not from the live database.
        copy.Open(QStringLiteral("Provider=SQLite;Data Source=") + out + QLatin1Char('/') + entry);
        EXPECT_EQ(copy.Query(QStringLiteral("pragma integrity_check")).Field(0).toString(), QStringLiteral("ok"));
        return copy.Query(countQuery).Field(0).toInt();
    }

    // As a member, the window is constructed before SetUp runs, so its constructor can't count on
    // the rows or the folder made there.
    frmBackup w;
    // Raised before use, so the first extraction goes to "extract-1" and the next to "extract-2".
    int extracts = 0;
};

// Text1 with Command1 backs up the own database and Text2 with Command3 the reference database.
// Both targets are new, so the two success messages are the whole conversation.
TEST_F(BackupTest, BacksUpBothDatabasesAsValidCopiesWithTheirRows)
{
    // Typed without an extension, so the click has to complete the name and also write the
    // completed text back into the box.
    w.Text1->setText(saveFolder() + QStringLiteral("/OwnBackup"));
    w.Command1_Click();
    EXPECT_EQ(w.Text1->text(), saveFolder() + QStringLiteral("/OwnBackup.zip"));
    // The mixed-case extension already has a dot, so nothing is added, and the file on disk must
    // keep exactly this spelling.
    w.Text2->setText(saveFolder() + QStringLiteral("/RefBackup.Zip"));
    w.Command3_Click();
    EXPECT_EQ(prompter->texts(), (QStringList{kDone, kDone}));
    EXPECT_EQ(prompter->prompts[0].icon(), Information);

    // The archives keep the case of their paths.
    const QStringList files = QDir(saveFolder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("OwnBackup.zip"), QStringLiteral("RefBackup.Zip")}));
    // Two rows, ADMIN and ZED, show that the copy carries both the row the database came with and
    // the one SetUp added.
    EXPECT_EQ(countInArchive(saveFolder() + QStringLiteral("/OwnBackup.zip"), QStringLiteral("WEXIL.db"),
                             QStringLiteral("select count(*) from username where uname in ('ADMIN','ZED')")),
              2);
    EXPECT_EQ(countInArchive(saveFolder() + QStringLiteral("/RefBackup.Zip"), QStringLiteral("CUST_REF.db"),
                             QStringLiteral("select count(*) from rfunt where G_UNITC='KGM'")),
              1);
}

TEST_F(BackupTest, CopyHoldsCommittedRowsOnlyWhileAWriteIsUnderWay)
{
    // The transaction is open on the program's own connection during the whole backup, so the copy
    // is made while an uncommitted row exists.
    own().BeginTrans();
    own().Execute(QStringLiteral("insert into username (uname) values ('PENDING')"));
    w.Text1->setText(saveFolder() + QStringLiteral("/own.zip"));
    w.Command1_Click();
    // Rolling back after the click, not before it, is what keeps PENDING uncommitted while the
    // copy is taken.
    own().RollbackTrans();
    EXPECT_EQ(prompter->texts(), QStringList{kDone});
    // ZED was committed in SetUp and PENDING never was, so the count is 1; a copy that included
    // the open transaction would give 2.
    EXPECT_EQ(countInArchive(saveFolder() + QStringLiteral("/own.zip"), QStringLiteral("WEXIL.db"),
                             QStringLiteral("select count(*) from username where uname in ('ZED','PENDING')")),
              1);
}

// Clicks three times on one existing file: answered No, left unanswered, and answered Yes. The
// first two must leave it alone and the third must replace it.
TEST_F(BackupTest, ExistingArchiveIsReplacedOnlyAfterTheUserAgrees)
{
    const QString archive = saveFolder() + QStringLiteral("/WEXIL.ZIP");
    QFile old(archive);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is plain text and no archive, so a rewritten file can't be mistaken for an
    // untouched one.
    old.write("earlier archive");
    old.close();
    // The question holds the full path, so the user sees which file would be overwritten.
    const QString question = QStringLiteral(u"มี Zip file ") + archive + QStringLiteral(u" อยู่แล้ว ต้องการบันทึกทับหรือไม่ ?");

    w.Text1->setText(archive);
    prompter->answer(platform::mb::No);
    w.Command1_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), question);
    // With YesNo the second button is No, so pressing Enter without reading doesn't overwrite the
    // archive.
    EXPECT_EQ(prompter->prompts[0].style, platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier archive"));
    // Closed before the later clicks, because Windows can refuse to replace a file that is still
    // open.
    old.close();

    prompter->clear();
    w.Command1_Click();  // no answer queued: the default button, No
    // The success message is absent, so the unanswered question ended the backup.
    EXPECT_EQ(prompter->texts(), QStringList{question});

    prompter->clear();
    prompter->answer(platform::mb::Yes);
    w.Command1_Click();
    EXPECT_EQ(prompter->texts(), (QStringList{question, kDone}));
    // Reading the file as an archive with one entry and two user rows, ADMIN and ZED, shows that
    // the old text is gone.
    EXPECT_EQ(countInArchive(archive, QStringLiteral("WEXIL.db"), QStringLiteral("select count(*) from username")), 2);
    // Hidden entries and folders are listed too, so a working folder or temporary file left beside
    // the archive would fail this.
    EXPECT_EQ(QDir(saveFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("WEXIL.ZIP")});
}

TEST_F(BackupTest, EmptyArchiveBoxIsRefused)
{
    // Nothing was typed into Text2, so this click runs with the box as the window created it.
    w.Command3_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องระบุชื่อ Zip file สำหรับเก็บข้อมูลด้วย"));
    EXPECT_EQ(prompter->prompts[0].icon(), Critical);
    EXPECT_TRUE(QDir(saveFolder()).isEmpty());
}

// Fails once on the target side and once on the source side. Both must end in one critical
// message, no archive and an unchanged box.
TEST_F(BackupTest, FailuresShowTheCodeAndTextAndKeepTheBox)
{
    // The first row pairs an existing database with a folder that doesn't exist, the second a good
    // folder with a database name that has no file. That way each row has one cause of failure.
    const struct {
        const char* what;
        QString box;
        QString ownName;
    } cases[] = {
        {"archive folder missing", path(QStringLiteral("No Such Folder/x.zip")), QStringLiteral("WEXIL")},
        {"database file missing", saveFolder() + QStringLiteral("/x.zip"), QStringLiteral("NOPE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter->clear();
        // The backup takes the database name from the program state, so "NOPE" makes the source
        // file missing without touching the real one.
        core::state().mDatabaseOwn = c.ownName;
        w.Text1->setText(c.box);
        w.Command1_Click();
        ASSERT_EQ(prompter->prompts.size(), 1);
        const QString text = prompter->lastText();
        EXPECT_TRUE(text.startsWith(QStringLiteral(u"ไม่สามารถสำรองข้อมูลได้\nError : "))) << text.toStdString();
        // The prefix alone would also match an error number of 0, which tells the user nothing.
        // The blank after the 0 marks the end of the number.
        EXPECT_FALSE(text.startsWith(QStringLiteral(u"ไม่สามารถสำรองข้อมูลได้\nError : 0 ")));
        EXPECT_EQ(prompter->prompts[0].icon(), Critical);
        // Both box texts already contain a dot, so completing the name doesn't change them and
        // they can be compared as typed.
        EXPECT_EQ(w.Text1->text(), c.box);
        EXPECT_FALSE(QFileInfo::exists(c.box));
    }
    EXPECT_TRUE(QDir(saveFolder()).isEmpty());  // no temporary file is left behind
}

TEST_F(BackupTest, BrowseComposesTheArchivePath)
{
    // The answers are queued before the click in the order the handler asks: first the folder,
    // then the file name. The two are joined into the box text.
    prompter->answerPath(saveFolder());
    prompter->answerInput(QStringLiteral("Mine.zip"));
    w.Command4_Click();
    EXPECT_EQ(w.Text1->text(), saveFolder() + QStringLiteral("/Mine.zip"));
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[1].kind, testing_support::Prompt::Input);
    EXPECT_EQ(prompter->prompts[1].text, QStringLiteral(u"ชื่อ zip file"));
    // The picker opens again where the box's archive is.
    prompter->clear();
    // No path is queued this time, so the picker counts as cancelled. What matters is the folder
    // it was opened with, and that the box keeps its text.
    w.Command4_Click();
    ASSERT_GE(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].kind, testing_support::Prompt::Folder);
    // Both sides are cleaned, so a trailing or doubled separator doesn't count as a difference.
    EXPECT_EQ(QDir::cleanPath(prompter->prompts[0].text), QDir::cleanPath(saveFolder()));
    EXPECT_EQ(w.Text1->text(), saveFolder() + QStringLiteral("/Mine.zip"));

    // Cancel in the folder picker or in the name box leaves the box as it was.
    prompter->clear();
    w.Command5_Click();  // the picker is cancelled
    prompter->answerPath(saveFolder());
    prompter->cancelInput();
    w.Command5_Click();
    prompter->answerPath(saveFolder());
    // Confirming an empty name is treated like Cancel; otherwise the box would receive the bare
    // folder.
    prompter->answerInput(QString());
    w.Command5_Click();
    // Text2 started empty, so this one check covers the cancelled picker, the cancelled name and
    // the empty name.
    EXPECT_EQ(w.Text2->text(), QString());
}

// Tries each protected path as a target, through the window and through Run directly. A refusal
// must come before the overwrite question, and the live files must be unharmed afterwards.
TEST_F(BackupTest, ProgramDatabaseAndSettingsFilesAreNeverTheTarget)
{
    const QByteArray iniBefore = readFile(QStringLiteral("mirkav.ini"));
    // The entries with ".." reach a protected file by a detour: "Save Here/../WEXIL.db" is
    // WEXIL.db itself, so comparing the texts of the paths would not be enough.
    QStringList targets = {
        path(QStringLiteral("WEXIL.db")),
        path(QStringLiteral("CUST_REF.db")),
        path(QStringLiteral("ZIZEDUVIV.db")),
        path(QStringLiteral("mirkav.ini")),
        saveFolder() + QStringLiteral("/../WEXIL.db"),
        // The live databases' journals, whether or not SQLite has them at the moment.
        path(QStringLiteral("WEXIL.db-journal")),
        path(QStringLiteral("WEXIL.db-wal")),
        path(QStringLiteral("WEXIL.db-shm")),
        saveFolder() + QStringLiteral("/../CUST_REF.db-journal"),
        path(QStringLiteral("download.ini")),
    };
    // The link lies in the permitted save folder under a harmless name but leads to the live
    // database, so the target of a link has to count as well.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("WEXIL.db")), saveFolder() + QStringLiteral("/link.db")));
    targets << saveFolder() + QStringLiteral("/link.db");
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        prompter->clear();
        prompter->answer(platform::mb::Yes);  // would replace it, were the question asked
        w.Text1->setText(target);
        w.Command1_Click();
        // One prompt in all: for targets that exist, a second one would mean that the overwrite
        // question was asked before or after the refusal.
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->lastText(), Backup::ProgramFileRefusal(target));
        EXPECT_EQ(prompter->prompts[0].icon(), Critical);
        // Run refuses by itself, without the window. It is asked for the other database here, so a
        // protected file stays protected whichever database is being backed up.
        EXPECT_EQ(Backup::Run(Backup::Which::CustRef, target).code, platform::err::PermissionDenied);
    }
    // The databases are still databases with their rows, the settings file unchanged.
    EXPECT_EQ(own().Query(QStringLiteral("pragma integrity_check")).Field(0).toString(), QStringLiteral("ok"));
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from username where uname='ZED'")).Field(0).toInt(), 1);
    EXPECT_EQ(ref().Query(QStringLiteral("select count(*) from rfunt")).Field(0).toInt(), 1);
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), iniBefore);
    EXPECT_TRUE(Backup::IsProgramFile(path(QStringLiteral("WEXIL.db")), Backup::ProgramFiles()));
    // The same file name in another folder is allowed; the place of the file decides, not its
    // name.
    EXPECT_FALSE(Backup::IsProgramFile(saveFolder() + QStringLiteral("/WEXIL.db"), Backup::ProgramFiles()));
}

// The name box accepts a bare file name. A folder part would lead the archive away from the folder
// just picked.
TEST_F(BackupTest, TypedNameWithAFolderPartIsRefused)
{
    // Slash and backslash are both refused, whatever the platform's own separator is. Two dots in
    // a row are refused even inside a name, as in "a..zip".
    for (const QString& name : {QStringLiteral("../WEXIL.db"), QStringLiteral("sub/a.zip"),
                                QStringLiteral("sub\\a.zip"), QStringLiteral(".."), QStringLiteral("a..zip")}) {
        SCOPED_TRACE(name.toStdString());
        prompter->clear();
        prompter->answerPath(saveFolder());
        prompter->answerInput(name);
        w.Command4_Click();
        // The folder picker and the name box come first, so the refusal is the third prompt, at
        // index 2.
        ASSERT_EQ(prompter->prompts.size(), 3);
        EXPECT_EQ(prompter->lastText(), Backup::FileNameRefusal());
        EXPECT_EQ(prompter->prompts[2].icon(), Critical);
        EXPECT_EQ(w.Text1->text(), QString());
    }
    EXPECT_TRUE(Backup::IsPlainFileName(QStringLiteral("WEXIL.ZIP")));
}

// Builds by hand what a killed backup leaves: a working folder with a database copy and a
// half-written archive. It then expects an ordinary backup into the same folder to remove it all.
TEST_F(BackupTest, LeftoversOfAnInterruptedBackupGoAtTheNextBackup)
{
    // The prefix is what marks the folder as a leftover; the ending is arbitrary.
    const QString left = saveFolder() + QLatin1Char('/') + Backup::kWorkFolderPrefix + QStringLiteral("a1B2c3");
    QDir().mkpath(left);
    QFile::copy(path(QStringLiteral("WEXIL.db")), left + QStringLiteral("/WEXIL.db"));
    QFile part(left + QStringLiteral("/archive.zip.Xy12Zq"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("PK half");
    part.close();
    w.Text1->setText(saveFolder() + QStringLiteral("/own.zip"));
    w.Command1_Click();
    EXPECT_EQ(prompter->texts(), QStringList{kDone});
    EXPECT_EQ(QDir(saveFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("own.zip")});
}

}  // namespace

// The body of the child process that gets killed. It backs up the same archive over and over and
// has no exit of its own, so a kill can fall at any moment of a backup or between two.
KILL_CHILD(BackupWrites)
{
    testing_support::OpenTestDatabases(folder);
    const QString archive = folder + QStringLiteral("/Save Here/own.zip");
    // begin and end bracket each backup. The parent reads from the marker whether the kill fell
    // inside one and how many had ended.
    testing_support::WriteMarker marker(folder);
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered and this process never ends normally, so without the flush the
    // line would not get out.
    std::fflush(stdout);
    for (;;) {
        marker.begin();
        // From the second pass on the archive exists, so the kills also fall on the replacing of
        // an archive and not just on its first writing.
        Backup::Run(Backup::Which::Own, archive);
        marker.end();
    }
}

namespace {

TEST_F(BackupTest, KilledWhileBackingUpLeavesTheArchiveWholeOrAbsentAndTheDatabaseIntact)
{
    // Adds U0 to U199; with ADMIN and ZED the table holds 202 rows, the count expected in the live
    // database and in each archive.
    for (int i = 0; i < 200; ++i)
        own().Execute(QStringLiteral("insert into username (uname, Password) values (?, 'PW')"),
                      {QStringLiteral("U%1").arg(i)});
    const QString archive = saveFolder() + QStringLiteral("/own.zip");
    // The kills spread over three backups as long as one takes here (into another folder: the
    // rounds look for the archive in the save folder).
    const QString measured = path(QStringLiteral("measure"));
    QDir().mkpath(measured);
    // The lambda runs one real backup and reports whether it succeeded. The span derived from it
    // fits the kill delays to the speed of the machine, which a fixed time could not do.
    const int span = testing_support::KillDelaySpanMs("BackupWrites", [&] {
        return Backup::Run(Backup::Which::Own, measured + QStringLiteral("/own.zip")).code == 0;
    });
    QDir(measured).removeRecursively();
    testing_support::KillMoments seen;
    // The lambda runs after a kill and inspects what the child left. It also tallies in seen which
    // moments were hit: inside a backup, or after at least one had finished.
    testing_support::RunKillRoundsUntilSeen("BackupWrites", folder(), 20, span, seen, [&](int) {
        // The parent's connection stays open across the rounds, so this checks the live database
        // as a running program would see it.
        EXPECT_EQ(own().Query(QStringLiteral("pragma integrity_check")).Field(0).toString(), QStringLiteral("ok"));
        EXPECT_EQ(own().Query(QStringLiteral("select count(*) from username")).Field(0).toInt(), 202);
        // A kill inside a backup (an archive under way): what carries the archive's name is the
        // last whole one or nothing.
        seen.inside += testing_support::WriteMarker::InsideWrite(folder()) ? 1 : 0;
        // Once a backup finished, its archive is there, whole, whatever the kill interrupted after.
        if (testing_support::WriteMarker::WritesEnded(folder()) > 0) {
            ++seen.finished;
            EXPECT_TRUE(QFileInfo::exists(archive)) << "a finished backup left no archive";
        }
        // Tested apart from the count of ended backups, because a kill can fall after the archive
        // took its name and before the marker recorded the end. Such an archive must be whole too.
        if (QFileInfo::exists(archive)) {
            EXPECT_EQ(
                countInArchive(archive, QStringLiteral("WEXIL.db"), QStringLiteral("select count(*) from username")),
                202);
        }
    });
    // The next backup clears what the killed ones left.
    w.Text1->setText(archive);
    // The rounds normally leave an archive, so the overwrite question is to be expected. For the
    // same reason the next check looks at the last text and not at the whole list.
    prompter->answer(platform::mb::Yes);
    w.Command1_Click();
    EXPECT_EQ(prompter->lastText(), kDone);
    // Several killed runs may each have left a working folder; one backup has to clear them all,
    // hidden ones included.
    EXPECT_EQ(QDir(saveFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("own.zip")});
    EXPECT_EQ(countInArchive(archive, QStringLiteral("WEXIL.db"), QStringLiteral("select count(*) from username")),
              202);
}

}  // namespace
