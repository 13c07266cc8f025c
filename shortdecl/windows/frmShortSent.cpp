// Queueing into the Outbox, editing a sent declaration and changing the Ref. No.
#include "shortdecl/windows/frmShort.h"
#include "shortdecl/windows/frmChangeTran.h"
#include "shortdecl/windows/frmRefNo.h"
#include "ui/ModalDialog.h"
#include "ui/WindowFit.h"

#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/Module4.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "decl/EditorQueries.h"
#include "decl/HandOver.h"
#include "core/MyFuncSql.h"
#include "shortdecl/FormShortSupport.h"
#include "shortdecl/windows/LineGrid.h"
#include "decl/QueueRules.h"
#include "shortdecl/windows/frmRefNo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace shortdecl;
using namespace FormShortSupport;
namespace mb = platform::mb;

void frmShort::SSCommand12_Click()
{
    const QString procText = Proc("SSCommand12_Click");
    if (mTransno == QLatin1String("New"))
        return;
    if (!Module4::CheckVan(mTransno)) {
        platform::MsgBox(QueueRules::WrongProfileText(mTransno), mb::OKOnly | mb::Information);
        return;
    }
    commitGridEdit();
    if (arShortDet.isEmpty()) {
        platform::MsgBox(QueueRules::NoLinesText(), mb::OKOnly | mb::Critical);
        return;
    }
    const QString faults = QueueRules::OutboxLineFaults(
        int(arShortDet.size()), [this](int row, int column) { return arShortDet.at(row).value(column); });
    if (!faults.isEmpty()) {
        platform::MsgBox(faults, mb::OKOnly | mb::Critical);
        return;
    }
    GetInvDec();
    if (platform::MsgBox(QueueRules::ConfirmOutboxText(), mb::YesNo) != mb::Yes)
        return;
    HandOver::Change change;
    if (!Step(procText, 10600, [&] { change = HandOver::SetStatus(OwnConn(), mTransno, mStatus, Status::Outbox); }))
        return;
    if (change.changed()) {
        Label4->setText(QStringLiteral("Outbox"));
    } else {
        // Changed on another workstation meanwhile, or being sent: the user is told, the record
        // shown again as stored.
        platform::MsgBox(HandOver::ChangeText(mTransno, change), mb::OKOnly | mb::Exclamation);
    }
    GetData();
    mChanged = false;
}

void frmShort::SSCommand13_Click()
{
    if (mEditSent) {
        platform::MsgBox(QueueRules::AlreadyEditingText(), mb::OKOnly);
        return;
    }
    if (IsStatus(mStatus, Status::SubGate)) {
        platform::MsgBox(QueueRules::CannotEditText(), mb::OKOnly);
        return;
    }
    // A declaration a send run holds is not edited until the run has judged it; one whose status
    // changed on another workstation is shown again as stored.
    std::optional<HandOver::Sender> sender;
    QString stored;
    if (!Step(Proc("SSCommand13_Click"), 10610, [&] {
            sender = HandOver::HeldBy(OwnConn(), mTransno);
            const platform::Recordset rs =
                OwnConn().Query(QStringLiteral("select STATUS from short_hdr where TRANSNO=?"), {mTransno});
            stored = rs.IsEOF() ? mStatus : EffectiveStatus(MyFunc::dfStr(rs.Field(0)));
        }))
        return;
    if (sender) {
        platform::MsgBox(HandOver::HeldText(mTransno, *sender), mb::OKOnly | mb::Exclamation);
        return;
    }
    if (stored != EffectiveStatus(mStatus)) {
        const QString caption = StatusCaption(stored);
        platform::MsgBox(QStringLiteral(u"Ref. No. ") + mTransno + QStringLiteral(u" เปลี่ยนสถานะเป็น ")
                             + (caption.isEmpty() ? stored : caption)
                             + QStringLiteral(u" จากเครื่องอื่นแล้ว ข้อมูลจะแสดงใหม่ตามที่บันทึกไว้"),
                         mb::OKOnly | mb::Exclamation);
        GetData();
        mChanged = false;
        return;
    }
    if (!frmChangeTran::AskReason(mTransno, this, mEverSent))
        return;
    unlockControls();
    SSCommand6->setEnabled(true);
    if (IsStatus(mStatus, Status::Finished)) {
        Text1->setReadOnly(true);
        Image3->setEnabled(false);
        SSCommand14->setEnabled(false);
    }
    setGridPermissions(true);
    SSCommand12->setEnabled(true);
    SSCommand2->setEnabled(true);
    SSCommand7->setEnabled(true);
    mEditSent = true;
    mLocked = false;
}

void frmShort::SSCommand10_Click()
{
    if (mTransno.size() < 13)
        return;
    // What is shown is what is stored before anything is refused: a status changed meanwhile (by
    // the status browser, a send run, another workstation) shows first.
    StoredStatusChanged();
    if (mUnread)
        return;
    bool unsent = false;
    if (!Step(Proc("SSCommand10_Click"), 10605,
              [&] { unsent = !OwnConn().Query(EditorQueries::UnsentSql(mTransno)).IsEOF(); }))
        return;
    if (!unsent) {
        platform::MsgBox(QueueRules::AlreadySentText(), mb::OKOnly | mb::Critical);
        return;
    }
    auto* dlg = new frmRefNo(this);  // a modeless window of its own over the editor; deletes itself when closed
    dlg->mTransno = mTransno;
    ui::PlaceOnParent(*dlg);
    dlg->show();
}
