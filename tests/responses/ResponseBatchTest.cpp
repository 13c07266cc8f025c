// The response reader over many files: files recorded together in batches, a file that fails
// among them, and what a run stopped between its commits and its deletions leaves for the next
// run (stopped in process at each stage, and a child process killed at random moments).
#include "responses/ResponseFixture.h"

#include "core/ProgramState.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseReader.h"
#include "paperless/ShortDocument.h"
#include "platform/Clock.h"
#include "platform/BusyWait.h"
#include "platform/Error.h"
#include "platform/Prompter.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/ResponseDocuments.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

using namespace responses_test;

QString refOf(int i) { return QStringLiteral("BTCH%1").arg(i, 9, 10, QLatin1Char('0')); }
QString decOf(int i) { return QStringLiteral("D%1").arg(i, 13, 10, QLatin1Char('0')); }
QString fileOf(int i) { return QStringLiteral("R_%1.xml").arg(i, 4, 10, QLatin1Char('0')); }

QByteArray acceptance(int i) { return testing_support::AcceptanceDocument(refOf(i), decOf(i)); }

// The statements one acceptance of a declaration with two lines costs, on both databases (among
// them the look for an answer read already, the answer kept as evidence, the rest of the answers
// before it looked for, the declaration's documents and answers read, and what the assignment
// changed stored with the rest it leaves). The answer's number is read before it is kept: not every
// database kind takes a select among an insert's values; these declarations went before documents
// were kept, so the answer is kept without a document by a second insert.
constexpr long long kStatementsPerAcceptance = 29;

// Writes the customer's XML copies as the send window does; with a pause, each copy is followed
// by a wait before the reader removes its due record (a wide window for a kill).
class CopyingHost : public ResponseReport {
public:
    explicit CopyingHost(int pauseMs = 0) : mPauseMs(pauseMs) {}
    bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime& stamp) override
    {
        const bool written = ShortDocument::Write(core::OwnConn(), folder, refno, std::nullopt, false,
                                                  stamp.isValid() ? stamp : platform::Clock::now())
                                 .outcome
                             == ShortDocument::Result::Written;
        if (mPauseMs > 0)
            QThread::msleep(unsigned(mPauseMs));
        return written;
    }

private:
    int mPauseMs;
};

// The customer of the declarations takes an XML copy of each accepted one, into base/xml.
void WantXmlCopies(platform::Connection& exportDb, const QString& base)
{
    core::state().bSendDcla = true;
    QDir(base).mkpath(QStringLiteral("xml"));
    exportDb.Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=? where CMCODE='C001'"),
                     {base + QStringLiteral("/xml")});
}

// Thrown by the stage hook: the run stops there as a crash would (what was committed stays).
struct Stopped {};

class ResponseBatches : public ResponseDb {
protected:
    void SetUp() override
    {
        ResponseDb::SetUp();
        ResponseFiles::SetRetryWait([] {});
        core::state().bZODProj = true;
        useFolder(folder());
    }
    void TearDown() override
    {
        ResponseReader::SetStageHook({});
        ResponseReader::SetBatchFiles(0);
        ResponseFiles::SetRetryWait({});
        ResponseDb::TearDown();
    }

    // The databases in use read the inbound folder "in" of base and back up into its "backup".
    void useFolder(const QString& base)
    {
        mBase = base;
        QDir(base).mkpath(QStringLiteral("in"));
        QDir(base).mkpath(QStringLiteral("backup"));
        exportDb().Execute(QStringLiteral("update company set BACKUPPATH=?, BACKUPEXT='bak'"),
                           {base + QStringLiteral("/backup")});
        own().Execute(QStringLiteral("update vorna set IN_PATH=?, FILE_RES='*.xml' where REC_NO=2"),
                      {base + QStringLiteral("/in")});
    }
    // A program folder of its own for a kill test ("kill"), its databases open, its customer
    // wanting XML copies.
    QString killFolder()
    {
        const QString kill = path(QStringLiteral("kill"));
        QDir().mkpath(kill);
        testing_support::CloseTestDatabases();
        testing_support::CreateTestDatabases(kill);
        testing_support::OpenTestDatabases(kill);
        Insert(exportDb(), "company", {{"CMCODE", "C001"}});
        useFolder(kill);
        WantXmlCopies(exportDb(), kill);
        return kill;
    }
    QString inFile(int i) const { return mBase + QStringLiteral("/in/") + fileOf(i); }
    QString backupOf(int i) const
    {
        return mBase + QStringLiteral("/backup/") + fileOf(i).replace(QStringLiteral(".xml"), QStringLiteral(".bak"));
    }

