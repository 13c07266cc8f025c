// Loading and showing a record: GetData, the lines, the lock, and the copy between the controls
// and a ShortRecord.
#include "shortdecl/windows/frmShort.h"

#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Error.h"
#include "platform/Prompter.h"
#include "shortdecl/windows/EditorInputs.h"
#include "decl/EditorQueries.h"
#include "shortdecl/FormShortSupport.h"
#include "shortdecl/windows/LineGrid.h"
#include "decl/QueueRules.h"
#include "decl/SentDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <utility>

using namespace shortdecl;
using namespace FormShortSupport;

namespace {
// How soon a re-read of the stored status that failed is tried again.
constexpr int kRereadMs = 2000;
}  // namespace

// Compares the stored status with the one shown and loads the record again when they differ. A
// failed read locks the editor, keeps the earlier lock and caption, and starts a retry that calls
// this method again.
void frmShort::StoredStatusChanged()
{
    if (mTransno.size() < 13)
        return;  // nothing stored is shown ("Open", "New")
    platform::Recordset rs;
    try {
        rs = OwnConn().Query(EditorQueries::HeaderSql(mTransno));
    } catch (const platform::Error& e) {
        // What is shown may no longer be what is stored: nothing is edited on it until a re-read
        // succeeds, tried again shortly.
        if (!mUnread) {
            // Kept on the first failure only. A second one would otherwise save the lock and the
            // error text set by the first, and a later success would restore those.
            mLockedBeforeUnread = mLocked;
            mCaptionBeforeUnread = Label4->text();
        }
        mUnread = true;
        setLocked(true);
        Label4->setText(QStringLiteral(u"อ่านสถานะล่าสุดของรายการนี้ไม่ได้ : ")
                        + (e.busy() ? QStringLiteral(u"เครื่องอื่นกำลังบันทึกข้อมูลลงฐานข้อมูลอยู่") : e.description())
                        + QStringLiteral(u" — ยังแก้ไขไม่ได้จนกว่าจะอ่านได้อีกครั้ง (จะลองอ่านใหม่อัตโนมัติ)"));
        // One retry at a time: further calls may arrive while the timer is running, and each
        // failure would add another.
        if (!mRereadDue) {
            mRereadDue = true;
            QTimer::singleShot(kRereadMs, this, [this] {
                // Cleared before the new attempt, so that a further failure can start the next
                // timer. The status may have been read by another call meanwhile, and then there
                // is nothing left to do.
                mRereadDue = false;
                if (mUnread)
                    StoredStatusChanged();
            });
        }
        return;
    }
    // Takes the flag down and remembers it, since the branches below must know whether a lock and
    // a caption are waiting to be restored.
    const bool wasUnread = std::exchange(mUnread, false);
    // Unsaved edits stay on screen: their save finds the status changed and says so.
    const bool unsaved = mChanged && !mLocked && !wasUnread;
    // The record stays as shown when its row is gone, when edits are pending, or when the status
    // has not really changed. Two stored values with the same effective status count as equal.
    if (rs.IsEOF() || unsaved
        || EffectiveStatus(MyFunc::dfStr(rs.Field(QStringLiteral("STATUS")))) == EffectiveStatus(mStatus)) {
        if (wasUnread) {
            // Still as shown: as it was before the failed re-read.
            Label4->setText(mCaptionBeforeUnread);
            setLocked(mLockedBeforeUnread);
        }
        return;
    }
    // GetData sets the caption and the lock from the new status, so the values kept from before
    // the failure are not needed on this path.
    if (!GetData()) {
        // Not shown again: still nothing to edit on what is shown.
        mUnread = true;
        setLocked(true);
        return;
    }
    mChanged = false;
}

