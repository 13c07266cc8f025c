// Loading, activation and the page driver of the declaration print window (frmPrintDecEX)
// without its widgets; the session that holds it and the back-page window.
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/items/ContinuationPage.h"
#include "decprint/DecPrintSession.h"
#include "decprint/front/FrontPage.h"
#include "platform/Prompter.h"

namespace decprint {
namespace {

const QString kProc = QStringLiteral("(Form) frmPrintDec1::Sub ");

QString notFound(const QString& ref) { return QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : ") + ref; }

// Tells the page composers that nothing may be written back (unattended road), where the state
// has that switch.
template <class State> void markUnattended(State& w, bool on)
{
    if constexpr (requires { w.road.bUnattended = on; })
        w.road.bUnattended = on;
}

}  // namespace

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
    return 1 + (items - 3 + 4) / 5;
}

PrintDecEX::PrintDecEX(DecPrintSession& session)
    : vp(session.env.measurer ? session.env.measurer : platform::DefaultTextMeasurer()), mSession(session)
{
}

void PrintDecEX::Form_Load()
{
    const core::ProgramState& s = core::state();
    w = DeclarationPrint();
    w.vp = &vp;
    markUnattended(w, mSession.env.unattended);
    vp.setFontName(s.mFontName1.isEmpty() ? QStringLiteral("Cordia New") : s.mFontName1);
    vp.setFontSize(12);
    bConnFailed = false;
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

void PrintDecEX::unloadSelf()
{
    if (mSession.mPrint.get() == this)
        mSession.unloadPrint();
    else
        Form_Unload();
}

void PrintDecEX::Form_Activate()
{
    if (!mLoaded || w.page.TPage != 0)
        return;
    const QString proc = kProc + QStringLiteral("Form_Activate");
    platform::Connection& db = *w.db.mConnData;
    const QString ref = w.data.refno;
    if (bConnFailed) {
        unloadSelf();
        return;
    }
    if (!mRsopen) {
        Trap(w, proc, [&] {
            const platform::Recordset r = db.Query(QStringLiteral("select usebroker from consedi"));
            if (!r.IsEOF() && MyFunc::dfNumber(r.Field(QStringLiteral("usebroker"))).toDouble() != 0)
                Check3Visible = false;
        });
        bool found = false;
        Trap(w, proc, [&] {
            if (db.Query(QStringLiteral("select refno from ddec where refno=?"), {ref}).IsEOF())
                return;
            w.data.hdec = platform::DbRow::First(db.Query(QStringLiteral("select * from hdec where refno=?"), {ref}));
            found = !w.data.hdec.IsEmpty();
        });
        if (!found) {
            mSession.env.Say(notFound(ref), platform::mb::OKOnly);
            unloadSelf();
            return;
        }
        w.data.mMawb.clear();
        w.data.mFblN.clear();
        w.data.mPackU.clear();
        w.data.mGrowU.clear();
        w.data.mOthChgText.clear();
        w.data.mTotPack = 0;
        platform::Recordset inv;
        Trap(w, proc, [&] {
            inv = db.Query(QStringLiteral("select gendec,usebroker,usebroker2,mawb,fbl_n,packu,totpack,growu,invnoopt,"
                                          "AEO_REFNO_OPTION,cmcode,eximdate,DETAIL_OTHCHG from inv_hdr where refno=?"),
                           {ref});
        });
        mRsopen = true;
        if (!inv.IsEOF()) {
            bool refused = false;
            Trap(w, proc, [&] {
                w.data.mEximDate = inv.Field(QStringLiteral("eximdate"));
                if (MyFunc::dfStr(inv.Field(QStringLiteral("gendec"))).compare(QLatin1String("N"), Qt::CaseInsensitive)
                    != 0)
                    return;
                const QString recStat = MyFunc::dfVntToTrimStr(w.data.hdec.Field(QStringLiteral("rec_stat")));
                bool generated = false;
                // An unattended session asks nothing and leaves inv_hdr as it is.
                if (!mSession.env.unattended && !recStat.isEmpty()
                    && QStringLiteral("AWOS").contains(recStat, Qt::CaseInsensitive)) {
                    const int answer =
                        mSession.env.Say(QStringLiteral(u"รายการนี้ได้ส่งไปกรมศุลฯแล้ว แต่สถานะเป็น ยังไม่ได้สร้างใบขน\r\n"
                                                        u"ต้องการแก้สถานะเป็น สร้างใบขนแล้ว หรือไม่?"),
                                         platform::mb::YesNo);
                    if (answer == platform::mb::Yes) {
                        db.Execute(QStringLiteral("update inv_hdr set gendec='Y' where refno=?"), {ref});
                        generated = true;
                    }
                }
                if (!generated)
                    refused = true;
            });
            if (refused) {
                mSession.env.Say(QStringLiteral(u"ต้องสร้างใบขนก่อน"), platform::mb::OKOnly);
                unloadSelf();
                return;
            }
            Trap(w, proc, [&] {
                w.data.mCmcode = MyFunc::dfStr(inv.Field(QStringLiteral("cmcode")));
                if (core::state().bGetSettingDB)
                    customerLabel = QStringLiteral(u"รหัสบริษัท : ") + w.data.mCmcode;
                if (MyFunc::dfNumber(inv.Field(QStringLiteral("usebroker"))).toDouble() != 0)
                    Check3Visible = false;
                const QString mawb = MyFunc::dfStr(inv.Field(QStringLiteral("mawb")));
                if (!mawb.isEmpty())
                    w.data.mMawb = mawb;
                const QString fbl = MyFunc::dfStr(inv.Field(QStringLiteral("fbl_n")));
                if (!fbl.isEmpty())
                    w.data.mFblN = fbl;
                w.data.mTotPack = MyFunc::dfNumber(inv.Field(QStringLiteral("totpack"))).toDouble();
                w.data.mPackU = MyFunc::dfStr(inv.Field(QStringLiteral("packu")));
                w.data.mGrowU = MyFunc::dfStr(inv.Field(QStringLiteral("growu")));
                w.data.mInvNoOpt = MyFunc::dfNumber(inv.Field(QStringLiteral("invnoopt"))).toInt();
                if (w.data.mInvNoOpt != 0
                    && db.Query(QStringLiteral("select * from invnoseq where refno=?"), {ref}).IsEOF())
                    w.data.mInvNoOpt = 0;
                w.data.bInvNoSeq = w.data.mInvNoOpt != 0;
                w.data.bUseBroker2 = MyFunc::dfNumber(inv.Field(QStringLiteral("usebroker2"))).toDouble() != 0;
                w.data.mAeoRefnoOption = MyFunc::dfNumber(inv.Field(QStringLiteral("AEO_REFNO_OPTION"))).toInt();
                w.data.mOthChgText = MyFunc::dfStr(inv.Field(QStringLiteral("DETAIL_OTHCHG"))).trimmed();
            });
        }
        if (mSession.env.getOption1)
            Trap(w, kProc + QStringLiteral("GetOption1"), [&] { mSession.env.getOption1(w); });
        w.data.mOthChgLabel = !w.data.mOthChgText.isEmpty() && w.opt.optPrnOthchInvHdr
                                  ? w.data.mOthChgText + QLatin1Char(' ')
                                  : QStringLiteral("OTH.");
        Trap(w, proc, [&] {
            const QString decNo = MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("dec_no")));
            const double cancel = MyFunc::dfNumber(w.data.hdec.Field(QStringLiteral("Cancel"))).toDouble();
            Command6Visible = !(MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("tran_mode"))) != QLatin1String("4")
                                || decNo < QLatin1String("0") || cancel == -1);
            w.opt.Check3 = MyFunc::dfNumber(w.data.hdec.Field(QStringLiteral("printshipping"))).toDouble() != 0 ? 1 : 0;
        });
    }
    // From here the work runs on the open declaration row.
    Trap(w, proc, [&] {
        w.data.mCcCode.clear();
        w.data.mImpCode.clear();
        if (MyFunc::dfNumber(w.data.hdec.Field(QStringLiteral("usecompen"))).toDouble() == 1
            && !MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("cc_code"))).isEmpty())
            w.data.mCcCode = MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("cc_code")));
        if (MyFunc::dfNumber(w.data.hdec.Field(QStringLiteral("Use19"))).toDouble() == 1
            && !MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("imp_code"))).isEmpty())
            w.data.mImpCode = MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("imp_code")));
    });
    Trap(w, proc, [&] {
        if (MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("dec_no"))).isEmpty()
            || MyFunc::dfNumber(w.data.hdec.Field(QStringLiteral("Cancel"))).toDouble() != 0
            || MyFunc::dfNumber(w.data.hdec.Field(QStringLiteral("total_tax"))).toDouble()
                       + MyFunc::dfNumber(w.data.hdec.Field(QStringLiteral("deposit"))).toDouble()
                   == 0)
            SSCommand1Enabled = false;
    });
    const QString r = MyFunc::dfStr(w.data.hdec.Field(QStringLiteral("refno")));
    bool counted = false;
    Trap(w, proc, [&] {
        const platform::Recordset c =
            db.Query(QStringLiteral("select count(item) as NoOfItem from ddec where refno=?"), {r});
        if (c.IsEOF())
            return;
        w.data.TRec = MyFunc::dfNumber(c.Field(QStringLiteral("NoOfItem"))).toInt();
        counted = true;
    });
    if (!counted) {
        mSession.env.Say(notFound(r), platform::mb::OKOnly);
        unloadSelf();
        return;
    }
    w.page.TPage = FrontPageCount(w.data.TRec);
    w.page.mItemPages = w.page.TPage;
    if (!rsPrnOpen) {
        Trap(w, proc, [&] {
            w.data.userTexts = db.Query(QStringLiteral("select * from DEC_PRN where refno=?"), {r});
            w.data.mPrnTextCount = 0;
            for (w.data.userTexts.MoveFirst(); !w.data.userTexts.IsEOF(); w.data.userTexts.MoveNext())
                ++w.data.mPrnTextCount;
            rsPrnOpen = true;
        });
        if (rsPrnOpen && w.opt.bCustomsLayout)
            ChkDecBack();
    }
    w.page.CurPage = 1;
    if (mSession.env.getPrinterCtrl)
        Trap(w, kProc + QStringLiteral("GetPrinterCtrl"), [&] { mSession.env.getPrinterCtrl(w); });
    vp.setDocumentName(QStringLiteral("Export Declaration "));
    cmbPercent = QStringLiteral("100%");
    cmbZoomMode = QStringLiteral("PageWidth");
    vp.setVisible(false);
    DoDocument(w);
    CreatePrnMemo(w);
    vp.setVisible(true);
    w.page.CurPage = 1;
    DoDocument(w);
}