    // Declarations from..to, each with its acceptance in the inbound folder.
    void declarations(int from, int to)
    {
        platform::Transaction ownTrans(own());
        platform::Transaction expTrans(exportDb());
        for (int i = from; i <= to; ++i) {
            addDeclaration(refOf(i), decOf(i), QStringLiteral("X%1").arg(i));
            QFile f(inFile(i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(acceptance(i));
        }
        expTrans.Commit();
        ownTrans.Commit();
    }
    void run()
    {
        ResponseReader reader;
        CopyingHost host;
        reader.RecvCusres_Short(1, QString(), host);
    }
    // Declarations from..to have one XML copy each and nothing is due any more (a copy written
    // again after a stop replaces the first).
    void expectCopies(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            EXPECT_EQ(
                QDir(mBase + QStringLiteral("/xml"))
                    .entryList({QStringLiteral("ebxml_SHORTDCL_") + refOf(i) + QStringLiteral("_*.xml")}, QDir::Files)
                    .size(),
                1)
                << "XML copies of " << i;
        EXPECT_EQ(ownValue(QStringLiteral("select count(*) from RESPONSE_DUE")).toInt(), 0);
    }
    int activities(int i)
    {
        return exportValue(QStringLiteral("select count(*) from tblActivityResponse where ReferenceNo=?"), {refOf(i)})
            .toInt();
    }
    // The marks left in both databases (none before a reader made their table).
    int marks()
    {
        int count = 0;
        for (platform::Connection* conn : {&own(), &exportDb()})
            if (conn->Tables().contains(QStringLiteral("response_file"), Qt::CaseInsensitive))
                count += Value(*conn, QStringLiteral("select count(*) from response_file")).toInt();
        return count;
    }
    // What stands of declaration i is whole: its file is waiting and nothing of it is recorded
    // twice, or it is recorded once with its backup copy and its file deleted.
    void expectWhole(int i)
    {
        SCOPED_TRACE(i);
        EXPECT_LE(responses(refOf(i)), 1);
        EXPECT_LE(activities(i), 1);
        if (responses(refOf(i)) == 1) {
            EXPECT_EQ(activities(i), 1) << "the export database commits first";
        }
        if (!QFileInfo::exists(inFile(i))) {
            EXPECT_EQ(responses(refOf(i)), 1) << "a file is deleted only once recorded";
            EXPECT_TRUE(QFileInfo::exists(backupOf(i))) << "a file is deleted only after its backup copy exists";
        }
    }
    void expectRecordedOnce(int from, int to)
    {
        for (int i = from; i <= to; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(responses(refOf(i)), 1);
            EXPECT_EQ(ownValue(QStringLiteral("select ITEM from response where REFNO=?"), {refOf(i)}).toInt(), 1);
            EXPECT_EQ(status(refOf(i)), QStringLiteral("A"));
            EXPECT_EQ(activities(i), 1);
            EXPECT_EQ(
                exportValue(QStringLiteral("select grosswgt1 from hdec where refno=?"), {QStringLiteral("X%1").arg(i)})
                    .toInt(),
                1000);
            EXPECT_FALSE(QFileInfo::exists(inFile(i)));
            EXPECT_TRUE(QFileInfo::exists(backupOf(i)));
        }
        EXPECT_EQ(marks(), 0);
    }

    QString mBase;
};

// A batch takes at most the files read together (70 here) and ends earlier only after a second of
// recording (however slow a loaded machine records them): one commit on each database a batch.
TEST_F(ResponseBatches, ManyFilesInBatchesAreEachRecordedOnce)
{
    constexpr int kFiles = 150, kBatch = 70;
    constexpr qint64 kBatchSecondMs = 1000;
    ResponseReader::SetBatchFiles(kBatch);
    QStringList stages;
    // Each batch: the files filed so far once it deleted its own, and how long since the batch
    // before it (or the run) ended.
    struct Batch {
        int filedAfter;
        qint64 ms;
    };
    QVector<Batch> batches;
    QElapsedTimer since;
    ResponseReader::SetStageHook([&](const QString& stage) {
        stages << stage;
        if (stage == QLatin1String("deleted"))
            batches.append(
                {kFiles - int(QDir(mBase + QStringLiteral("/in")).entryList(QDir::Files).size()), since.restart()});
    });
    declarations(1, kFiles);
    since.start();
    run();
    expectRecordedOnce(1, kFiles);
    EXPECT_EQ(stages.count(QStringLiteral("exported")), batches.size()) << "one commit on each database per batch";
    EXPECT_EQ(stages.count(QStringLiteral("recorded")), batches.size()) << "one commit on each database per batch";
    for (const Batch& b : batches)
        std::printf("a batch: %d files filed once it ended, %lld ms after the one before\n", b.filedAfter,
                    static_cast<long long>(b.ms));
    int filedBefore = 0;
    for (const Batch& b : batches) {
        SCOPED_TRACE(QStringLiteral("batch of files %1 to %2").arg(filedBefore + 1).arg(b.filedAfter).toStdString());
        EXPECT_GT(b.filedAfter, filedBefore);
        EXPECT_EQ((b.filedAfter - 1) / kBatch, filedBefore / kBatch) << "a batch took files not read together";
        if (b.filedAfter % kBatch != 0 && b.filedAfter != kFiles) {
            EXPECT_GE(b.ms, kBatchSecondMs) << "a batch ended before its last file and before a second";
        }
        filedBefore = b.filedAfter;
    }
    EXPECT_EQ(filedBefore, kFiles);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(ResponseBatches, EachFurtherAcceptanceRunsItsStatementsOnce)
{
    // What the write-back read of the lines and the export declaration, and the response row
    // just added, are not read again for the activity row.
    const auto statements = [&](int from, int to) {
        declarations(from, to);
        const long long before = own().RunCount() + exportDb().RunCount();
        run();
        return own().RunCount() + exportDb().RunCount() - before;
    };
    const long long one = statements(1, 1);
    const long long three = statements(2, 4);
    expectRecordedOnce(1, 4);
    EXPECT_EQ((three - one) / 2, kStatementsPerAcceptance);
}

TEST_F(ResponseBatches, AFileThatFailsInABatchIsReportedAloneAndTheOthersAreRecorded)
{
    declarations(1, 5);
    // The customer of declaration 3 backs up into a "folder" that is a file.
    writeFile(QStringLiteral("not-a-folder"), "x");
    Insert(exportDb(), "company", {{"CMCODE", "C003"}, {"BACKUPPATH", path(QStringLiteral("not-a-folder"))}});
    own().Execute(QStringLiteral("update short_hdr set CMCODE='C003' where TRANSNO=?"), {refOf(3)});
    run();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral("มีปัญหา ไม่สามารถคัดลอกไฟล์ ")));
    // The answer is recorded; its file stays until its copy is made.
    EXPECT_EQ(responses(refOf(3)), 1);
    EXPECT_EQ(status(refOf(3)), QStringLiteral("A"));
    EXPECT_EQ(activities(3), 1);
    EXPECT_TRUE(QFileInfo::exists(inFile(3)));
    for (int i : {1, 2, 4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(responses(refOf(i)), 1);
        EXPECT_EQ(activities(i), 1);
        EXPECT_FALSE(QFileInfo::exists(inFile(i)));
    }
    // Once the folder can be made the copy is made and the file deleted; nothing is recorded twice.
    QFile::remove(path(QStringLiteral("not-a-folder")));
    run();
    EXPECT_EQ(responses(refOf(3)), 1);
    EXPECT_EQ(activities(3), 1);
    EXPECT_FALSE(QFileInfo::exists(inFile(3)));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("not-a-folder/")) + fileOf(3)));
    EXPECT_EQ(marks(), 0);
}

