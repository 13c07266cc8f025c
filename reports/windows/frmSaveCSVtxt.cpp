/*
 * Shows a list of goods declarations and tries to write a text file for each ticked reference
 * number into the folder named in Text1. The constructor hands the title and column captions to
 * the base window, GetData gives it the rows, and Command2_Click does the writing. Form_Load runs
 * once during construction, Form_Activate on each show event.
 */
#include "reports/windows/frmSaveCSVtxt.h"

#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"

#include <QLabel>
#include <QLineEdit>

frmSaveCSVtxt::frmSaveCSVtxt(QWidget* parent)
    : ListExportWindow(QStringLiteral("frmSaveCSVtxt"), QStringLiteral(u"บันทึกข้อมูล CSV File"),
                       QStringLiteral("PATHGOODS"),
                       {QStringLiteral("Ref.no."), QStringLiteral("Container no."), QStringLiteral("Vessel"),
                        QStringLiteral(u"วันที่ส่ง Paperless"), QStringLiteral("Goods No."), QStringLiteral("Save")},
                       parent)
{
    lblLabels->setFont(QFont(QStringLiteral("Angsana New"), 14));
    Form_Load();
}

void frmSaveCSVtxt::showEvent(QShowEvent* e)
{
    ListExportWindow::showEvent(e);
    Form_Activate();
}

void frmSaveCSVtxt::GetData() { setRows(reports::GoodsListRows()); }

void frmSaveCSVtxt::Command2_Click()
{
    if (!checkBeforeSave())
        return;
    bool failed = false;
    for (const QString& ref : tickedRefNos()) {
        const bool ok = Step(QStringLiteral("(Form) frmSaveCSVtxt::Function SaveFile"), 10060, [&] {
            if (!reports::WriteGoodsControlText(Text1->text(), ref))
                platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Ref.no. ") + ref, platform::mb::OKOnly);
        });
        // The loop goes on after a failed reference, so the others are still tried; one failure is
        // enough to withhold the closing message.
        failed = failed || !ok;
    }
    if (failed)
        return;  // a file was not written: no success message
    platform::MsgBox(QStringLiteral(u"บันทึกข้อมูล CSV file ไปที่ Path ") + Text1->text() + QStringLiteral(u" เรียบร้อยแล้ว"),
                     platform::mb::OKOnly);
}
