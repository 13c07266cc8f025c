// New, save, delete and copy, and the commands that open other windows.
#include "shortdecl/windows/frmShort.h"
#include "shortdecl/windows/frmGetExport.h"
#include "ui/frmGetFileName.h"
#include "shortdecl/windows/frmDecData.h"
#include "shortdecl/windows/EditorOpeners.h"

#include "core/MyFuncSql.h"
#include "core/NewerStructure.h"
#include "core/modAutoErrHandler.h"
#include "decl/Module4.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "decl/EditorCopy.h"
#include "shortdecl/windows/EditorInputs.h"
#include "decl/EditorQueries.h"
#include "decl/HandOver.h"
#include "shortdecl/FormShortSupport.h"
#include "shortdecl/windows/LineGrid.h"
#include "decl/QueueRules.h"
#include "decl/ShortStore.h"
#include "shortdecl/ExportCopy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace shortdecl;
using namespace FormShortSupport;
namespace mb = platform::mb;

namespace {
// LABEL1 shows this text while a record has no number of its own. SSCommand7_Click compares the
// label with it, so setting and testing must go through this one constant.
const QString kNewCaption = QStringLiteral(u"*** ข้อมูลใหม่ ***");
}  // namespace

// ------------------------------------------------------------------------------- save

bool frmShort::SaveRecord()
{
    // Reset before the first return, so a refused save cannot leave true behind from an earlier
    // one.
    mLastSaveManual = false;
    if (mLocked) {
        // Shown read-only: nothing is stored, and the user is told why and how to change it (a
        // status the window could not read again is told on the window itself).
        if (!StatusUnread())
            platform::MsgBox(QueueRules::ReadOnlySaveText(mTransno, mStatus), mb::OKOnly | mb::Exclamation);
        return false;
    }
    // The cell still open in the grid is committed first, so that the record built next includes
    // it.
    commitGridEdit();
    ShortRecord rec = recordFromScreen();
    ShortStore::SaveContext ctx;
    ctx.unchangedLinesWarning = [this] { GetInvDec(); };
    ctx.takenLines = mTakenLines;
    // Failures are reported under the save's procedure and the send window's write-back.
    const ShortStore::ReportNames names = SaveReportNames();
    const ShortStore::SaveResult result = ShortStore::Save(rec, names, ctx);
    if (result.held) {
        // A send run holds it (the user was told): the edit stays on screen, unsaved.
        return false;
    }
    if (result.statusChanged) {
        // Sent or answered while it was on screen: shown again as stored.
        GetData();
        // Cleared after GetData, so the reloaded record counts as unedited whatever the reload did
        // to the flag.
        mChanged = false;
        return false;
    }
    if (!result.ok)
        return false;
    mStatus = result.status;
    // Number and totals are taken from rec after the save, so whatever Save changed there reaches
    // the window without a reload.
    mTransno = rec.mTransno;
    LABEL1->setText(mTransno);
    TDBNumber5->setValue(rec.TOTNETW);
    mTotNetW = rec.mTotNetW;
    mChanged = false;
    if (rec.USEMANUAL) {
        // Filed by hand: the record is shown again as stored (status A, read-only).
        mLastSaveManual = true;
        GetData();
        mChanged = false;
    }
    return true;
}

// Saves, asks about sending again when mEditSent is set, then reloads the record. The reload
// follows either answer, and also a status change that failed.
void frmShort::SSCommand2_Click()
{
    const QString procText = Proc("SSCommand2_Click");
    if (!SaveRecord())
        return;
    const bool manual = mLastSaveManual;
    if (mEditSent && platform::MsgBox(QueueRules::ResendText(), mb::YesNo) == mb::Yes) {
        HandOver::Change change;
        // SetStatus gets the status this window last knew as well as the wanted one. When
        // changed() is false the record was not queued, and the user is told why.
        if (Step(procText, 10300,
                 [&] { change = HandOver::SetStatus(OwnConn(), mTransno, mStatus, Status::Outbox); })) {
            if (change.changed())
                Label4->setText(QStringLiteral("Outbox"));
            else
                platform::MsgBox(HandOver::ChangeText(mTransno, change), mb::OKOnly | mb::Exclamation);
        }
    } else if (mEditSent) {
        platform::MsgBox(QueueRules::NotResentText(), mb::OKOnly | mb::Information);
    }
    // A 13-character number in the label disables Frame1. The caption of a new record is 18 UTF-16
    // units long and does not pass this test.
    if (LABEL1->text().size() == 13)
        Frame1->setEnabled(false);
    Text2->clear();
    GetData();
    // Showing the stored record again is no edit: the next move or New must not save it again.
    mChanged = false;
    // A record filed by hand is now read-only, so SSCommand12 is not enabled for it.
    if (!manual)
        SSCommand12->setEnabled(true);
}

