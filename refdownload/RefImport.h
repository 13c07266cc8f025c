#pragma once
// The importers of the reference download: each finds its file in the reference folder (as
// "<name>.txt" or packed in "<name>.zip"), reads it line by line in code page 874 and imports the
// lines into its table of the reference database in one transaction, so a file that fails half
// way leaves the table as it was. The window follows the run through the hooks: a status text per
// file, the mark of a file done, and once per line a chance to run its events and ask to cancel.
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace refdownload {

// How the import of one file ended.
struct ImportReport {
    enum Outcome { Imported, Missing, NoFileInArchive, Unreadable, Failed, Cancelled };
    QString file;  // the file's fixed base name ("rfunt")
    Outcome outcome = Missing;
    int lines = 0;        // lines read and counted
    int rows = 0;         // rows written (kept only when imported)
    int cut = 0;          // names cut to their column's width
    int kept = 0;         // rows stored before a cancel the user then did not confirm
    QStringList refused;  // archive entries refused (hostile names, links)
    QStringList ignored;  // other archive entries, not imported
    QString error;
};

// What an archive held besides the file imported, and why extraction failed.
struct ArchiveNotes {
    QStringList refused;  // entries with names that climb out or hold refused characters, links
    QStringList ignored;  // regular files of another name
    QString error;        // the failure that ended the extraction (unreadable, too large)
};

struct ImportHooks {
    std::function<void(int label, const QString& text)> setStatus;
    std::function<void(int label)> markDone;  // the file was read to its end
    std::function<bool()> cancelRequested;    // runs pending events; true once cancel was asked
    // Asked once a cancel was requested, after the lines before it were stored and with no
    // transaction open (a question on screen holds nothing): true cancels, false goes on with the
    // line. Without it the request cancels.
    std::function<bool()> confirmCancel;
};

// A cancel check for ImportHooks::cancelRequested: the application's pending events run first, in
// the turn every piece of work makes (platform::TurnEvents: the status text is drawn, timers run,
// what another window writes meanwhile is refused while the import's transaction is open). The
// user's input reaches only what `takesInput` accepts (the window's cancel command; nothing when
// empty): no other window's command, picker or box opens inside the import. Then `cancelled` says
// whether to stop. The events run at the first line and after that once kEventIntervalMs have
// passed since they last ran; a look at the window system after every line would cost more
// than importing the line, and the screen shows no more often than that anyway.
constexpr int kEventIntervalMs = 10;
std::function<bool()> RunEventsThenAsk(std::function<bool()> cancelled, std::function<bool(QObject*)> takesInput = {});

class RefImporter {
public:
    RefImporter(platform::Connection& ref, const QString& refDir, ImportHooks hooks = {});

    ImportReport GetRFUNT();  // goods units, label 8
    ImportReport GetRFPKG();  // package units, label 11
    ImportReport GetRFICU();  // exchange rates, label 0
    ImportReport GetRFTRS();  // tariff reference, label 2
    ImportReport GetRFTRC();  // tariff controls, label 3
    ImportReport GetRFPMG();  // permit-controlled goods, label 18
    ImportReport GetCVVSL();  // vessel calls, label 16

    // Extracts from "<refDir>/<sFile>.zip" the regular file entry whose bare base name is
    // "<sFile>.txt" (letter case not regarded) into the reference folder under that base name,
    // opening the archive once and reading that entry only. sFile becomes the file's name. Links
    // and entries whose path climbs out, is absolute or holds a refused character are listed as
    // refused, other entries as ignored. True when the file exists afterwards.
    bool ZipExtract(QString& sFile, ArchiveNotes* notes = nullptr);

    // The name of the file being imported.
    QString mRefFile;

private:
    struct Spec;
    ImportReport run(const Spec& spec);
    platform::Connection& mRef;
    QString mRefDir;
    ImportHooks mHooks;
};

// The status texts of the importers.
QString MissingFileText();       // "ไม่พบ file " (no .txt and no .zip)
QString NoFileInArchiveText();   // "ไม่พบ file" (the archive yielded no file)
QString RecordsText(int lines);  // "<n> records"

// One line of the final report for a file.
QString ReportLine(const ImportReport& r);

}  // namespace refdownload
