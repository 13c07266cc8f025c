#include "containerdocs/PortChangeRequest.h"

#include "core/MyFunc.h"

namespace containerdocs {

QStringList PortChangeRequest::HeaderColumns() const
{
    return {QStringLiteral("compname"),   QStringLiteral("comptax"),    QStringLiteral("addrl1"),
            QStringLiteral("addrl2"),     QStringLiteral("addrl3"),     QStringLiteral("city"),
            QStringLiteral("zipcode"),    QStringLiteral("cont_tel"),   QStringLiteral("conttype"),
            QStringLiteral("contno"),     QStringLiteral("carlicense"), QStringLiteral("cartype"),
            QStringLiteral("carprovince"), QStringLiteral("goodsno"),   QStringLiteral("load_port"),
            QStringLiteral("trantype"),   QStringLiteral("vessel"),     QStringLiteral("voy"),
            QStringLiteral("flightno"),   QStringLiteral("dischargeport")};
}

QStringList PortChangeRequest::ReferenceTables() const
{
    return {QStringLiteral("rfprovince"), QStringLiteral("rfars"), QStringLiteral("rfipc")};
}

void PortChangeRequest::PrnHdr()
{
    const double step = 0.8;
    vp.setTextAlign(1);
    vp.setFontBold(true);
    vp.setFontSize(18);
    box(texts().documentName, 0, 1, QStringLiteral("20cm"), QStringLiteral("1cm"));
    vp.setTextAlign(0);
    vp.setFontBold(false);
    vp.setFontSize(14);
    vp.setFillStyle(0);
    vp.setFillColor(kWhite);
    vp.setPenStyle(2);

    double y = 1.3;
    textAt(17, y, QStringLiteral(u"แผ่นที่"));
    textAt(18, y, PageCounter(CurPage, TPage));
    underline(18, 19.4, y);
    y += 1;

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

    textAt(0.2, y, QStringLiteral(u"ผู้รับผิดชอบการบรรจุ ซึ่งได้บรรจุสินค้าตามใบขนสินค้าข้างล่างนี้เข้า"));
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
    textAt(15.7, y, QStringLiteral(u"เที่ยวเรือ/บิน"));
    textAt(17.4, y, voyageText());
    underline(17.4, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ท่าขนถ่ายสินค้า"));
    if (const auto port = DischargePortText())
        textAt(2.6, y, *port);
    underline(2.6, 19.6, y);
    y += step;

    textAt(0.2, y, QStringLiteral(u"ขออนุญาตแก้ไขเขตท่าที่จะขนถ่ายสินค้า เป็นส่งออกทางท่า"));
    if (const auto change = ChangeRow()) {
        if (const auto name = PortName(MyFunc::dfStr(change->value(QStringLiteral("load_port"))))) {
            textAt(8.3, y, *name);
            underline(8.3, 19.6, y);
        }
    }
    y += step;

    DrawTable(y);
    DrawSignature(QStringLiteral(u"(ลายมือชื่อผู้ประกอบการทำเนียบท่าเรือ) "), 0.2, 26, 2.2, 27);
    DrawSignature(QStringLiteral(u"(ลายมือชื่อผู้ส่งของออก/ตัวแทนออกของ) "), 10, 26, 13, 27);
}

}  // namespace containerdocs
