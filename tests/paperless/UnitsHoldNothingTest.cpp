// A send run's units hold the database only while they write. The flush of the out folder's file
// system is outside them: a run over a disk whose flush takes 3 s, and then lasts until the run's
// heartbeat has written a beat, ends each flush by a beat and is never seen silent by another
// workstation under a stale time of 4 s, and a flush that fails is told in Thai, with its folder,
// and sends nothing. However many units a run makes one after another (documents put in place on a
// slow share, one unit for each document left waiting for the site's own VAN program), its
// heartbeat writes between them. No message is shown while a unit holds the database: while the
// box is on screen another workstation writes.
#include "paperless/PaperlessFixture.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decl/HandOver.h"
#include "paperless/ResponseReader.h"
#include "paperless/SendRun.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Heartbeat.h"
#include "platform/ProgramFolder.h"
#include "support/BusyHolder.h"
#include "support/KillRun.h"
#include "support/ResponseDocuments.h"
#include "support/ScriptedPrompter.h"
#include "support/SendKillChild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <sqlite3.h>

namespace {

using testing_support::Say;

constexpr int kStaleSeconds = 4;
constexpr int kFlushMs = 3000;
// The longest a slow flush waits for the run's heartbeat to write (it lasts kFlushMs at least).
constexpr int kFlushBeatCapMs = 25000;
constexpr int kDeclarations = 600;

}  // namespace

namespace {

// The calls the stand-in disk slowed that returned so far (a small letter each), past the first
// `from` marks (those of a run before).
qint64 ReturnedSoFar(qint64 from)
{
    QFile marks(qEnvironmentVariable("WEXIL_SHIM_SLOWED"));
    if (!marks.open(QIODevice::ReadOnly) || !marks.seek(from))
        return 0;
    qint64 returned = 0;
    for (const char c : marks.readAll())
        if (c >= 'a' && c <= 'z')
            ++returned;
    return returned;
}

// The run's heartbeat is about to wait: a mark for the stand-in disk, in the file it names ('w' the
// beat before wrote, or the start; 'n' it failed), so that its slow flush lasts until a beat writes.
void MarkBeat(bool wrote)
{
    const QByteArray beats = qgetenv("WEXIL_SHIM_BEATS");
    if (beats.isEmpty())
        return;
    QFile file(QFile::decodeName(beats));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(wrote ? "w" : "n", 1);
}

// What the run's heartbeat did beside the stand-in disk's slowed calls, whatever the machine's
// speed: the most calls slowed between two beats that wrote (or the start and the first, or the
// last and the end), the work done while the run gave no sign of life.
class SlowedBetweenBeats {
public:
    SlowedBetweenBeats()
    {
        platform::Heartbeat::SetWaitHook([s = mState](std::chrono::milliseconds wait) {
            // a wait of a whole interval follows a beat that wrote (or the start), not a failure
            const bool wrote = wait > platform::Heartbeat::RetryWait(wait);
            s->waits(wrote, ReturnedSoFar(s->from));
            MarkBeat(wrote);
        });
    }
    ~SlowedBetweenBeats() { platform::Heartbeat::SetWaitHook({}); }
    qint64 most() const
    {
        mState->waits(true, ReturnedSoFar(mState->from));
        std::lock_guard<std::mutex> lock(mState->mutex);
        return mState->longest;
    }

private:
    struct State {
        // the marks of a run before (a killed run's flush, begun and never returned) are not this one's
        const qint64 from = QFileInfo(qEnvironmentVariable("WEXIL_SHIM_SLOWED")).size();
        std::mutex mutex;
        qint64 last = 0;
        qint64 longest = 0;
        // The heartbeat is about to wait: `wrote`, its beat since the wait before wrote.
        void waits(bool wrote, qint64 returned)
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (wrote) {
                longest = std::max(longest, returned - last);
                last = returned;
            }
        }
    };
    std::shared_ptr<State> mState = std::make_shared<State>();
};

}  // namespace

