#pragma once
// The request to change the export port zone "คำร้องขอเปลี่ยนเขตท่าที่จะส่งออกสินค้า": the
// applicant's statement, container or car, transfer slip, ports and transport above the line
// table, the new export port from cont_chg, and two signature blocks.
#include "containerdocs/ContainerDocument.h"

namespace containerdocs {

class PortChangeRequest : public ContainerDocument {
public:
    static FormTexts Texts()
    {
        return {QStringLiteral("frmPrnDoc2B"), QStringLiteral(u"คำร้องขอเปลี่ยนเขตท่าที่จะส่งออกสินค้า"),
                QStringLiteral(u"คำร้องขอเปลี่ยนเขตท่าที่จะส่งออกสินค้า"), QStringLiteral(u"ไม่พบข้อมูลใบกำกับคอนเทนเนอร์")};
    }
    explicit PortChangeRequest(platform::PageCanvas& canvas) : ContainerDocument(canvas, Texts()) {}

    void PrnHdr() override;

protected:
    QStringList HeaderColumns() const override;
    QStringList ReferenceTables() const override;
    QStringList ChangeColumns() const override { return {QStringLiteral("load_port")}; }
};

}  // namespace containerdocs
