// Loading and activation of the back-page window (frmPrnDecBackEX) without its widgets.
#include "core/ProgramState.h"
#include "decprint/DecPrintSession.h"
#include "platform/Prompter.h"

namespace decprint {
namespace {

QString notFound(const QString& refno) { return QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : ") + refno; }

// Reads the declaration's back-page data into b; false (said through env) when it is not found.
bool load(BackPagePrint& b, DecPrintEnv& env, const QString& refno)
{
    // The declaration comes first because a failed read ends the load here. The results of the two
    // later reads are not looked at, so they cannot turn a found declaration into a missing one.
    if (!LoadBackPageDeclaration(b.data, *b.conn, refno, b.log)) {
        env.Say(notFound(refno), platform::mb::OKOnly);
        return false;
    }
    LoadBackPageTexts(b.data, *b.conn, b.log);
    LoadBackPageStatus(b.data, *b.conn);
    return true;
}

}  // namespace

// Composes on a local canvas that is dropped on return, so only the page count and the logged
// issues survive. With no export connection, load is never called and the result is 0 without a
// message.
int CountBackPages(DecPrintEnv& env, DeclarationPrint& w)
{
    BackPagePrint back;
    back.conn = core::state().mConnExport.get();
    back.opt = ReadBackPageOptions();
    back.opt.mPrintStatus = w.opt.Check4;
    back.page.mDecTotPage = w.page.TPage;
    const bool found = back.conn && load(back, env, w.data.refno);
    if (found) {
        platform::PageCanvas canvas(env.measurer ? env.measurer : platform::DefaultTextMeasurer());
        canvas.setFontName(QStringLiteral("Cordia New"));
        canvas.setFontSize(12);
        canvas.setDocumentName(QStringLiteral("Export Declaration (Back)"));
        ComposeBackPages(back, canvas, false);
    }
    w.log.issues += back.log.issues;
    return found ? back.page.mDecBackTotPage : 0;
}

// The pages go onto the caller's canvas. Issues and warnings are handed over even when the
// declaration is not found, so what a failed load logged still reaches the caller; warnings may be
// null.
bool AppendBackPages(DecPrintEnv& env, platform::Connection& conn, const QString& refno, int printStatus,
                     bool printMemo, platform::PageCanvas& canvas, QVector<ComposeIssue>& issues, QStringList* warnings)
{
    BackPagePrint back;
    back.conn = &conn;
    back.opt = ReadBackPageOptions();
    back.opt.mPrintStatus = printStatus;
    back.opt.mPrintMemo = printMemo;
    back.road.mPrinter = true;
    const bool found = load(back, env, refno);
    if (found)
        ComposeBackPages(back, canvas, true);
    issues += back.log.issues;
    if (warnings)
        *warnings += back.log.warnings.list();
    return found;
}

PrnDecBackEX::PrnDecBackEX(DecPrintSession& session)
    : vp3(session.env.measurer ? session.env.measurer : platform::DefaultTextMeasurer()), mSession(session)
{
}

void PrnDecBackEX::Form_Load()
{
    b = BackPagePrint();
    b.conn = core::state().mConnExport.get();
    vp3.setFontName(QStringLiteral("Cordia New"));
    vp3.setFontSize(12);
    b.vp = &vp3;
    b.opt = ReadBackPageOptions();
    mLoaded = true;
}

void PrnDecBackEX::Form_Activate()
{
    if (!mLoaded || b.page.TPage != 0)
        return;
    // Marks the composition as begun before any other work, so an activation that arrives while it
    // runs returns at the test above. The real page count replaces the mark at the end.
    b.page.TPage = -1;
    // Front pages and the status-code switch of the print window.
    if (mSession.printLoaded()) {
        PrintDecEX& p = mSession.printWindow();
        if (p.w.page.TPage != 0)
            b.page.mDecTotPage = p.w.page.TPage;
        b.opt.mPrintStatus = p.w.opt.Check4;
    } else if (b.page.mDecTotPage == 0) {
        // With no print window loaded, one is run here just to count the front pages. Its count,
        // status switch and issues must be copied before unloadPrint, because p refers to the
        // session's window.
        PrintDecEX& p = mSession.printWindow();
        p.w.data.refno = txtRefNo;
        p.w.road.mPrinter = false;
        p.Form_Activate();
        b.page.mDecTotPage = p.w.page.TPage;
        b.opt.mPrintStatus = p.w.opt.Check4;
        for (const ComposeIssue& i : p.w.log.issues)
            b.log.issues.append(i);
        mSession.unloadPrint();
    }
    // mRsopen and rsPrnOpen keep the declaration and its texts from being read again once they are
    // in b; Form_Unload clears both flags together with the data.
    if (!mRsopen) {
        if (!LoadBackPageDeclaration(b.data, *b.conn, txtRefNo, b.log)) {
            mSession.env.Say(notFound(txtRefNo), platform::mb::OKOnly);
            mSession.unloadBack();
            return;
        }
        mRsopen = true;
    }
    if (!rsPrnOpen && LoadBackPageTexts(b.data, *b.conn, b.log))
        rsPrnOpen = true;
    LoadBackPageStatus(b.data, *b.conn);
    platform::PageCanvas* canvas = &vp3;
    if (!mForm) {
        vp3.setVisible(false);
        vp3.setDocumentName(QStringLiteral("Export Declaration (Back)"));
    } else {
        canvas = mForm;
        b.page.mDecTotPage = 0;
    }
    mComposeIntoCaller = mForm != nullptr;
    canvas->setVisible(true);
    ComposeBackPages(b, *canvas, mComposeIntoCaller);
    b.page.TPage = canvas->pageCount();
}

// Composes again from what b already holds, without reading the database, and in the same mode as
// the last activation.
void PrnDecBackEX::Compose()
{
    if (b.vp)
        ComposeBackPages(b, *b.vp, mComposeIntoCaller);
}

void PrnDecBackEX::Form_Unload()
{
    if (!mLoaded)
        return;
    b.data.userTexts.clear();
    rsPrnOpen = false;
    b.data.hdec = platform::DbRow();
    mRsopen = false;
    mLoaded = false;
    // This comes last because mBack holds this very object and unloading may release it. mLoaded
    // is already false, so a nested Form_Unload returns at once.
    if (mSession.mBack.get() == this)
        mSession.unloadBack();
}

}  // namespace decprint
