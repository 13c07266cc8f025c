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
    if constexpr (requires { w.bUnattended = on; })
        w.bUnattended = on;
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
    w = DecPrintState();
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
    w.mConnData = s.mConnExport.get();
    w.mConnOwnDb = s.mConnOwn.get();
    w.mConnRef = s.mConnRef.get();
    w.rsPrnOpen = false;
    w.mPrintPreForm = false;
    w.mPrinter = false;
    w.mRsopen = false;
    w.TPage = 0;
    Command2Visible = s.mCustVariantZAR.compare(QLatin1String("ZAR"), Qt::CaseInsensitive) == 0;
    Command7Visible = s.bGetSettingDB;
    SetAccess1();
    w.bMemoRows = false;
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
            w.mConnOwnDb->Query(QStringLiteral("select p12 from username where uname=?"), {s.mUserName});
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
    if (!mLoaded || w.TPage != 0)
        return;
    const QString proc = kProc + QStringLiteral("Form_Activate");
    platform::Connection& db = *w.mConnData;
    const QString ref = w.txtRefNo;
    if (bConnFailed) {
        unloadSelf();
        return;
    }
    if (!w.mRsopen) {
        Trap(w, proc, [&] {
            const platform::Recordset r = db.Query(QStringLiteral("select usebroker from consedi"));
            if (!r.IsEOF() && MyFunc::dfNumber(r.Field(QStringLiteral("usebroker"))).toDouble() != 0)
                Check3Visible = false;
        });
        bool found = false;
        Trap(w, proc, [&] {
            if (db.Query(QStringLiteral("select refno from ddec where refno=?"), {ref}).IsEOF())
                return;
            w.rs = db.Query(QStringLiteral("select * from hdec where refno=?"), {ref});
            found = !w.rs.IsEOF();
        });
        if (!found) {
            mSession.env.Say(notFound(ref), platform::mb::OKOnly);
            unloadSelf();
            return;
        }
        w.mMawb.clear();
        w.mFblN.clear();
        w.mPackU.clear();
        w.mGrowU.clear();
        w.mOthChgText.clear();
        w.mTotPack = 0;
        platform::Recordset inv;
        Trap(w, proc, [&] {
            inv = db.Query(QStringLiteral("select gendec,usebroker,usebroker2,mawb,fbl_n,packu,totpack,growu,invnoopt,"
                                          "AEO_REFNO_OPTION,cmcode,eximdate,DETAIL_OTHCHG from inv_hdr where refno=?"),
                           {ref});
        });
        w.mRsopen = true;
        if (!inv.IsEOF()) {
            bool refused = false;
            Trap(w, proc, [&] {
                w.mEximDate = inv.Field(QStringLiteral("eximdate"));
                if (MyFunc::dfStr(inv.Field(QStringLiteral("gendec"))).compare(QLatin1String("N"), Qt::CaseInsensitive)
                    != 0)
                    return;
                const QString recStat = MyFunc::dfVntToTrimStr(w.rs.Field(QStringLiteral("rec_stat")));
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
                w.mCmcode = MyFunc::dfStr(inv.Field(QStringLiteral("cmcode")));
                if (core::state().bGetSettingDB)
                    customerLabel = QStringLiteral(u"รหัสบริษัท : ") + w.mCmcode;
                if (MyFunc::dfNumber(inv.Field(QStringLiteral("usebroker"))).toDouble() != 0)
                    Check3Visible = false;
                const QString mawb = MyFunc::dfStr(inv.Field(QStringLiteral("mawb")));
                if (!mawb.isEmpty())
                    w.mMawb = mawb;
                const QString fbl = MyFunc::dfStr(inv.Field(QStringLiteral("fbl_n")));
                if (!fbl.isEmpty())
                    w.mFblN = fbl;
                w.mTotPack = MyFunc::dfNumber(inv.Field(QStringLiteral("totpack"))).toDouble();
                w.mPackU = MyFunc::dfStr(inv.Field(QStringLiteral("packu")));
                w.mGrowU = MyFunc::dfStr(inv.Field(QStringLiteral("growu")));
                w.mInvNoOpt = MyFunc::dfNumber(inv.Field(QStringLiteral("invnoopt"))).toInt();
                if (w.mInvNoOpt != 0 && db.Query(QStringLiteral("select * from invnoseq where refno=?"), {ref}).IsEOF())
                    w.mInvNoOpt = 0;
                w.bInvNoSeq = w.mInvNoOpt != 0;
                w.bUseBroker2 = MyFunc::dfNumber(inv.Field(QStringLiteral("usebroker2"))).toDouble() != 0;
                w.mAeoRefnoOption = MyFunc::dfNumber(inv.Field(QStringLiteral("AEO_REFNO_OPTION"))).toInt();
                w.mOthChgText = MyFunc::dfStr(inv.Field(QStringLiteral("DETAIL_OTHCHG"))).trimmed();
            });
        }
        if (mSession.env.getOption1)
            Trap(w, kProc + QStringLiteral("GetOption1"), [&] { mSession.env.getOption1(w); });
        w.mOthChgLabel = !w.mOthChgText.isEmpty() && w.opt.optPrnOthchInvHdr ? w.mOthChgText + QLatin1Char(' ')
                                                                             : QStringLiteral("OTH.");
        Trap(w, proc, [&] {
            const QString decNo = MyFunc::dfStr(w.rs.Field(QStringLiteral("dec_no")));
            const double cancel = MyFunc::dfNumber(w.rs.Field(QStringLiteral("Cancel"))).toDouble();
            Command6Visible = !(MyFunc::dfStr(w.rs.Field(QStringLiteral("tran_mode"))) != QLatin1String("4")
                                || decNo < QLatin1String("0") || cancel == -1);
            w.opt.Check3 = MyFunc::dfNumber(w.rs.Field(QStringLiteral("printshipping"))).toDouble() != 0 ? 1 : 0;
        });
    }
    // From here the work runs on the open declaration row.
    Trap(w, proc, [&] {
        w.mCcCode.clear();
        w.mImpCode.clear();
        if (MyFunc::dfNumber(w.rs.Field(QStringLiteral("usecompen"))).toDouble() == 1
            && !MyFunc::dfStr(w.rs.Field(QStringLiteral("cc_code"))).isEmpty())
            w.mCcCode = MyFunc::dfStr(w.rs.Field(QStringLiteral("cc_code")));
        if (MyFunc::dfNumber(w.rs.Field(QStringLiteral("Use19"))).toDouble() == 1
            && !MyFunc::dfStr(w.rs.Field(QStringLiteral("imp_code"))).isEmpty())
            w.mImpCode = MyFunc::dfStr(w.rs.Field(QStringLiteral("imp_code")));
    });
    Trap(w, proc, [&] {
        if (MyFunc::dfStr(w.rs.Field(QStringLiteral("dec_no"))).isEmpty()
            || MyFunc::dfNumber(w.rs.Field(QStringLiteral("Cancel"))).toDouble() != 0
            || MyFunc::dfNumber(w.rs.Field(QStringLiteral("total_tax"))).toDouble()
                       + MyFunc::dfNumber(w.rs.Field(QStringLiteral("deposit"))).toDouble()
                   == 0)
            SSCommand1Enabled = false;
    });
    const QString r = MyFunc::dfStr(w.rs.Field(QStringLiteral("refno")));
    bool counted = false;
    Trap(w, proc, [&] {
        const platform::Recordset c =
            db.Query(QStringLiteral("select count(item) as NoOfItem from ddec where refno=?"), {r});
        if (c.IsEOF())
            return;
        w.TRec = MyFunc::dfNumber(c.Field(QStringLiteral("NoOfItem"))).toInt();
        counted = true;
    });
    if (!counted) {
        mSession.env.Say(notFound(r), platform::mb::OKOnly);
        unloadSelf();
        return;
    }
    w.TPage = FrontPageCount(w.TRec);
    w.mItemPages = w.TPage;
    if (!w.rsPrnOpen) {
        Trap(w, proc, [&] {
            w.rsPrn = db.Query(QStringLiteral("select * from DEC_PRN where refno=?"), {r});
            w.mPrnTextCount = 0;
            for (w.rsPrn.MoveFirst(); !w.rsPrn.IsEOF(); w.rsPrn.MoveNext())
                ++w.mPrnTextCount;
            w.rsPrnOpen = true;
        });
        if (w.rsPrnOpen && w.opt.bCustomsLayout)
            ChkDecBack();
    }
    w.CurPage = 1;
    if (mSession.env.getPrinterCtrl)
        Trap(w, kProc + QStringLiteral("GetPrinterCtrl"), [&] { mSession.env.getPrinterCtrl(w); });
    vp.setDocumentName(QStringLiteral("Export Declaration "));
    cmbPercent = QStringLiteral("100%");
    cmbZoomMode = QStringLiteral("PageWidth");
    w.mMemoFontSize = 0;
    vp.setVisible(false);
    DoDocument(w);
    CreatePrnMemo(w);
    vp.setVisible(true);
    w.CurPage = 1;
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
    if (nPage > w.TPage)
        nPage = w.TPage;
    w.StartItem = (nPage - 2) * 5 + 4;
    w.CurPage = nPage;
    if (w.CurPage == 1)
        DoDocument(w);
    else
        DoDocument2(w);
}

void PrintDecEX::cmdFirst_Click()
{
    w.CurPage = 1;
    w.StartItem = 1;
    DoDocument(w);
}

void PrintDecEX::ChkDecBack()
{
    w.mBackPages = 0;
    if (!mSession.backLoaded()) {
        PrnDecBackEX& back = mSession.backWindow();
        back.b.txtRefNo = w.txtRefNo;
        back.b.mPrinter = false;
        back.Form_Activate();
        w.mBackPages = back.b.mDecBackTotPage;
        for (const ComposeIssue& i : back.b.issues)
            w.issues.append(i);
        mSession.unloadBack();
    } else {
        w.mBackPages = mSession.backWindow().b.mDecBackTotPage;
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
    w.rsPrn = platform::Recordset();
    w.rsPrnOpen = false;
    w.rs = platform::Recordset();
    w.mRsopen = false;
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