// A run over the out folder, as the environment's disk flushes it; it tells the test what it told
// its user, then waits to be stopped.
KILL_CHILD(RunOverASlowDisk)
{
    const auto prompter = testing_support::OpenForSendRun(folder, QStringLiteral("N"));
    QStringList outbox;
    for (int i = 1; i <= kDeclarations; ++i)
        outbox << paperless_test::refOf(i);
    const SlowedBetweenBeats slowed;
    Say(QStringLiteral("ready"));
    SendRun::Run(outbox, QString(), {});
    Say(QStringLiteral("silence:%1").arg(platform::Heartbeat::AllLongestSilence().count()));
    Say(QStringLiteral("slowedbetweenbeats:%1").arg(slowed.most()));
    testing_support::EndRun(*prompter);
}

// A reading of the inbound folder inside a send run, over a disk whose every flush takes as long
// as the environment says: it tells the test how long the reading took and how many of the disk's
// slowed flushes were the reading's (the stand-in disk's marks), then waits to be stopped.
KILL_CHILD(ReadOverASlowDisk)
{
    const auto slowedFlushes = [] {
        QFile marks(qEnvironmentVariable("WEXIL_SHIM_SLOWED"));
        return marks.open(QIODevice::ReadOnly) ? int(marks.readAll().count('f')) : 0;
    };
    const auto prompter = testing_support::OpenForSendRun(folder, QStringLiteral("N"));
    ResponseReader reader;
    ResponseReport report;
    qint64 readMs = 0;
    int flushes = 0;
    SendRun::Steps steps;
    steps.receiveResponses = [&](SendHandOver::RunHold& hold, SendRun::Reading) {
        const int before = slowedFlushes();
        QElapsedTimer reading;
        reading.start();
        reader.RecvCusres_Short(1, QString(), report, hold);
        readMs = reading.elapsed();
        flushes = slowedFlushes() - before;
        return SendRun::ResponsesRead{};
    };
    Say(QStringLiteral("ready"));
    SendRun::Run({}, QString(), steps);
    Say(QStringLiteral("readms:%1").arg(readMs));
    Say(QStringLiteral("readflushes:%1").arg(flushes));
    testing_support::EndRun(*prompter);
}

