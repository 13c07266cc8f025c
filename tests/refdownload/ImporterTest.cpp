// The importer frame: presence test, configured name, archives, reading, one transaction per file,
// cancel and the status texts.
#include "refdownload/LineBuilder.h"
#include "platform/Codec874.h"
#include "platform/Zip.h"
#include "refdownload/RefImport.h"
#include "core/ProgramState.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/TestDatabases.h"
#include "support/ZipFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>

using namespace refdownload;
using testing_support::FixedLine;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

// Gives the tests a folder "rf" for reference files and hooks that record what the importer
// reports: label texts by number, finished labels in order, and how often it asked about
// cancelling.
class ImporterTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the folder and the connection used below belong to
        // it.
        DbEnv::SetUp();
        QDir(folder()).mkpath(s("rf"));
        rf = path(s("rf"));
        hooks.setStatus = [this](int label, const QString& text) { labels[label] = text; };
        hooks.markDone = [this](int label) { done.append(label); };
        // With cancelAt at 0 the answer stays false. With cancelAt at 2 the first poll gives
        // false, and the second and later ones true.
        hooks.cancelRequested = [this] { return ++polls >= cancelAt && cancelAt > 0; };
        // These two tables are emptied because tests below compare their full row counts.
        ref().Execute(s("delete from rfunt"));
        ref().Execute(s("delete from rfpkg"));
    }
    void writeAnsi(const QString& name, const QStringList& lines)
    {
        // Lines are joined with CR LF and the last one is ended too, so an empty string in the
        // list becomes an empty line in the file.
        writeFile(s("rf/") + name, platform::ToAnsi(lines.join(s("\r\n")) + s("\r\n")));
    }
    int count(const QString& table)
    {
        return ref().Query(s("select count(*) as n from ") + table).Field(s("n")).toInt();
    }

    QString rf;
    ImportHooks hooks;
    QMap<int, QString> labels;
    QList<int> done;
    int polls = 0;
    int cancelAt = 0;
};

// A goods unit line: the code at column 1, the name at 4, then from 39 two dates of eight digits
// and a six-character stamp. A name over 35 characters would have its tail overwritten by the
// dates.
QString unit(const QString& code, const QString& name)
{
    return FixedLine({{1, code}, {4, name}, {39, s("0101255631122599AB    ")}});
}

// A missing file is an outcome of its own and not an error: the label says so and the label is not
// marked done. The label text ends in a blank, which the report line does not have.
TEST_F(ImporterTest, MissingFileLeavesTheTableAlone)
{
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetRFTRS();
    EXPECT_EQ(r.outcome, ImportReport::Missing);
    EXPECT_EQ(labels.value(2), s("ไม่พบ file "));
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(ReportLine(r), s("rftrs: ไม่พบ file"));
}

// The file name is in capitals, and the Thai names must come back from the table as the Unicode
// text that was encoded into the file.
TEST_F(ImporterTest, TextFileInCodePage874WhateverItsLetterCase)
{
    writeAnsi(s("RFUNT.TXT"), {unit(s("KGM"), s("กิโลกรัม")), unit(s("C62"), s("ชิ้น"))});
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetRFUNT();
    EXPECT_EQ(r.outcome, ImportReport::Imported) << r.error.toStdString();
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(labels.value(8), s("2 records"));
    EXPECT_EQ(done, QList<int>{8});
    EXPECT_EQ(ref().Query(s("select * from rfunt where g_unitc='KGM'")).Field(s("G_UNITN")).toString(), s("กิโลกรัม"));
    EXPECT_EQ(ReportLine(r), s("rfunt: รับข้อมูล 2 รายการ"));
}

// Of the four lines, the empty one and the one whose code is blank are skipped, so both the label
// and the table show 2.
TEST_F(ImporterTest, BlankPackageLinesAreNotCounted)
{
    writeAnsi(s("refpkg.txt"), {s("BXBOX"), QString(), s("  NO CODE"), s("CTCARTON")});
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetRFPKG();
    EXPECT_EQ(r.outcome, ImportReport::Imported);
    EXPECT_EQ(labels.value(11), s("2 records"));
    EXPECT_EQ(count(s("rfpkg")), 2);
}

