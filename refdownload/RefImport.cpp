/*
 * Imports reference files into the database and words the outcome for the user. Each Get method
 * fills a Spec with a file's names, numbers and line importer and hands it to run, which finds the
 * file, unpacks it through ZipExtract when an archive is there, and reads it whole before opening
 * a transaction. The Lines class then feeds it line by line to the importer from RefLines. After
 * each counted line the hooks show progress and may ask for a cancel, which commits the rows so
 * far before the user is questioned. What happened is gathered in an ImportReport, which
 * ReportLine turns into text.
 */
#include "refdownload/RefImport.h"

#include "core/modAutoErrHandler.h"
#include "platform/BusyWait.h"
#include "platform/Codec874.h"
#include "platform/Zip.h"
#include "refdownload/RefFiles.h"
#include "refdownload/RefLines.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <optional>

namespace refdownload {

// What sets one import apart from another. The Get methods fill it by position, so the order of
// the fields here must match the braces there.
struct RefImporter::Spec {
    QString fixedName;
    int number;
    int label;
    QString proc;
    std::function<bool(const QString&)> counts;  // false for a line that is skipped
    std::function<void(platform::Connection&, const QString&, LineCounts&)> import;
};

namespace {

QString proc(const char* name) { return QStringLiteral("(Form) frmGetRef::Sub ") + QLatin1String(name); }

// The lines of a text file as the system reads them: CR LF or LF ends a line, an end of line at
// the end of the file adds no empty line. Each line is cut from the text as it is reached.
class Lines {
public:
    explicit Lines(const QByteArray& bytes) : mText(platform::FromAnsi(bytes)) {}
    // The next line; false after the last.
    bool next(QString& line)
    {
        // Without a last line feed, end is set to the text's size and mPos ends one past it, so
        // the test is "at or beyond". For example "A\r\n\nB" gives "A", an empty line and "B",
        // then false.
        const qsizetype n = mText.size();
        if (mPos >= n)
            return false;
        qsizetype end = mText.indexOf(QLatin1Char('\n'), mPos);
        if (end < 0)
            end = n;
        qsizetype stop = end;
        // The test against mPos keeps an empty line from looking at the character before its own
        // start. One CR at most is dropped; others stay in the line.
        if (stop > mPos && mText.at(stop - 1) == QLatin1Char('\r'))
            --stop;
        line = mText.sliced(mPos, stop - mPos);
        mPos = end + 1;
        return true;
    }

private:
    QString mText;
    qsizetype mPos = 0;
};

// The bare name of an archive entry, or nothing when the entry may not be extracted.
std::optional<QString> entryBaseName(const QString& entry)
{
    QString path = entry;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes are already slashes here, so one test covers absolute paths of both styles, and
    // a colon in second place catches a drive such as "C:x".
    if (path.startsWith(QLatin1Char('/')) || (path.size() > 1 && path[1] == QLatin1Char(':')))
        return std::nullopt;
    // Whole path parts are compared, so "a/../b.txt" is refused while a name like "a..b.txt"
    // passes this test.
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return std::nullopt;
    }
    // With no slash lastIndexOf gives -1 and mid(0) takes the whole name; "sub/rfunt.txt" comes
    // down to "rfunt.txt" before the name check.
    return CleanRemoteName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

}  // namespace

std::function<bool()> RunEventsThenAsk(std::function<bool()> cancelled, std::function<bool(QObject*)> takesInput)
{
    // The timer is shared because a std::function may be copied: all copies then keep one interval
    // instead of each starting its own.
    auto last = std::make_shared<QElapsedTimer>();
    return [last, cancelled = std::move(cancelled), takesInput = std::move(takesInput)] {
        // A timer not yet started is invalid, which makes the first call run the events.
        if (!last->isValid() || last->hasExpired(kEventIntervalMs)) {
            if (takesInput)
                platform::TurnEventsInputTo(takesInput);
            else
                platform::TurnEvents();
            // Started after the events have run, so a slow turn does not use up the interval
            // before the next lines are imported.
            last->start();
        }
        // Asked on each call, also when the events were not due, so a cancel already noted stops
        // at the next line.
        return cancelled ? cancelled() : false;
    };
}

QString MissingFileText() { return QStringLiteral("ไม่พบ file "); }
QString NoFileInArchiveText() { return QStringLiteral("ไม่พบ file"); }
QString RecordsText(int lines) { return QString::number(lines) + QStringLiteral(" records"); }

// The connection is kept by reference and must outlive the importer.
RefImporter::RefImporter(platform::Connection& ref, const QString& refDir, ImportHooks hooks)
    : mRef(ref), mRefDir(refDir), mHooks(std::move(hooks))
{
}

bool RefImporter::ZipExtract(QString& sFile, ArchiveNotes* notes)
{
    // Stands in when the caller wants no notes, so the code below can write to n without testing
    // the pointer.
    ArchiveNotes own;
    ArchiveNotes& n = notes ? *notes : own;
    const QString archive = FindFileNoCase(mRefDir, sFile + QStringLiteral(".zip"));
    const QString wanted = sFile + QStringLiteral(".txt");
    try {
        platform::ZipReader zip(archive);
        int chosen = -1;
        QString chosenName;
        for (int i = 0; i < zip.Entries().size(); ++i) {
            const platform::ZipEntry& e = zip.Entries()[i];
            if (e.isFolder())
                continue;
            const auto name = entryBaseName(e.name);
            if (!name) {
                n.refused.append(e.name);
            } else if (e.kind == platform::ZipEntry::Kind::Link) {
                n.refused.append(e.name + QStringLiteral(" (link)"));
            } else if (!e.isFile()) {
                // The first matching entry wins; a second one of the same name, perhaps in another
                // folder of the archive, is listed as ignored.
                n.refused.append(e.name + QStringLiteral(" (ไม่ใช่ file)"));
            } else if (chosen < 0 && name->compare(wanted, Qt::CaseInsensitive) == 0) {
                chosen = i;
                chosenName = *name;
            } else {
                n.ignored.append(e.name);
            }
        }
        // Returns with the error left empty, by which run tells an archive without the wanted file
        // from one that could not be read.
        if (chosen < 0)
            return false;
        // Only the wanted entry is read and written; the archive's other entries stay in it.
        const QByteArray data = zip.Read(chosen);
        // QSaveFile writes to a temporary file and puts it in place at commit, so a write that
        // fails half way leaves an earlier file of that name as it was.
        QSaveFile out(QDir(mRefDir).filePath(chosenName));
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
            throw platform::Error(platform::err::PermissionDenied,
                                  QStringLiteral("Cannot write %1: %2").arg(out.fileName(), out.errorString()));
        // The name changes its form here: it came in without an extension and leaves with one, in
        // the letter case the archive uses.
        sFile = chosenName;
        mRefFile = sFile;
        return !FindFileNoCase(mRefDir, sFile).isEmpty();
    } catch (const platform::Error& e) {
        n.error = e.description();
        modAutoErrHandler::ProjectErrorHandler(QStringLiteral("(Form) frmGetRef::Function ZipExtract"), e, 10000);
        return false;
    }
}

// Takes one file from search to commit. Failures come back as an outcome in the report, and
// markDone is called on the path that reaches the end of the file and commits.
ImportReport RefImporter::run(const Spec& spec)
{
    ImportReport r;
    r.file = spec.fixedName;
    auto status = [&](const QString& text) {
        if (mHooks.setStatus)
            mHooks.setStatus(spec.label, text);
    };
    // Presence under the fixed base name.
    if (FindFileNoCase(mRefDir, spec.fixedName + QStringLiteral(".txt")).isEmpty()
        && FindFileNoCase(mRefDir, spec.fixedName + QStringLiteral(".zip")).isEmpty()) {
        // The outcome needs no setting, since a new report starts as Missing.
        status(MissingFileText());
        return r;
    }
    // The configured base name.
    const auto configured = GetDefFn(spec.number, spec.fixedName);
    if (!configured) {
        r.outcome = ImportReport::Unreadable;
        r.error = QStringLiteral("FILE%1 of download.ini is no file name").arg(spec.number);
        status(NoFileInArchiveText());
        return r;
    }
    mRefFile = *configured;
    // An archive goes before a text file of the same base name, which is read directly when there
    // is no archive.
    if (!FindFileNoCase(mRefDir, mRefFile + QStringLiteral(".zip")).isEmpty()) {
        QString name = mRefFile;
        ArchiveNotes notes;
        const bool extracted = ZipExtract(name, &notes);
        r.refused = notes.refused;
        r.ignored = notes.ignored;
        if (!extracted) {
            // A filled error means ZipExtract caught an exception; an empty one means that it
            // ended without the file.
            r.outcome = notes.error.isEmpty() ? ImportReport::NoFileInArchive : ImportReport::Unreadable;
            r.error = notes.error;
            status(NoFileInArchiveText());
            return r;
        }
        mRefFile = name;
    } else {
        mRefFile += QStringLiteral(".txt");
    }
    // The whole file is read first: a file that cannot be opened or read imports nothing.
    const QString path = FindFileNoCase(mRefDir, mRefFile);
    // When nothing was found the plain path is used all the same, so that open fails and the
    // message names the file looked for.
    QFile file(path.isEmpty() ? QDir(mRefDir).filePath(mRefFile) : path);
    QByteArray bytes;
    // readAll returns what it got even when reading broke off, so the file's error state is tested
    // too; otherwise a shortened file would be imported as if whole.
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll(), file.error() != QFileDevice::NoError)) {
        r.outcome = ImportReport::Unreadable;
        r.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        status(NoFileInArchiveText());
        modAutoErrHandler::ProjectErrorHandler(spec.proc, platform::err::FileNotFound, r.error, 10005);
        return r;
    }
    file.close();

    // Counts run over the whole file, also across a commit made for a cancel question.
    LineCounts counts;
    // Optional, so that the transaction can be ended before a box is shown and a new one begun
    // afterwards.
    std::optional<platform::Transaction> tx;
    tx.emplace(mRef);
    // Failures are reported once the transaction is over: the report is a box, and a box on screen
    // holds nothing.
    const auto failed = [&](const platform::Error& e, const QString& error, int line) {
        tx.reset();  // what the open transaction holds is undone
        r.outcome = ImportReport::Failed;
        r.error = error;
        // Rows that were undone are not reported: with 200 stored before a declined cancel and 50
        // more since, a failure reports 200.
        r.rows = r.kept;
        modAutoErrHandler::ProjectErrorHandler(spec.proc, e, line);
        return r;
    };
    Lines lines(bytes);
    // Lines holds its own converted text, so the raw bytes can be freed before the long loop.
    bytes.clear();
    QString line;
    while (lines.next(line)) {
        if (spec.counts && !spec.counts(line))
            continue;
        // Skipped lines are left out, so the number in an error message counts accepted lines and
        // can be lower than the position in the file.
        ++r.lines;
        if (mHooks.setStatus)
            mHooks.setStatus(spec.label, RecordsText(r.lines));
        if (mHooks.cancelRequested && mHooks.cancelRequested()) {
            // Lines imported before the cancel stay; the question comes once they are stored.
            try {
                tx->Commit();
            } catch (const platform::Error& e) {
                return failed(e, e.description(), 10015);
            }
            tx.reset();
            r.kept = counts.rows;
            if (!mHooks.confirmCancel || mHooks.confirmCancel()) {
                r.outcome = ImportReport::Cancelled;
                r.rows = counts.rows;
                r.cut = counts.cut;
                return r;
            }
            tx.emplace(mRef);
        }
        try {
            spec.import(mRef, line, counts);
        } catch (const platform::Error& e) {
            // The file is undone (since a cancel the user did not confirm, when there was one).
            return failed(e, QStringLiteral("line %1: %2").arg(r.lines).arg(e.description()), 10010);
        }
    }
    try {
        tx->Commit();
    } catch (const platform::Error& e) {
        return failed(e, e.description(), 10015);
    }
    r.outcome = ImportReport::Imported;
    r.rows = counts.rows;
    r.cut = counts.cut;
    // Reached after a successful commit, so a file cut short by a cancel or a failure is not
    // marked.
    if (mHooks.markDone)
        mHooks.markDone(spec.label);
    return r;
}

