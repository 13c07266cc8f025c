// The unattended PDF of an export declaration: pages and text of the written file, refusals that
// write nothing, file names, and a write killed half-way.
#include "DeclPrintFixture.h"

#include "core/ProgramState.h"
#include "decprint/DeclarationPdf.h"
#include "platform/WriteWatch.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using namespace decprint;
using namespace decprint_test;

namespace {

// pdfinfo's page count, -1 when the file is no readable PDF.
int PdfPages(const QString& file)
{
    // A tool that cannot be started, runs longer than 20 seconds or rejects the file ends in -1:
    // waitForFinished is false in the first two cases, the exit code is not 0 in the third. A page
    // count expected by a test therefore fails as well where pdfinfo is not installed.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return -1;
    // pdfinfo lines its values up in a column, so the pattern takes any run of blanks between the
    // label and the number.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Reads the text back from the written file. The argument "-" sends it to standard output, and
// UTF-8 is asked for because the bytes are decoded as UTF-8 below; the Thai words depend on that.
// If the tool gives no output the result is empty, and the callers' contains checks fail.
QString PdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Hidden files are listed too, so a helper file left beside the PDF shows up even under a dotted
// name. A folder that does not exist gives the same empty list as an empty one.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class DeclarationPdfTest : public DeclPrintDb {
protected:
    QString pdfFolder() const { return path(QStringLiteral("pdf")); }
};

// One save goes through the three kinds of page: nine items for the front, a response for the back
// page, an invoice memo for the memo sheet. Page count and texts are then read from the file with
// outside tools, not just taken from the result.
TEST_F(DeclarationPdfTest, WritesFrontBackAndMemoPagesAsOneFile)
{
    addDeclaration(QStringLiteral("EX1"), 9);
    exportDb().Execute(QStringLiteral("update inv_hdr set INVMEMO=? where refno='EX1'"),
                       {QStringLiteral(u".PA\r\nโอนสิทธิ์ให้บริษัท ABC จำกัด")});
    addResponse(QStringLiteral("EX1"), QStringLiteral("GOODS TRANSITION CONTROL ALREADY CHECKED"),
                QStringLiteral("SITU1234567"), QStringLiteral("2026/12/11 08:00:00"));
    // The blanks around the folder must be trimmed, since the path expected below has none. The
    // empty third argument leaves the file name to the Ref. No., which gives EX1.PDF.
    const DeclarationPdfResult r =
        SaveDeclarationPdf(QStringLiteral("EX1"), QStringLiteral("  ") + pdfFolder() + QStringLiteral(" "), QString());
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    EXPECT_EQ(r.path, pdfFolder() + QStringLiteral("/EX1.PDF"));
    EXPECT_EQ(FilesIn(pdfFolder()), QStringList{QStringLiteral("EX1.PDF")});
    // 3 front pages (items 1-3, 4-8, 9), one back page, one memo sheet.
    EXPECT_EQ(r.pages, 5);
    EXPECT_EQ(PdfPages(r.path), 5);
    const QString text = PdfText(r.path);
    EXPECT_TRUE(text.contains(QStringLiteral(u"บันทึกการตรวจสอบพิธีการ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SITU1234567")));
    // (pdftotext drops some tone marks of the Thai glyph clusters: words without them are checked.)
    EXPECT_TRUE(text.contains(QStringLiteral(u"บันทึกการรับบรรทุก")));
    EXPECT_TRUE(text.contains(QStringLiteral(u"ใบขนฯ"))) << "the memo sheet";
    EXPECT_TRUE(text.contains(QStringLiteral("ABC")));
    EXPECT_TRUE(r.programLabel.endsWith(QStringLiteral("Version 1.72")));
    EXPECT_TRUE(prompter->texts().isEmpty()) << "nothing is shown";
}

// The goods items, their invoice lines, their charges and the exchange rates are read once for
// all the pages: a declaration of more items and pages runs no more statements on the export
// database than one of fewer (a statement an item or a page would read the declaration again and
// again, its time growing with the square of the items).
TEST_F(DeclarationPdfTest, ReadsTheItemsAndTheirInvoiceLinesOnceWhateverTheirNumber)
{
    // Returns how many statements one save runs on the export database. Odd items are in USD and
    // even ones in EUR, so both declarations hold the same two currencies and differ in their
    // number of items alone.
    const auto statements = [&](const QString& ref, int items) {
        addDeclaration(ref, items);
        for (int i = 1; i <= items; ++i)
            Insert(exportDb(), "inv_det",
                   {{"refno", ref},
                    {"decl", i},
                    {"item", i},
                    {"invno", "INV-1"},
                    {"invcurr", i % 2 ? "USD" : "EUR"},
                    {"invexch", 35.5},
                    {"amtf", 100},
                    {"amtf1", 90},
                    {"frif", 12.5},
                    {"frib", 437.5},
                    {"fricurr", "USD"},
                    {"incrb", 5}});
        // Taken after the inserts, so that the rows the test itself adds are not counted.
        const long long before = exportDb().RunCount();
        const DeclarationPdfResult r = SaveDeclarationPdf(ref, pdfFolder(), QString());
        // EXPECT and not ASSERT: an ASSERT returns from the function without a value, which a
        // lambda that returns a count does not allow.
        EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        return exportDb().RunCount() - before;
    };
    // Page one holds three items and a continuation page five: 8 = 3 + 5 makes two pages, 38 = 3 +
    // 7 x 5 makes eight.
    const long long few = statements(QStringLiteral("EX1"), 8);    // two pages of items
    const long long many = statements(QStringLiteral("EX2"), 38);  // eight
    EXPECT_EQ(many, few);
}

// Two rows that differ in rem stand in dec_prn5 before a declaration with a memo is saved. The
// count of 2 afterwards shows that the save neither clears the table for this Ref. No. nor adds
// memo rows of its own.
TEST_F(DeclarationPdfTest, LeavesTheSiblingSystemsMemoRowsAlone)
{
    addDeclaration(QStringLiteral("EX1"), 9);
    exportDb().Execute(QStringLiteral("update inv_hdr set INVMEMO=? where refno='EX1'"), {QStringLiteral("memo")});
    for (const char* rem : {"DEC", "OTHER"})
        Insert(exportDb(), "dec_prn5", {{"refno", "EX1"}, {"page_no", 2}, {"txt", "M"}, {"rem", rem}});
    const DeclarationPdfResult r = SaveDeclarationPdf(QStringLiteral("EX1"), pdfFolder(), QString());
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    EXPECT_EQ(exportDb().Query(QStringLiteral("select count(*) from dec_prn5 where refno='EX1'")).Field(0).toInt(), 2);
}

TEST_F(DeclarationPdfTest, CompositionWarningsComeBackWithTheRefNo)
{
    addDeclaration(QStringLiteral("EX1"), 1);  // an item without weights or values
    const DeclarationPdfResult r = SaveDeclarationPdf(QStringLiteral("EX1"), pdfFolder(), QString());
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    // Needed before the loop, which would pass over an empty list without checking anything.
    ASSERT_FALSE(r.warnings.isEmpty());
    for (const QString& w : r.warnings)
        EXPECT_TRUE(w.startsWith(QStringLiteral("EX1: "))) << w.toStdString();
    // The warning names the page and the field (page 1, net weight of item 1) and says that it was
    // left blank: a missing value is reported but does not stop the save.
    EXPECT_TRUE(r.warnings.contains(QStringLiteral(u"EX1: หน้า 1 ช่อง \"รายการที่ 1 น้ำหนักสุทธิ\" ไม่มีข้อมูล เว้นว่างไว้")))
        << r.warnings.join(u'\n').toStdString();
}

// Five reasons to refuse: no such declaration, a declaration not yet generated, a PDF program name
// in the wrong letter case, a folder whose parent does not exist, and a blank Ref. No. that yields
// no file name. The last one is answered with the file name message, not with the one for a
// missing declaration.
TEST_F(DeclarationPdfTest, RefusalsWriteNothing)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    addDeclaration(QStringLiteral("NOTGEN"), 1);
    exportDb().Execute(QStringLiteral("update inv_hdr set gendec='N' where refno='NOTGEN'"));
    exportDb().Execute(QStringLiteral("update hdec set rec_stat='A' where refno='NOTGEN'"));
    struct Case {
        QString ref, folder, program, message;
    } cases[] = {
        {QStringLiteral("MISSING"), pdfFolder(), QStringLiteral("PDFCreator"),
         QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : MISSING")},
        {QStringLiteral("NOTGEN"), pdfFolder(), QStringLiteral("PDFCreator"), QStringLiteral(u"ต้องสร้างใบขนก่อน")},
        {QStringLiteral("EX1"), pdfFolder(), QStringLiteral("pdfcreator"),
         QStringLiteral(
             u"กำหนดโปรแกรมสร้าง PDF File ไม่ถูกต้อง : pdfcreator\r\nโปรแกรมที่ใช้ได้มี PDFCreator , pdfFactory Pro")},
        {QStringLiteral("EX1"), path(QStringLiteral("no/such")), QStringLiteral("pdfFactory Pro"),
         QStringLiteral(u"ชื่อ Path ไม่ถูกต้อง")},
        {QStringLiteral("  "), pdfFolder(), QStringLiteral("PDFCreator"), QStringLiteral(u"ชื่อไฟล์ PDF ไม่ถูกต้อง : ")},
    };
    // Made beforehand, so that the empty listings below mean that no file was written and not that
    // the folder is missing.
    QDir(folder()).mkdir(QStringLiteral("pdf"));
    for (const Case& c : cases) {
        // The program name is no argument of the save; it is read from the shared program state
        // and so has to be set before each call.
        core::state().mAutoPDFProgram = c.program;
        const DeclarationPdfResult r = SaveDeclarationPdf(c.ref, c.folder, QString());
        EXPECT_FALSE(r.ok) << c.ref.toStdString();
        ASSERT_FALSE(r.messages.isEmpty());
        EXPECT_EQ(r.messages.first(), c.message);
        EXPECT_TRUE(FilesIn(pdfFolder()).isEmpty());
    }
    // The refused path is no/such. Its parent must not appear either, so the folders above the
    // target are not made on the way to the refusal.
    EXPECT_FALSE(QDir(path(QStringLiteral("no"))).exists());
    // A refusal leaves the declaration as it was: the save must not generate it on its own.
    EXPECT_EQ(exportDb().Query(QStringLiteral("select gendec from inv_hdr where refno='NOTGEN'")).Field(0).toString(),
              QStringLiteral("N"));
    EXPECT_TRUE(prompter->texts().isEmpty());
}

// With its table renamed, the query for the customs responses fails while the back page is
// composed. The message carries the name of the failing step, and the pages composed before it
// must not reach the disk as a shorter PDF.
TEST_F(DeclarationPdfTest, AFailedCompositionStepWritesNothing)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    exportDb().Execute(QStringLiteral("alter table response rename to response_gone"));
    const DeclarationPdfResult r = SaveDeclarationPdf(QStringLiteral("EX1"), pdfFolder(), QString());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.messages.join(u'\n').contains(QStringLiteral("frmPrnDecBack::Sub DoDocument")));
    EXPECT_TRUE(FilesIn(pdfFolder()).isEmpty());
}

