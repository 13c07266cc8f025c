/*
 * Lays out the head of the slip from top to bottom with a running y: rows are drawn at y and then
 * push it down, and DrawAddressRow returns the y to go on from, so the rows below follow the
 * height of the address. HeaderColumns adds to the common columns what this form needs; cont_by
 * among them is the one PrnHdr passes to DrawApplicant.
 */
#include "containerdocs/TransferSlip.h"

namespace containerdocs {

QStringList TransferSlip::HeaderColumns() const
{
    return CommonHeaderColumns()
           + QStringList{QStringLiteral("cont_by"), QStringLiteral("carlicense"), QStringLiteral("cartype"),
                         QStringLiteral("carprovince")};
}

QStringList TransferSlip::ReferenceTables() const
{
    return {QStringLiteral("rfprovince"), QStringLiteral("rfars"), QStringLiteral("rfipc")};
}

void TransferSlip::PrnHdr()
{
    const double step = 0.8;
    DrawTitle(texts().documentName);
    double y = 2.0;
    textAt(0.2, y, QStringLiteral(u"หมายเลขอ้างอิง"));
    textAt(2.8, y, hdrStr(QStringLiteral("transno")));
    vp.setFillStyle(0);
    vp.setFillColor(kWhite);
    vp.setPenStyle(2);
    underline(2.8, 6, y);
    textAt(9, y, QStringLiteral(u"เลขที่ใบกำกับการขนย้ายสินค้า"));
    // The goods number keeps to its rule, clear of the sheet counter after it.
    valueAt(QStringLiteral(u"เลขที่ใบกำกับการขนย้ายสินค้า"), 13.3, y, hdrStr(QStringLiteral("goodsno")), 16.5);
    underline(13.3, 16.5, y);
    DrawPageCounter(y);
    y += 1;
    DrawApplicant(y, QStringLiteral("cont_by"));
    y += step;

    y = DrawAddressRow(y);

    textAt(0.2, y, QStringLiteral(u"ผู้รับผิดชอบการบรรจุ ขอรับรองว่าสินค้าตามใบขนสินค้าขาออกข้างล่างนี้ได้รับการบรรจุเข้า"));
    y += step;
    DrawContainerRow(y);
    y += step;
    DrawCarRow(y);
    y += step;
    textAt(0.2, y, QStringLiteral(u"ถูกต้องครบถ้วน เพื่อส่งออกทางท่า"));
    // Without a load port the rule below is still drawn, with nothing written on it.
    if (const auto port = LoadPortText())
        valueAt(QStringLiteral(u"ถูกต้องครบถ้วน เพื่อส่งออกทางท่า"), 5.05, y, *port, 19.6);
    underline(4.9, 19.6, y);
    y += step;
    DrawVehicleRow(y, 15.8, QStringLiteral(u"เที่ยวเรือ/บิน"), 16, 17.9);
    y += step;
    DrawDischargeRow(y);
    y += step;

    // DrawTable takes the y below the last header row; the first line row lies 1.2 under the y it
    // returns.
    mFirstLineY = DrawTable(y) + 1.2;
    DrawSignature(QStringLiteral(u"(ลายมือชื่อผู้รับผิดชอบการบรรจุ) "), 6, 40, 6, 40);
}

}  // namespace containerdocs
