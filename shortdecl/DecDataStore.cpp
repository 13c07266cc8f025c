/*
 * Moves the items of a declaration between ddec and an in-memory array, and holds the column
 * rules, statements and messages this needs. LoadItems remembers the number a row was read under
 * in loadedItem; Save prefers that number as the key, so the row returns to its own record. Save
 * runs its checks first, then writes header and items in one transaction, and updates the sheet
 * only after the commit. The column functions all rest on the DecColumn order, which the name and
 * caption lists must follow.
 */
#include "shortdecl/DecDataStore.h"

#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shortdecl/GroupedNumber.h"
#include "decl/ShortRecord.h"

#include <cmath>

namespace DecDataStore {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The item number a row is written under: the one it was loaded with, else its line number.
QVariant keyOf(const DecRow& row)
{
    if (!platform::IsNull(row.loadedItem))
        return row.loadedItem;
    return shortdecl::CellNumber(row.cells.value(kItem));
}

// The values of columns 1 to 11 as the save writes them: numbers as numbers (Null when blank),
// texts as text. A number cell holding other text throws platform::Error (type mismatch).
QVariantList itemValues(const DecRow& row)
{
    QVariantList values;
    // Starts after the item number, so value i belongs to name i of the list writeItems cuts with
    // mid(kWeight). The statements bind by position, so the two must stay in step.
    for (int col = kWeight; col < kColumnCount; ++col) {
        const QVariant cell = row.cells.value(col);
        values << (IsNumberColumn(col) ? shortdecl::CellNumber(cell) : QVariant(MyFunc::dfStr(cell)));
    }
    return values;
}

// Looks up each key in ddec to choose between insert and update. It has to run inside the caller's
// transaction: when a statement or a cell conversion throws, the rows before it have already been
// sent.
void writeItems(platform::Connection& exportDb, const QString& ref, const QVector<DecRow>& rows, QVariantList& keys)
{
    const QStringList cols = ColumnNames().mid(kWeight);
    for (const DecRow& row : rows) {
        const QVariant key = keyOf(row);
        const QVariantList values = itemValues(row);
        const platform::Recordset rs =
            exportDb.Query(QStringLiteral("select item from ddec where refno=? and item=?"), {ref, key});
        if (rs.IsEOF()) {
            QStringList marks;
            // The 11 columns after the item number plus refno and item make 13 marks.
            for (qsizetype i = 0; i < cols.size() + 2; ++i)
                marks << QStringLiteral("?");
            exportDb.Execute(QStringLiteral("insert into ddec (refno,item,") + cols.join(QLatin1Char(','))
                                 + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                             QVariantList{ref, key} + values);
        } else {
            // Here the key is bound after the values, because the marks of the where clause come
            // last; the insert binds it first.
            exportDb.Execute(QStringLiteral("update ddec set ") + cols.join(QStringLiteral("=?,"))
                                 + QStringLiteral("=? where refno=? and item=?"),
                             values + QVariantList{ref, key});
        }
        // Keys are gathered in row order and kept apart from the rows, so a rolled back save
        // leaves every loadedItem as it was.
        keys << key;
    }
}

}  // namespace

// Indexed by DecColumn. The load reads fields by these names and the save builds its column lists
// from them, so a changed name or position affects both.
const QStringList& ColumnNames()
{
    static const QStringList names = {
        QStringLiteral("item"),      QStringLiteral("Weight"), QStringLiteral("weight_u"), QStringLiteral("invqty"),
        QStringLiteral("invqty_u"),  QStringLiteral("qty"),    QStringLiteral("qty_u"),    QStringLiteral("num_pack"),
        QStringLiteral("unit_pack"), QStringLiteral("fob_vf"), QStringLiteral("fob_vb"),   QStringLiteral("exch_r"),
    };
    return names;
}

QString Caption(int column)
{
    static const QStringList captions = {
        QStringLiteral(u"ลำดับ"),
        QStringLiteral(u"น้ำหนัก"),
        QStringLiteral(u"หน่วย"),
        QStringLiteral(u"ปริมาณตาม inv."),
        QStringLiteral(u"หน่วย"),
        QStringLiteral(u"ปริมาณตามใบขนฯ"),
        QStringLiteral(u"หน่วย"),
        QStringLiteral(u"จำนวนหีบห่อ"),
        QStringLiteral(u"หน่วย"),
        QStringLiteral(u"FOB เงินต่างประเทศ"),
        QStringLiteral(u"ราคา FOB เงินบาท"),
        QStringLiteral("Exchange Rate"),
    };
    return captions.value(column);
}

