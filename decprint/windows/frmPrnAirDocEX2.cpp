/*
 * Composes the requests to change aircraft onto the window's own canvas, for preview or printing.
 * The caller sets mQuery and then calls Compose_; the shell's composition comes back to
 * DoDocument, which builds the requests and keeps the outcome and the warnings for the caller.
 */
#include "decprint/windows/frmPrnAirDocEX2.h"

#include <QPushButton>

namespace decprint {

namespace {

PreviewShell::Options ShellOptions()
{
    PreviewShell::Options o;
    o.formName = QStringLiteral("frmPrnAirDoc2");
    o.caption = QStringLiteral(u"พิมพ์คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)");
    o.closeName = QStringLiteral("CancelButton");
    o.pictureButtons = true;
    o.initialPercentIndex = 3;
    return o;
}

}  // namespace

frmPrnAirDocEX2::frmPrnAirDocEX2(QWidget* parent) : AirPreviewWindow(ShellOptions(), parent)
{
    setObjectName(QStringLiteral("frmPrnAirDocEX2"));
    mDocumentTitle = QStringLiteral(u"คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)");
    cmdPrint->setObjectName(QStringLiteral("OKButton"));
    cmdPrinterSetup->setObjectName(QStringLiteral("Command2"));
    cmdClose->setToolTip(QStringLiteral("Exit"));
    cmdPageSetup->setVisible(false);
}

void frmPrnAirDocEX2::DoDocument()
{
    AirRequestDocument request(vp);
    request.mQuery = mQuery;
    vp.setDocumentName(windowTitle());
    mLastResult = request.DoDocument();
    mWarnings = request.place.cuts;
}

// mLastResult is cleared first, so a composition that ends before DoDocument counts as none
// composed.
bool frmPrnAirDocEX2::Compose_()
{
    mLastResult = false;
    Compose();
    return mLastResult;
}

}  // namespace decprint
