// The header fields: the checks run when a field is left, the exporter and its 3PL list, the
// goods transport document lookup and the export declaration number entry.
#include "shortdecl/windows/frmShort.h"

#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "shortdecl/windows/EditorInputs.h"
#include "shortdecl/FormShortSupport.h"
#include "shortdecl/HeaderFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>

using namespace shortdecl;
using namespace FormShortSupport;
namespace mb = platform::mb;

// ------------------------------------------------------------------------------- exporter

void frmShort::txtCmcode_ItemChange()
{
    // Step returning false means the read failed, while an empty exporter after a good read means
    // the code is unknown. In both cases the tax id and branch stay as they were, without the
    // not-found message checkExporter shows.
    std::optional<HeaderFields::Exporter> exporter;
    if (!Step(Proc("txtCmcode_ItemChange"), 10400,
              [&] { exporter = HeaderFields::FindExporter(ExportConn(), txtCmcode->currentText()); }))
        return;
    if (exporter) {
        mCompTax = exporter->taxId;
        mCompBrch = exporter->branch;
    }
}

// Passing true says the user entered the code. With false, checkExporter leaves the record's own
// tax id and branch alone.
void frmShort::txtCmcode_Validate(bool& Cancel) { checkExporter(Cancel, true); }

void frmShort::checkExporter(bool& Cancel, bool typed)
{
    // No code yet (a new or empty record): no exporter to look up, and none unknown.
    if (txtCmcode->currentText().trimmed().isEmpty())
        return;
    std::optional<HeaderFields::Exporter> exporter;
    if (!Step(Proc("txtCmcode_Validate"), 10405,
              [&] { exporter = HeaderFields::FindExporter(ExportConn(), txtCmcode->currentText()); }))
        return;  // nothing could be read: nothing is shown or kept
    if (!exporter) {
        platform::MsgBox(HeaderFields::ExporterNotFoundText(), mb::OKOnly | mb::Critical);
        Cancel = true;
        return;
    }
    Label5->setText(exporter->thaiName);
    // Set for every exporter found, also when typed is false. A caller that only displays a record
    // must clear the flag afterwards.
    mChanged = true;
    if (typed) {
        // A typed code takes the exporter's tax id and branch as a pick from the list does.
        mCompTax = exporter->taxId;
        mCompBrch = exporter->branch;
    }
    // The division and the 3PL list are refreshed only while bSendControl is on.
    if (core::state().bSendControl) {
        mDivision = exporter->division;
        Set3PL();
    }
}

void frmShort::Set3PL()
{
    QList<HeaderFields::ThreePL> list;
    // A failed read returns before fillCombo, so the combo keeps its present list.
    if (!Step(Proc("Set3PL"), 10410, [&] { list = HeaderFields::ThreePLList(ExportConn(), txtCmcode->currentText()); }))
        return;
    QList<QStringList> rows;
    // Code first, then name: the column order ThreePLRows also returns.
    for (const HeaderFields::ThreePL& p : list)
        rows << QStringList{p.code, p.name};
    fillCombo(txt3PL, rows);
}

QList<QStringList> frmShort::ThreePLRows() const
{
    QList<QStringList> rows;
    // Rows need an item in both columns, because item() returns null for a cell never set.
    for (int r = 0; r < m3PLModel->rowCount(); ++r)
        rows << QStringList{m3PLModel->item(r, 0)->text(), m3PLModel->item(r, 1)->text()};
    return rows;
}

