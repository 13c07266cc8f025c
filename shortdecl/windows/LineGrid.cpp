/*
 * Supplies the line grid's captions, widths, texts and model. decimalsOf classifies the columns,
 * and both the number flags and the display formats follow from it. Formatting affects only what
 * is shown: edit text comes from the stored value. The model keeps a pointer to the caller's
 * lines, which must outlive it.
 */
#include "shortdecl/windows/LineGrid.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "platform/Db.h"
#include "shortdecl/windows/EditorInputs.h"
#include "decl/QueueRules.h"

#include <QLocale>

namespace shortdecl {
namespace {

// Decimals of the number columns; -1 for text columns, -2 for the general number of column 19.
int decimalsOf(int column)
{
    switch (column) {
    case kDecline:
    case kNumPack: return 0;
    case kQty:
    case kDeclQty:
    case kWeight:
    case kQty1: return 3;
    case kFobVf:
    case kFobVb:
    case kGrossdWgt:
    case kFob1Vf:
    case kFob1Vb: return 2;
    case kExch: return -2;
    default: return -1;
    }
}

}  // namespace

QString GridCaption(int column) { return QueueRules::LineCaption(column); }

// A range test, so the hidden columns must stay adjacent.
bool GridColumnHidden(int column) { return column >= kQty1 && column <= kFob1Vb; }

int GridColumnWidth(int column)
{
    // Indexed by column. The division drops the fraction: 1244 / 15 gives 82 pixels.
    static const int twips[kGridColumnCount] = {1244, 2434, 1323, 2672, 1455, 2619, 1323, 1905, 1429, 1879,
                                                1323, 2858, 2805, 2223, 4577, 1693, 2619, 2619, 2619, 2566};
    return column >= 0 && column < kGridColumnCount ? twips[column] / 15 : 0;
}

QString GridDisplayText(int column, const QVariant& value)
{
    if (platform::IsNull(value))
        return QString();
    if (column == kInvdate) {
        // A value that CellDate cannot read as a date is shown as its own text.
        const QVariant date = CellDate(value);
        return platform::IsNull(date) ? MyFunc::dfStr(value) : MyFunc::FormatDate32(date);
    }
    const int decimals = decimalsOf(column);
    if (decimals == -1)
        return MyFunc::dfStr(value);
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    // Text that is no number stays visible as it is instead of turning into 0.
    if (!ok)
        return MyFunc::dfStr(value);
    // Up to 15 significant digits without padding zeros, so 35.5 shows as "35.5".
    if (decimals == -2)
        return QString::number(d, 'g', 15);
    // Line numbers are shown without grouping, and any fraction is cut off: 1234.9 shows as
    // "1234".
    if (column == kDecline)
        return QString::number(qint64(d));
    return FormatGrouped(d, decimals);
}

QString GridEditText(int column, const QVariant& value)
{
    if (column == kInvdate) {
        const QVariant date = CellDate(value);
        if (!platform::IsNull(date))
            return date.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return MyFunc::dfStr(value);
}

namespace {
QVector<ui::GridColumn> lineColumns()
{
    QVector<ui::GridColumn> columns;
    // The test is against -1, not for a negative result, because kExch returns -2 and is still a
    // number column.
    for (int c = 0; c < kGridColumnCount; ++c)
        columns.append({GridCaption(c), decimalsOf(c) != -1, false});
    return columns;
}
}  // namespace

LineGridModel::LineGridModel(QVector<ShortLine>* lines, QObject* parent)
    : ui::EditableGridModel(lineColumns(), parent), mLines(lines)
{
    SetRowChangesAreEdits(true);
}

void LineGridModel::setCell(int row, int column, const QVariant& value)
{
    ShortLine& line = (*mLines)[row];
    // A line may hold fewer columns than the full count; cell() tolerates that, but the assignment
    // needs the element to exist.
    if (line.size() < kLineColumnCount)
        line.resize(kLineColumnCount);
    line[column] = value;
}

void LineGridModel::appendRow() { mLines->append(EmptyLine()); }

}  // namespace shortdecl