// Derived from Decimals, where -1 marks a text column; a new number column needs its case there or
// it is loaded, checked and saved as text.
bool IsNumberColumn(int column) { return Decimals(column) >= 0; }

int Decimals(int column)
{
    switch (column) {
    case kItem:
    case kNumPack: return 0;
    case kWeight:
    case kInvQty:
    case kQty: return 3;
    case kFobVf:
    case kFobVb: return 2;
    case kExchR: return 5;
    default: return -1;
    }
}

bool Grouped(int column) { return column != kItem && IsNumberColumn(column); }

QString DisplayText(int column, const QVariant& cell)
{
    if (platform::IsNull(cell))
        return QString();
    double d = 0;
    // A number column whose cell does not read as a number shows its text unchanged instead of a
    // blank or 0.
    if (!IsNumberColumn(column) || !shortdecl::ReadCellNumber(cell, &d))
        return MyFunc::dfStr(cell);
    if (!Grouped(column))
        return QString::number(std::llround(d));
    return shortdecl::FormatGrouped(d, Decimals(column));
}

QString UnitTable(int column)
{
    if (column == kInvQtyU || column == kQtyU)
        return QStringLiteral("RFUNT");
    if (column == kUnitPack)
        return QStringLiteral("RFPKG");
    // The weight unit also ends here: it has no table, and its choices come from WeightUnits.
    return QString();
}

const QStringList& WeightUnits()
{
    static const QStringList units = {QStringLiteral("KGM"), QStringLiteral("TNE"), QStringLiteral("GRM"),
                                      QStringLiteral("CTM")};
    return units;
}

QString ItemsSql(const QString& ref)
{
    return QStringLiteral("select * from ddec where refno=") + MyFunc::MakeStr(ref) + QStringLiteral(" order by item");
}

QString HeaderSql(const QString& ref)
{
    return QStringLiteral("select * from hdec where refno=") + MyFunc::MakeStr(ref);
}

// The table name is joined in as it stands, so it must be a real table name; for a column where
// UnitTable gives "" the statement would have no table.
QString UnitSql(const QString& table, const QString& code)
{
    return QStringLiteral("select G_UNITC,G_UNITN ,G_UNITN_S from ") + table + QStringLiteral(" where g_unitc=")
           + MyFunc::MakeStr(code);
}

QString GoodsUnitListSql() { return QStringLiteral("select G_UNITC,G_UNITN from RFUNT order by G_UNITC"); }

QString PackageUnitListSql() { return QStringLiteral("SELECT G_UNITC,G_UNITN FROM RFPKG ORDER BY G_UNITC"); }

QString NoRefText() { return QStringLiteral(u"ต้องใส่ Ref. no. ด้วย"); }

QString RefExistsText(const QString& ref)
{
    return QStringLiteral("Ref. no. ") + ref + QStringLiteral(u" มีอยู่แล้วจะเขียนทับไม่ได้");
}

QString AskSaveText() { return QStringLiteral(u"ต้องการบันทึกข้อมูลหรือไม่ ?"); }

QString UnitNotFoundText(int column) { return QStringLiteral(u"ไม่พบรหัส") + Caption(column); }

QString MissingLinesText(const QVector<DecRow>& rows)
{
    QStringList lines;
    for (int i = 0; i < rows.size(); ++i) {
        if (shortdecl::CellValue(rows.at(i).cells.value(kItem)) == 0)
            lines << QStringLiteral(u"บรรทัดที่ ") + QString::number(i + 1) + QStringLiteral(u" ยังไม่มีลำดับที่");
    }
    return lines.join(kCrLf);
}

QVector<DecRow> LoadItems(platform::Connection& exportDb, const QString& ref)
{
    QVector<DecRow> rows;
    const QStringList& names = ColumnNames();
    for (platform::Recordset rs = exportDb.Query(ItemsSql(ref)); !rs.IsEOF(); rs.MoveNext()) {
        DecRow row;
        for (int col = 0; col < kColumnCount; ++col) {
            const QVariant v = rs.Field(names.at(col));
            row.cells[col] = IsNumberColumn(col) ? MyFunc::dfNumber(v) : QVariant(MyFunc::dfStr(v));
        }
        // Kept as the field delivered it, not as the converted cell, because it goes back into the
        // where clause of the save. A Null here would make keyOf fall back on the cell.
        row.loadedItem = rs.Field(QStringLiteral("item"));
        rows << row;
    }
    return rows;
}