// A plain text file lies beside the archive with a line of its own. The two rows at the end come
// from the archive, so the archive takes precedence over the plain file.
TEST_F(ImporterTest, ArchiveIsExtractedByBaseNameAndHostileEntriesRefused)
{
    writeAnsi(s("refpkg.txt"), {s("ZZIGNORED")});
    {
        platform::ZipWriter zip(path(s("rf/REFPKG.ZIP")));
        // An entry that climbs out of the folder is refused and reported, yet the rest of the
        // archive is still imported.
        zip.AddData(s("../evil.txt"), "BXEVIL\r\n");
        zip.AddData(s("data/REFPKG.TXT"), platform::ToAnsi(s("BXกล่อง\r\nCTCARTON\r\n")));
        zip.Commit();
    }
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetRFPKG();
    EXPECT_EQ(r.outcome, ImportReport::Imported) << r.error.toStdString();
    // The name is the entry's base name in the entry's own letter case; the "data/" before it is
    // dropped, and no such folder may appear.
    EXPECT_EQ(importer.mRefFile, s("REFPKG.TXT"));
    EXPECT_EQ(r.refused, QStringList{s("../evil.txt")});
    EXPECT_FALSE(QFile::exists(path(s("evil.txt"))));
    EXPECT_FALSE(QFile::exists(path(s("rf/evil.txt"))));
    EXPECT_FALSE(QDir(rf).exists(s("data")));
    EXPECT_EQ(count(s("rfpkg")), 2);
    EXPECT_EQ(ref().Query(s("select * from rfpkg where g_unitc='BX'")).Field(s("G_UNITN")).toString(), s("กล่อง"));
    EXPECT_TRUE(ReportLine(r).contains(s("../evil.txt")));
}

// The only entry has the wanted base name but an absolute path, so it does not count and the
// archive holds nothing to import.
TEST_F(ImporterTest, ArchiveWithoutUsableEntry)
{
    {
        platform::ZipWriter zip(path(s("rf/rfunt.zip")));
        zip.AddData(s("/abs/rfunt.txt"), "x");
        zip.Commit();
    }
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetRFUNT();
    EXPECT_EQ(r.outcome, ImportReport::NoFileInArchive);
    EXPECT_EQ(labels.value(8), s("ไม่พบ file"));
}