// Loads the record mTransno into the controls and members. It returns false only before the screen
// is touched: when the query fails, no row is found or the row cannot be converted. Later steps
// report their own errors and the result is still true.
bool frmShort::GetData()
{
    const QString procText = Func("GetData");
    platform::Recordset rs;
    if (!Step(procText, 10100, [&] { rs = OwnConn().Query(EditorQueries::HeaderSql(mTransno)); }))
        return false;
    if (rs.IsEOF()) {
        platform::MsgBox(QStringLiteral(u"ไม่พบข้อมูล Transaction no. ") + mTransno,
                         platform::mb::OKOnly | platform::mb::Critical);
        return false;
    }
    // Filled completely before anything is shown, so a row that fails halfway never leaves a mixed
    // header on screen.
    ShortRecord rec;
    if (!Step(procText, 10105, [&] { FillHeaderFromRow(rec, rs); }))
        return false;
    showHeader(rec);
    // Taken from the box and not from the record, so it has to follow showHeader. An empty box
    // counts as 0.
    mTotNetW = MyFunc::SDouble(platform::IsNull(TDBNumber5->value()) ? QVariant(0.0) : TDBNumber5->value(), 3);
    mCompTax = rec.mCompTax;
    mCompBrch = rec.mCompBrch;
    mBrokerTax = rec.mBrokerTax;
    mBrokerBrch = rec.mBrokerBrch;
    mDivision = rec.mDivision;
    // Set before the lines are loaded, because showAccepted further down decides by it.
    mStatus = rec.mStatus;

    const QueueRules::StatusView view = QueueRules::ForStatus(mStatus);
    // For an unknown status the caption and the outbox button stay as they are, while the edit
    // button and the lock below still follow the view.
    if (view.known) {
        Label4->setText(view.caption);
        SSCommand12->setEnabled(view.outboxEnabled);
    }
    if (rec.USEMANUAL) {
        // setChecked does not emit clicked, so the click handler is called by hand here and in the
        // other branch.
        PMOption2->setChecked(true);
        PMOption2_Click();
    } else {
        PMOption1->setChecked(true);
        PMOption1_Click();
    }
    // The box is disabled and not its two buttons: unlockControls enables the buttons, but in Qt a
    // child of a disabled parent stays disabled, so the filing method remains fixed on an unlocked
    // record.
    if (rec.USEMANUAL || IsStatus(mStatus, Status::Finished))
        Frame1->setEnabled(false);
    mEverSent = !platform::IsNull(rec.SENDDATE);
    SSCommand6->setEnabled(QueueRules::DeleteEnabled(mStatus, platform::IsNull(rec.SENDDATE)));
    SSCommand13->setVisible(view.editShown);

    GetShortDet();
    showAccepted();
    LABEL1->setText(mTransno);
    bool cancel = false;
    // The checks take cancel by reference, so it is reset before each later one. Its value is not
    // used here, since a loaded record is shown whatever they find.
    checkExporter(cancel, false);
    setLocked(view.readOnly);
    // GetRef works from the declaration number in Text1 and so needs the header on screen.
    mLastDecno.clear();
    GetRef();
    cancel = false;
    TDBCombo9_Validate(cancel);
    cancel = false;
    TDBCombo24_Validate(cancel);
    mEditSent = false;
    return true;
}

// Reads the lines of mTransno and adds up their totals. Both are gathered in local variables and
// taken over only when the whole read has succeeded, so totals and lines belong together.
void frmShort::GetShortDet()
{
    const QString procText = Proc("GetShortDet");
    // Cleared first, so a failed read leaves zeros and not the totals of the record shown before.
    for (QLabel* l : {lbl_SumInv, lbl_SumQty, lbl_Sumpack, lbl_SumWeight, lbl_SumFOB})
        l->setText(QStringLiteral("0.00"));
    QVector<ShortLine> lines;
    double inv = 0, qty = 0, pack = 0, weight = 0, fob = 0;
    const bool read = Step(procText, 10110, [&] {
        platform::Recordset rs = OwnConn().Query(EditorQueries::LinesSql(mTransno));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            ShortLine line = LineFromRow(rs);
            inv += CellValue(line.at(kQty));
            qty += CellValue(line.at(kDeclQty));
            pack += CellValue(line.at(kNumPack));
            weight += CellValue(line.at(kWeight));
            fob += CellValue(line.at(kFobVf));
            lines << line;
        }
    });
    // After a failure the grid is emptied, as the old lines could belong to another record.
    arShortDet = read ? lines : QVector<ShortLine>();
    if (read) {
        lbl_SumInv->setText(FormatGrouped(inv, 2));
        lbl_SumQty->setText(FormatGrouped(qty, 2));
        lbl_Sumpack->setText(FormatGrouped(pack, 2));
        lbl_SumWeight->setText(FormatGrouped(weight, 2));
        lbl_SumFOB->setText(FormatGrouped(fob, 2));
    }
    rebindGrid();
}

