// The customer file window: the code entry, the question about unsaved changes, the code-list
// checks, the save and the delete.
#include "masterdata/windows/frmCompany.h"
#include "ui/CodeEntry.h"

#include "masterdata/windows/MasterFileWindows.h"
#include "masterdata/windows/MasterGridModel.h"
#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "masterdata/windows/CodeListNotices.h"
#include "ui/MyFuncWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

using namespace CompanyStore;

namespace {

const QString kTitle = QStringLiteral(u"แฟ้มลูกค้า");

QString sub(const char* name) { return QStringLiteral("(Form) frmCompany::Sub ") + QLatin1String(name); }

}  // namespace

// ------------------------------------------------------------------ code entry

void frmCompany::txtCmcode_Change() { SSFrame1->setEnabled(!txtCmcode->currentText().isEmpty()); }

void frmCompany::txtCmcode_Validate(bool& Cancel)
{
    if (mValidating)
        return;
    mValidating = true;
    if (!ui::TakeUpperCaseCode(*txtCmcode, kMaxCodeLength, CodeTooLongText())) {
        Cancel = true;
        mValidating = false;
        return;
    }
    if (!CheckProd()) {  // back to work: the loaded code is in the field again
        mValidating = false;
        return;
    }
    const QString code = txtCmcode->currentText();
    if (code.isEmpty()) {
        SetDataEof();
        SSFrame1->setEnabled(false);
    } else {
        SSFrame1->setEnabled(true);
        if (code != mCurCode) {
            loadCustomer(code, true, sub("txtCmcode_Validate"));
            Step(sub("txtCmcode_Validate"), 10100, [&] { SetTDBGrid4(); });
            mChanged = false;
        }
    }
    mValidating = false;
}

void frmCompany::txtCmcode_ItemChange()
{
    mValidating = true;
    const bool goOn = CheckProd();
    const QString code = txtCmcode->currentText();
    // The 3PL rows are read again only with a customer loaded anew: unsaved 3PL edits of the
    // customer still shown are never dropped by picking its own code.
    if (goOn && code != mCurCode) {
        loadCustomer(code, false, sub("txtCmcode_ItemChange"));
        mChanged = false;
        Step(sub("txtCmcode_ItemChange"), 10105, [&] { SetTDBGrid4(); });
    }
    SSFrame1->setEnabled(!txtCmcode->currentText().isEmpty());
    mValidating = false;
}

void frmCompany::loadCustomer(const QString& code, bool addWhenMissing, const QString& procText)
{
    std::optional<CompanyRecord> found;
    const bool read = Step(procText, 10110, [&] {
        found = FindCompany(core::ExportConn(), code);
        if (!found && addWhenMissing)
            found = NewCompany(core::ExportConn(), code);
    });
    mRecord = read ? found : std::nullopt;
    mLoadedRecord = mRecord;
    showRecord();
    mCurCode = read ? code : QString();
    bool ignored = false;
    if (mRecord) {
        TDBCombo1_Validate(ignored);
        TDBCombo2_Validate(ignored);
        TDBCombo3_Validate(ignored);
    }
}

bool frmCompany::takePendingCode()
{
    if (txtCmcode->currentText() == mCurCode)
        return true;
    bool cancel = false;
    txtCmcode_Validate(cancel);
    if (cancel)
        txtCmcode->setFocus();
    return !cancel && txtCmcode->currentText() == mCurCode;
}

bool frmCompany::CheckProd()
{
    if (txtCmcode->currentText() != mCurCode && mChanged)
        return AskSave();
    return true;
}

bool frmCompany::AskSave()
{
    const int answer = masterdata::AskSaveBox(*this, kTitle, true, sub("AskSave"));
    if (answer == 0 && SaveRecord())
        return true;
    if (answer == 1) {
        // The pending changes are dropped: the record is as it was read.
        mRecord = mLoadedRecord;
        showRecord();
        mChanged = false;
        return true;
    }
    // Back to work, a refused save, or no answer: the record stays with its edits.
    txtCmcode->setEditText(mCurCode);
    return false;
}

// ------------------------------------------------------------------ code lists

void frmCompany::validateCode(QComboBox* box, const QVector<CodeRow>& list, std::size_t label, const QString& message,
                              bool& Cancel)
{
    if (box->currentText().isEmpty()) {
        Cancel = true;
        return;
    }
    const QString upper = box->currentText().toUpper();
    if (upper != box->currentText())
        box->setEditText(upper);
    const int row = FindCode(list, upper);
    if (row < 0) {
        platform::MsgBox(message, platform::mb::OKOnly);
        Cancel = true;
        return;
    }
    Label5[label]->setText(list.at(row).description);
}

