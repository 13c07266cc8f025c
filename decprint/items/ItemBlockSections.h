#pragma once
// The sections of the goods-item block, in the order DoDDEC runs them, and what one item's run
// hands from one section to the next.
#include "decprint/DeclarationPrint.h"

#include <QString>
#include <QVariant>

namespace decprint::itemblock {

inline const QString kProc = QStringLiteral("(Form) frmPrintDec1::Sub DoDDEC");
// The goods column's right end (left of the tariff column, cm on the form).
constexpr double kGoodsColumnRightCm = 11.6;

struct ItemRun {
    int slot = 0;
    double pitch = 4.3;       // slot pitch
    double base = 0;          // item base: mItemTop + slot x pitch
    double adj = 0;           // layout adjustment
    QVariant refno;           // hdec.refno
    QVariant item;            // ddec.item
    platform::Recordset inv;  // the item's first inv_det row (rsInvLine)
    bool hasInv = false;
    bool permitPrinted = false;
    double yNextLine = 0;  // first free line under the description
    // How much lower than its usual place the brand line stands (when marks 5 and 6 are
    // printed): the description under it moves down as much, clear of it.
    double brandDrop = 0;
    // The top of the lines at the item's foot (the permits, the invoice number), or the foot of
    // the permits' place when neither is printed: the description and the remark end above it.
    double footTop = 0;
    // The foot of the reference line (purchase order, import declaration) in the value columns
    // over the charges line; 0 when none is printed.
    double refFoot = 0;
    QString zoneText;
    QString privSep;
    double privOffset = 0.8;
    QString running;  // privilege text, then charge text

    platform::DbRow row;  // the ddec row of the item

    QVariant f(const PageContext&, const QString& column) const { return row.Field(column); }
    QVariant invField(const QString& column) const { return inv.Field(column); }
    // A field of the item as a warning names it: the item's number and the column's caption.
    QString caption(const char16_t* column) const { return caption(QString::fromUtf16(column)); }
    QString caption(const QString& column) const
    {
        return QStringLiteral(u"รายการที่ %1 %2").arg(item.toString(), column);
    }
};

// Item number, marks, packages, brand, origin, permits, invoice number.
void PrintHead(const PageContext& w, ItemRun& r);
// Goods description.
void PrintDescription(const PageContext& w, ItemRun& r);
// Quantities, tariff, value and duty.
void PrintFigures(const PageContext& w, ItemRun& r);
// Purchase-order and import references, privilege box.
void PrintPrivileges(const PageContext& w, ItemRun& r);
// Charges, remark, and the item's lower edge.
void PrintCharges(const ItemPageContext& w, ItemRun& r);

}  // namespace decprint::itemblock
