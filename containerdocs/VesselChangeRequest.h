#pragma once
// The request to change the vessel name or voyage "คำร้องขอเปลี่ยนชื่อเรือ/เที่ยวเรือ": the
// applicant's statement, container, transfer slip, ports and transport above the line table, and
// the new vessel and voyage from cont_chg.
#include "containerdocs/ContainerDocument.h"

namespace containerdocs {

class VesselChangeRequest : public ContainerDocument {
public:
    static FormTexts Texts()
    {
        return {QStringLiteral("frmPrnDoc2"), QStringLiteral(u"คำร้องขอเปลี่ยนชื่อเรือ/เที่ยวเรือ"),
                QStringLiteral(u"คำร้องขอเปลี่ยนชื่อเรือ/เที่ยวเรือ"), QStringLiteral(u"ไม่พบข้อมูลใบกำกับคอนเทนเนอร์")};
    }
    explicit VesselChangeRequest(platform::PageCanvas& canvas) : ContainerDocument(canvas, Texts()) {}

    void PrnHdr() override;

protected:
    QStringList HeaderColumns() const override;
    QStringList ReferenceTables() const override;
    QStringList ChangeColumns() const override { return {QStringLiteral("vessel"), QStringLiteral("voy")}; }
};

}  // namespace containerdocs