// Shows which accepted figures differ from the declaration as stored. The label is hidden first,
// so each early return leaves it hidden.
void frmShort::showAccepted()
{
    lblAccepted->hide();
    lblAccepted->clear();
    if (!IsStatus(mStatus, Status::Finished))
        return;
    // The document whose figures the acceptance wrote back, beside the declaration as stored.
    QString text;
    Step(Proc("showAccepted"), 10112, [&] {
        platform::Connection& own = OwnConn();
        const int accepted = SentDocuments::WrittenDoc(own, mTransno);
        // Zero means that no document has written figures back. This return leaves only the
        // lambda, and the empty text then ends the method.
        if (accepted == 0)
            return;
        // Asked for in this order, so first() is the accepted document and last() the declaration
        // as stored now.
        const QVector<SentDocuments::Apart> figures =
            SentDocuments::FiguresApart(own, mTransno, {accepted, SentDocuments::StoredNow});
        if (figures.first().differing.isEmpty() || figures.last().differing.isEmpty())
            return;  // the same figures, or the accepted ones not kept
        for (const SentDocuments::Document& doc : SentDocuments::Documents(own, mTransno))
            if (doc.seq == accepted)
                text = QueueRules::AcceptedFiguresText(SentDocuments::Described(doc), figures.first().differing);
    });
    if (text.isEmpty())
        return;
    lblAccepted->setText(text);
    lblAccepted->show();
}

// To be called after each change of arShortDet made outside the grid, as the model has no other
// way to learn of it.
void frmShort::rebindGrid()
{
    gridModel->Rebind();
    TDBGrid1->viewport()->update();
}

void frmShort::commitGridEdit()
{
    // Moving the current cell away commits an open cell editor into the array.
    const QModelIndex current = TDBGrid1->currentIndex();
    // Without a current cell there is nothing to commit. Otherwise the same cell becomes current
    // again, so the user keeps the place.
    if (current.isValid()) {
        TDBGrid1->setCurrentIndex(QModelIndex());
        TDBGrid1->setCurrentIndex(current);
    }
}

// Checks the option whose name ends in the stored digit: 2 checks Option2. Null and 0 leave all
// four unchecked, Option0 included.
void frmShort::setContType(const QVariant& conttype)
{
    const int digit = platform::IsNull(conttype) ? 0 : conttype.toInt();
    for (QRadioButton* o : {Option0, Option1, Option2, Option3}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so without this
        // step the choice of the previous record would remain when none applies.
        o->setAutoExclusive(false);
        o->setChecked(digit != 0 && o->objectName().right(1).toInt() == digit);
        o->setAutoExclusive(true);
    }
}

// Writes a record into the header controls. Status, filing method, transaction number and lines
// are not part of it; GetData handles those itself.
void frmShort::showHeader(const ShortRecord& rec)
{
    setContType(rec.CONTTYPE);
    const QList<std::pair<QLineEdit*, QString>> texts = {
        {Text1, rec.DECNO},    {Text3a, rec.GOODSNO},  {Text4, rec.VOY},
        {Text7, rec.CONTCODE}, {Text5, rec.CONTNO},    {Text3, rec.CARLICENSE},
        {Text12, rec.CARTYPE}, {Text11, rec.FLIGHTNO}, {Text6, rec.RCVTIME},
    };
    for (const auto& [box, value] : texts) {
        // setText sends no signal for an unchanged text. Clearing first makes a repeated value
        // count as a change too.
        box->clear();
        box->setText(value);
    }
    const QList<std::pair<QComboBox*, QString>> combos = {
        {txtCmcode, rec.CMCODE},       {txt3PL, rec.M3PL_CODE},     {TDBCombo9, rec.TRANTYPE},
        {TDBCombo24, rec.LOAD_PORT},   {TDBCombo7, rec.VESSEL},     {TDBCombo6, rec.CARPROVINCE},
        {TDBCombo37, rec.TOTUNITPACK}, {TDBComboGWUnit, rec.GROWU}, {TDBComboNetWUnit, rec.TOTNETWUNIT},
    };
    for (const auto& [combo, value] : combos) {
        // setEditText does not move the selection, so a row chosen for the previous record would
        // stay current behind the new text. The code is therefore read back from currentText and
        // not from the index.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        combo->setEditText(value);
    }
    Check1->setChecked(rec.CARFLAG);
    TDBNumber36->setValue(rec.TOTNUMPACK);
    TDBNumber2->setValue(rec.GROSSWGT);
    TDBNumber5->setValue(rec.TOTNETW);
    TDBDate2->setValue(rec.SENDDATE);
    TDBDate1->setValue(rec.RCVDATE);
}