void frmCompany::TDBCombo1_Validate(bool& Cancel) { validateCode(TDBCombo1, arCpnyType, 0, TypeWrongText(), Cancel); }
void frmCompany::TDBCombo2_Validate(bool& Cancel) { validateCode(TDBCombo2, arCpnyStat, 1, StatusWrongText(), Cancel); }
void frmCompany::TDBCombo3_Validate(bool& Cancel) { validateCode(TDBCombo3, arCpnyLevel, 2, LevelWrongText(), Cancel); }

// ------------------------------------------------------------------ save

bool frmCompany::SaveRecord()
{
    const QString proc = QStringLiteral("(Form) frmCompany::Function SaveRecord");
    const auto& s = core::state();
    SaveCheckInput in;
    // The code field must hold a code; the loaded customer is saved under its own code, also
    // when the question about it comes from a change of the code field.
    in.code = txtCmcode->currentText();
    in.branch = TDBNumber2->text();
    in.sendDcla = s.bSendDcla;
    in.sendXml = SSCheck22->isChecked();
    in.pathXml = Text16->text();
    in.pathRecv = Text37->text();
    in.sendPdf = SSCheck2->isChecked();
    in.pathPdf = Text38->text();
    const QStringList lines = SaveCheckLines(in);
    // The grid's pending cell is committed first; a refused cell has shown its own message.
    const bool gridOk = !s.bSendControl || TDBGrid4->CommitPending();
    if (!lines.isEmpty())
        platform::MsgBox(JoinLines(lines), platform::mb::OKOnly | platform::mb::Critical);
    if (!lines.isEmpty() || !gridOk)
        return false;
    if (!mRecord)
        return false;  // the code's row could not be read; that failure was reported

    CompanyRecord row = *mRecord;
    std::optional<QStringList> links;
    if (s.bSendControl && m3PLChanged) {
        links = QStringList();
        for (const masterdata::GridRow& r : ar3PL->rows())
            *links << r.values.value(0).toString();
    }
    const bool stored = Step(proc, 10120, [&] {
        CleanRecord(row);
        StoreCompany(core::ExportConn(), row, links, s.mUserName, platform::Clock::today());
    });
    if (!stored)
        return false;  // reported; the window keeps the record and its edits
    mRecord = row;
    mLoadedRecord = row;
    requeryList(proc);
    mChanged = false;
    return true;
}

void frmCompany::SSCommand2_Click()
{
    if (!takePendingCode())
        return;
    if (!SaveRecord())
        return;
    txtCmcode->setFocus();
    SetDataEof();
    Step(sub("SSCommand2_Click"), 10125, [&] { emit masterdata::CodeListNotices::instance().companiesSaved(); });
}

// ------------------------------------------------------------------ delete

void frmCompany::SSCommand4_Click()
{
    const QString proc = sub("SSCommand4_Click");
    if (!takePendingCode())
        return;
    const QString code = txtCmcode->currentText();
    if (code.isEmpty())
        return;
    const auto& s = core::state();
    References refs;
    if (!Step(proc, 10130, [&] { refs = CountReferences(s.mConnOwn.get(), core::ExportConn(), code); }))
        return;
    const int answer =
        platform::MsgBox(DeleteQuestion(code, refs),
                         platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2, kTitle);
    if (answer != platform::mb::Yes)
        return;
    const QString stored = mRecord && mRecord->stored ? mRecord->storedCode : code;
    if (!Step(proc, 10135, [&] { DeleteCompany(core::ExportConn(), stored, s.bSendControl); }))
        return;
    SetDataEof();
    requeryList(proc);
    txtCmcode->setFocus();
}

void frmCompany::SetDataEof()
{
    mRecord.reset();
    mLoadedRecord.reset();
    showRecord();
    {
        const QSignalBlocker block(txtCmcode);
        txtCmcode->setCurrentIndex(-1);
        txtCmcode->setEditText(QString());
    }
    txtCmcode_Change();
    mCurCode.clear();
    for (QLabel* l : Label5)
        l->clear();
    if (core::state().bSendControl)
        ar3PL->SetRows({});
    mChanged = false;
}
