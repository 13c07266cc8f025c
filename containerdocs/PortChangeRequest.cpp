/*
 * Draws the page header of the port change request by stacking the shared rows from the top down,
 * each at a running y. The address row returns the next y because it may take two lines; the other
 * rows advance by fixed steps. The line table and two signature blocks close the header.
 */
#include "containerdocs/PortChangeRequest.h"

#include "core/MyFunc.h"

namespace containerdocs {

QStringList PortChangeRequest::HeaderColumns() const
{
    return CommonHeaderColumns()
           + QStringList{QStringLiteral("compname"), QStringLiteral("carlicense"), QStringLiteral("cartype"),
                         QStringLiteral("carprovince")};
}

QStringList PortChangeRequest::ReferenceTables() const
{
    return {QStringLiteral("rfprovince"), QStringLiteral("rfars"), QStringLiteral("rfipc")};
}

void PortChangeRequest::PrnHdr()
{
    const double step = 0.8;
    DrawTitle(texts().documentName);
    vp.setFillStyle(0);
    vp.setFillColor(kWhite);
    vp.setPenStyle(2);
    double y = 1.3;
    DrawPageCounter(y);
    y += 1;
    DrawApplicant(y, QStringLiteral("compname"));
    y += step;
    y = DrawAddressRow(y);

    textAt(0.2, y, QStringLiteral(u"ผู้รับผิดชอบการบรรจุ ซึ่งได้บรรจุสินค้าตามใบขนสินค้าข้างล่างนี้เข้า"));
    y += step;
    DrawContainerRow(y);
    y += step;
    DrawCarRow(y);
    y += step;
    DrawSlipAndPortRow(y);
    y += step;
    DrawVehicleRow(y, 15.5, QStringLiteral(u"เที่ยวเรือ/บิน"), 15.7, 17.4);
    y += step;
    DrawDischargeRow(y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ขออนุญาตแก้ไขเขตท่าที่จะขนถ่ายสินค้า เป็นส่งออกทางท่า"));
    // Name and rule appear only when both look-ups succeed; y advances either way.
    if (const auto change = ChangeRow()) {
        if (const auto name = PortName(MyFunc::dfStr(change->value(QStringLiteral("load_port"))))) {
            valueAt(QStringLiteral(u"ขออนุญาตแก้ไขเขตท่าที่จะขนถ่ายสินค้า เป็นส่งออกทางท่า"), 8.4, y, *name, 19.6);
            underline(8.3, 19.6, y);
        }
    }
    y += step;

    // With a one-line address y is 9.5: the headings end at 10.5 and FirstLineY starts the lines
    // at 10.6. An added row must move FirstLineY too.
    DrawTable(y);
    // The two signatures share the row: the first ends before the second.
    DrawSignature(QStringLiteral(u"(ลายมือชื่อผู้ประกอบการทำเนียบท่าเรือ) "), 0.2, 26, 2.2, 27, 9.9);
    DrawSignature(QStringLiteral(u"(ลายมือชื่อผู้ส่งของออก/ตัวแทนออกของ) "), 10, 26, 13, 27);
}

}  // namespace containerdocs