namespace {

class UnitsHoldNothingTest : public paperless_test::PaperlessEnv {
protected:
    void SetUp() override
    {
        PaperlessEnv::SetUp();
        platform::Clock::reset();
        for (const char* sub : {"van/out", "van/in", "van/log"})
            makeDir(QLatin1String(sub));
        // The site runs its own VAN program: the documents wait in the out folder.
        own().Execute(QStringLiteral("update consedi set VANCODE='CQFDZ/PDR'"));
        own().Execute(
            QStringLiteral("update vorna set PROFILE='ABCD', EDI_USERID='EDIUSER', OUT_PATH=?, IN_PATH=?, "
                           "LOG_PATH=?, SEND_RCV=null, FILE_RES='*.xml' where rec_no=1"),
            {path(QStringLiteral("van/out")), path(QStringLiteral("van/in")), path(QStringLiteral("van/log"))});
        mdINIBas::WritePrivateProfileString(QStringLiteral("PAPERLESS"), QStringLiteral("HOLDERSTALESECONDS"),
                                            QString::number(kStaleSeconds),
                                            platform::ProgramFolder() + QStringLiteral("/mirkav.ini"));
        core::state().mCheckLog = QStringLiteral("N");
        testing_support::SetStoredVan(QStringLiteral("CQFDZ/PDR"));
    }
    void TearDown() override
    {
        testing_support::EndChild(child, path(QStringLiteral("van/client")));
        PaperlessEnv::TearDown();
    }
    void addDeclarations(int n)
    {
        platform::Transaction t(own());
        for (int i = 1; i <= n; ++i) {
            addDeclaration(paperless_test::refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")}});
            addLine(paperless_test::refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
        }
        t.Commit();
    }
#ifdef WEXIL_SLOW_SYNCFS
    // How the stand-in disk of the child run is slow (or fails).
    struct Disk {
        int flushMs = 0;
        QByteArray flushErrno;
        int renameMs = 0;
        int fileFlushMs = 0;
        // Each flush lasts flushMs and then until the run's heartbeat writes (kFlushBeatCapMs at most).
        bool flushUntilBeat = false;
    };
    // Starts the child run with the stand-in disk loaded into it.
    bool start(const Disk& disk, const char* name = "RunOverASlowDisk")
    {
        qputenv("LD_PRELOAD", WEXIL_SLOW_SYNCFS);
        qputenv("WEXIL_SYNCFS_DELAY_MS", QByteArray::number(disk.flushMs));
        qputenv("WEXIL_SYNCFS_ERRNO", disk.flushErrno);
        qputenv("WEXIL_RENAME_DELAY_MS", QByteArray::number(disk.renameMs));
        qputenv("WEXIL_FSYNC_DELAY_MS", QByteArray::number(disk.fileFlushMs));
        qputenv("WEXIL_SHIM_SLOWED", QFile::encodeName(path(QStringLiteral("slowed"))));
        if (disk.flushUntilBeat) {
            qputenv("WEXIL_SHIM_BEATS", QFile::encodeName(path(QStringLiteral("beats"))));
            qputenv("WEXIL_SYNCFS_BEAT_CAP_MS", QByteArray::number(kFlushBeatCapMs));
        }
        const bool started = testing_support::StartKillChild(child, name, folder());
        for (const char* name :
             {"LD_PRELOAD", "WEXIL_SYNCFS_DELAY_MS", "WEXIL_SYNCFS_ERRNO", "WEXIL_RENAME_DELAY_MS",
              "WEXIL_FSYNC_DELAY_MS", "WEXIL_SHIM_SLOWED", "WEXIL_SHIM_BEATS", "WEXIL_SYNCFS_BEAT_CAP_MS"})
            qunsetenv(name);
        return started;
    }
    // The calls the stand-in disk slowed: 'f' a flush of the file system, 'r' a rename, 's' a flush
    // of a file; '+' a flush that lasted until the run's heartbeat wrote, '!' one it never wrote in.
    int slowed(char what)
    {
        QFile marks(path(QStringLiteral("slowed")));
        return marks.open(QIODevice::ReadOnly) ? int(marks.readAll().count(what)) : 0;
    }
    // What workstation B saw of the child run's lock, looking every 50 ms until the run ended (at
    // most `mostMs`; looks -1: it did not end).
    struct Watched {
        int looks = 0;
        int stale = 0;
        qint64 longest = 0;  // the longest B saw A's sign of life unchanged while A held the lock
        int unread = 0;      // looks that could not read the lock
    };
    // `pastRun`: the lock of a killed run, which B does not look at (the run that takes it over is
    // watched).
    Watched watch(qint64 mostMs = 120000, const QString& pastRun = QString())
    {
        Watched w;
        QVariant sign;
        QElapsedTimer waited, unchanged;
        waited.start();
        unchanged.start();
        bool done = false;
        while (!done && waited.elapsed() < mostMs) {
            std::optional<shortdecl::HandOver::LockRow> lock;
            bool read = true;
            try {
                lock = shortdecl::HandOver::ReadLock(own());
            } catch (const platform::Error&) {
                // Not a look: B could not read the lock (the run held the database past B's wait).
                ++w.unread;
                read = false;
            }
            if (lock && !pastRun.isEmpty() && lock->runId == pastRun)
                lock.reset();
            if (lock) {
                ++w.looks;
                if (lock->age.stale())
                    ++w.stale;
                if (lock->beat != sign) {
                    sign = lock->beat;
                    unchanged.restart();
                }
                w.longest = std::max(w.longest, unchanged.elapsed());
            } else if (read) {
                // No lock: the next one's sign is new.
                sign = QVariant();
                unchanged.restart();
            }
            while (child.canReadLine()) {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                lines << line;
                done = done || line == QLatin1String("ended");
            }
            if (!done && child.state() != QProcess::Running)
                break;
            child.waitForReadyRead(50);  // the next look in 50 ms
        }
        if (!done)
            w.looks = -1;
        return w;
    }
    // The figure the child run told after `key` ("silence:" the longest silence of its heartbeat,
    // "slowedbetweenbeats:" what its heartbeat did beside the disk's slowed calls, "readms:" how long its reading took,
    // "readflushes:" the slowed flushes of its reading; -1: not told).
    qint64 figure(QLatin1String key) const
    {
        for (const QString& line : lines)
            if (line.startsWith(key))
                return line.mid(key.size()).toLongLong();
        return -1;
    }
    qint64 silence() const { return figure(QLatin1String("silence:")); }
    // A run B watched was alive throughout: B looked and never judged it stale, and its heartbeat
    // beat between the run's slowed calls of the disk (`kept`: what would have kept it from
    // beating). Flushes slowed by kFlushMs (three of the heartbeat's intervals) and then until the
    // heartbeat writes: each of them ended by a beat, none by the cap. Calls slowed by less (a unit's rename or flush,
    // made again and again): never as many calls between two beats as the stale time holds. However
    // fast or slow the machine runs them, the run's heartbeat writes while the disk is slow.
    void expectAliveThroughout(const Watched& w, const char* kept, int slowedMs)
    {
        EXPECT_GT(w.looks, 0);
        EXPECT_EQ(w.stale, 0) << "a live run was judged stale in " << w.stale << " of " << w.looks
                              << " looks; its sign of life stayed unchanged up to " << w.longest << " ms (" << w.unread
                              << " looks could not read the lock)";
        EXPECT_GE(silence(), 0) << lines.join('\n').toStdString();
        std::printf("the run's heartbeat was silent at most %lld ms (%lld slowed calls of the disk between two "
                    "beats; %d of %d slowed flushes ended by a beat); B saw its sign unchanged at most %lld ms\n",
                    static_cast<long long>(silence()),
                    static_cast<long long>(figure(QLatin1String("slowedbetweenbeats:"))), slowed('+'), slowed('f'),
                    static_cast<long long>(w.longest));
        if (slowedMs >= kFlushMs) {
            EXPECT_GE(slowed('f'), 1) << "no flush was slowed";
            EXPECT_EQ(slowed('+'), slowed('f'))
                << kept << ": of " << slowed('f') << " flushes slowed by " << slowedMs << " ms, " << slowed('!')
                << " waited " << kFlushBeatCapMs << " ms and no beat wrote";
        } else {
            const qint64 between = figure(QLatin1String("slowedbetweenbeats:"));
            EXPECT_GE(between, 0) << lines.join('\n').toStdString();
            EXPECT_LT(between, kStaleSeconds * 1000 / slowedMs)
                << kept << ": " << between << " calls slowed by " << slowedMs << " ms between two beats";
        }
    }
#endif
    // The child's lines once it has ended (waiting at most two minutes), or "" when it did not.
    bool ended()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 120000) {
            while (child.canReadLine()) {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                lines << line;
                if (line == QLatin1String("ended"))
                    return true;
            }
            if (child.state() != QProcess::Running)
                return false;
            child.waitForReadyRead(50);
        }
        return false;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("text:")))
                t << line.mid(5);
        return t;
    }
    int count(const QString& sql) { return own().Query(sql).Field(0).toInt(); }
    QString databaseFile() { return own().Database().databaseName(); }

    QProcess child;
    QStringList lines;
};

