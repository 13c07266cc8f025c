#pragma once
// Saving a short declaration: the checks (SaveValidation), the numbering of a new record from
// the counter of the current VAN's settings row (vorna), the header row of short_hdr, the lines
// of short_det, the total net weight, the totals warning and, in Manual mode, the filing by hand
// (status A, a send-log row, the shipped figures written into the export declaration).
//
// The counter, the header row, the lines and the net total are written in one transaction on
// core::state().mConnOwn: stored together or not at all. The first statement of the transaction
// takes the write lock of the row it will change (the VAN row for a new record, the header row
// otherwise), so two workstations number one after the other; a Ref. No. that the key of
// short_hdr refuses is passed over and the next free one taken.
#include "decl/SaveValidation.h"
#include "decl/ShortRecord.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace shortdecl::ShortStore {

// The procedure texts the save reports its failures under (the calling window's): the save
// itself and the write-back into the export declaration of a Manual filing.
struct ReportNames {
    QString save;
    QString writeBack;
};

struct SaveContext {
    // The editor's unchanged-lines warning (GetInvDec), run once after the checks have passed
    // and before anything is written. Optional.
    std::function<void()> unchangedLinesWarning;
    // Lines taken from an export declaration into a record whose lines are still empty: stored
    // with the header in the save's one transaction, after the checks (a taken line is completed
    // by the user afterwards, as the record's other lines are). None: the record's own lines.
    QVector<ShortLine> takenLines;
};

struct SaveResult {
    bool ok = false;             // the record was stored
    QString transno;             // its Ref. No. (also in rec.mTransno)
    QString status;              // the STATUS stored ("N", "A", or the status it kept)
    QVariant totNetW;            // the TOTNETW stored (also in rec.TOTNETW and rec.mTotNetW)
    QStringList messages;        // the message texts the save showed, in order
    bool statusChanged = false;  // refused: the stored status changed since the record was loaded
    bool held = false;           // refused: a send run holds the declaration (HandOver.h)
};

// The editor's save (SaveRecord) on a record:
//  - a locked record (rec.mLocked): False, nothing shown, nothing stored;
//  - the checks: a fault shows its list (errors before warnings) and answers False;
//  - the unchanged-lines warning of the context;
//  - numbering, header, lines and net total in one transaction; a missing VAN profile shows
//    "ต้องใส่รหัสนำหน้า Ref. no. ใน PAPERLESS SETUP ก่อน" (exclamation) and answers False; a
//    failure is reported under names.save, nothing stays stored, False;
//  - a stored record whose status is no longer rec.mStatus (sent, answered or queued since it
//    was loaded): nothing is written, the message names its new status (exclamation), False
//    with statusChanged set;
//  - a stored record a send run holds (taken, or handed to the VAN and not judged): nothing is
//    written, the message names the sending workstation (HandOver::HeldText, exclamation), False
//    with held set;
//  - Manual mode: core::state().bFieldsComplete set to !Module4::CheckFieldMiss(), the write-back
//    into the export declaration, then (when it was written) the send-log row
//    (Module4::CheckLogSent2), in this order (see CompletePendingFilings);
//  - the totals warning ("คำเตือน" and its lines, OK, no icon) when gross weight or packages
//    disagree (held instead while a HeldTotalsWarnings lives); the record stays stored.
// On success rec.mTransno holds the Ref. No., rec.mStatus the stored status, rec.TOTNETW and rec.mTotNetW the stored
// total and rec.mChanged is cleared. The VAN (its counter and EDI user id) is the one in use
// (VanSettings::CurrentVan). On failure rec is unchanged.
SaveResult Save(ShortRecord& rec, const ReportNames& names, const SaveContext& ctx = {});

// The writing part alone (numbering to totals warning), for a record that passed the checks;
// docType is the export declaration's document type found by the checks.
SaveResult Store(ShortRecord& rec, const QString& docType, const ReportNames& names);

// Filing by hand is ordered so that a crash at any point leaves a state the next start completes:
// the save's transaction stores the record with status A and without its Manual send-log row;
// then the shipped figures are written into the export declaration (its own transaction, and the
// same figures again when run again); only then the send-log row is added. The filed records
// without any send-log row (PendingFilingsSql) are completed by CompletePendingFilings, which
// the editor runs when it loads: write-back, then the send-log row. Returns how many it completed;
// failures are reported and the record stays pending.
QString PendingFilingsSql();
int CompletePendingFilings(const ReportNames& names);

// While one lives, a save holds its totals warning instead of showing it: a work that saves a
// record and writes its lines afterwards (the workbook import) compares the totals once the lines
// are stored, and tells only what is true then, naming the record.
class HeldTotalsWarnings {
public:
    HeldTotalsWarnings();
    ~HeldTotalsWarnings();
    HeldTotalsWarnings(const HeldTotalsWarnings&) = delete;
    HeldTotalsWarnings& operator=(const HeldTotalsWarnings&) = delete;

    struct Warning {
        QString transno;
        QString decno;
        QStringList lines;  // the totals warning's lines, as the save words them
    };
    // The stored header totals of the records saved meanwhile against their stored lines, as the
    // save compares them: one entry for each record still stored whose totals disagree, in the
    // order of the saves. Throws platform::Error when a read fails.
    QVector<Warning> Compare() const;

    // The save's: a record saved, and whether its packages sum counts the export declaration's
    // lines that are not the record's.
    void hold(const QString& transno, bool restAdded);

private:
    struct Held {
        QString transno;
        bool restAdded = false;
    };
    QVector<Held> mHeld;
    HeldTotalsWarnings* mOuter = nullptr;
};

// "#,##0.000" and "#,##0" of the totals warning.
QString FormatWeight(double value);
QString FormatCount(double value);

}  // namespace shortdecl::ShortStore