void PrintDecEX::GoToPage(int& nPage)
{
    if (nPage < 1)
        nPage = 1;
    if (nPage == 1) {
        cmdFirst_Click();
        return;
    }
    if (nPage > w.page.TPage)
        nPage = w.page.TPage;
    w.page.StartItem = (nPage - 2) * 5 + 4;
    w.page.CurPage = nPage;
    if (w.page.CurPage == 1)
        DoDocument(w);
    else
        DoDocument2(w);
}

void PrintDecEX::cmdFirst_Click()
{
    w.page.CurPage = 1;
    w.page.StartItem = 1;
    DoDocument(w);
}

void PrintDecEX::ChkDecBack()
{
    w.page.mBackPages = 0;
    if (!mSession.backLoaded()) {
        PrnDecBackEX& back = mSession.backWindow();
        back.b.txtRefNo = w.data.refno;
        back.b.mPrinter = false;
        back.Form_Activate();
        w.page.mBackPages = back.b.mDecBackTotPage;
        for (const ComposeIssue& i : back.b.issues)
            w.log.issues.append(i);
        mSession.unloadBack();
    } else {
        w.page.mBackPages = mSession.backWindow().b.mDecBackTotPage;
    }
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
    mLoaded = false;
    // The memo rows live in memory only: dec_prn5 belongs to the sibling export system and
    // printing never reads, writes or deletes its rows.
    w.data.userTexts = platform::Recordset();
    rsPrnOpen = false;
    w.data.hdec = platform::DbRow();
    mRsopen = false;
    if (mSession.mPrint.get() == this)
        mSession.unloadPrint();
}

// --- session ---------------------------------------------------------------------------------

PrintDecEX& DecPrintSession::printWindow()
{
    if (!mPrint || !mPrint->loaded()) {
        if (mPrint)
            mRetiredPrint.push_back(std::move(mPrint));
        mPrint = std::make_unique<PrintDecEX>(*this);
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
    std::unique_ptr<PrintDecEX> p = std::move(mPrint);
    p->Form_Unload();
    mRetiredPrint.push_back(std::move(p));
}

void DecPrintSession::unloadBack()
{
    if (!mBack)
        return;
    std::unique_ptr<PrnDecBackEX> p = std::move(mBack);
    p->Form_Unload();
    mRetiredBack.push_back(std::move(p));
}

}  // namespace decprint
