#pragma once
// The goods transfer slip "ใบกำกับการขนย้ายสินค้า": the packer's statement, container or car,
// load port, vehicle and discharge port above the line table; the table moves down a row when
// the packer's address needs two lines.
#include "containerdocs/ContainerDocument.h"

namespace containerdocs {

class TransferSlip : public ContainerDocument {
public:
    static FormTexts Texts()
    {
        return {QStringLiteral("frmPrnDoc1"), QStringLiteral(u"ใบกำกับคอนเทนเนอร์"),
                QStringLiteral(u"ใบกำกับการขนย้ายสินค้า"), QStringLiteral(u"ไม่พบข้อมูลใบกำกับการขนย้ายสินค้า")};
    }
    explicit TransferSlip(platform::PageCanvas& canvas) : ContainerDocument(canvas, Texts()) {}

    // Top of the first line row, as the page header left it.
    double mFirstLineY = 0;

    void PrnHdr() override;

protected:
    double FirstLineY() const override { return 10.7 + AddressGrowth(); }
    QString AddressPhonePrefix() const override { return QStringLiteral(u"โทร."); }
    double EndSpacing() const override { return 50; }
    QStringList HeaderColumns() const override;
    QStringList ReferenceTables() const override;
};

}  // namespace containerdocs