bool IsReadOnly(platform::Connection& exportDb, const QString& ref)
{
    const platform::Recordset rs = exportDb.Query(HeaderSql(ref));
    // A declaration without a header record counts as editable.
    return !rs.IsEOF() && !MyFunc::dfStr(rs.Field(QStringLiteral("rec_stat"))).isEmpty();
}

std::optional<QString> FindUnit(platform::Connection& ref, const QString& table, const QString& code)
{
    const platform::Recordset rs = ref.Query(UnitSql(table, code));
    if (rs.IsEOF())
        return std::nullopt;
    // Returns the table's own spelling, which can differ from the code asked for when the database
    // compares without regard to case.
    return MyFunc::dfStr(rs.Field(QStringLiteral("G_UNITC")));
}

QList<QStringList> ReadUnitList(platform::Connection& ref, const QString& sql)
{
    QList<QStringList> rows;
    for (platform::Recordset rs = ref.Query(sql); !rs.IsEOF(); rs.MoveNext())
        rows << QStringList{MyFunc::dfStr(rs.Field(QStringLiteral("G_UNITC"))),
                            MyFunc::dfStr(rs.Field(QStringLiteral("G_UNITN")))};
    return rows;
}

std::optional<QVariant> NumberFromText(const QString& text)
{
    const QString t = text.trimmed();
    // Blank text succeeds with a Null value, which empties the cell; an optional without a value
    // means the text is refused. Callers must keep the two apart.
    if (t.isEmpty())
        return QVariant();
    QString plain = t;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double d = plain.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return QVariant(d);
}

SaveResult Save(platform::Connection& exportDb, Sheet& sheet, const QString& proc)
{
    if (core::RefuseNewerStructure())
        return SaveResult::Stopped;
    if (sheet.refText.isEmpty()) {
        platform::MsgBox(NoRefText(), platform::mb::OKOnly);
        return SaveResult::Stopped;
    }
    const QString missing = MissingLinesText(sheet.rows);
    if (!missing.isEmpty()) {
        platform::MsgBox(missing, platform::mb::OKOnly);
        return SaveResult::Stopped;
    }
    const bool newDeclaration = sheet.mRef.isEmpty();
    // Once a declaration is held, its own number is used and the text in the box has no effect on
    // where the rows go.
    const QString ref = newDeclaration ? sheet.refText : sheet.mRef;
    // The duplicate case leaves the step by a plain return, not by an error, so it needs its own
    // flag, and that flag has to be tested before the step's result.
    bool refused = false;
    QVariantList keys;
    const bool written = Step(proc, 10000, [&] {
        platform::Transaction trans(exportDb);
        if (newDeclaration) {
            if (!exportDb.Query(QStringLiteral("select refno from hdec where refno=?"), {ref}).IsEOF()) {
                refused = true;
                return;  // rolled back: nothing written
            }
            // The totals of a new header are summed from the rows, so foreign FOB values of 100.50
            // and 200 store 300.50. The header of a declaration already held is not written here.
            double fobVf = 0, fobVb = 0;
            for (const DecRow& row : sheet.rows) {
                fobVf += shortdecl::CellValue(row.cells.value(kFobVf));
                fobVb += shortdecl::CellValue(row.cells.value(kFobVb));
            }
            exportDb.Execute(QStringLiteral("insert into hdec (refno,dec_no,fob_vf,fob_vb) values (?,?,?,?)"),
                             {ref, sheet.mDecno, fobVf, fobVb});
        }
        writeItems(exportDb, ref, sheet.rows, keys);
        trans.Commit();
    });
    if (refused) {
        platform::MsgBox(RefExistsText(ref), platform::mb::OKOnly | platform::mb::Critical);
        return SaveResult::Refused;
    }
    if (!written)
        return SaveResult::Failed;
    // Reached only after the commit. With mRef set, the next save takes the path of a held
    // declaration, and with loadedItem set the grid no longer lets the item number of these rows
    // be edited.
    sheet.mRef = ref;
    for (int i = 0; i < sheet.rows.size(); ++i)
        sheet.rows[i].loadedItem = keys.value(i);
    return SaveResult::Saved;
}

}  // namespace DecDataStore