// The reverse of showHeader, with the state held in members added, so that code outside the form
// can work on one value. It changes nothing in the form.
ShortRecord frmShort::recordFromScreen() const
{
    ShortRecord rec;
    rec.mTransno = mTransno;
    rec.DECNO = Text1->text();
    rec.CMCODE = txtCmcode->currentText();
    rec.GOODSNO = Text3a->text();
    rec.CONTNO = Text5->text();
    rec.CONTCODE = Text7->text();
    rec.VESSEL = TDBCombo7->currentText();
    rec.VOY = Text4->text();
    rec.CARLICENSE = Text3->text();
    rec.CARPROVINCE = TDBCombo6->currentText();
    rec.CARTYPE = Text12->text();
    rec.FLIGHTNO = Text11->text();
    rec.TRANTYPE = TDBCombo9->currentText();
    rec.LOAD_PORT = TDBCombo24->currentText();
    rec.TOTUNITPACK = TDBCombo37->currentText();
    rec.GROWU = TDBComboGWUnit->currentText();
    rec.TOTNETWUNIT = TDBComboNetWUnit->currentText();
    rec.M3PL_CODE = txt3PL->currentText();
    rec.RCVTIME = Text6->text();
    // With no option checked, CONTTYPE keeps the default of a new record. The digit comes from the
    // object name, as in setContType.
    for (QRadioButton* o : {Option0, Option1, Option2, Option3}) {
        if (o->isChecked())
            rec.CONTTYPE = o->objectName().right(1).toInt();
    }
    rec.CARFLAG = Check1->isChecked();
    rec.TOTNUMPACK = TDBNumber36->value();
    rec.GROSSWGT = TDBNumber2->value();
    rec.TOTNETW = TDBNumber5->value();
    rec.SENDDATE = TDBDate2->value();
    rec.RCVDATE = TDBDate1->value();
    rec.USEMANUAL = PMOption2->isChecked();
    rec.mCompTax = mCompTax;
    rec.mCompBrch = mCompBrch;
    rec.mBrokerTax = mBrokerTax;
    rec.mBrokerBrch = mBrokerBrch;
    rec.mDivision = mDivision;
    rec.mTotNetW = mTotNetW;
    rec.mStatus = mStatus;
    rec.mChanged = mChanged;
    rec.mLocked = mLocked;
    rec.mEditSent = mEditSent;
    rec.mExpRefno = mExpRefno;
    rec.mLastDecno = mLastDecno;
    // A value still open in a cell editor is not in the array yet; commitGridEdit has to run first
    // if it is to count.
    rec.arShortDet = arShortDet;
    return rec;
}

// Opens the inputs in the five lists. Text boxes are enabled as well as made writable, although
// setLocked only makes them read-only.
void frmShort::unlockControls()
{
    for (QLineEdit* t : mTextBoxes) {
        t->setReadOnly(false);
        t->setEnabled(true);
    }
    for (QRadioButton* o : mOptions)
        o->setEnabled(true);
    for (QLineEdit* i : mInputs)
        i->setReadOnly(false);
    for (QCheckBox* c : mChecks)
        c->setEnabled(true);
    for (QComboBox* c : mCombos)
        c->setEnabled(true);
}

// Sets adding, deleting and updating together. Going from one locked record to another finds all
// three already false and returns without a second rebind.
void frmShort::setGridPermissions(bool allowed)
{
    // The grid was filled by the load; it is filled again only when what it allows changes.
    if (gridModel->AllowAddNew == allowed && gridModel->AllowDelete == allowed && gridModel->AllowUpdate == allowed)
        return;
    gridModel->AllowAddNew = allowed;
    gridModel->AllowDelete = allowed;
    gridModel->AllowUpdate = allowed;
    rebindGrid();
}

// Switches the whole editor between editing and viewing. It sets each state outright and not by
// comparison, so calling it twice with the same value does no harm.
void frmShort::setLocked(bool locked)
{
    mLocked = locked;
    if (!locked) {
        unlockControls();
        setGridPermissions(true);
        // Locking does not disable the grid: the permissions close it for changes while its lines
        // can still be scrolled and selected.
        TDBGrid1->setEnabled(true);
        SSCommand2->setEnabled(true);
        Image3->setEnabled(true);
        SSCommand14->setEnabled(true);
        return;
    }
    // Read-only and not disabled, so the text can still be selected and copied. Combos have no
    // such mode and are disabled below.
    for (QLineEdit* t : mTextBoxes)
        t->setReadOnly(true);
    for (QRadioButton* o : mOptions)
        o->setEnabled(false);
    for (QLineEdit* i : mInputs)
        i->setReadOnly(true);
    for (QCheckBox* c : mChecks)
        c->setEnabled(false);
    for (QComboBox* c : mCombos)
        c->setEnabled(false);
    Image3->setEnabled(false);
    SSCommand14->setEnabled(false);
    setGridPermissions(false);
    SSCommand2->setEnabled(false);
    // The search finds another record: it is no edit of this one, and stays open.
    TDBCombo2->setEnabled(true);
    // TDBCombo2 is in mCombos and Text2 in mInputs, so the loops above have just closed both.
    // These lines must stay after them.
    Text2->setEnabled(true);
    Text2->setReadOnly(false);
}
