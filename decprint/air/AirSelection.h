#pragma once
// The choice of air export declarations for the air-transport documents: ranges of Ref. No.,
// house air waybill and declaration number as the selection dialog holds them, their checks,
// and the filter (bound values) the document windows compose from.
#include "decprint/air/AirDocLayout.h"

#include <QString>

namespace decprint {

struct AirSelection {
    QString refFrom, refTo;  // TDBCombo1, TDBCombo2
    QString awbFrom, awbTo;  // Text3, Text4 (inv_hdr.fbl_n)
    QString decFrom, decTo;  // Text5, Text6 (hdec.dec_no)

    bool isEmpty() const;
    // The message that refuses the ranges, or "" when they are usable (a first value greater
    // than the last, a last value without a first).
    QString RangeMessage() const;
    // The filter of the ranges: numbered, not cancelled air declarations, by Ref. No.
    AirFilter Filter() const;
};

// The query of the Ref. No. lists: every numbered, not cancelled air declaration, highest first.
QString AirRefNoListSql();

}  // namespace decprint