// Separators and the colon become underscores, line breaks and tabs are dropped, and .PDF is added
// even to a name that already ends in .pdf. An empty result means that no usable name is left, as
// for "..". The function needs no database, hence the plain TEST.
TEST(PdfFileNameTest, NamesAreCleanedAndGetPdf)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(" A.pdf "), QStringLiteral("A.pdf.PDF")},
        {QStringLiteral("../../evil"), QStringLiteral("_._evil.PDF")},
        {QStringLiteral("a\\b/c:d"), QStringLiteral("a_b_c_d.PDF")},
        {QStringLiteral("x\ny\t"), QStringLiteral("xy.PDF")},
        {QStringLiteral(".."), QString()},
        {QString(), QString()},
        {QStringLiteral(u"ใบขน 0409"), QStringLiteral(u"ใบขน 0409.PDF")},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(PdfFileNameOf(name), file) << name.toStdString();
}

TEST_F(DeclarationPdfTest, NothingIsWrittenOutsideTheFolder)
{
    addDeclaration(QStringLiteral("EX1"), 1);
    const DeclarationPdfResult r =
        SaveDeclarationPdf(QStringLiteral("EX1"), pdfFolder(), QStringLiteral("../../escape"));
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(r.path).absolutePath(), pdfFolder());
    EXPECT_EQ(FilesIn(pdfFolder()), QStringList{QStringLiteral("_._escape.PDF")});
    // One front page for the single item and one back page.
    EXPECT_EQ(PdfPages(r.path), 2);
}

}  // namespace