#ifdef WEXIL_SLOW_SYNCFS
// Workstation A sends 600 declarations over an out folder whose flush takes 3 s; B reads the lock
// every 50 ms the whole time: A's sign of life never stays unchanged for its stale time (4 s).
TEST_F(UnitsHoldNothingTest, ASlowDiskNeverMakesALiveRunLookStale)
{
    // The stand-in VAN client takes the documents and sends them.
    useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT), QStringLiteral("RESPONSE=none\r\n"));
    addDeclarations(kDeclarations);
    ASSERT_TRUE(start({kFlushMs, QByteArray(), 0, 0, true})) << child.readAllStandardError().toStdString();
    const Watched w = watch();
    ASSERT_GE(w.looks, 0) << "the run did not end: " << count(QStringLiteral("select count(*) from SEND_PENDING"))
                          << " handed over, " << filesIn(QStringLiteral("van/out")).size() << " files; "
                          << lines.join('\n').toStdString() << child.readAllStandardError().toStdString();
    EXPECT_GE(slowed('f'), 1) << "no flush was slowed";
    expectAliveThroughout(w, "the heartbeat waited for the flush", kFlushMs);
    EXPECT_EQ(count(QStringLiteral("select count(*) from short_hdr where STATUS='W'")), kDeclarations);
    EXPECT_EQ(filesIn(QStringLiteral("van/sent")).size(), kDeclarations);
    EXPECT_EQ(texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
}

