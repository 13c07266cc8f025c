#pragma once
// The short-line import workbook: a file the user prepares to bring the shipped figures of many
// lines into the editor. Only the first sheet is read. Row 1 names the columns (compared without
// case and surrounding blanks, up to the first blank header); data rows run from row 2 to the
// row before the first one whose column 1 text is empty.
//
//   DECLINE      required, a number other than 0 in every data row: the export declaration line
//   DECNO        optional, not empty in any data row: its presence makes a several-declaration
//                file whose rows are taken grouped by declaration number, in line order
//   TOTNUMPACK, TOTUNITPACK, TOTNETW, TOTNETWUNITCODE, TOTGROSSW, TOTGROSSWUNITCODE
//                optional header totals of a several-declaration file
//   a line column of short_det (DECLINE to WEIGHT1) the value of that column of the line; the
//                other short_det columns (edistatus, refno, item, the exporter's, TRANSNO) are
//                not the workbook's to fill
// Headers that name none of these are never looked at.
#include "core/MyFuncFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {
class Connection;
class Workbook;
}  // namespace platform

namespace shortdecl::ImportWorkbook {

// Largest row number the data rows may reach.
constexpr int kLastRowLimit = 32767;

// The columns of a file as the import finds them (column numbers, 0 when absent).
struct Layout {
    MyFunc::ExcelHeaderMap header;  // only headers that name a known column
    int decline = 0;
    int decno = 0;
    int totNumPack = 0, totUnitPack = 0, totNetW = 0, totNetWUnit = 0, totGrossW = 0, totGrossWUnit = 0;
    bool several() const { return decno != 0; }
};

// The names the import reads: DECLINE, DECNO, the six totals and those of the given short_det
// columns that are line columns (LineColumnNames): a workbook neither moves lines to another
// Ref. No. nor writes the columns the program keeps for itself.
QStringList KnownColumns(const QStringList& shortDetColumns);
// The layout of the workbook's current sheet.
Layout ReadLayout(const platform::Workbook& book, const QStringList& shortDetColumns);

// The outcome of the checks of a file, before anything is written.
struct Check {
    enum Kind { Ok, NoData, NoDecline, ZeroDecline, EmptyDecno, Accepted } kind = Ok;
    int row = 0;      // the faulty row
    int lastRow = 1;  // the last data row (Ok)
    QString message;  // the message to show (critical icon), "" for Ok and NoData
};
// Checks a file in file order and stops at the first fault: a DECLINE column; a DECLINE number
// other than 0 in every row; with DECNO, a declaration number in every row and none that has a
// short declaration in status A (short_hdr of `own`). Throws platform::Error when a read fails,
// and (overflow) when the data rows go on beyond row kLastRowLimit.
Check CheckFile(const platform::Workbook& book, const Layout& layout, const QString& path, platform::Connection& own);

// The data rows in the order the import takes them: file order; in a several-declaration file
// grouped by the declaration number (trimmed, ascending) and within one number by line number,
// rows that compare equal keeping their file order.
QVector<int> RowOrder(const platform::Workbook& book, const Layout& layout, int lastRow);

// The declaration number of a row, trimmed.
QString DecnoOf(const platform::Workbook& book, const Layout& layout, int row);

// The header totals of a row; Null for a column that is absent, 0 or empty.
struct HeaderTotals {
    QVariant numPack, unitPack, netW, netWUnit, grossW, grossWUnit;
};
HeaderTotals TotalsOfRow(const platform::Workbook& book, const Layout& layout, int row);

// Messages of the import.
QString FormatText(const QString& path);     // "Format ของ file ไม่ถูกต้อง File : " + path
QString NoDeclineText(const QString& path);  // "ไม่พบ field : DECLINE ใน File : " + path
QString ZeroDeclineText(const QString& path, int row);
QString EmptyDecnoText(const QString& path, int row);
QString AcceptedText(const QString& path, int row, const QString& decno, const QString& transno);
QString NeedDecnoText();  // "ต้องใส่เลขที่ใบขนก่อน"
QString NoRefNoText();    // "ยังไม่มี Ref. no." CR LF "ให้บันทึก..."
QString ProgressText(const QString& path, int row);
QString ErrorFileText(const QString& path);  // "Error File : " + path
QString SummaryLine(const QString& transno, const QString& decno);
// "รับข้อมูลเรียบร้อยแล้ว" CR LF summary; a summary of more than kSummaryLines lines shows its
// first kSummaryLines - 1 lines and a line telling how many more there are.
QString CompletionText(const QString& summary);
constexpr int kSummaryLines = 20;
// What stands beside the summary line of a declaration number whose record was not saved.
QString NotTakenMark();  // " (ไม่ได้รับข้อมูล)"
// The closing message of a run that wrote nothing: "ไม่มีการรับข้อมูล" CR LF summary, shortened as
// the completion's.
QString NothingTakenText(const QString& summary);
// The summary line counting the texts cut to their column's width.
QString CutTextsLine(int count);

// Writes the demo's sample import workbook (.xlsx): a several-declaration file over the demo's
// export declarations A2801691200011 (lines 1 and 2) and A2701691200005 (line 1), with shipped
// quantities below the declared ones, their units, packages, weights and the header totals.
// Throws platform::Error on failure.
void WriteSampleWorkbook(const QString& path);

}  // namespace shortdecl::ImportWorkbook