ImportReport RefImporter::GetRFUNT()
{
    return run({QStringLiteral("rfunt"), 10, 8, proc("GetRFUNT"), {}, ImportRfuntLine});
}

ImportReport RefImporter::GetRFPKG()
{
    // The file is named refpkg although its table is rfpkg. Its filter drops lines without a code;
    // the other importers pass an empty filter, which lets blank lines through as well.
    return run({QStringLiteral("refpkg"), 30, 11, proc("GetRFPKG"), IsRfpkgLine, ImportRfpkgLine});
}

ImportReport RefImporter::GetRFICU()
{
    return run({QStringLiteral("rficu"), 1, 0, proc("GetRFICU"), {}, ImportRficuLine});
}

ImportReport RefImporter::GetRFTRS()
{
    return run({QStringLiteral("rftrs"), 3, 2, proc("GetRFTRS"), {}, ImportRftrsLine});
}

ImportReport RefImporter::GetRFTRC()
{
    return run({QStringLiteral("rftrc"), 4, 3, proc("GetRFTRC"), {}, ImportRftrcLine});
}

ImportReport RefImporter::GetRFPMG()
{
    return run({QStringLiteral("rfpmg"), 19, 18, proc("GetRFPMG"), {}, ImportRfpmgLine});
}

ImportReport RefImporter::GetCVVSL()
{
    return run({QStringLiteral("cvvsl"), 17, 16, proc("GetCVVSL"), {}, ImportCvvslLine});
}

