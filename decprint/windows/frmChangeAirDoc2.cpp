/*
 * Edits the revised package count, gross weight and units of one declaration through an
 * AirRevisionEditor, which does the searching, checking and saving. The boxes and editor.fields
 * hold the same values twice: takeFields copies the boxes into the editor, and Command1_Click
 * copies them back after a successful search. The constructor only builds the widgets, so
 * Form_Load has to run before the Ref. No. and package unit lists have any rows. The two unit
 * boxes are also checked as they lose focus, through eventFilter.
 */
#include "decprint/windows/frmChangeAirDoc2.h"

#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decprint/windows/AirWidgets.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace decprint {

frmChangeAirDoc2::frmChangeAirDoc2(const QStringList& refNos, QWidget* parent) : QDialog(parent), mRefNos(refNos)
{
    setObjectName(QStringLiteral("frmChangeAirDoc2"));
    setWindowTitle(QStringLiteral(u"แก้ไข จำนวนหีบห่อ / น้ำหนักรวม"));
    auto button = [this](const char* name, const QString& caption) { return AirButton(this, name, caption); };
    TDBCombo1 = AirCombo(this, "TDBCombo1");
    Text2 = AirEdit(this, "Text2", 14);
    Frame1 = new QGroupBox(QStringLiteral(u"แก้ไขเป็น"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Nothing can be typed here until Command1_Click has found a declaration and enables the
    // frame.
    Frame1->setEnabled(false);
    TDBNumber36 = new QSpinBox(Frame1);
    TDBNumber36->setObjectName(QStringLiteral("TDBNumber36"));
    // QSpinBox clamps to this range, so a count set by Command1_Click also ends up within 0 to
    // 9999999.
    TDBNumber36->setRange(0, 9999999);
    TDBNumber36->setGroupSeparatorShown(true);
    TDBCombo37 = new QComboBox(Frame1);
    TDBCombo37->setObjectName(QStringLiteral("TDBCombo37"));
    TDBCombo37->setEditable(true);
    TDBNumber19 = new QLineEdit(Frame1);
    TDBNumber19->setObjectName(QStringLiteral("TDBNumber19"));
    auto* v = new QDoubleValidator(0, 99999999.999, 3, TDBNumber19);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    TDBNumber19->setValidator(v);
    TDBCombo44 = new QComboBox(Frame1);
    TDBCombo44->setObjectName(QStringLiteral("TDBCombo44"));
    TDBCombo44->setEditable(true);
    // Each row shows "code  name" and carries the bare code as its item data, which CodeOf hands
    // back. Both lists are read with the same index, so they must keep the same order and length.
    for (int k = 0; k < AirRevisionEditor::WeightUnits().size(); ++k)
        TDBCombo44->addItem(AirRevisionEditor::WeightUnits()[k] + QStringLiteral("  ")
                                + AirRevisionEditor::WeightUnitNames()[k],
                            AirRevisionEditor::WeightUnits()[k]);
    Command1 = button("Command1", QStringLiteral("Search"));
    OKButton = button("OKButton", QStringLiteral("OK"));
    CancelButton = button("CancelButton", QStringLiteral("Cancel"));

    auto* frame = new QGridLayout(Frame1);
    auto* countLabel = new QLabel(QStringLiteral(u"จำนวนหีบห่อรวม"), Frame1);
    countLabel->setObjectName(QStringLiteral("Label25"));
    auto* weightLabel = new QLabel(QStringLiteral("Total Gross Weight"), Frame1);
    weightLabel->setObjectName(QStringLiteral("Label50"));
    frame->addWidget(countLabel, 0, 0);
    frame->addWidget(TDBNumber36, 0, 1);
    frame->addWidget(TDBCombo37, 0, 2);
    frame->addWidget(weightLabel, 1, 0);
    frame->addWidget(TDBNumber19, 1, 1);
    frame->addWidget(TDBCombo44, 1, 2);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Ref. no."), this), 0, 0);
    grid->addWidget(TDBCombo1, 0, 1);
    grid->addWidget(Command1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Declaration no."), this), 1, 0);
    grid->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(Frame1);
    lay->addLayout(buttons);
    resize(560, 280);

    // The filter sees the focus loss before the combo does, so eventFilter can refuse a wrong unit
    // and keep the focus there.
    TDBCombo37->installEventFilter(this);
    TDBCombo44->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &frmChangeAirDoc2::Command1_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmChangeAirDoc2::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void frmChangeAirDoc2::Form_Load()
{
    TDBCombo1->clear();
    TDBCombo1->addItems(mRefNos);
    TDBCombo1->setCurrentText(QString());
    editor.loadedRefNo.clear();
    Step(QStringLiteral("(Form) frmChangeAirDoc2::Sub adodc1_OpenData"), 10, [&] {
        platform::Recordset rs =
            core::RefConn().Query(QStringLiteral("SELECT G_UNITC,G_UNITN FROM RFPKG ORDER BY G_UNITC"));
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            TDBCombo37->addItem(rs.Field(0).toString() + QStringLiteral("  ") + rs.Field(1).toString(), rs.Field(0));
        // Adding the first row to an empty combo selects it; clearing the text makes the dialog
        // open with no unit chosen.
        TDBCombo37->setCurrentText(QString());
    });
}

// Goes by the text shown and not by the current index, because an editable combo can keep its old
// index while other text is typed.
static QString CodeOf(const QComboBox* c)
{
    // A chosen list row shows "code  name"; a typed text is the code itself.
    const int i = c->findText(c->currentText());
    return i >= 0 ? c->itemData(i).toString() : c->currentText().trimmed();
}

void frmChangeAirDoc2::takeFields()
{
    AirRevisionFields& f = editor.fields;
    f.TDBNumber36 = TDBNumber36->value();
    f.TDBCombo37 = CodeOf(TDBCombo37);
    const QString w = TDBNumber19->text().trimmed().remove(u',');
    bool ok = false;
    const double v = w.toDouble(&ok);
    // An empty or unreadable weight is stored as no value, which the editor can tell apart from a
    // weight of 0.
    f.TDBNumber19 = ok ? std::optional<double>(v) : std::nullopt;
    f.TDBCombo44 = CodeOf(TDBCombo44);
}

void frmChangeAirDoc2::Command1_Click()
{
    editor.search = {TDBCombo1->currentText(), Text2->text()};
    takeFields();
    // A failed search leaves the boxes as they are.
    if (!editor.Search())
        return;
    TDBNumber36->setValue(int(editor.fields.TDBNumber36));
    TDBNumber19->setText(QString::number(editor.fields.TDBNumber19.value_or(0), 'f', 3));
    // Only the code is written, without the name. CodeOf then normally finds no row with that text
    // and returns it as a typed code.
    TDBCombo37->setCurrentText(editor.fields.TDBCombo37);
    TDBCombo44->setCurrentText(editor.fields.TDBCombo44);
    Frame1->setEnabled(true);
}

bool frmChangeAirDoc2::TDBCombo37_Validate()
{
    editor.fields.TDBCombo37 = CodeOf(TDBCombo37);
    return editor.PackageUnitValid();
}

bool frmChangeAirDoc2::TDBCombo44_Validate()
{
    editor.fields.TDBCombo44 = CodeOf(TDBCombo44);
    return editor.WeightUnitValid();
}

bool frmChangeAirDoc2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == TDBCombo37 && !TDBCombo37_Validate()) {
            TDBCombo37->setFocus();
            // The combo has the focus again, so the event stops here and the combo does not act on
            // having lost it.
            return true;
        }
        if (watched == TDBCombo44 && !TDBCombo44_Validate()) {
            TDBCombo44->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmChangeAirDoc2::OKButton_Click()
{
    // The boxes are read afresh, so the values saved are those on screen. The dialog closes only
    // when the editor reports success.
    takeFields();
    if (editor.OK())
        accept();
}

}  // namespace decprint
