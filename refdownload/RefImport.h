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

namespace refdownload {

// How the import of one file ended.
struct ImportReport {
    enum Outcome { Imported, Missing, NoFileInArchive, Unreadable, Failed, Cancelled };
    QString file;              // the file's fixed base name ("rfunt")
    Outcome outcome = Missing;
    int lines = 0;             // lines read and counted
    int rows = 0;              // rows written (kept only when imported)
    int cut = 0;               // names cut to their column's width
    QStringList refused;       // archive entries refused for their names
    QString error;
};

struct ImportHooks {
    std::function<void(int label, const QString& text)> setStatus;
    std::function<void(int label)> markDone;  // the file was read to its end
    std::function<bool()> cancelRequested;    // runs pending events; true once cancel was asked
};

class RefImporter {
public:
    RefImporter(platform::Connection& ref, const QString& refDir, ImportHooks hooks = {});

    ImportReport GetRFUNT();   // goods units, label 8
    ImportReport GetRFPKG();   // package units, label 11
    ImportReport GetRFICU();   // exchange rates, label 0
    ImportReport GetRFTRS();   // tariff reference, label 2
    ImportReport GetRFTRC();   // tariff controls, label 3
    ImportReport GetRFPMG();   // permit-controlled goods, label 18
    ImportReport GetCVVSL();   // vessel calls, label 16

    // Extracts "<refDir>/<sFile>.zip" into the reference folder, every entry by its bare base name
    // (an entry whose path climbs out, is absolute or holds a refused character is skipped and
    // listed in `refused`); sFile becomes the name of the last entry extracted. True when that
    // file exists afterwards.
    bool ZipExtract(QString& sFile, QStringList* refused = nullptr);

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
QString MissingFileText();        // "ไม่พบ file " (no .txt and no .zip)
QString NoFileInArchiveText();    // "ไม่พบ file" (the archive yielded no file)
QString RecordsText(int lines);   // "<n> records"

// One line of the final report for a file.
QString ReportLine(const ImportReport& r);

}  // namespace refdownload