// ------------------------------------------------------------------------------- new

void frmShort::SSCommand5_Click()
{
    // This comes before anything is cleared: when it returns false, the record and its edits stay
    // on screen.
    if (!saveBeforeMove())
        return;
    arShortDet.clear();
    setContType(QVariant());
    for (QLineEdit* t : mTextBoxes)
        t->clear();
    for (QComboBox* c : mCombos) {
        // TDBCombo2 keeps its choice from one record to the next.
        if (c == TDBCombo2)
            continue;
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    TDBDate1->setValue(QVariant());
    TDBDate2->setValue(QVariant());
    TDBNumber36->setValue(0);
    // The record shown before may have been read-only. Without this SaveRecord would refuse the
    // new one.
    setLocked(false);
    SSCommand6->setEnabled(true);
    LABEL1->setText(kNewCaption);
    SSCommand13->setVisible(false);
    rebindGrid();
    Frame1->setEnabled(true);
    PMOption1->setChecked(true);
    // setChecked does not emit clicked(), so the handler is called directly to disable Frame3.
    PMOption1_Click();
    Label4->clear();
    Label5->clear();
    // The accepted figures of the declaration shown before are no new declaration's.
    lblAccepted->hide();
    lblAccepted->clear();
    // Marker for a record not stored yet. Delete and copy test for this exact text.
    mTransno = QStringLiteral("New");
    mLastDecno.clear();
    mExpRefno.clear();
    Text2->clear();
    TDBNumber2->clear();
    TDBNumber5->clear();
    // These values have no control of their own among those emptied above, so the previous
    // parties' tax ids and branches are reset by hand.
    mCompTax = QString();
    mBrokerTax.clear();
    mCompBrch = 0;
    mBrokerBrch = 0;
    // Cleared last, so that emptying the controls cannot make an untouched new record look edited.
    mChanged = false;
    mEditSent = false;
}

// ------------------------------------------------------------------------------- delete

void frmShort::SSCommand6_Click()
{
    // A record not stored yet has nothing to delete, so only Text2 is cleared for it.
    if (mTransno != QLatin1String("New")) {
        // DefaultButton2 makes No the default, so pressing Enter does not delete.
        if (platform::MsgBox(QStringLiteral(u"ต้องการลบข้อมูล ?"), mb::YesNo | mb::Critical | mb::DefaultButton2)
            == mb::Yes) {
            HandOver::Change change;
            if (Step(Proc("SSCommand6_Click"), 10305,
                     [&] { change = HandOver::SetStatus(OwnConn(), mTransno, mStatus, Status::Deleted); })) {
                if (!change.changed()) {
                    // Changed on another workstation meanwhile: shown again as stored.
                    platform::MsgBox(HandOver::ChangeText(mTransno, change), mb::OKOnly | mb::Exclamation);
                    GetData();
                    mChanged = false;
                    Text2->clear();
                    return;
                }
                // Must come before SSCommand5_Click, whose saveBeforeMove would otherwise see
                // unsaved edits of the record just deleted.
                mChanged = false;
                SSCommand5_Click();
            }
        }
    }
    Text2->clear();
}

// ------------------------------------------------------------------------------- copy

void frmShort::SSCommand7_Click()
{
    // The copy takes its source number from the label, so the label and mTransno must both show a
    // stored record.
    if (LABEL1->text() == kNewCaption || mTransno == QLatin1String("New"))
        return;
    if (core::RefuseNewerStructure())
        return;
    if (platform::MsgBox(EditorCopy::ConfirmCopyText(), mb::YesNo | mb::Question) != mb::Yes)
        return;
    EditorCopy::CopyOutcome out;
    try {
        out = EditorCopy::CopyRecord(OwnConn(), LABEL1->text());
    } catch (const platform::Error& e) {
        // A thrown database error becomes the Failed outcome, so the switch reports it the same
        // way as a failure CopyRecord returns itself.
        out.kind = EditorCopy::CopyOutcome::Failed;
        out.failure = e;
    }
    switch (out.kind) {
    case EditorCopy::CopyOutcome::NoProfile:
        platform::MsgBox(EditorCopy::NoProfileText(), mb::OKOnly | mb::Critical);
        return;
    case EditorCopy::CopyOutcome::Failed:
        Module4::ShowADOError(out.failure, out.errors);
        Text2->clear();
        return;
    case EditorCopy::CopyOutcome::Copied: break;
    }
    platform::MsgBox(EditorCopy::CopiedText(out.newTransno), mb::OKOnly | mb::Information);
    // Set before GetData, which loads the record mTransno names. From here the window shows the
    // copy, not its source.
    mTransno = out.newTransno;
    GetData();
    Text2->clear();
}

// The source is the record in LABEL1. Step reports a failure, and the caller gets no result.
void frmShort::CopyTable(const QString& table, const QString& newTransno)
{
    Step(Proc("CopyTable"), 10310, [&] { EditorCopy::CopyTable(OwnConn(), table, LABEL1->text(), newTransno); });
}

// ------------------------------------------------------------------------------- other windows

void frmShort::PMOption1_Click() { Frame3->setEnabled(false); }
void frmShort::PMOption2_Click() { Frame3->setEnabled(true); }

void frmShort::Image3_Click()
{
    // The earlier pick is dropped before the picker opens, so a cancelled picker leaves none
    // behind.
    mRefno = QString();
    mRet1 = 0;
    frmGetExport picker(this);
    // A declaration another short declaration covers is refused while the picker is open: the user
    // picks another there.
    picker.MayTake = [this](const ExportPick::ListRow& row) {
        return ExportCopy::MayFill(mTransno, row.EXDECNO, Proc("Image3_Click"));
    };
    const std::optional<frmGetExport::Taken> taken = picker.ShowModal();
    if (!taken)
        return;
    // ReadExport1 works from these two fields, so both are set before the call.
    mRefno = taken->refno;
    mRet1 = taken->what;
    ReadExport1();
}

void frmShort::Command1_Click()
{
    // A locked record skips the save: SaveRecord would return false for it and the window would
    // never open.
    if (mChanged && !mLocked && !SaveRecord())
        return;
    if (const auto& open = shortdecl::editorOpeners().shortShipmentForm)
        open(LABEL1->text(), nullptr, false);
}

void frmShort::Command2_Click()
{
    if (Text1->text().isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้องใส่เลขที่ใบขนขาออกด้วย"), mb::OKOnly | mb::Critical);
        return;
    }
    frmDecData::Open(mExpRefno, Text1->text(), this);
}

void frmShort::Command3_Click()
{
    if (const auto& open = shortdecl::editorOpeners().paperlessSetup)
        open();
}

void frmShort::SSCommand9_Click()
{
    // "New" has 3 characters, so a record without a full 13-character number is never exported.
    if (mTransno.size() < 13)
        return;
    if (const auto& open = shortdecl::editorOpeners().saveXml)
        open(mTransno);
}

void frmShort::SSCommand14_Click()
{
    const std::optional<frmGetFileName::Chosen> chosen = frmGetFileName().ShowModal();
    // A cancelled dialog gives an empty name, on which GetFile returns at once.
    ExcelFileName = chosen ? chosen->ExcelFileName : QString();
    mImportBatch = false;
    GetFile();
}
