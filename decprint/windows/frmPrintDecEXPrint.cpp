// The print window's print job: what the print dialog frmPrnDecEX answered, composed into the
// window's one document and printed (or written as a PDF), then the preview as it was.
#include "decprint/windows/frmPrintDecEX.h"

#include "core/modAutoErrHandler.h"
#include "decprint/DecPrintSession.h"
#include "decprint/windows/frmPrnAirDocEXA.h"
#include "platform/PdfOutput.h"
#include "platform/Prompter.h"
#include "ui/PageView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

constexpr int kLinePrint = 23005;
constexpr int kLineSave = 23010;

QString procOf(const char* name) { return QStringLiteral("(Form) frmPrn::") + QLatin1String(name); }

}  // namespace

frmPrnDecEX::Declaration frmPrintDecEX::PrintedDeclaration()
{
    if (!session.printLoaded())
        return {};
    const decprint::DeclarationPrint& w = logic().w;
    return {w.data.refno, w.db.mConnData, w.page.CurPage, w.page.TPage};
}

void frmPrintDecEX::cmdPrint_Click()
{
    frmPrnDecEX dlg(PrintedDeclaration(), this);
    if (logic().w.opt.bPaperA4) {
        dlg.Check1->setChecked(true);
        dlg.Check1->setEnabled(false);
    }
    dlg.Check4->setVisible(!Command6->isHidden());
    if (const std::optional<frmPrnDecEX::Job> job = dlg.ShowModal())
        PrintJob(*job);
}

bool frmPrintDecEX::PrintJob(const frmPrnDecEX::Job& job)
{
    PagesComposed.clear();
    SavedPdf.clear();
    if (!session.printLoaded())
        return false;
    decprint::PrintDecEX& p = logic();
    decprint::DeclarationPrint& w = p.w;
    const QString ref = w.data.refno;
    const bool toPdf = !job.pdfPath.isEmpty();
    const QString device = p.vp.deviceName();
    if (toPdf)
        p.vp.setDeviceName(QStringLiteral("PDFCreator"));

    // 1. The window composes for the printer into one document.
    const int saved = w.page.CurPage;
    const int issuesBefore = int(w.log.issues.size());
    w.road.mPrinter = true;
    view->setVisible(false);
    p.vp.setVisible(false);
    if (!job.withForm)
        w.road.mPrintPreForm = true;
    const QString fontName = p.vp.fontName();
    p.vp.startDoc();
    // 2. Declaration pages.
    for (int i = 0; i < job.pages.size(); ++i) {
        if (i > 0)
            p.vp.newPage();
        int page = job.pages[i];
        p.GoToPage(page);
        PagesComposed << page;
    }
    // 3. Back pages, composed from the declaration read again (an open back-page preview keeps
    // its pages).
    bool composed = true;
    QVector<decprint::ComposeIssue> issues;
    if (job.backPages) {
        p.vp.newPage();
        decprint::DecPrintEnv backEnv;
        backEnv.unattended = session.env.unattended;
        composed = decprint::AppendBackPages(backEnv, *w.db.mConnData, ref, w.opt.Check4, job.memoSheets, p.vp, issues);
    }
    // 4. The air goods transfer slip.
    if (job.airSlip) {
        p.vp.newPage();
        decprint::frmPrnAirDocEXA air;
        air.Form_Load();
        air.TDBCombo1->setCurrentText(ref);
        air.Process1(true, &p.vp);
    }
    p.vp.endDoc();
    for (int i = issuesBefore; i < w.log.issues.size(); ++i)
        issues.append(w.log.issues[i]);

    // 5. One job per copy, or the PDF file; nothing when a step of the composition failed.
    bool done = false;
    if (!composed || !issues.isEmpty() || p.vp.pageCount() == 0) {
        if (!issues.isEmpty())
            modAutoErrHandler::ProjectErrorHandler(issues.first().section, platform::err::DbGenericError,
                                                   issues.first().message, kLinePrint);
    } else if (toPdf) {
        done = Step(procOf("Function PrintDoc"), kLineSave, [&] {
            platform::PdfOutput::write(p.vp.document(), job.pdfPath);
            SavedPdf = job.pdfPath;
        });
    } else {
        done = true;
        for (int copy = 1; copy <= job.copies && done; ++copy)
            done = PrintDocument(1, p.vp.pageCount());
    }

    // 6. Back to the preview of the page shown before.
    p.vp.setFontName(fontName);
    w.road.mPrintPreForm = false;
    w.road.mPrinter = false;
    w.page.CurPage = saved;
    p.vp.setVisible(true);
    view->setVisible(true);
    int page = saved;
    GoToPage(page);
    if (toPdf) {
        p.vp.setDeviceName(device);
        if (!SavedPdf.isEmpty())
            platform::MsgBox(QStringLiteral(u"บันทึกไปที่ ") + SavedPdf + QStringLiteral(u" เรียบร้อยแล้ว"),
                             platform::mb::OKOnly);
    }
    return done;
}
