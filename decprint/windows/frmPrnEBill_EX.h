#pragma once
// The e-payment form window: composes the form of its declaration (mRefno) once per opening,
// previews it, prints it and sets up the printer. It closes itself after the message when the
// declaration cannot be paid with the form.
#include "decprint/epayment/EBillForm.h"
#include "ui/PreviewShell.h"

namespace decprint {

class frmPrnEBill_EX : public PreviewShell {
    Q_OBJECT
public:
    explicit frmPrnEBill_EX(QWidget* parent = nullptr);

    QString mRefno;
    EBillForm form;

    // First activation: reads, checks and composes; false when the window closed instead.
    bool Form_Activate();
    void DoDocument() override;
    QStringList CompositionWarnings() const override { return form.cuts; }

    // Opens the form of a Ref. No. modally (through the modal seam).
    static void Show(const QString& refno, QWidget* parent);

private:
    bool mActivated = false;
};

}  // namespace decprint
