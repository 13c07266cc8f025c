#pragma once
// Reading workbook files: ".xls" (BIFF, through freexl) and ".xlsx" (Office Open XML, through
// libzip and QXmlStreamReader). The whole workbook is read into memory; cells are then read by
// sheet, row and column, all numbered from 1.
//
// A cell holds Null (empty), a text (QString), a number (double) or a Boolean. Dates and times
// are numbers: days since 30 December 1899, the time as the fraction of a day. Formula cells hold
// the value last calculated and stored in the file.
//
// Every failure throws platform::Error with a description that names the file.
#include "platform/Error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace platform {

// One sheet held in memory.
struct WorkbookSheet {
    QString name;
    QHash<qint64, QVariant> cells;  // key: CellKey(row, col); only cells that hold a value
    int lastRow = 0;                // highest row / column that holds a value, 0 when none
    int lastCol = 0;

    static qint64 CellKey(int row, int col) { return qint64(row) * 65536 + col; }
    void set(int row, int col, const QVariant& value);
};

class Workbook {
public:
    // Run-time error numbers used for files that are not workbooks the reader understands.
    static constexpr long InvalidFileFormat = 321;

    // Largest row and column numbers a workbook may hold (those of the .xlsx format).
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxCols = 16384;

    Workbook() = default;

    // Reads a workbook file, replacing what was held; the first sheet becomes the current one.
    // The format is told by the file's content, not by its name. Throws Error: number
    // err::FileNotFound for a missing file, InvalidFileFormat for a file that is not a workbook
    // or is damaged, err::PermissionDenied for a file that cannot be opened for reading.
    void Read(const QString& path);
    static Workbook FromFile(const QString& path);

    QString FileName() const { return mPath; }
    int SheetCount() const { return int(mSheets.size()); }
    QStringList SheetNames() const;

    // The current sheet, numbered from 1. Selecting a sheet that does not exist throws Error
    // (err::SubscriptOutOfRange).
    int Sheet() const { return mCurrent + 1; }
    void SetSheet(int sheet);

    // Highest row and column of the current sheet that hold a value; 0 for an empty sheet.
    int LastRow() const;
    int LastCol() const;

    // The value of a cell of the current sheet: Null, QString, double or bool. A cell outside
    // the sheet, or any cell of a workbook that holds no sheet, is Null.
    QVariant Cell(int row, int col) const;

    // The text of a cell: "" for an empty cell; numbers in general form (integers without
    // decimals, others with up to 15 significant digits, "." as the decimal point); Booleans as
    // "TRUE" and "FALSE".
    QString TextRC(int row, int col) const;

    // The number of a cell: the number itself; 1 and 0 for TRUE and FALSE; a text that reads as
    // a number (blanks around it allowed) gives that number; any other text and an empty cell 0.
    double NumberRC(int row, int col) const;

    // Sorts the block of the current sheet from (row1, col1) to (row2, col2) as whole rows,
    // ascending by the given key columns in order (sheet column numbers; 0 means "no key").
    // Numbers come before texts, texts (compared without regard to case) before Booleans, and
    // empty cells last; rows that compare equal keep their order. Cells outside the block stay.
    void SortRows(int row1, int col1, int row2, int col2, const QList<int>& keyColumns);

    // The general text of a number, as TextRC writes it.
    static QString GeneralNumberText(double value);

private:
    const WorkbookSheet* current() const;
    QString mPath;
    QVector<WorkbookSheet> mSheets;
    int mCurrent = 0;
};

// The two readers behind Workbook::Read. Each throws Error with a description naming the file.
namespace workbook_detail {
QVector<WorkbookSheet> ReadXlsx(const QString& path);
QVector<WorkbookSheet> ReadXls(const QString& path);
// Days since 30 December 1899 (fraction of a day for the time) of a date, a date and time, or
// a time text as "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss" or "hh:mm:ss";
// nothing for a text that is none of these.
std::optional<double> SerialOfDateText(const QString& text);
[[noreturn]] void Fail(long number, const QString& path, const QString& what);
}  // namespace workbook_detail

}  // namespace platform