// Tells whether a line number may be used in a row. rowNo counts from 1, and null or 0 means there
// is no row to check. The first line holding the number decides: for number 5 and row 2, a match
// at r = 1 is the row itself (1 + 1 = 2) and passes, while a match at r = 0 is another line and is
// refused.
bool frmShort::CheckDecLine(const QVariant& lineNo, const QVariant& rowNo)
{
    const int row = platform::IsNull(rowNo) ? 0 : rowNo.toInt();
    if (row == 0 || arShortDet.isEmpty())
        return true;
    const double line = CellValue(lineNo);
    for (int r = 0; r < arShortDet.size(); ++r) {
        // Null cells are skipped before CellValue, so a line without a number never counts as a
        // duplicate.
        if (!platform::IsNull(arShortDet.at(r).value(kDecline))
            && CellValue(arShortDet.at(r).value(kDecline)) == line) {
            if (r + 1 == row)
                return true;
            platform::MsgBox(QStringLiteral(u"ลำดับรายการในใบขนนี้ถูกบันทึกแล้ว ห้ามบันทึกซ้ำ"), mb::OKOnly | mb::Critical);
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------------------------- transport

void frmShort::TDBCombo9_Validate(bool& Cancel)
{
    // CheckMode only returns flags, and this method acts on them. The flags are tested separately,
    // so a message does not by itself keep the focus; check.cancel does.
    const HeaderFields::ModeCheck check = HeaderFields::CheckMode(TDBCombo9->currentText());
    if (check.tooLong)
        platform::MsgBox(HeaderFields::ModeTooLongText(), mb::OKOnly | mb::Critical);
    if (check.cancel)
        Cancel = true;
    if (check.empty) {
        Label9->clear();
        return;
    }
    if (check.unknown) {
        platform::MsgBox(HeaderFields::BadModeText(), mb::OKOnly);
        return;
    }
    Label9->setText(check.name);
    Label9->setToolTip(check.name);
    if (mLocked)
        return;  // a read-only record keeps its fields read-only
    // The entries are object names of widgets in this window. A name with no matching child is
    // skipped, and fields are only enabled here, never disabled.
    for (const QString& name : check.enable) {
        if (QWidget* field = findChild<QWidget*>(name))
            field->setEnabled(true);
    }
}

void frmShort::TDBCombo6_Validate(bool& Cancel)
{
    const QString code = TDBCombo6->currentText();
    if (code.size() > 2) {
        platform::MsgBox(HeaderFields::ProvinceTooLongText(), mb::OKOnly | mb::Critical);
        Cancel = true;
        return;
    }
    if (code.isEmpty())
        Label8->clear();
    // Text3 holds the car licence. With licence and province both empty there is nothing to check,
    // but once a licence is entered even an empty province goes on to the lookup.
    if (Text3->text().isEmpty() && code.isEmpty())
        return;
    std::optional<QString> name;
    Step(Proc("TDBCombo6_Validate"), 10415, [&] { name = HeaderFields::ProvinceName(RefConn(), code); });
    if (!name) {
        platform::MsgBox(HeaderFields::BadProvinceText(), mb::OKOnly | mb::Critical);
        Cancel = true;
        return;
    }
    Label8->setText(*name);
}

void frmShort::TDBCombo24_Validate(bool& Cancel)
{
    const QString code = TDBCombo24->currentText();
    // The port may be left empty: its name is cleared and the focus moves on.
    if (code.isEmpty()) {
        Label7->clear();
        return;
    }
    std::optional<QString> name;
    Step(Proc("TDBCombo24_Validate"), 10420, [&] { name = HeaderFields::PortName(RefConn(), code); });
    if (!name) {
        platform::MsgBox(HeaderFields::PortNotFoundText(), mb::OKOnly);
        Cancel = true;
        return;
    }
    Label7->setText(*name);
}

// ------------------------------------------------------------------------------- units and totals

void frmShort::TDBCombo37_GotFocus() { TDBCombo37->setEditText(TDBCombo37->currentText().toUpper()); }

void frmShort::TDBCombo37_Validate(bool& Cancel)
{
    // Starts false, so a unit that could not be looked up keeps the focus just as an unknown one
    // does.
    bool exists = false;
    Step(Proc("TDBCombo37_Validate"), 10425,
         [&] { exists = HeaderFields::PackageUnitExists(RefConn(), TDBCombo37->currentText()); });
    if (!exists) {
        platform::MsgBox(HeaderFields::PackageUnitText(), mb::OKOnly | mb::Critical);
        Cancel = true;
        return;
    }
    mChanged = true;
}

// The unit is only put in upper case on leaving the field. Unlike TDBCombo37 it is not looked up
// here.
void frmShort::TDBComboGWUnit_LostFocus() { TDBComboGWUnit->setEditText(TDBComboGWUnit->currentText().toUpper()); }

void frmShort::TDBComboNetWUnit_LostFocus()
{
    TDBComboNetWUnit->setEditText(TDBComboNetWUnit->currentText().toUpper());
}

void frmShort::TDBNumber2_Validate(bool& Cancel)
{
    // Only an empty field keeps the focus. A typed 0 is text and passes.
    if (TDBNumber2->text().isEmpty())
        Cancel = true;
}

void frmShort::TDBNumber5_Validate(bool& Cancel)
{
    if (TDBNumber5->text().isEmpty())
        Cancel = true;
}

// ------------------------------------------------------------------------------- goods transport document

void frmShort::Text3a_Validate(bool& Cancel)
{
    Q_UNUSED(Cancel);  // the lookup never keeps the focus
    if (Text3a->text().isEmpty())
        return;
    Text3a->setText(Text3a->text().trimmed());
    // With no goods database configured there is no lookup, and the number is kept as typed.
    if (core::state().mDatabaseContainer.isEmpty())
        return;
    std::optional<HeaderFields::GoodsDoc> doc;
    if (!Step(Proc("Text3a_Validate"), 10430, [&] { doc = HeaderFields::FindGoodsDoc(GoodsConn(), Text3a->text()); }))
        return;  // nothing read: the fields keep their values
    // A document not found is no error: the transport fields keep what the user entered.
    if (!doc)
        return;
    // Types 1 to 3 keep their value and anything else becomes 0, so 2 selects Option2 and 7
    // selects Option0.
    const int type = doc->conttype >= 1 && doc->conttype <= 3 ? doc->conttype : 0;
    for (QRadioButton* o : {Option0, Option1, Option2, Option3})
        o->setChecked(o->objectName().right(1).toInt() == type);
    // From here the document replaces the transport fields, including those for which it holds an
    // empty value.
    Text5->setText(doc->contno);
    Text7->setText(doc->contcode);
    TDBCombo9->setEditText(doc->trantype);
    Text11->setText(doc->flightno);
    Text3->setText(doc->carlicense);
    TDBCombo6->setEditText(doc->carprovince);
    Check1->setChecked(doc->carflag != 0);
    Text12->setText(doc->cartype);
    TDBCombo7->setEditText(doc->vessel);
    Text4->setText(doc->voy);
    TDBCombo24->setEditText(doc->loadPort);
}

// ------------------------------------------------------------------------------- declaration number

void frmShort::Text1_GotFocus() { mLastDecno = Text1->text().trimmed(); }

// Checks a changed export declaration number and then fills the record from that declaration. The
// grid's line button also calls this after clearing mLastDecno, so that an unchanged number is
// processed again.
void frmShort::Text1_Validate(bool& Cancel)
{
    const QString number = Text1->text().trimmed().toUpper();
    Text1->setText(number);
    // Merely passing through the field must not copy the declaration over the user's edits. The
    // number was put in upper case first, so a remembered "a001" differs from "A001" and is
    // checked again.
    if (number == mLastDecno)
        return;
    std::optional<QString> other;
    if (!Step(Proc("Text1_Validate"), 10435,
              [&] { other = HeaderFields::AcceptedElsewhere(OwnConn(), mTransno, number); })) {
        // When the check itself fails the number is not accepted. mLastDecno still holds the old
        // value, so leaving the field again repeats the check.
        Cancel = true;
        return;
    }
    if (other) {
        platform::MsgBox(HeaderFields::AcceptedElsewhereText(*other), mb::OKOnly | mb::Critical);
        Cancel = true;
        return;
    }
    if (!GetRef()) {
        Cancel = true;  // the export database could not be read: nothing is copied
        return;
    }
    // Remembered only after the duplicate check and GetRef have both succeeded.
    mLastDecno = number;
    mRefno = mExpRefno;
    // Without a reference the number is still accepted, but there is no declaration to copy from.
    if (!mExpRefno.isEmpty()) {
        // ReadExport1 takes the same two inputs as after a pick in Image3_Click. There the picker
        // supplies mRet1, here it is fixed at 1.
        mRet1 = 1;
        ReadExport1();
    }
}