// A backup copy that keeps failing (the customer's backup "folder" is a file): the acceptance is
// recorded by the first reading, and the two readings after it only try its copy again, on the
// road of every database kind. Cases: a stamp with its date, one without (its receive time is then
// the clock's, and would count as a new answer).
TEST_F(ResponseBatches, AnAnswerWhoseCopyKeepsFailingIsRecordedOnce)
{
    core::ProgramState& s = core::state();
    s.mAutoPDFProgram = QStringLiteral("pdfFactory Pro");
    s.mFontName1 = QStringLiteral("Cordia New");
    WantXmlCopies(exportDb(), folder());
    writeFile(QStringLiteral("not-a-folder"), "x");
    exportDb().Execute(QStringLiteral("update company set BACKUPPATH=?, SENDPDF=1, PATHPDF=? where CMCODE='C001'"),
                       {path(QStringLiteral("not-a-folder")), path(QStringLiteral("pdf"))});
    Insert(exportDb(), "inv_hdr", {{"refno", "E1"}, {"cmcode", "C001"}, {"gendec", "Y"}, {"fbl_n", "BL-1"}});
    // Every write-back of the export declaration counted.
    exportDb().Execute(QStringLiteral("create table written_back (N integer)"));
    exportDb().Execute(QStringLiteral("create trigger count_write_backs after update on hdec "
                                      "begin insert into written_back values (1); end"));
    QFile fixture(QStringLiteral(WEXIL_TEST_FIXTURES "/responses/accepted.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray accepted = fixture.readAll();
    const QString notice = QStringLiteral("ผลตอบกลับจากกรมศุลฯ ของข้อมูลที่ต่างจากที่บันทึกไว้ตอนนี้");
    for (const char* stamp : {"2024-01-15T09:30:00", "09:30:00"}) {
        SCOPED_TRACE(stamp);
        QByteArray content = accepted;
        content.replace("2024-01-15T09:30:00", stamp);
        const QString file = inbound() + QStringLiteral("/accepted.xml");
        writeFile(QStringLiteral("in/accepted.xml"), content);
        const auto counts = [&] {
            return QList<int>{
                responses(kRef1),
                exportValue(QStringLiteral("select count(*) from tblActivityResponse where ReferenceNo=?"), {kRef1})
                    .toInt(),
                exportValue(QStringLiteral("select count(*) from written_back")).toInt(),
                int(QDir(path(QStringLiteral("xml"))).entryList({QStringLiteral("*.xml")}, QDir::Files).size()),
                int(QDir(path(QStringLiteral("pdf"))).entryList({QStringLiteral("*.PDF")}, QDir::Files).size()),
                int(prompter->texts().filter(notice).size())};
        };
        prompter->clear();
        run();
        ASSERT_EQ(status(kRef1), QStringLiteral("A")) << prompter->texts().join(u'|').toStdString();
        ASSERT_TRUE(QFileInfo::exists(file)) << "the file waits for its copy";
        const QList<int> first = counts();
        EXPECT_EQ(first.mid(0, 5), (QList<int>{1, 1, first.at(2), 1, 1})) << "responses, activities, -, copies, PDFs";
        EXPECT_GT(first.at(2), 0) << "nothing was written back";
        run();
        run();
        EXPECT_EQ(counts(), first) << "responses, activities, write-backs, copies, PDFs, notices";
        EXPECT_TRUE(QFileInfo::exists(file));
        // Settled for the next case: the file goes, and so do the rows it made.
        QFile::remove(file);
        own().Execute(QStringLiteral("delete from response"));
        own().Execute(QStringLiteral("update short_hdr set STATUS='W' where TRANSNO=?"), {kRef1});
        exportDb().Execute(QStringLiteral("delete from tblActivityResponse"));
        exportDb().Execute(QStringLiteral("delete from written_back"));
        QDir(path(QStringLiteral("xml"))).removeRecursively();
        QDir(path(QStringLiteral("pdf"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("xml")));
    }
}

// A save of another window while the reader waits to try a copy again (the event loop turned there
// once) is stored: it is never part of a unit of the reader that the failed copy takes back. Cases:
// a save in a transaction of its own, a plain write.
TEST_F(ResponseBatches, ASaveWhileACopyIsTriedAgainIsNeverLost)
{
    const struct {
        const char* what;
        std::function<void(platform::Connection&, const QString&)> save;
    } cases[] = {
        {"a save in a transaction of its own",
         [](platform::Connection& c, const QString& value) {
             platform::Transaction t(c);
             c.Execute(QStringLiteral("update vorna set PROFILE=? where REC_NO=2"), {value});
             t.Commit();
         }},
        {"a plain write",
         [](platform::Connection& c, const QString& value) {
             c.Execute(QStringLiteral("update vorna set PROFILE=? where REC_NO=2"), {value});
         }},
    };
    writeFile(QStringLiteral("not-a-folder"), "x");
    Insert(exportDb(), "company", {{"CMCODE", "C003"}, {"BACKUPPATH", path(QStringLiteral("not-a-folder"))}});
    int first = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString value = QStringLiteral("SAVED%1").arg(first);
        declarations(first, first + 1);
        // The second declaration's customer backs up into a "folder" that is a file: its copy fails
        // at every try.
        own().Execute(QStringLiteral("update short_hdr set CMCODE='C003' where TRANSNO=?"), {refOf(first + 1)});
        bool toldDone = false;
        std::optional<platform::Error> refused;
        ResponseFiles::SetRetryWait([&] {
            if (toldDone || refused)
                return;
            // A window saves from the event loop, as it may while the reader waits.
            QTimer::singleShot(0, [&] {
                try {
                    c.save(own(), value);
                    toldDone = true;
                } catch (const platform::Error& e) {
                    refused = e;
                }
            });
            QCoreApplication::processEvents();
        });
        run();
        ResponseFiles::SetRetryWait([] {});
        ASSERT_TRUE(toldDone || refused) << "no retry waited";
        const bool stored = ownValue(QStringLiteral("select PROFILE from vorna where REC_NO=2")).toString() == value;
        if (refused) {
            EXPECT_EQ(refused->number(), platform::err::WriteDuringAnotherWork) << refused->description().toStdString();
            EXPECT_TRUE(refused->description().contains(QStringLiteral(u"ยังบันทึกข้อมูลนี้ไม่ได้")));
            EXPECT_FALSE(stored);
        } else {
            EXPECT_TRUE(stored) << "a save told done was lost";
        }
        EXPECT_FALSE(own().InTransaction());
        first += 2;
    }
}

TEST_F(ResponseBatches, ARunStoppedAtAnyStageIsCompletedByTheNextOneWithoutRecordingTwice)
{
    struct Case {
        const char* stage;
        int responses;  // each declaration's rows when the run stopped
        int activities;
        bool filesLeft;
    };
    const Case cases[] = {
        {"exported", 0, 1, true},  // the export database committed, the own one not
        {"recorded", 1, 1, true},  // both committed, no file deleted
        {"deleted", 1, 1, false},  // the files deleted, their marks not yet removed
    };
    int first = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const int last = first + 3;
        declarations(first, last);
        bool stop = true;
        ResponseReader::SetStageHook([&](const QString& stage) {
            if (stop && stage == QLatin1String(c.stage)) {
                stop = false;
                throw Stopped{};
            }
        });
        EXPECT_THROW(run(), Stopped);
        for (int i = first; i <= last; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(responses(refOf(i)), c.responses);
            EXPECT_EQ(activities(i), c.activities);
            EXPECT_EQ(QFileInfo::exists(inFile(i)), c.filesLeft);
            expectWhole(i);
        }
        EXPECT_GT(marks(), 0);
        run();
        expectRecordedOnce(first, last);
        first = last + 1;
    }
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// Stopped after the files were deleted, before the XML copies: the next run writes them.
TEST_F(ResponseBatches, XmlCopiesARunStoppedBeforeWritingAreWrittenByTheNextRun)
{
    WantXmlCopies(exportDb(), folder());
    declarations(1, 4);
    ResponseReader::SetStageHook([](const QString& stage) {
        if (stage == QLatin1String("deleted"))
            throw Stopped{};
    });
    EXPECT_THROW(run(), Stopped);
    ResponseReader::SetStageHook({});
    EXPECT_TRUE(QDir(path(QStringLiteral("xml"))).isEmpty());
    EXPECT_EQ(ownValue(QStringLiteral("select count(*) from RESPONSE_DUE")).toInt(), 4);
    run();
    expectRecordedOnce(1, 4);
    expectCopies(1, 4);
    EXPECT_EQ(QDir(path(QStringLiteral("xml"))).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// Writes the customer's XML copies as CopyingHost does and looks, at each, whether a transaction
// is open on the own database (a unit of the reading) and whether the copy is still due.
class ProbingHost : public CopyingHost {
public:
    bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime& stamp) override
    {
        platform::Connection& own = core::OwnConn();
        written << refno;
        inTransaction << own.InTransaction();
        due << Value(own, QStringLiteral("select count(*) from RESPONSE_DUE where REFNO=? and KIND='X'"), {refno})
                   .toInt();
        return CopyingHost::SaveXMLFile(folder, refno, stamp);
    }
    void XMLFileSaved(platform::Connection& own, const QString& refno) override
    {
        stored << refno;
        storedInTransaction << own.InTransaction();
    }
    QStringList written, stored;
    QList<bool> inTransaction, storedInTransaction;
    QList<int> due;
};

// No unit holds the own database while a customer's XML copy is written, whether the answer was
// recorded in this reading or a run stopped before writing its copy; the copy is due until written,
// and what it carries is stored in the unit that settles it.
TEST_F(ResponseBatches, AnXmlCopyIsWrittenWhileNoUnitHoldsTheDatabase)
{
    WantXmlCopies(exportDb(), folder());
    struct Case {
        const char* what;
        int from, to;
        bool stoppedBefore;  // an earlier run stopped after recording, before its copies
    };
    const Case cases[] = {
        {"answered in this reading", 1, 2, false},
        {"due from an earlier run", 3, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        declarations(c.from, c.to);
        if (c.stoppedBefore) {
            ResponseReader::SetStageHook([](const QString& stage) {
                if (stage == QLatin1String("deleted"))
                    throw Stopped{};
            });
            EXPECT_THROW(run(), Stopped);
            ResponseReader::SetStageHook({});
        }
        ResponseReader reader;
        ProbingHost host;
        reader.RecvCusres_Short(1, QString(), host);
        EXPECT_EQ(host.written.size(), c.to - c.from + 1) << host.written.join(u' ').toStdString();
        EXPECT_FALSE(host.inTransaction.contains(true)) << host.written.join(u' ').toStdString();
        EXPECT_FALSE(host.due.contains(0)) << "a copy is due until it is written";
        EXPECT_EQ(host.stored, host.written);
        EXPECT_FALSE(host.storedInTransaction.contains(false));
        expectRecordedOnce(c.from, c.to);
        expectCopies(c.from, c.to);
    }
    EXPECT_FALSE(own().InTransaction());
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

constexpr int kKillFiles = 30;

// The child of the kill test: reads the inbound folder of the databases in its folder, in batches
// of five files (the run is its write, marked), then waits to be killed.
KILL_CHILD(ResponseReaderRun)
{
    testing_support::OpenTestDatabases(folder);
    core::state().bZODProj = true;
    core::state().bSendDcla = true;
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    ResponseFiles::SetRetryWait([] {});
    ResponseReader::SetBatchFiles(5);
    testing_support::WriteMarker marker(folder);
    std::printf("ready\n");
    std::fflush(stdout);
    ResponseReader reader;
    CopyingHost host;
    marker.begin();
    reader.RecvCusres_Short(1, QString(), host);
    marker.end();
    for (;;)
        QThread::sleep(1);
}

// The same with a pause after each XML copy: most kills land between a copy and the removal of
// its due record.
KILL_CHILD(ResponseReaderSlowCopies)
{
    testing_support::OpenTestDatabases(folder);
    core::state().bZODProj = true;
    core::state().bSendDcla = true;
    platform::SetPrompter(std::make_shared<testing_support::ScriptedPrompter>());
    ResponseFiles::SetRetryWait([] {});
    testing_support::WriteMarker marker(folder);
    std::printf("ready\n");
    std::fflush(stdout);
    ResponseReader reader;
    CopyingHost host(60);
    marker.begin();
    reader.RecvCusres_Short(1, QString(), host);
    marker.end();
    for (;;)
        QThread::sleep(1);
}

// A kill after an XML copy was written and before its due record was removed: the next run
// writes it again under the same name, and the customer's folder holds one copy per acceptance.
TEST_F(ResponseBatches, AKillBetweenAnXmlCopyAndItsRecordLeavesOneCopy)
{
    const QString kill = killFolder();
    constexpr int kFiles = 8, kRounds = 6;
    declarations(1, kFiles);
    testing_support::CloseTestDatabases();

    // Inside: kills that left copies due; finished: kills after the child's run ended.
    testing_support::KillMoments seen;
    testing_support::RunKillRoundsUntilSeen("ResponseReaderSlowCopies", kill, kRounds, 600, seen, [&](int round) {
        testing_support::OpenTestDatabases(kill);
        core::state().bZODProj = true;
        core::state().bSendDcla = true;
        seen.inside += ownValue(QStringLiteral("select count(*) from RESPONSE_DUE")).toInt() > 0 ? 1 : 0;
        seen.finished +=
            !testing_support::WriteMarker::InsideWrite(kill) && testing_support::WriteMarker::WritesEnded(kill) > 0 ? 1
                                                                                                                    : 0;
        // The next run comes later: a copy written again now would take a later stamp.
        platform::Clock::set(platform::Clock::now().addSecs(3600));
        const int first = round * kFiles + 1;
        const int last = first + kFiles - 1;
        run();
        expectRecordedOnce(first, last);
        expectCopies(first, last);
        declarations(last + 1, last + kFiles);
        testing_support::CloseTestDatabases();
    });
    testing_support::OpenTestDatabases(folder());
}

TEST_F(ResponseBatches, AKillAtAnyMomentLeavesEveryFileWholeBeforeOrAfter)
{
    const QString kill = killFolder();
    // The kills spread over one and a half runs as long as the child's takes here (a run of the
    // first files in this process, in batches of five as the child reads them): some rounds find
    // the run finished, most kill it on its way.
    declarations(1, kKillFiles);
    ResponseReader::SetBatchFiles(5);
    const int span = testing_support::KillDelaySpanMs(
        "ResponseReaderRun",
        [&] {
            run();
            return marks() == 0 && QDir(mBase + QStringLiteral("/in")).isEmpty();
        },
        1.5);
    ResponseReader::SetBatchFiles(0);
    declarations(kKillFiles + 1, 2 * kKillFiles);
    testing_support::CloseTestDatabases();

    constexpr int kRounds = 10;
    int stoppedBetween = 0;  // rounds whose kill left marks: between the commits and the removal of the marks
    int done = 1;            // runs of kKillFiles files so far (the measured one; the rounds' then)
    testing_support::KillMoments seen;
    testing_support::RunKillRoundsUntilSeen("ResponseReaderRun", kill, kRounds, span, seen, [&](int) {
        testing_support::OpenTestDatabases(kill);
        core::state().bZODProj = true;
        core::state().bSendDcla = true;
        const int first = done++ * kKillFiles + 1;
        const int last = first + kKillFiles - 1;
        for (int i = first; i <= last; ++i)
            expectWhole(i);
        // A kill inside the run that left marks: between a batch's commits and the removal of its
        // marks, what the next run must finish.
        const bool between = marks() > 0;
        stoppedBetween += between ? 1 : 0;
        seen.inside += between && testing_support::WriteMarker::InsideWrite(kill) ? 1 : 0;
        // A round whose run had ended before the kill: every file recorded, none left.
        if (testing_support::WriteMarker::WritesEnded(kill) > 0) {
            ++seen.finished;
            EXPECT_FALSE(between);
            for (int i = first; i <= last; ++i)
                EXPECT_FALSE(QFileInfo::exists(inFile(i))) << i;
        }
        run();
        expectRecordedOnce(first, last);
        expectCopies(first, last);
        declarations(last + 1, last + kKillFiles);
        testing_support::CloseTestDatabases();
    });
    std::printf("kill test: %d of %d kills came between a batch's commits and the removal of its marks\n",
                stoppedBetween, done - 1);
    testing_support::OpenTestDatabases(folder());
}

}  // namespace
