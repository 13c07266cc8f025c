#pragma once
// The items of one export declaration as the line window frmDecData holds them: the twelve
// columns of its grid over ddec, the load, the read-only rule, the unit-code check of a cell
// and the save into the export database.
//
// The save writes in one transaction on the export connection: the new header (when the window
// started without a declaration) and every item, or nothing. An item loaded from ddec is written
// back in place, under the item number it was loaded with; an item added in the grid is written
// under its line number (updating the row of that number when ddec holds one). A row removed in
// the grid stays in ddec.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace platform {
class Connection;
}

namespace DecDataStore {

enum DecColumn : int {
    kItem = 0,  // item       "ลำดับ"
    kWeight,    // Weight     "น้ำหนัก"
    kWeightU,   // weight_u   "หน่วย"
    kInvQty,    // invqty     "ปริมาณตาม inv."
    kInvQtyU,   // invqty_u   "หน่วย"
    kQty,       // qty        "ปริมาณตามใบขนฯ"
    kQtyU,      // qty_u      "หน่วย"
    kNumPack,   // num_pack   "จำนวนหีบห่อ"
    kUnitPack,  // unit_pack  "หน่วย"
    kFobVf,     // fob_vf     "FOB เงินต่างประเทศ"
    kFobVb,     // fob_vb     "ราคา FOB เงินบาท"
    kExchR,     // exch_r     "Exchange Rate"
};
constexpr int kColumnCount = 12;

// One row of the item array: 12 cells, and the item number it was loaded with (Null for a row
// added in the grid and not yet saved).
struct DecRow {
    QVector<QVariant> cells = QVector<QVariant>(kColumnCount);
    QVariant loadedItem;
};

const QStringList& ColumnNames();  // the ddec column of each grid column
QString Caption(int column);
bool IsNumberColumn(int column);
// Decimals of a number column's display format (0 for "###0" and "#,##0"); -1 for text columns.
int Decimals(int column);
// Whether a number column groups its digits ("#,##0..."; the item number does not).
bool Grouped(int column);
// A cell as the grid shows it.
QString DisplayText(int column, const QVariant& cell);
// The unit table a column's code is checked against: "RFUNT" (4, 6), "RFPKG" (8), "" otherwise.
QString UnitTable(int column);
// The fixed choices of the weight unit: "KGM", "TNE", "GRM", "CTM".
const QStringList& WeightUnits();

// Statements.
QString ItemsSql(const QString& ref);
QString HeaderSql(const QString& ref);
QString UnitSql(const QString& table, const QString& code);
QString GoodsUnitListSql();    // "select G_UNITC,G_UNITN from RFUNT order by G_UNITC"
QString PackageUnitListSql();  // "SELECT G_UNITC,G_UNITN FROM RFPKG ORDER BY G_UNITC"

// Messages.
QString NoRefText();  // "ต้องใส่ Ref. no. ด้วย"
QString RefExistsText(const QString& ref);  // "Ref. no. " + ref + " มีอยู่แล้วจะเขียนทับไม่ได้"
QString AskSaveText();  // "ต้องการบันทึกข้อมูลหรือไม่ ?"
QString UnitNotFoundText(int column);  // "ไม่พบรหัส" + caption
// "บรรทัดที่ " + position (from 1) + " ยังไม่มีลำดับที่" for each row whose line number is empty
// or 0, joined by CRLF; "" when every row has one.
QString MissingLinesText(const QVector<DecRow>& rows);

// The items of a declaration in item order (numbers through dfNumber, texts through dfStr).
// Throws platform::Error.
QVector<DecRow> LoadItems(platform::Connection& exportDb, const QString& ref);
// True when hdec holds the declaration with a non-empty rec_stat. Throws platform::Error.
bool IsReadOnly(platform::Connection& exportDb, const QString& ref);
// The code as the unit table holds it, or nothing when the table lacks it. Throws.
std::optional<QString> FindUnit(platform::Connection& ref, const QString& table, const QString& code);
// A list of codes and names. Throws.
QList<QStringList> ReadUnitList(platform::Connection& ref, const QString& sql);

// The text typed into a number cell as the cell's value: Null for blank text, the number of a
// text that reads as one; nothing for any other text.
std::optional<QVariant> NumberFromText(const QString& text);

// The window's state that a save reads and changes.
struct Sheet {
    QString mRef;          // the declaration held, "" when the window started without one
    QString refText;       // the Ref. No. box (Text1)
    QString mDecno;        // declaration number, dec_no of a header this save creates
    QVector<DecRow> rows;  // the item array
};

enum class SaveResult {
    Stopped,  // a check stopped the save (message shown); nothing written
    Refused,  // the new Ref. No. is already in hdec (critical message); nothing written
    Failed,   // a write failed (reported under the caller's procedure text); rolled back
    Saved,    // everything written: mRef is the Ref. No., every row is loaded under its line number
};

// SaveRecord of the line window on its state (the grid's open edit already committed).
SaveResult Save(platform::Connection& exportDb, Sheet& sheet, const QString& proc);

}  // namespace DecDataStore