// However many units a run makes one after another, its heartbeat beats between them: B, looking
// every 50 ms, never judges A's live run stale. Cases: 600 documents put in place on a share whose
// rename takes 10 ms each (the run's VAN program sends them), and 600 documents left waiting, one
// unit each, for the site's own VAN program (none configured here), on a disk whose flush of a file
// takes 5 ms (each commit of the database waits for a few).
struct ManyUnits {
    const char* what;
    int renameMs;
    int fileFlushMs;
    bool program;  // a VAN program is configured
};
void PrintTo(const ManyUnits& c, std::ostream* os) { *os << c.what; }
class ManyUnitsTest : public UnitsHoldNothingTest, public testing::WithParamInterface<ManyUnits> {};

TEST_P(ManyUnitsTest, ALiveRunNeverLooksStaleHoweverManyUnitsItMakes)
{
    const ManyUnits& c = GetParam();
    if (c.program)
        useStandInVan(QStringLiteral(WEXIL_VAN_CLIENT), QStringLiteral("RESPONSE=none\r\n"));
    addDeclarations(kDeclarations);
    ASSERT_TRUE(start({0, QByteArray(), c.renameMs, c.fileFlushMs})) << child.readAllStandardError().toStdString();
    const Watched w = watch();
    ASSERT_GE(w.looks, 0) << "the run did not end: " << lines.join('\n').toStdString()
                          << child.readAllStandardError().toStdString();
    if (c.renameMs > 0) {
        EXPECT_GE(slowed('r'), kDeclarations) << "the renames were not slowed";
    }
    if (c.fileFlushMs > 0) {
        EXPECT_GE(slowed('s'), kDeclarations) << "the commits were not slowed";
    }
    expectAliveThroughout(w, "the heartbeat was kept from beating", c.renameMs > 0 ? c.renameMs : c.fileFlushMs);
    EXPECT_EQ(count(QStringLiteral("select count(*) from short_hdr where STATUS='O' and transno not in "
                                   "(select TRANSNO from SEND_PENDING)")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING")), c.program ? 0 : kDeclarations);
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_TRUE(texts().first().startsWith(QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")))
        << texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Runs, ManyUnitsTest,
                         testing::Values(ManyUnits{"placings_at_10_ms_a_rename", 10, 0, true},
                                         ManyUnits{"documents_left_for_the_sites_own_program", 0, 5, false}),
                         [](const testing::TestParamInfo<ManyUnits>& info) { return std::string(info.param.what); });

// A run of 600 documents killed while it flushed them (a flush of 60 s) leaves their partial
// documents under their marks; the next run puts them in place on a share whose rename takes 10 ms
// each, a batch's worth in each unit with the heartbeat's turn between two: B, looking every 50 ms,
// never judges it stale.
TEST_F(UnitsHoldNothingTest, PartialDocumentsAKilledRunLeftGoInPlaceWithoutSilence)
{
    addDeclarations(kDeclarations);
    const auto parts = [&] { return int(filesIn(QStringLiteral("van/out")).filter(QStringLiteral(".part")).size()); };
    const QString marks = QStringLiteral("select count(*) from SEND_PENDING");
    QElapsedTimer started;
    started.start();
    ASSERT_TRUE(start({60000, QByteArray(), 0})) << child.readAllStandardError().toStdString();
    // Every document stored and written beside its name: the run flushes them now, for 60 s.
    while (started.elapsed() < 60000 && child.state() == QProcess::Running
           && (count(marks) < kDeclarations || parts() < kDeclarations))
        QThread::msleep(50);
    QThread::msleep(500);
    const QString killedRun = own().Query(QStringLiteral("select RUNID from SEND_LOCK")).Field(0).toString();
    std::printf("killed %lld ms after its start (no seed: the kill lands in a flush of 60 s)\n",
                static_cast<long long>(started.elapsed()));
    testing_support::EndChild(child, path(QStringLiteral("van/client")));
    // The kill landed inside the flush: it had not ended, and nothing was put in place.
    ASSERT_EQ(slowed('f'), 0) << "the flush had ended";
    ASSERT_EQ(count(marks), kDeclarations);
    ASSERT_EQ(parts(), kDeclarations);
    ASSERT_EQ(filesIn(QStringLiteral("van/out")).size(), kDeclarations) << "a document was put in place";

    lines.clear();
    constexpr int kRenameMs = 10;
    ASSERT_TRUE(start({0, QByteArray(), kRenameMs})) << child.readAllStandardError().toStdString();
    const Watched w = watch(120000, killedRun);
    ASSERT_GE(w.looks, 0) << "the run did not end: " << lines.join('\n').toStdString()
                          << child.readAllStandardError().toStdString();
    EXPECT_GE(slowed('r'), kDeclarations) << "the renames were not slowed";
    expectAliveThroughout(w, "the putting in place of the partial documents kept the heartbeat from beating",
                          kRenameMs);
    EXPECT_EQ(parts(), 0);
    EXPECT_EQ(filesIn(QStringLiteral("van/out")).size(), kDeclarations);
    EXPECT_EQ(count(marks), kDeclarations) << "each waits for the site's own VAN program";
}

// Workstation A reads 200 acceptances inside its send run and backs each file up into a folder of a
// disk whose flush takes 10 s; B reads the lock every 50 ms the whole time: A's sign of life never
// stays unchanged for its stale time (4 s), and the flush really took that long.
TEST_F(UnitsHoldNothingTest, ASlowBackupFlushNeverMakesALiveReaderLookStale)
{
    constexpr int kAnswers = 200;
    constexpr int kBackupFlushMs = 10000;
    makeDir(QStringLiteral("backup"));
    exportDb().Execute(QStringLiteral("insert into company (CMCODE, BACKUPPATH) values ('CUST01', ?)"),
                       {path(QStringLiteral("backup"))});
    own().Execute(QStringLiteral("update vorna set FILE_RES='*.xml' where rec_no=1"));
    {
        platform::Transaction t(own());
        for (int i = 1; i <= kAnswers; ++i) {
            addDeclaration(paperless_test::refOf(i), {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                                                      {QStringLiteral("CMCODE"), QStringLiteral("CUST01")},
                                                      {QStringLiteral("STATUS"), QStringLiteral("W")}});
            addLine(paperless_test::refOf(i), 1, {{QStringLiteral("WEIGHT"), 1}});
            writeFile(QStringLiteral("van/in/answer%1.xml").arg(i, 3, 10, QLatin1Char('0')),
                      testing_support::AcceptanceDocument(paperless_test::refOf(i), QStringLiteral("A0011691200123")));
        }
        t.Commit();
    }
    ASSERT_TRUE(start({kBackupFlushMs}, "ReadOverASlowDisk")) << child.readAllStandardError().toStdString();
    const Watched w = watch(180000);
    ASSERT_GE(w.looks, 0) << "the run did not end: " << lines.join('\n').toStdString()
                          << child.readAllStandardError().toStdString();
    EXPECT_EQ(w.unread, 0) << "B could not read the lock";
    const qint64 flushes = figure(QLatin1String("readflushes:"));
    EXPECT_GE(flushes, 1) << "no flush of the reading was slowed";
    EXPECT_GE(figure(QLatin1String("readms:")), flushes * kBackupFlushMs) << "the reading did not wait for its flushes";
    EXPECT_GT(w.looks, 0);
    EXPECT_EQ(w.stale, 0) << "a live reader was judged stale in " << w.stale << " of " << w.looks << " looks";
    EXPECT_LT(w.longest, kStaleSeconds * 1000) << "the reader's sign of life stayed unchanged " << w.longest << " ms";
    EXPECT_EQ(count(QStringLiteral("select count(*) from response")), kAnswers);
    EXPECT_EQ(filesIn(QStringLiteral("backup")).size(), kAnswers);
    EXPECT_TRUE(filesIn(QStringLiteral("van/in")).isEmpty());
    EXPECT_EQ(texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")})
        << "the run's end, told once: " << texts().join('\n').toStdString();
}

// A flush that fails (an I/O error of the disk): told in Thai with the folder and why, nothing is
// handed over, and no document stays in the out folder. The box says what to do once the disk is
// mended, and the run does not end saying that it sent.
TEST_F(UnitsHoldNothingTest, AFailingFlushIsToldInThaiAndSendsNothing)
{
    addDeclarations(3);
    ASSERT_TRUE(start({kFlushMs, QByteArray::number(EIO), 0})) << child.readAllStandardError().toStdString();
    ASSERT_TRUE(ended()) << child.readAllStandardError().toStdString();
    const QStringList told = texts();
    for (const QString& text : told)
        EXPECT_FALSE(text.contains(QStringLiteral("Error")) || text.contains(QStringLiteral("flush")))
            << text.toStdString();
    const QString why = QStringLiteral(u"บันทึกไฟล์ลงดิสก์ที่ %1 ไม่สำเร็จ : อ่านหรือเขียนดิสก์ไม่สำเร็จ")
                            .arg(QDir::toNativeSeparators(path(QStringLiteral("van/out"))));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.first().startsWith(QStringLiteral(u"มีปัญหาที่ ref.no. ดังนี้"))) << told.first().toStdString();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(told.first().contains(
            QStringLiteral(u"สร้าง XML ไฟล์ของ Ref No. %1 ไม่สำเร็จ : ").arg(paperless_test::refOf(i)) + why))
            << told.first().toStdString();
    EXPECT_TRUE(told.first().endsWith(
        QStringLiteral(u"รายการเหล่านี้ยังอยู่ใน Outbox ยังไม่ได้ส่ง : เมื่อแก้ไขดิสก์หรือเครือข่ายของโฟลเดอร์ %1 แล้ว "
                       u"กรุณากด ส่ง/รับ ข้อมูลอีกครั้ง")
            .arg(QDir::toNativeSeparators(path(QStringLiteral("van/out"))))))
        << told.first().toStdString();
    for (const QString& text : told)
        EXPECT_FALSE(text.startsWith(QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")))
            << "a run that sent nothing said it did: " << text.toStdString();
    EXPECT_TRUE(told.last().startsWith(QStringLiteral(u"ไม่ได้ส่งเอกสารในรอบนี้ : เอกสาร 3 ฉบับยังอยู่ใน Outbox")))
        << told.last().toStdString();
    EXPECT_TRUE(told.last().contains(QStringLiteral(u"กรุณากด ส่ง/รับ ข้อมูลอีกครั้ง"))) << told.last().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SEND_PENDING")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from short_hdr where STATUS='O'")), 3);
    EXPECT_TRUE(filesIn(QStringLiteral("van/out")).isEmpty())
        << filesIn(QStringLiteral("van/out")).join(' ').toStdString();
}
#endif

// Every message of a run is shown while no unit holds the database: another workstation can write
// meanwhile. Cases: a document's failure (the error report), the out folder gone during the run.
TEST_F(UnitsHoldNothingTest, NoBoxIsShownWhileAUnitHoldsTheDatabase)
{
    using Watching = testing_support::WriteCheckingPrompter;
    const struct {
        const char* what;
        const char* stage;
        QString shown;  // the start of the box
    } cases[] = {
        {"a document fails", "written", QStringLiteral("planted")},
        {"the out folder is gone", "batch", QStringLiteral(u"Path สำหรับ XML file : ")},
    };
    addDeclarations(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own().Execute(QStringLiteral("delete from SEND_PENDING"));
        own().Execute(QStringLiteral("update short_hdr set STATUS='O'"));
        makeDir(QStringLiteral("van/out"));
        auto watching = std::make_shared<Watching>(databaseFile());
        platform::SetPrompter(watching);
        bool planted = false;
        SendRun::SetStageHook([&](const QString& stage) {
            if (planted || stage != QLatin1String(c.stage))
                return;
            planted = true;
            if (stage == QLatin1String("written"))
                throw platform::Error(platform::err::DbGenericError, QStringLiteral("planted"));
            QDir(path(QStringLiteral("van/out"))).removeRecursively();
        });
        SendRun::Run({paperless_test::refOf(1), paperless_test::refOf(2)}, QString(), {});
        SendRun::SetStageHook({});
        platform::SetPrompter(prompter);
        ASSERT_TRUE(planted);
        bool shown = false;
        for (qsizetype i = 0; i < watching->prompts.size(); ++i) {
            if (!watching->prompts[i].text.contains(c.shown))
                continue;
            shown = true;
            EXPECT_EQ(watching->results.value(int(i)), SQLITE_OK)
                << "the database was held while this was shown: " << watching->prompts[i].text.toStdString();
        }
        EXPECT_TRUE(shown) << watching->texts().join('\n').toStdString();
        // Nor is one asked for while a unit holds it (kept for later, it would be shown out of its moment).
        for (const auto& [text, probe] : std::as_const(watching->kept))
            if (text.contains(c.shown)) {
                EXPECT_EQ(probe, SQLITE_OK) << "asked for while the database was held: " << text.toStdString();
            }
    }
}

}  // namespace