TEST_F(ImporterTest, ArchiveEntriesOtherThanTheWantedRegularFileAreNotImported)
{
    using testing_support::RawZipEntry;
    const QByteArray units = platform::ToAnsi(unit(s("KGM"), s("กิโลกรัม")) + s("\r\n"));
    // One archive and what the import must make of it. The refused and ignored lists are compared
    // whole, so an unexpected extra entry fails the case too; reportPart must occur in the report
    // line.
    struct Case {
        const char* what;
        QList<RawZipEntry> entries;
        ImportReport::Outcome outcome;
        QStringList refused, ignored;
        const char* reportPart;
    };
    // The mode 0120777 marks a symbolic link and 0100644 a regular file. The read-me is tried on
    // both sides of the wanted file, because the result must not depend on the order of the
    // entries.
    const QList<Case> cases = {
        {"a link in place of the file",
         {{s("rfunt.txt"), "/etc/passwd", 0120777u}},
         ImportReport::NoFileInArchive,
         {s("rfunt.txt (link)")},
         {},
         "rfunt.txt (link)"},
        {"a read-me after the file",
         {{s("RFUNT.TXT"), units}, {s("README.TXT"), "Read me first\r\n"}},
         ImportReport::Imported,
         {},
         {s("README.TXT")},
         "README.TXT"},
        {"a read-me before the file",
         {{s("README.TXT"), "Read me first\r\n"}, {s("rfunt.txt"), units}},
         ImportReport::Imported,
         {},
         {s("README.TXT")},
         "README.TXT"},
        {"only other files",
         {{s("README.TXT"), "Read me first\r\n"}},
         ImportReport::NoFileInArchive,
         {},
         {s("README.TXT")},
         "README.TXT"},
        // One byte past an entry's ceiling: a larger one only takes longer to pack.
        {"an entry that expands beyond the ceiling",
         {{s("rfunt.txt"), {}, 0100644u, platform::ZipLimits{}.entryBytes + 1}},
         ImportReport::Unreadable,
         {},
         {},
         "MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Table, folder and recorded prompts are cleared for each case, so that a file or row left
        // by the case before cannot pass for a result of this one.
        ref().Execute(s("delete from rfunt"));
        for (const QString& f : QDir(rf).entryList(QDir::Files))
            QFile::remove(QDir(rf).filePath(f));
        ASSERT_TRUE(testing_support::WriteRawZip(path(s("rf/rfunt.zip")), c.entries));
        prompter->clear();
        RefImporter importer(ref(), rf, hooks);
        ImportReport r;
        // Even the entry beyond the ceiling has to come back as an outcome in the report and not
        // as an exception.
        EXPECT_NO_THROW(r = importer.GetRFUNT());
        EXPECT_EQ(r.outcome, c.outcome) << r.error.toStdString();
        EXPECT_EQ(r.refused, c.refused);
        EXPECT_EQ(r.ignored, c.ignored);
        EXPECT_TRUE(ReportLine(r).contains(s(c.reportPart))) << ReportLine(r).toStdString();
        EXPECT_EQ(count(s("rfunt")), c.outcome == ImportReport::Imported ? 1 : 0);
        // Nothing but the archive and the wanted file lands in the folder.
        for (const QString& f : QDir(rf).entryList(QDir::Files))
            EXPECT_TRUE(f.compare(s("rfunt.zip"), Qt::CaseInsensitive) == 0
                        || (f.compare(s("rfunt.txt"), Qt::CaseInsensitive) == 0 && c.outcome == ImportReport::Imported))
                << f.toStdString();
    }
}

// The lines of a file stand or fall together: the two good lines before the bad one must be gone
// as well.
TEST_F(ImporterTest, FailingLineUndoesTheWholeFile)
{
    const QString good = FixedLine({{1, s("SHIP")},
                                    {105, s("   1       1   ")},
                                    {120, s("    1      1              1")},
                                    {150, s("              1")}});
    // Column 105 starts a number, and "   X" cannot be read as one. The line is padded to 199
    // characters, so that its length is not what fails.
    const QString bad = FixedLine({{1, s("SHIP2")}, {105, s("   X")}}, 199);
    writeAnsi(s("cvvsl.txt"), {good, good, bad, good});
    // The failure shows one prompt, which is answered with OK; its text names the routine that
    // failed.
    prompter->answer(platform::mb::OK);
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetCVVSL();
    EXPECT_EQ(r.outcome, ImportReport::Failed);
    EXPECT_TRUE(r.error.startsWith(s("line 3:"))) << r.error.toStdString();
    EXPECT_EQ(count(s("cvvsl")), 0);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains(s("(Form) frmGetRef::Sub GetCVVSL")));
    EXPECT_TRUE(done.isEmpty());
}

// Unlike a failure, a cancel keeps what was stored. The first poll lets AAA in and the second
// stops the import before BBB is stored; the label already says 2 while the table holds 1 row.
TEST_F(ImporterTest, CancelKeepsTheLinesBeforeIt)
{
    writeAnsi(s("rfunt.txt"), {unit(s("AAA"), s("A")), unit(s("BBB"), s("B")), unit(s("CCC"), s("C"))});
    cancelAt = 2;
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetRFUNT();
    EXPECT_EQ(r.outcome, ImportReport::Cancelled);
    EXPECT_EQ(labels.value(8), s("2 records"));
    EXPECT_EQ(count(s("rfunt")), 1);
    EXPECT_TRUE(done.isEmpty());
}