// Body of the process that the rounds below kill. It shares no memory with the test, so it opens
// the databases in the given folder and sets the PDF program and the font again. Both must be the
// same as in the test, or the time measured there would not fit the writes made here.
KILL_CHILD(DeclarationPdfWrites)
{
    testing_support::OpenTestDatabases(folder);
    core::state().mAutoPDFProgram = QStringLiteral("pdfFactory Pro");
    core::state().mFontName1 = QStringLiteral("Cordia New");
    testing_support::WriteMarker marker(folder);
    // The marker brackets the file's own write, from its first byte to its name: not the
    // database reads and the composition before it.
    platform::WriteWatch::Set([&] { marker.begin(); }, [&] { marker.end(); });
    // Flushed at once: output to a pipe is buffered, and the endless loop below never gets to the
    // flush at exit.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;)
        decprint::SaveDeclarationPdf(QStringLiteral("EX1"), folder + QStringLiteral("/pdf"), QStringLiteral("KILLED"));
}

namespace {

TEST_F(DeclarationPdfTest, KilledWhileWritingLeavesNoHalfPdfUnderTheFinalName)
{
    // Fourteen items fill four front pages (3 + 5 + 5 + 1). With the back page that makes five
    // before the first memo sheet, hence the check for more than 4 pages below.
    addDeclaration(QStringLiteral("EX1"), 14);
    exportDb().Execute(QStringLiteral("update inv_hdr set INVMEMO=? where refno='EX1'"),
                       {QString(QStringLiteral(u"ข้อความยาว ").repeated(400))});
    const QString target = pdfFolder() + QStringLiteral("/KILLED.PDF");
    // The kills spread over three writes of this declaration as long as one takes in this build.
    core::state().mAutoPDFProgram = QStringLiteral("pdfFactory Pro");
    core::state().mFontName1 = QStringLiteral("Cordia New");
    // The measured write goes to a folder of its own, so the target does not exist before the
    // first child writes it.
    const QString measured = folder() + QStringLiteral("/measure");
    const int span = testing_support::KillDelaySpanMs("DeclarationPdfWrites", [&] {
        return decprint::SaveDeclarationPdf(QStringLiteral("EX1"), measured, QStringLiteral("MEASURE")).ok;
    });
    QDir(measured).removeRecursively();
    // The rounds must see a kill while the file itself was written (after its first byte, before
    // it had its name: the child's marker proves it) and a write finished before its kill.
    testing_support::KillMoments seen;
    testing_support::RunKillRoundsUntilSeen("DeclarationPdfWrites", folder(), 12, span, seen, [&](int) {
        seen.inside += testing_support::WriteMarker::InsideWrite(folder()) ? 1 : 0;
        seen.finished += testing_support::WriteMarker::WritesEnded(folder()) > 0 ? 1 : 0;
        // Under the final name there is either a whole document or nothing. A torn file would give
        // -1 or too few pages; a missing one is accepted only while the child has not finished a
        // write.
        if (QFileInfo::exists(target))
            EXPECT_GT(PdfPages(target), 4);
        else
            EXPECT_EQ(testing_support::WriteMarker::WritesEnded(folder()), 0u) << "a finished write left no file";
    });
    // A kill may leave a partly written helper file behind, but not one whose name ends in .PDF,
    // where it could be taken for a finished document.
    for (const QString& f : FilesIn(pdfFolder()))
        EXPECT_TRUE(f == QLatin1String("KILLED.PDF") || !f.endsWith(QLatin1String(".PDF"))) << f.toStdString();
}

}  // namespace
