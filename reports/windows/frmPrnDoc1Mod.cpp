/*
 * Previews the transaction report with a choice of row font size. The first Form_Activate copies
 * the inputs into the report, activates it and composes; DoDocument then carries the page and
 * printer state into the report for a composition. The inputs must therefore be set before
 * activation.
 */
#include "reports/windows/frmPrnDoc1Mod.h"

#include "core/ProgramState.h"

#include <QComboBox>

namespace {

PreviewShell::Options ShellOptions()
{
    PreviewShell::Options o;
    o.formName = QStringLiteral("frmPrnDoc1Mod");
    o.caption = reports::TransactionReport::title();
    o.closeName = QStringLiteral("Command2");
    o.pictureButtons = false;
    o.initialPercentIndex = 2;
    o.refuseEmpty = true;
    o.recomposeAfterPrinterSetup = true;
    return o;
}

}  // namespace

frmPrnDoc1Mod::frmPrnDoc1Mod(QWidget* parent) : PreviewShell(ShellOptions(), parent), report(vp)
{
    vp.setFontName(QStringLiteral("Tahoma"));
    vp.setKeepPagesSmall(true);  // a page for every 26 sends
    ComboSize = new QComboBox(this);
    ComboSize->setObjectName(QStringLiteral("ComboSize"));
    ComboSize->setEditable(true);
    placeAt(ComboSize, 7440, 0, 735, 300);
    connect(ComboSize, &QComboBox::activated, this, &frmPrnDoc1Mod::ComboSize_Click);
}

void frmPrnDoc1Mod::Form_Load()
{
    mPrintPreForm = false;
    TPage = 0;
    ComboSize->clear();
    ComboSize->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")});
    ComboSize->setCurrentIndex(0);
    // Set by hand to match the first entry: setCurrentIndex does not emit activated, so
    // ComboSize_Click does not run here.
    report.mFontSize = 8;
}

void frmPrnDoc1Mod::Form_Activate()
{
    if (TPage != 0)
        return;
    report.Export_Code = Export_Code;
    report.SelOpt = SelOpt;
    report.DateFrom = dateFrom;
    report.DateTo = dateTo;
    report.kind = core::dialect().kind();
    report.Activate();
    TPage = report.TPage;
    CurPage = 1;
    ComposeFirst();
}

void frmPrnDoc1Mod::DoDocument()
{
    report.TPage = TPage;
    report.mPrinter = mPrinter;
    report.mPrintPreForm = mPrintPreForm;
    report.DoDocument();
    // The report moves through the pages on its own counter, so the shell takes the value back
    // afterwards.
    CurPage = report.CurPage;
}

void frmPrnDoc1Mod::ComboSize_Click()
{
    bool ok = false;
    const int size = ComboSize->currentText().toInt(&ok);
    // The box is editable, so a typed "12" or "abc" is possible; both give 8, while "10" gives 10.
    report.mFontSize = qint16(ok && size >= 8 && size <= 11 ? size : 8);
    Compose();
}