// Checks the pacing of RunEventsThenAsk by itself first and then inside an import. Running window
// events at every line would be slow, but the cancel flag has to be asked at every line.
TEST_F(ImporterTest, EventsRunAtTheFirstLineThenAtMostOnceAnInterval)
{
    // A queued call stands for a pending window event (a click on the cancel command).
    int ran = 0;
    QObject receiver;
    auto post = [&] {
        QMetaObject::invokeMethod(
            &receiver, [&] { ++ran; }, Qt::QueuedConnection);
    };
    int asked = 0;
    // The flag turns true at its fourth question, so the four calls below also show that no call
    // skips it.
    const auto check = RunEventsThenAsk([&] { return ++asked == 4; });
    QElapsedTimer clock;
    clock.start();
    post();
    EXPECT_FALSE(check());
    EXPECT_EQ(ran, 1);
    post();
    EXPECT_FALSE(check());
    // On a slow machine the interval may already have passed, and then a second run of the events
    // is correct; the check is made only while it has not.
    if (clock.elapsed() < kEventIntervalMs) {
        EXPECT_EQ(ran, 1) << "events ran again before the interval passed";
    }
    // The few extra milliseconds make sure that the interval is over, so the call still pending
    // from the second post is run now.
    QThread::msleep(kEventIntervalMs + 5);
    EXPECT_FALSE(check());
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(check()) << "the flag is asked at every line";
    EXPECT_EQ(asked, 4);

    // Through the importer: the cancel asked for while the first line's events ran stops it.
    writeAnsi(s("rfunt.txt"), {unit(s("AAA"), s("A")), unit(s("BBB"), s("B"))});
    bool cancel = false;
    // The cancel is queued and not set directly: it takes effect only if the importer runs events
    // at its first line. The empty table shows that this happens before that line is stored.
    QMetaObject::invokeMethod(
        &receiver, [&] { cancel = true; }, Qt::QueuedConnection);
    hooks.cancelRequested = RunEventsThenAsk([&] { return cancel; });
    RefImporter importer(ref(), rf, hooks);
    EXPECT_EQ(importer.GetRFUNT().outcome, ImportReport::Cancelled);
    EXPECT_EQ(count(s("rfunt")), 0);
}

// A name set in download.ini is binding. The file under the usual name is there, but it is not
// used instead, and the outcome is Unreadable with a prompt, not Missing.
TEST_F(ImporterTest, ConfiguredNameThatIsNotThere)
{
    writeFile(s("download.ini"), "[FILE]\r\nFILE10=rfunt2\r\n");
    writeAnsi(s("rfunt.txt"), {unit(s("AAA"), s("A"))});
    prompter->answer(platform::mb::OK);
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetRFUNT();
    EXPECT_EQ(r.outcome, ImportReport::Unreadable);
    EXPECT_EQ(count(s("rfunt")), 0);
    EXPECT_EQ(prompter->prompts.size(), 1);
}

// With no line to count, the label keeps its earlier text, but the file is still marked done.
TEST_F(ImporterTest, EmptyFileIsDoneWithoutLines)
{
    writeFile(s("rf/rftrc.txt"), QByteArray());
    labels[3] = s("earlier");
    RefImporter importer(ref(), rf, hooks);
    const ImportReport r = importer.GetRFTRC();
    EXPECT_EQ(r.outcome, ImportReport::Imported);
    EXPECT_EQ(labels.value(3), s("earlier"));
    EXPECT_EQ(done, QList<int>{3});
}

// Each importer reads its own file and writes its own label: 0 for rficu, 18 for rfpmg, 2 for
// rftrs and 16 for cvvsl, which has no file here.
TEST_F(ImporterTest, FurtherImportersUseTheirOwnFilesAndLabels)
{
    // The currency code is followed at 4 by two dates, at 20 by a rate of eleven characters and at
    // 31 by the stamp.
    writeAnsi(s("rficu.txt"), {FixedLine({{1, s("USD")}, {4, s("0101255631122556      32.50CRE001")}})});
    writeAnsi(s("rfpmg.txt"), {FixedLine({{1, s("0101100")}}, 262)});
    writeAnsi(s("rftrs.txt"), {FixedLine({{1, s("0101100001")}}, 335)});
    RefImporter importer(ref(), rf, hooks);
    EXPECT_EQ(importer.GetRFICU().rows, 1);
    EXPECT_EQ(importer.GetRFPMG().rows, 1);
    EXPECT_EQ(importer.GetRFTRS().rows, 1);
    EXPECT_EQ(importer.GetCVVSL().outcome, ImportReport::Missing);
    EXPECT_EQ(labels.value(0), s("1 records"));
    EXPECT_EQ(labels.value(18), s("1 records"));
    EXPECT_EQ(labels.value(2), s("1 records"));
    EXPECT_EQ(labels.value(16), s("ไม่พบ file "));
}

}  // namespace

