/*
 * Lays out the head of the change request with a running y, in the same way for the present
 * transport and for the requested one: labels and rules are fixed, values come from the loaded
 * header or from the change row. DrawAddressRow decides where the rows after the address start.
 */
#include "containerdocs/VesselChangeRequest.h"

#include "core/MyFunc.h"

namespace containerdocs {

QStringList VesselChangeRequest::HeaderColumns() const
{
    // PrnHdr names this column to DrawApplicant, so the two must change together.
    return CommonHeaderColumns() + QStringList{QStringLiteral("compname")};
}

QStringList VesselChangeRequest::ReferenceTables() const { return {QStringLiteral("rfars"), QStringLiteral("rfipc")}; }

void VesselChangeRequest::PrnHdr()
{
    const double step = 0.8;
    DrawTitle(texts().documentName);
    double y = 2.0;
    vp.setFillStyle(0);
    vp.setFillColor(kWhite);
    vp.setPenStyle(2);
    DrawPageCounter(y);
    y += 1.0;
    DrawApplicant(y, QStringLiteral("compname"));
    y += step;
    y = DrawAddressRow(y);

    textAt(0.2, y, QStringLiteral(u"ผู้รับผิดชอบการบรรจุ ซึ่งได้บรรจุสินค้าตามใบขนสินค้าข้างล่างนี้เข้าคอนเทนเนอร์ ชนิด"));
    textAt(12.1, y, containerKind());
    underline(12, 13.5, y);
    textAt(13.8, y, QStringLiteral(u"หมายเลข"));
    valueAt(QStringLiteral(u"หมายเลข"), 15.5, y, hdrStr(QStringLiteral("contno")), 19.6);
    underline(15.5, 19.6, y);
    y += step;
    DrawSlipAndPortRow(y);
    y += step;
    DrawVehicleRow(y, 15.5, QStringLiteral(u"เที่ยวเรือ"), 15.7, 17);
    y += step;
    DrawDischargeRow(y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ขออนุญาตแก้ไขชื่อเรือ/เที่ยวเรือ โดยไม่เปลี่ยนเขตท่าที่จะขนถ่ายตู้ลงเรือ"));
    y += step;
    textAt(0.2, y, QStringLiteral(u"เป็นชื่อเรือ"));
    // The change row may be absent. Both labels and rules are drawn all the same, and only the new
    // vessel and voyage stay blank, so each value has its own test.
    const auto change = ChangeRow();
    if (change)
        valueAt(QStringLiteral(u"เป็นชื่อเรือ"), 1.8, y, MyFunc::dfStr(change->value(QStringLiteral("vessel"))), 14.8);
    underline(1.8, 14.8, y);
    textAt(15, y, QStringLiteral(u"เป็นเที่ยวเรือ"));
    if (change)
        valueAt(QStringLiteral(u"เป็นเที่ยวเรือ"), 16.9, y, MyFunc::dfStr(change->value(QStringLiteral("voy"))), 19.6);
    underline(16.8, 19.6, y);
    y += step;

    DrawTable(y);
    DrawSignature(QStringLiteral(u"(ลายมือชื่อตัวแทนเรือ) "), 6, 40, 6, 40);
}

}  // namespace containerdocs
