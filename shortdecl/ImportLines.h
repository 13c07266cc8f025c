#pragma once
// The editor's import of lines from a workbook (GetFile): the file is read and checked as a
// whole first; then each data row becomes a short_det line of the record open in the editor (a
// single-declaration file) or, declaration number by declaration number, of a new record that
// the editor fills from the export declaration, completes with the workbook's header totals and
// saves (a several-declaration file). Each line takes the shipped figures from the workbook and
// the declared ones from the export declaration line; shipped FOB values and weight that are 0
// or empty are worked out from the declared ones. A figure cell whose text is no number leaves
// that figure of the line empty (and the figures worked out from it), names them in SHORT_UNREAD
// (decl/UnreadFigures.h: a send run holds the declaration until they are filled in), and is told
// after the import's commit with its sheet, row, column and text.
//
// Lines are read and written on core::state().mConnOwn (short_det, short_hdr) and the export
// declaration read on core::state().mConnExport (hdec, ddec, inv_det); every value is bound as a
// parameter. The export declaration's lines and invoices and the record's stored lines are read
// once per declaration; a declaration's lines are written together by one prepared insert and
// one prepared update. The whole import is one transaction of the own database (one durable
// commit): each record saved and each declaration's lines are a savepoint of it, so a failure
// takes back only the part under way and what was stored before it stays. The workbook fills the line columns only
// (DECLINE to WEIGHT1); a text longer than its column is cut to the column's width and the cut values are counted in
// the summary. All outcomes are told in message boxes.
#include "decl/ShortStore.h"
#include "shortdecl/ImportWorkbook.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace platform {
class Connection;
class Workbook;
}  // namespace platform

namespace shortdecl::ImportLines {

// What the import needs of the editor it runs in.
class Editor {
public:
    virtual ~Editor() = default;
    virtual bool Changed() const = 0;  // the changed flag
    virtual void SetChanged(bool changed) = 0;
    virtual bool SaveRecord() = 0;        // true when the record was stored
    virtual void NewRecord() = 0;         // the New command
    virtual QString Transno() const = 0;  // Ref. No. of the open record, "New" unsaved
    virtual void SetTransno(const QString& transno) = 0;
    virtual QString ExportRef() const = 0;  // refno of the export declaration behind it
    virtual QString DecnoText() const = 0;  // the declaration number field
    // Puts a declaration number into its field as the number last taken (no check runs on it).
    virtual void SetDecno(const QString& decno) = 0;
    virtual void SetRefno(const QVariant& refno) = 0;  // the export declaration to copy
    // Fills the header from the export declaration set by SetRefno (nothing when it is empty);
    // false when the declaration was refused.
    virtual bool GetExpData() = 0;
    virtual void SetHeaderTotals(const ImportWorkbook::HeaderTotals& totals) = 0;
    virtual void ShowLines() = 0;  // reload the grid from short_det
    // Shows a stored record as stored, with no unsaved change; an empty record for "" or "New".
    virtual void ShowStored(const QString& transno) = 0;
    virtual void ShowTransno(const QString& transno) = 0;
    // The run is under way: the window is disabled and the wait cursor shown (true), or back to
    // normal (false).
    virtual void SetBusy(bool busy) = 0;
    // Shows the progress line and lets the window repaint, taking no user input meanwhile.
    virtual void ShowProgress(const QString& text) = 0;
    virtual void HideProgress() = 0;
};

// Runs the import of the workbook at `path` in the editor; does nothing for an empty path.
// Returns the import summary (one line per record filled, a declaration number whose record was
// not saved marked as not taken) that the closing message showed. A run that wrote no record and
// no line ends with the nothing-taken message instead of the completion. Afterwards the editor
// shows the last record the import saved or, when it saved none, the record it showed before.
QString GetFile(Editor& editor, const QString& path);

// The values of one short_det line by column name in capitals.
using LineValues = QHash<QString, QVariant>;

// Works out the shipped FOB values and the net weight that are 0 or empty from the declared ones
// (QTY1, FOB1_VF, FOB1_VB, EXCH, WEIGHT1) and the shipped quantity QTY.
void ComputeShipped(LineValues& line);

// A workbook cell as the value of a short_det column: its text for a text column; for a number
// column the number the text stands for (a comma only as a thousands separator: "1,234.5" is
// read, "1,5" refused); for INVDATE the date of a date
// cell or of a text dd/mm/yyyy, yyyy-mm-dd or yyyy/mm/dd. Nothing when the column does not take
// the cell: an empty cell leaves the column its value; the import empties a figure whose cell
// holds a text that is no number.
std::optional<QVariant> CellForColumn(const platform::Workbook& book, int row, int col, const QString& column);

// The warning of the records a several-declaration file saved whose stored header totals disagree
// with their stored lines: each record named with its lines of the totals warning, and what to
// do; "" for none.
QString TotalsWarningText(const QVector<ShortStore::HeldTotalsWarnings::Warning>& warnings);

// A figure cell of a line the import wrote whose text is no number: the line keeps that figure
// empty (and the figures worked out from it).
struct UnreadCell {
    QString sheet;
    int row = 0, col = 0;  // of the sheet, from 1
    QString column;        // the short_det column its header names
    QString text;          // the text found
    double decline = 0;    // the line
    QString transno, decno;
};
// The warning of those cells, each named by sheet, row, column and text under its declaration, with
// the lines of each declaration to correct and what to do; "" for none.
QString UnreadCellsText(const QVector<UnreadCell>& unread);

// The largest magnitude a number column of the lines holds (decimal(18,5) on the server kinds):
// a cell at or beyond it refuses the file.
constexpr double kLargestNumber = 1e13;
bool NumberFits(double value);
// The outcome messages of an import that wrote nothing.
QString TooLargeText(const QString& path, int row, const QString& column);
QString TooManyRowsText(const QString& path);
QString NoDataText(const QString& path);

}  // namespace shortdecl::ImportLines
