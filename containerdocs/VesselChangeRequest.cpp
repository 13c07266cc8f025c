#include "containerdocs/VesselChangeRequest.h"

#include "core/MyFunc.h"

namespace containerdocs {

QStringList VesselChangeRequest::HeaderColumns() const
{
    return {QStringLiteral("compname"), QStringLiteral("comptax"),   QStringLiteral("addrl1"),
            QStringLiteral("addrl2"),   QStringLiteral("addrl3"),    QStringLiteral("city"),
            QStringLiteral("zipcode"),  QStringLiteral("cont_tel"),  QStringLiteral("conttype"),
            QStringLiteral("contno"),   QStringLiteral("goodsno"),   QStringLiteral("load_port"),
            QStringLiteral("trantype"), QStringLiteral("vessel"),    QStringLiteral("voy"),
            QStringLiteral("flightno"), QStringLiteral("dischargeport")};
}

QStringList VesselChangeRequest::ReferenceTables() const
{
    return {QStringLiteral("rfars"), QStringLiteral("rfipc")};
}

void VesselChangeRequest::PrnHdr()
{
    const double step = 0.8;
    vp.setTextAlign(1);
    vp.setFontBold(true);
    vp.setFontSize(18);
    box(texts().documentName, 0, 1, QStringLiteral("20cm"), QStringLiteral("1cm"));
    double y = 2.0;
    vp.setTextAlign(0);
    vp.setFontBold(false);
    vp.setFontSize(14);
    vp.setFillStyle(0);
    vp.setFillColor(kWhite);
    vp.setPenStyle(2);

    textAt(17, y, QStringLiteral(u"แผ่นที่"));
    textAt(18, y, PageCounter(CurPage, TPage));
    underline(18, 19.4, y);
    y += 1.0;

    textAt(1.4, y, QStringLiteral(u"ข้าพเจ้า"));
    textAt(2.5, y, hdrStr(QStringLiteral("compname")));
    underline(2.5, 13.2, y);
    textAt(13.3, y, QStringLiteral(u"เลขประจำตัวผู้เสียภาษี"));
    textAt(16.5, y, hdrStr(QStringLiteral("comptax")));
    underline(16.5, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ที่อยู่"));
    textAt(1.1, y, HeaderAddress(QString()));
    underline(1.1, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ผู้รับผิดชอบการบรรจุ ซึ่งได้บรรจุสินค้าตามใบขนสินค้าข้างล่างนี้เข้าคอนเทนเนอร์ ชนิด"));
    textAt(12, y, containerKind());
    underline(12, 13.5, y);
    textAt(13.8, y, QStringLiteral(u"หมายเลข"));
    textAt(15.5, y, hdrStr(QStringLiteral("contno")));
    underline(15.5, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ตามใบกำกับการขนย้ายสินค้าเลขที่"));
    textAt(5.1, y, hdrStr(QStringLiteral("goodsno")));
    underline(5.1, 8.2, y);
    textAt(8.4, y, QStringLiteral(u"เพื่อส่งออกทางท่า"));
    if (const auto port = LoadPortText())
        textAt(11, y, *port);
    underline(11, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"โดยยานพาหนะ"));
    textAt(2.6, y, vehicleText());
    underline(2.6, 15.5, y);
    textAt(15.7, y, QStringLiteral(u"เที่ยวเรือ"));
    textAt(17, y, voyageText());
    underline(17, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ท่าขนถ่ายสินค้า"));
    if (const auto port = DischargePortText())
        textAt(2.6, y, *port);
    underline(2.6, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ขออนุญาตแก้ไขชื่อเรือ/เที่ยวเรือ โดยไม่เปลี่ยนเขตท่าที่จะขนถ่ายตู้ลงเรือ"));
    y += step;

    textAt(0.2, y, QStringLiteral(u"เป็นชื่อเรือ"));
    const auto change = ChangeRow();
    if (change)
        textAt(1.8, y, MyFunc::dfStr(change->value(QStringLiteral("vessel"))));
    underline(1.8, 14.8, y);
    textAt(15, y, QStringLiteral(u"เป็นเที่ยวเรือ"));
    if (change)
        textAt(16.8, y, MyFunc::dfStr(change->value(QStringLiteral("voy"))));
    underline(16.8, 19.6, y);
    y += step;

    DrawTable(y);
    DrawSignature(QStringLiteral(u"(ลายมือชื่อตัวแทนเรือ) "), 6, 40, 6, 40);
}

}  // namespace containerdocs
