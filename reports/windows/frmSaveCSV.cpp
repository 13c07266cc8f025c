/*
 * Lists declarations and writes the ticked ones into a workbook in the chosen folder. ShowWindow
 * keeps one window at a time, and showing it triggers the base class's first activation, which
 * calls GetData. A save that succeeds closes the window, while one that fails leaves the list and
 * its ticks in place.
 */
#include "reports/windows/frmSaveCSV.h"

#include "core/modAutoErrHandler.h"
#include "platform/Error.h"
#include "platform/Prompter.h"
#include "platform/WriteFailure.h"
#include "ui/WindowFit.h"

#include <QLineEdit>
#include <QPointer>

namespace {
QPointer<frmSaveCSV> gLoaded;
}  // namespace

frmSaveCSV::frmSaveCSV(QWidget* parent)
    : ListExportWindow(QStringLiteral("frmSaveCSV"), QStringLiteral(u"บันทึกข้อมูล Excel File"),
                       QStringLiteral("PATHWEXIL"),
                       {QStringLiteral("Ref.no."), QStringLiteral("Declaration no."), QStringLiteral(u"รหัสบริษัท"),
                        QStringLiteral(u"จำนวนหีบห่อรวม"), QStringLiteral(u"วันที่ส่ง Paperless"), QStringLiteral("Save")},
                       parent)
{
    // Closing destroys the window, which sets gLoaded to null, so the next ShowWindow builds a new
    // one with a fresh list.
    setAttribute(Qt::WA_DeleteOnClose);
    Form_Load();
}

frmSaveCSV* frmSaveCSV::ShowWindow(QWidget* parent)
{
    if (!gLoaded) {
        gLoaded = new frmSaveCSV(parent);
        ui::MakeOwnedWindow(*gLoaded);
    }
    gLoaded->show();
    gLoaded->raise();
    gLoaded->activateWindow();
    return gLoaded;
}

void frmSaveCSV::showEvent(QShowEvent* e)
{
    ListExportWindow::showEvent(e);
    // Runs at each show, but the base class loads the list on the first activation and ignores
    // later ones.
    Form_Activate();
}

void frmSaveCSV::GetData() { setRows(reports::DeclListRows()); }

void frmSaveCSV::Command2_Click()
{
    if (!checkBeforeSave())
        return;
    const QString file = reports::DeclListPath(Text1->text());
    bool written = false;
    Step(procText("Command2_Click"), 10045, [&] {
        QStringList missing;
        try {
            missing = reports::WriteDeclListWorkbook(Text1->text(), tickedRefNos());
        } catch (const platform::Error& e) {
            // A workbook the folder does not take is told as the other exports tell it; a failure
            // of the database reaches the error report.
            if (e.number() != platform::err::PermissionDenied)
                throw;
            platform::MsgBox(platform::WriteFailureText(file), platform::mb::OKOnly | platform::mb::Critical);
            return;
        }
        // The workbook call has returned by now: a number it reports as missing gets its own
        // message and does not undo the save.
        for (const QString& r : missing)
            platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Ref.no. ") + r, platform::mb::OKOnly);
        // Reached only when no exception left the write, so the success message below cannot
        // follow a failure.
        written = true;
    });
    if (!written)
        return;  // the window stays open; nothing was reported as saved
    platform::MsgBox(QStringLiteral(u"บันทึกข้อมูลไปที่ ") + file + QStringLiteral(u" เรียบร้อยแล้ว"), platform::mb::OKOnly);
    close();
}
