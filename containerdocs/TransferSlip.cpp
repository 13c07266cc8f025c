#include "containerdocs/TransferSlip.h"


namespace containerdocs {

QStringList TransferSlip::HeaderColumns() const
{
    return {QStringLiteral("goodsno"),    QStringLiteral("cont_by"),     QStringLiteral("comptax"),
            QStringLiteral("addrl1"),     QStringLiteral("addrl2"),      QStringLiteral("addrl3"),
            QStringLiteral("city"),       QStringLiteral("zipcode"),     QStringLiteral("cont_tel"),
            QStringLiteral("conttype"),   QStringLiteral("contno"),      QStringLiteral("carlicense"),
            QStringLiteral("cartype"),    QStringLiteral("carprovince"), QStringLiteral("load_port"),
            QStringLiteral("trantype"),   QStringLiteral("vessel"),      QStringLiteral("voy"),
            QStringLiteral("flightno"),   QStringLiteral("dischargeport")};
}

QStringList TransferSlip::ReferenceTables() const
{
    return {QStringLiteral("rfprovince"), QStringLiteral("rfars"), QStringLiteral("rfipc")};
}

void TransferSlip::PrnHdr()
{
    const double step = 0.8;
    vp.setTextAlign(1);
    vp.setFontBold(true);
    vp.setFontSize(18);
    box(texts().documentName, 0, 1, QStringLiteral("20cm"), QStringLiteral("1cm"));
    vp.setTextAlign(0);
    vp.setFontBold(false);
    vp.setFontSize(14);

    double y = 2.0;
    textAt(0.2, y, QStringLiteral(u"หมายเลขอ้างอิง"));
    textAt(2.8, y, hdrStr(QStringLiteral("transno")));
    vp.setFillStyle(0);
    vp.setFillColor(kWhite);
    vp.setPenStyle(2);
    underline(2.8, 6, y);
    textAt(9, y, QStringLiteral(u"เลขที่ใบกำกับการขนย้ายสินค้า"));
    textAt(13.3, y, hdrStr(QStringLiteral("goodsno")));
    underline(13.3, 16.5, y);
    textAt(17, y, QStringLiteral(u"แผ่นที่"));
    textAt(18, y, PageCounter(CurPage, TPage));
    underline(18, 19.4, y);
    y += 1;

    textAt(1.4, y, QStringLiteral(u"ข้าพเจ้า"));
    textAt(2.5, y, hdrStr(QStringLiteral("cont_by")));
    underline(2.5, 13.2, y);
    textAt(13.3, y, QStringLiteral(u"เลขประจำตัวผู้เสียภาษี"));
    textAt(16.5, y, hdrStr(QStringLiteral("comptax")));
    underline(16.5, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ที่อยู่"));
    const QString address = HeaderAddress(QStringLiteral(u"โทร."));
    const platform::PageCanvas::Extent e = vp.measureText(address);
    if ((e.right - e.left) / 1440.0 * 2.5 < 19.6 + OffsetX()) {
        textAt(1.1, y, address);
        underline(1.1, 19.6, y);
        y += step;
    } else {
        vp.setLineSpacingLength(QStringLiteral("0.8cm"));
        box(address, 1.1, y, QStringLiteral("18.5cm"), QStringLiteral("2cm"), true);
        underline(1.1, 19.6, y);
        underline(1.1, 19.6, y + step);
        vp.setLineSpacing(100);
        y += 2 * step;
    }

    textAt(0.2, y, QStringLiteral(u"ผู้รับผิดชอบการบรรจุ ขอรับรองว่าสินค้าตามใบขนสินค้าขาออกข้างล่างนี้ได้รับการบรรจุเข้า"));
    y += step;

    checkBox(y);
    if (containerMarked())
        textAt(1.5, y, QStringLiteral("X"));
    textAt(1.9, y, QStringLiteral(u"คอนเทนเนอร์ ชนิด"));
    textAt(4.5, y, containerKind());
    underline(4.5, 9.8, y);
    textAt(10.2, y, QStringLiteral(u"หมายเลข"));
    textAt(11.7, y, hdrStr(QStringLiteral("contno")));
    underline(11.7, 19.6, y);
    y += step;

    checkBox(y);
    if (!hdrStr(QStringLiteral("carlicense")).isEmpty())
        textAt(1.5, y, QStringLiteral("X"));
    textAt(1.9, y, QStringLiteral(u"รถยนต์"));
    textAt(3, y, QStringLiteral(u"ประเภท"));
    textAt(4.3, y, hdrStr(QStringLiteral("cartype")));
    underline(4.3, 10.1, y);
    textAt(10.2, y, QStringLiteral(u"เลขทะเบียน"));
    textAt(11.9, y, hdrStr(QStringLiteral("carlicense")));
    underline(11.9, 14, y);
    textAt(14.1, y, QStringLiteral(u"จังหวัด"));
    if (const auto province = ProvinceName())
        textAt(15.2, y, *province);
    underline(15.2, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ถูกต้องครบถ้วน เพื่อส่งออกทางท่า"));
    if (const auto port = LoadPortText())
        textAt(4.9, y, *port);
    underline(4.9, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"โดยยานพาหนะ"));
    textAt(2.6, y, vehicleText());
    underline(2.6, 15.8, y);
    textAt(16, y, QStringLiteral(u"เที่ยวเรือ/บิน"));
    textAt(17.8, y, voyageText());
    underline(17.8, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ท่าขนถ่ายสินค้า"));
    if (const auto port = DischargePortText())
        textAt(2.6, y, *port);
    underline(2.6, 19.6, y);
    y += step;

    mFirstLineY = DrawTable(y) + 1.2;
    DrawSignature(QStringLiteral(u"(ลายมือชื่อผู้รับผิดชอบการบรรจุ) "), 6, 40, 6, 40);
}

}  // namespace containerdocs