// ---- kill test ---------------------------------------------------------------------------------

namespace {

constexpr int kKillUnits = 1500;

// The same unit codes under names that all begin with `mark`.
void writeUnits(const QString& file, const QString& mark)
{
    QStringList lines;
    // Three digits in base 36 give 46656 codes, enough to keep all units distinct: 0 becomes "000"
    // and 1499 becomes "15N".
    for (int i = 0; i < kKillUnits; ++i)
        lines << unit(QStringLiteral("%1").arg(i, 3, 36, QLatin1Char('0')).toUpper(), mark + QString::number(i));
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::ToAnsi(lines.join(s("\r\n")) + s("\r\n")));
}

}  // namespace

// The child process of the kill test. It imports the two folders in turn without end, so that a
// kill at any moment finds it in an import or between two.
KILL_CHILD(RefImportAlternates)
{
    testing_support::OpenTestDatabases(folder);
    testing_support::WriteMarker marker(folder);
    // Flushed at once, since output to a pipe is buffered and the line would otherwise stay in
    // this process.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        for (const char* sub : {"/rfA", "/rfB"}) {
            RefImporter importer(*core::state().mConnRef, folder + QLatin1String(sub));
            // The marks around the import let the parent tell afterwards whether the kill fell
            // inside one and whether any had finished.
            marker.begin();
            importer.GetRFUNT();
            marker.end();
        }
    }
}

namespace {

// Both files hold the same codes under names starting with A or B, so after a kill the first
// letters show which file a row came from. The table must hold one file entirely, or nothing if no
// import had finished.
TEST_F(ImporterTest, AKillDuringAnImportLeavesTheTableOfOneWholeFile)
{
    writeUnits(path(s("rfA/rfunt.txt")), s("A"));
    writeUnits(path(s("rfB/rfunt.txt")), s("B"));
    // The kills spread over three imports as long as one takes here.
    const int span = testing_support::KillDelaySpanMs("RefImportAlternates", [&] {
        RefImporter importer(ref(), path(s("rfA")));
        importer.GetRFUNT();
        return count(s("rfunt")) == kKillUnits;
    });
    // The measuring run above filled the table. It is emptied so that an empty table can still
    // mean that no import has finished.
    ref().Execute(s("delete from rfunt"));
    testing_support::KillMoments seen;
    testing_support::RunKillRoundsUntilSeen("RefImportAlternates", folder(), 15, span, seen, [&](int) {
        // SQLite answers a single "ok" when it finds the database file intact.
        EXPECT_EQ(ref().Query(s("pragma integrity_check")).Field(0).toString(), s("ok"));
        const int rows = count(s("rfunt"));
        const bool oneFinished = testing_support::WriteMarker::WritesEnded(folder()) > 0;
        // The kill interrupted an import that replaces a whole file's table.
        seen.inside += oneFinished && testing_support::WriteMarker::InsideWrite(folder()) ? 1 : 0;
        seen.finished += oneFinished ? 1 : 0;
        if (rows == 0) {
            EXPECT_FALSE(oneFinished) << "an import finished, and its table is empty";
            return;  // killed before the first file was in
        }
        EXPECT_EQ(rows, kKillUnits);
        // All names from one file give one distinct first letter; a mix of A and B would give 2.
        EXPECT_EQ(ref().Query(s("select count(distinct substr(G_UNITN, 1, 1)) from rfunt")).Field(0).toInt(), 1)
            << "names of both files in the table";
    });
}

}  // namespace
