/*
 * Opens the e-payment form as a modal preview. Show sets the Ref. No. and activates the window
 * before running it, so when Load fails the window is not shown. After a successful Load,
 * ComposeFirst takes over, and DoDocument names the document and lets form compose it.
 */
#include "decprint/windows/frmPrnEBill_EX.h"

#include "ui/PageView.h"

#include <QPushButton>

namespace decprint {

namespace {

PreviewShell::Options ShellOptions()
{
    PreviewShell::Options o;
    o.formName = QStringLiteral("frmPrnEBill_EX");
    o.caption = EBillForm::title();
    o.closeName = QStringLiteral("Command1");
    o.pictureButtons = true;
    o.initialPercentIndex = 3;
    return o;
}

}  // namespace

frmPrnEBill_EX::frmPrnEBill_EX(QWidget* parent) : PreviewShell(ShellOptions(), parent), form(vp)
{
    cmdPageSetup->setVisible(false);
}

bool frmPrnEBill_EX::Form_Activate()
{
    if (mActivated)
        return true;
    // Set before Load, so an activation arriving during Load does not start a second one.
    mActivated = true;
    form.mRefno = mRefno;
    if (!form.Load())
        return false;
    ComposeFirst();
    return true;
}

void frmPrnEBill_EX::DoDocument()
{
    vp.setDocumentName(windowTitle());
    form.DoDocument();
}

void frmPrnEBill_EX::Show(const QString& refno, QWidget* parent)
{
    frmPrnEBill_EX w;
    w.mRefno = refno;
    if (!w.Form_Activate())
        return;
    RunModal(w, parent);
}

}  // namespace decprint
