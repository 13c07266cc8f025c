// The editor's points of contact with the lines taken from an export declaration: the reference
// of the declaration number, the warning on lines left as declared (UnchangedLines) and the fill
// from an export declaration (ExportCopy).
#include "shortdecl/windows/frmShort.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shortdecl/ExportCopy.h"
#include "shortdecl/FormShortSupport.h"
#include "shortdecl/UnchangedLines.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QRadioButton>

using namespace shortdecl;
using namespace FormShortSupport;
namespace mb = platform::mb;

bool frmShort::GetRef() { return UnchangedLines::GetRef(Text1->text(), mExpRefno, Proc("GetRef")); }

void frmShort::GetInvDec()
{
    UnchangedLines::GetInvDec(Text1->text(), mExpRefno, arShortDet, {Proc("GetInvDec"), Proc("GetRef")});
}

void frmShort::ReadExport1()
{
    if (!arShortDet.isEmpty() && platform::MsgBox(ExportCopy::ClearLinesQuestion(), mb::YesNo) == mb::No)
        return;
    if (!GetExpData())
        return;  // refused: the pick ends
    if (mRet1 != 2)
        return;  // the header only, not yet saved
    if (PMOption2->isChecked()) {
        // Filed by hand: its save files and locks the record, so header and lines go on screen
        // first and are saved together, once. A save that fails leaves both on screen.
        QVector<ShortLine> lines;
        if (!Step(Proc("ReadExport1"), 10515, [&] {
                for (const ExportCopy::CopiedLine& c : ExportCopy::LinesOf(ExportConn(), MyFunc::dfStr(mRefno)))
                    lines << c.line;
            }))
            return;
        arShortDet = lines;
        rebindGrid();
        mChanged = true;
        SaveRecord();
        return;
    }
    // The header and the lines are stored in one save, or neither: a record whose header came from
    // the export declaration is never left stored without the lines that were asked for.
    QVector<ShortLine> lines;
    bool saved = Step(Proc("ReadExport1"), 10510, [&] {
        for (const ExportCopy::CopiedLine& c : ExportCopy::LinesOf(ExportConn(), MyFunc::dfStr(mRefno)))
            lines << c.line;
    });
    if (saved) {
        mTakenLines = lines;
        const auto taken = qScopeGuard([this] { mTakenLines.clear(); });
        saved = SaveRecord();
    }
    if (!saved) {
        platform::MsgBox(ExportCopy::HeaderNotSavedText(), mb::OKOnly);
        return;
    }
    // Stored whole: the lines are on screen as stored, also when the record cannot be read back.
    arShortDet = lines;
    rebindGrid();
    mChanged = false;
    GetData();
}

bool frmShort::GetExpData()
{
    ShortRecord rec = recordFromScreen();
    const ExportCopy::ExpData filled = ExportCopy::FillFromExport(rec, MyFunc::dfStr(mRefno), Proc("GetExpData"));
    if (filled == ExportCopy::ExpData::Refused)
        return false;
    if (filled == ExportCopy::ExpData::NoRefno)
        return true;
    if (filled == ExportCopy::ExpData::Filled) {
        arShortDet.clear();
        rebindGrid();
        showHeader(rec);
        mLastDecno = rec.mLastDecno;
        mExpRefno = rec.mExpRefno;
        mCompTax = rec.mCompTax;
        mCompBrch = rec.mCompBrch;
        mBrokerTax = rec.mBrokerTax;
        mBrokerBrch = rec.mBrokerBrch;
        mTotNetW = rec.mTotNetW;
    }
    bool cancel = false;
    if (const std::optional<QString> goodsno = ExportCopy::GoodsNumber(Text1->text(), Proc("GetExpData"))) {
        Text3a->setText(*goodsno);
        Text3a_Validate(cancel);
    }
    cancel = false;
    txtCmcode_Validate(cancel);
    cancel = false;
    TDBCombo9_Validate(cancel);
    cancel = false;
    TDBCombo24_Validate(cancel);
    return true;
}
