#pragma once
// Text, file and workbook helpers: file lists, the text splitter, path parts,
// removal of control characters, the cleaning of a row before it is saved, and the column
// lookup of an imported workbook by the names in its first row.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {
class Workbook;
}

namespace MyFunc {

// Names (without folder) of the files that match a path ending in a file-name pattern
// ("<folder>/*.xml"; "\" separates folders as well as "/"). "*" and "?" are the wildcards,
// letter case is ignored as on Windows, "*.*" matches every name. Hidden files are listed,
// folders never. The order is the file system's. When nothing matches, or the folder is
// missing or unreadable, the list holds one empty text. Never reports.
QStringList ListFiles(const QString& pathPattern);

// Text compare modes of Split and ReadUntil.
constexpr int vbBinaryCompare = 0;
constexpr int vbTextCompare = 1;

// Splits a text at the delimiter, found without regard to letter case. The first piece is
// always taken, even when empty; after it an empty piece ends the splitting and the rest of
// the text (when any) becomes the last piece, so "a,,b,c" gives "a" and "b,c". With a limit
// other than -1 the splitting stops once that many pieces are taken and the rest becomes one
// more piece ("a,b,c,d" with limit 2 gives "a", "b", "c,d"). An empty delimiter gives the whole
// text as the only piece.
QStringList Split(const QString& text, const QString& delimiter, int limit = -1, int compare = vbBinaryCompare);

// The next piece of `text` up to the first `upperDelimiter` found in `upperText` (the text in
// capitals); both lose the piece and the delimiter. Without a delimiter the whole text is the
// piece and both become empty.
QString ReadUntil(QString& text, QString& upperText, const QString& upperDelimiter, int compare);

// The characters after the last "\", "/" or ":" of a path; the whole path when it has none.
QString ExtractFilename(const QString& path);
// The folder part of a path: up to its last "\", "/" or ":", without the trailing separator,
// except that a drive root ("C:\") or the file-system root ("/") keeps it; "" without any.
QString ExtractPathName(const QString& path);

// The value's text without control characters: characters whose code in the Thai code page
// (874) is 0-31 or 129-159 are dropped; characters outside the code page are kept. Null gives "".
QString RemoveControlCode(const QVariant& value);

// Field type codes (those of ADO) that ChkSpecialCode tells apart.
namespace adType {
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Currency = 6;
constexpr int Date = 7;
constexpr int BSTR = 8;
constexpr int Boolean = 11;
constexpr int Variant = 12;
constexpr int Decimal = 14;
constexpr int BigInt = 20;
constexpr int Char = 129;
constexpr int WChar = 130;
constexpr int Numeric = 131;
constexpr int DBDate = 133;
constexpr int DBTime = 134;
constexpr int DBTimeStamp = 135;
constexpr int VarChar = 200;
constexpr int LongVarChar = 201;
constexpr int VarWChar = 202;
constexpr int LongVarWChar = 203;
}  // namespace adType

// One field of a row about to be saved: its column name, its type code and its value.
struct RecordField {
    QString name;
    int type = adType::VarWChar;
    QVariant value;
};
using RecordRow = QVector<RecordField>;

// Cleans a row before it is saved, field by field by type code:
//   2, 3, 5, 131, 135 (numbers, date-time stamps)  untouched
//   200, 202 (variable-length texts)                RemoveControlCode, blanks trimmed at both ends
//   any other code                                  RemoveControlCode, blanks kept
// A cleaned field holding Null becomes "". A field whose type takes no text (such as a date
// field of code 7 holding Null) refuses the cleaned value: that is reported under
// "(Module) MyFunc::Sub ChkSpecialCode", the field keeps its value and the walk goes on.
void ChkSpecialCode(RecordRow& row);

// Header map of an imported workbook: one entry per column of the first row, up to the first
// blank header, holding the header (blanks trimmed, capitals) and the column number.
struct ExcelField {
    QString name;
    int column = 0;
};
using ExcelHeaderMap = QVector<ExcelField>;

// Builds the header map from row 1 of the workbook's current sheet, columns 1 to 256.
ExcelHeaderMap SetFieldExcel(const platform::Workbook& book);
// The same, keeping only the headers that name one of the known columns (compared without
// case and surrounding blanks): the map then holds only names that may stand in SQL.
ExcelHeaderMap SetFieldExcel(const platform::Workbook& book, const QStringList& knownColumns);

// The column number of the first header equal to the field name (blanks trimmed, capitals);
// 0 when none is.
int FindExcelField(const ExcelHeaderMap& map, const QString& fieldName);

}  // namespace MyFunc
