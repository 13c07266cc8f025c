/*
 * Stores the position shifts of each printer in PRINTERCTRL and turns those of the configured
 * printer into the page offsets of a print window. Reading, writing, deleting and listing work on
 * the connection they are given and leave its errors to the caller. GetPrinterCtrl builds on
 * ReadPrinterShifts but traps a failure, so composing goes on with zero offsets.
 */
#include "decprint/PrinterOffsets.h"

#include "core/MyFuncSql.h"
#include "decprint/PrintSettings.h"

namespace decprint {
namespace {

int number(const platform::Recordset& rs, const char* column)
{
    return MyFunc::dfNumber(rs.Field(QLatin1String(column))).toInt();
}

}  // namespace

std::optional<PrinterShifts> ReadPrinterShifts(platform::Connection& conn, const QString& printerName)
{
    // Only the first row of the result is used, so without a name the ordering decides which
    // printer's shifts are returned.
    platform::Recordset rs =
        printerName.isEmpty()
            ? conn.Query(QStringLiteral("select * from PRINTERCTRL order by printername"))
            : conn.Query(QStringLiteral("select * from PRINTERCTRL where PRINTERNAME=?"), {printerName});
    if (rs.IsEOF())
        return std::nullopt;
    return PrinterShifts{number(rs, "DEC1A"), number(rs, "DEC1B"),  number(rs, "DEC2A"),
                         number(rs, "DEC2B"), number(rs, "BIS19A"), number(rs, "BIS19B")};
}

int WritePrinterShifts(platform::Connection& conn, const QString& printerName, const PrinterShifts& s)
{
    // Both statements bind this list, so its order must match their column lists; the name is
    // bound last in the update and first in the insert.
    const QVariantList values{s.DEC1A, s.DEC1B, s.DEC2A, s.DEC2B, s.BIS19A, s.BIS19B};
    const int changed =
        conn.Execute(QStringLiteral("update PRINTERCTRL set DEC1A=?, DEC1B=?, DEC2A=?, DEC2B=?, BIS19A=?, BIS19B=? "
                                    "where PRINTERNAME=?"),
                     values + QVariantList{printerName});
    // The insert runs only when the update touched no row, which keeps a second row from being
    // added for a known printer.
    if (changed > 0)
        return changed;
    return conn.Execute(QStringLiteral("insert into PRINTERCTRL (PRINTERNAME, DEC1A, DEC1B, DEC2A, DEC2B, BIS19A, "
                                       "BIS19B) values (?,?,?,?,?,?,?)"),
                        QVariantList{printerName} + values);
}

int DeletePrinterShifts(platform::Connection& conn, const QString& printerName)
{
    return conn.Execute(QStringLiteral("delete from PRINTERCTRL where PRINTERNAME=?"), {printerName});
}

QStringList PrinterNames(platform::Connection& conn)
{
    QStringList names;
    platform::Recordset rs = conn.Query(QStringLiteral("select PRINTERNAME from PRINTERCTRL order by printername"));
    for (; !rs.IsEOF(); rs.MoveNext())
        names << MyFunc::dfStr(rs.Field(0));
    return names;
}

void GetPrinterCtrl(DeclarationPrint& w)
{
    w.cal.mDecPrinterName = GetSettingDB(w, kPrintApp, kPrinterSection, QStringLiteral("PRINTERNAME"));
    // Declared outside the trapped block: it stays empty when the connection is missing, the query
    // throws or no row matches, and all three end as zero shifts.
    std::optional<PrinterShifts> row;
    Trap(w, QStringLiteral("(Form) frmPrintDec1::Sub GetPrinterCtrl"), [&] {
        if (!w.db.mConnData)
            throw platform::Error(platform::err::ObjectRequired, QStringLiteral("Object required"));
        row = ReadPrinterShifts(*w.db.mConnData, w.cal.mDecPrinterName);
    });
    const PrinterShifts s = row.value_or(PrinterShifts{});
    // Tenths as float keep the millimetres: DEC1A = 25 gives 2.5 cm, where integer division would
    // give 2.
    w.cal.offsetY2 = float(s.DEC1A) / 10.0f;
    w.cal.offsetX2 = float(s.DEC1B) / 10.0f;
    w.cal.offsetY3 = float(s.DEC2A) / 10.0f;
    w.cal.offsetX3 = float(s.DEC2B) / 10.0f;
}

}  // namespace decprint
