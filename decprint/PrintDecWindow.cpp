// Loading, activation and the page driver of the declaration print window (frmPrintDecEX)
// without its widgets; the session that holds it and the back-page window.
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/DecPrintSession.h"
#include "decprint/DeclarationCompose.h"
#include "platform/Prompter.h"

namespace decprint {
namespace {

const QString kProc = QStringLiteral("(Form) frmPrintDec1::Sub ");

}  // namespace

// Unattended, the text is recorded instead of shown. A Yes/No question is then answered No
// whatever its default button, other styles by their default answer.
int DecPrintEnv::Say(const QString& text, int style)
{
    if (!unattended)
        return platform::MsgBox(text, style);
    messages.append(text);
    return (style & platform::mb::ButtonsMask) == platform::mb::YesNo ? int(platform::mb::No)
                                                                      : platform::DefaultAnswerOf(style);
}

// Front pages: page 1 carries items 1 to 3, every further page 5.
int FrontPageCount(int items)
{
    if (items <= 3)
        return 1;
    // Adding 4 rounds the division up: 8 items give 1 + 9 / 5 = 2 pages, 9 items give 1 + 10 / 5 =
    // 3.
    return 1 + (items - 3 + 4) / 5;
}

PrintDecEX::PrintDecEX(DecPrintSession& session)
    : vp(session.env.measurer ? session.env.measurer : platform::DefaultTextMeasurer()), mSession(session)
{
}

void PrintDecEX::Form_Load()
{
    const core::ProgramState& s = core::state();
    // Starting from a fresh value drops everything of an earlier declaration, so the canvas
    // pointer and the road's settings must be set after it.
    w = DeclarationPrint();
    w.vp = &vp;
    w.road.bUnattended = mSession.env.unattended;
    vp.setFontName(s.mFontName1.isEmpty() ? QStringLiteral("Cordia New") : s.mFontName1);
    vp.setFontSize(12);
    bConnFailed = false;
    // Set before the connections are tested, because Form_Unload does nothing for a window not
    // marked as loaded.
    mLoaded = true;
    if (!s.mConnOwn || !s.mConnExport) {
        // Without both databases the window cannot work: it unloads at once.
        bConnFailed = true;
        unloadSelf();
        return;
    }
    w.db.mConnData = s.mConnExport.get();
    w.db.mConnOwnDb = s.mConnOwn.get();
    w.db.mConnRef = s.mConnRef.get();
    rsPrnOpen = false;
    w.road.mPrintPreForm = false;
    w.road.mPrinter = false;
    mRsopen = false;
    // Zero pages marks the declaration as not yet read; Form_Activate loads only in that state.
    w.page.TPage = 0;
    Command2Visible = s.mCustVariantZAR.compare(QLatin1String("ZAR"), Qt::CaseInsensitive) == 0;
    Command7Visible = s.bGetSettingDB;
    SetAccess1();
    w.memo.bMemoRows = false;
}

void PrintDecEX::SetAccess1()
{
    const core::ProgramState& s = core::state();
    if (!s.bGetSettingDB)
        return;
    // The right to change the print settings is the user's p12 of the own database; a user
    // without a row there has no right.
    bool right = false;
    // The right starts as false and is granted only by the query's last step, so a query that
    // fails under Trap leaves the settings locked.
    Trap(w, kProc + QStringLiteral("SetAccess1"), [&] {
        const platform::Recordset r =
            w.db.mConnOwnDb->Query(QStringLiteral("select p12 from username where uname=?"), {s.mUserName});
        right = !r.IsEOF() && MyFunc::dfNumber(r.Field(QStringLiteral("p12"))).toDouble() != 0;
    });
    if (!right) {
        settingsLocked = true;
        Command7Visible = false;
    }
}

// A window held by the session must leave through it, so that the session's pointer is cleared and
// the object retired; any other window just unloads itself.
void PrintDecEX::unloadSelf()
{
    if (mSession.mPrint.get() == this)
        mSession.unloadPrint();
    else
        Form_Unload();
}

void PrintDecEX::Form_Activate()
{
    // Activation can come repeatedly; once pages are counted, or after unloading, it must not read
    // the declaration again.
    if (!mLoaded || w.page.TPage != 0)
        return;
    if (bConnFailed) {
        unloadSelf();
        return;
    }
    DeclarationLoadHooks hooks;
    hooks.unattended = mSession.env.unattended;
    hooks.say = [this](const QString& text, int style) { return mSession.env.Say(text, style); };
    hooks.getOption1 = mSession.env.getOption1;
    hooks.getPrinterCtrl = mSession.env.getPrinterCtrl;
    // The loader asks for the back page count through this hook, so ChkDecBack runs while w is
    // still being filled.
    hooks.countBackPages = [this](DeclarationPrint&) { return ChkDecBack(); };
    const DeclarationLoadResult loaded = LoadDeclarationPrint(w, w.data.refno, hooks);
    if (loaded.brokerUsed)
        Check3Visible = false;
    if (w.data.customerRead && core::state().bGetSettingDB)
        customerLabel = QStringLiteral(u"รหัสบริษัท : ") + w.data.mCmcode;
    // Records that the declaration was found, even when the load is then refused for another
    // reason.
    if (loaded.status != DeclarationLoadResult::NotFound)
        mRsopen = true;
    if (loaded.status != DeclarationLoadResult::Loaded) {
        mSession.env.Say(loaded.message, platform::mb::OKOnly);
        unloadSelf();
        return;
    }
    Command6Visible = loaded.correctionShown;
    SSCommand1Enabled = loaded.paymentEnabled;
    rsPrnOpen = w.data.userTextsRead;
    vp.setDocumentName(QStringLiteral("Export Declaration "));
    cmbPercent = QStringLiteral("100%");
    cmbZoomMode = QStringLiteral("PageWidth");
    // The pages are prepared once per load, before the first one is composed.
    PrepareDeclarationPages(w, vp);
    vp.setVisible(true);
    ComposeDeclarationPage(w, 1, vp);
}

// The caller's number is replaced by the one the composer returns.
void PrintDecEX::GoToPage(int& nPage) { nPage = ComposeDeclarationPage(w, nPage, vp); }

void PrintDecEX::cmdFirst_Click() { ComposeDeclarationPage(w, 1, vp); }

int PrintDecEX::ChkDecBack()
{
    // Tested first because backWindow() would create and load a back window merely to count its
    // pages.
    if (!mSession.backLoaded())
        return CountBackPages(mSession.env, w);
    return mSession.backWindow().b.page.mDecBackTotPage;
}

void PrintDecEX::SetPaperA4()
{
    w.opt.bPaperA4 = true;
    w.opt.bCustomsLayout = false;
    w.opt.optCscard_iss_date = false;
    w.opt.optCscard_exp_date = false;
}

void PrintDecEX::Form_Unload()
{
    if (!mLoaded)
        return;
    // Cleared before the rest, because unloadPrint below calls Form_Unload again; that second call
    // then returns at the check above.
    mLoaded = false;
    // The memo rows live in memory only: dec_prn5 belongs to the sibling export system and
    // printing never reads, writes or deletes its rows.
    w.data.userTexts.clear();
    rsPrnOpen = false;
    w.data.hdec = platform::DbRow();
    mRsopen = false;
    if (mSession.mPrint.get() == this)
        mSession.unloadPrint();
}

// --- session ---------------------------------------------------------------------------------

PrintDecEX& DecPrintSession::printWindow()
{
    // An unloaded window is never reused: a new one takes its place and the old one is retired
    // rather than destroyed, so references handed out earlier stay valid.
    if (!mPrint || !mPrint->loaded()) {
        if (mPrint)
            mRetiredPrint.push_back(std::move(mPrint));
        mPrint = std::make_unique<PrintDecEX>(*this);
        // Form_Load may unload the window at once, which moves it out of mPrint and leaves that
        // null. The reference still reaches the object, now in the retired list.
        PrintDecEX& p = *mPrint;
        p.Form_Load();
        return p;
    }
    return *mPrint;
}

PrnDecBackEX& DecPrintSession::backWindow()
{
    if (!mBack || !mBack->loaded()) {
        if (mBack)
            mRetiredBack.push_back(std::move(mBack));
        mBack = std::make_unique<PrnDecBackEX>(*this);
        mBack->Form_Load();
    }
    return *mBack;
}

void DecPrintSession::unloadPrint()
{
    if (!mPrint)
        return;
    // Moved out before unloading, so that Form_Unload no longer finds itself in mPrint and does
    // not call back here. The object is kept because one of its own methods may be what called
    // this.
    std::unique_ptr<PrintDecEX> p = std::move(mPrint);
    p->Form_Unload();
    mRetiredPrint.push_back(std::move(p));
}

void DecPrintSession::unloadBack()
{
    if (!mBack)
        return;
    // Same order as in unloadPrint: backLoaded and backWindow must not meet a window that is
    // halfway through unloading.
    std::unique_ptr<PrnDecBackEX> p = std::move(mBack);
    p->Form_Unload();
    mRetiredBack.push_back(std::move(p));
}

}  // namespace decprint
