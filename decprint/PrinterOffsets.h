#pragma once
// The per-printer position offsets of declarations printed onto pre-printed paper: table
// PRINTERCTRL of the export database, one row per printer name, shifts in whole millimetres
// (DEC1A/DEC1B first sheet vertical/horizontal, DEC2A/DEC2B continuation sheets, BIS19A/BIS19B
// the section 19 bis attachment, kept but printed by nothing).
#include "decprint/DeclarationPrint.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace decprint {

// The six shifts of one printer's row (Null reads 0).
struct PrinterShifts {
    int DEC1A = 0, DEC1B = 0, DEC2A = 0, DEC2B = 0, BIS19A = 0, BIS19B = 0;
    bool operator==(const PrinterShifts&) const = default;
};

// The row of a printer; nothing when it has none. An empty name takes the row with the lowest
// printer name. Throws platform::Error.
std::optional<PrinterShifts> ReadPrinterShifts(platform::Connection& conn, const QString& printerName);
// Adds the printer's row or changes its shifts; returns the rows touched (1 when stored).
// Throws platform::Error.
int WritePrinterShifts(platform::Connection& conn, const QString& printerName, const PrinterShifts& shifts);
// Deletes the printer's row; returns the rows deleted. Throws platform::Error.
int DeletePrinterShifts(platform::Connection& conn, const QString& printerName);
// The printer names of the table, in name order. Throws platform::Error.
QStringList PrinterNames(platform::Connection& conn);

// The print window's GetPrinterCtrl: the declaration printer of the settings store (VIZADAROD /
// PRINTERDEC / PRINTERNAME of the declaration's customer) into w.cal.mDecPrinterName, and its
// first-sheet and continuation-sheet shifts, in centimetres, into offsetY2/offsetX2 and
// offsetY3/offsetX3. A printer without a row, and a table that cannot be read, give 0 (the
// failure in w.log.issues under "(Form) frmPrintDec1::Sub GetPrinterCtrl").
void GetPrinterCtrl(DeclarationPrint& w);

}  // namespace decprint
