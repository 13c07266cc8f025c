// Loading and activation of the back-page window (frmPrnDecBackEX) without its widgets.
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decprint/DecPrintSession.h"
#include "platform/Prompter.h"
#include "platform/UserSettings.h"

namespace decprint {
namespace {

const QString kProc = QStringLiteral("(Form) frmPrnDecBack::Sub ");

QString option(const char* key)
{
    return platform::GetSetting(QStringLiteral("VIZADAROD"), QStringLiteral("DECL"), QLatin1String(key));
}

}  // namespace

PrnDecBackEX::PrnDecBackEX(DecPrintSession& session)
    : vp3(session.env.measurer ? session.env.measurer : platform::DefaultTextMeasurer()), mSession(session)
{
}

void PrnDecBackEX::Form_Load()
{
    b = BackState();
    b.mDecTotPage = 0;
    b.mDecBackTotPage = 0;
    b.mPrintMemo = true;
    b.conn = core::state().mConnExport.get();
    vp3.setFontName(QStringLiteral("Cordia New"));
    vp3.setFontSize(12);
    b.vp = &vp3;
    const QString cardOpt = option("PRINTCSCARDOPT");
    b.mCardOpt = cardOpt == QLatin1String("1")   ? 1
                 : cardOpt == QLatin1String("2") ? 2
                 : cardOpt == QLatin1String("4") ? 4
                                                 : 0;
    b.mPrintCardId = option("PRINTCARDID") != QLatin1String("1");
    b.mPrintDecBackRele1 = option("PRINTDECBACKRELE1") == QLatin1String("1");
    b.mPrintReleLoad = option("PRINTRELELOAD") == QLatin1String("2") ? 2 : 1;
    mLoaded = true;
}

void PrnDecBackEX::Form_Activate()
{
    if (!mLoaded || b.TPage != 0)
        return;
    b.TPage = -1;
    const QString proc = kProc + QStringLiteral("Form_Activate");
    // Front pages and the status-code switch of the print window.
    if (mSession.printLoaded()) {
        PrintDecEX& p = mSession.printWindow();
        if (p.w.page.TPage != 0)
            b.mDecTotPage = p.w.page.TPage;
        b.mPrintStatus = p.w.opt.Check4;
    } else if (b.mDecTotPage == 0) {
        PrintDecEX& p = mSession.printWindow();
        p.w.data.refno = b.txtRefNo;
        p.w.road.mPrinter = false;
        p.Form_Activate();
        b.mDecTotPage = p.w.page.TPage;
        b.mPrintStatus = p.w.opt.Check4;
        for (const ComposeIssue& i : p.w.log.issues)
            b.issues.append(i);
        mSession.unloadPrint();
    }
    if (!b.mRsopen) {
        try {
            b.rs = b.conn->Query(QStringLiteral("select * from hdec where refno=?"), {b.txtRefNo});
        } catch (const platform::Error& e) {
            b.issues.append({proc, e.description()});
        }
        if (b.rs.IsEOF()) {
            mSession.env.Say(QStringLiteral(u"ไม่พบข้อมูลใบขนฯ Ref. No. : ") + b.txtRefNo, platform::mb::OKOnly);
            mSession.unloadBack();
            return;
        }
        b.mRsopen = true;
    }
    if (!b.rsPrnOpen) {
        try {
            b.rsPrn = b.conn->Query(QStringLiteral("select * from DEC_PRN3 where refno=?"),
                                    {b.rs.Field(QStringLiteral("refno"))});
            b.mPrnTextCount = 0;
            for (b.rsPrn.MoveFirst(); !b.rsPrn.IsEOF(); b.rsPrn.MoveNext())
                ++b.mPrnTextCount;
            b.rsPrnOpen = true;
        } catch (const platform::Error& e) {
            b.issues.append({proc, e.description()});
        }
    }
    if (!mForm) {
        b.vp = &vp3;
        b.composeIntoCaller = false;
        vp3.setVisible(false);
        vp3.setDocumentName(QStringLiteral("Export Declaration (Back)"));
    } else {
        b.vp = mForm;
        b.composeIntoCaller = true;
        b.mDecTotPage = 0;
    }
    b.vp->setVisible(true);
    back::DoDocument(b);
    b.TPage = b.vp->pageCount();
}

void PrnDecBackEX::Form_Unload()
{
    if (!mLoaded)
        return;
    b.rsPrn = platform::Recordset();
    b.rsPrnOpen = false;
    b.rs = platform::Recordset();
    b.mRsopen = false;
    mLoaded = false;
    if (mSession.mBack.get() == this)
        mSession.unloadBack();
}

}  // namespace decprint