QString ReportLine(const ImportReport& r)
{
    QString line = r.file + QStringLiteral(": ");
    switch (r.outcome) {
    case ImportReport::Imported:
        line += QStringLiteral("รับข้อมูล %1 รายการ").arg(r.rows);
        if (r.cut > 0)
            line += QStringLiteral(" (ตัดชื่อที่ยาวเกิน %1 รายการ)").arg(r.cut);
        break;
    case ImportReport::Missing: line += QStringLiteral("ไม่พบ file"); break;
    case ImportReport::NoFileInArchive: line += QStringLiteral("ไม่พบ file ใน zip"); break;
    case ImportReport::Unreadable: line += QStringLiteral("อ่าน file ไม่ได้ ") + r.error; break;
    case ImportReport::Failed:
        // Rows kept from before a declined cancel change the message, since the database is then
        // no longer as it was before the run.
        line += r.kept > 0 ? QStringLiteral("รับข้อมูลไม่สำเร็จ เก็บไว้เฉพาะ %1 รายการที่รับก่อนถามยกเลิก (").arg(r.kept)
                           : QStringLiteral("รับข้อมูลไม่สำเร็จ ไม่มีการเปลี่ยนแปลงข้อมูล (");
        line += r.error + u')';
        break;
    case ImportReport::Cancelled: line += QStringLiteral("ยกเลิก หลังรับข้อมูล %1 รายการ").arg(r.rows); break;
    }
    // Added whatever the outcome, so the user also sees what else an archive held when the wanted
    // file was not in it.
    if (!r.refused.isEmpty())
        line += QStringLiteral(" ไม่รับ file ใน zip: ") + r.refused.join(QStringLiteral(", "));
    if (!r.ignored.isEmpty())
        line += QStringLiteral(" file อื่นใน zip ที่ไม่ได้รับข้อมูล: ") + r.ignored.join(QStringLiteral(", "));
    return line;
}

}  // namespace refdownload
