/*
 * Edits the flight, export date, waybill and warehouse changes of an air declaration, and prints
 * or previews the request. Form_Load offers the reference numbers, and Command1_Click searches and
 * shows the record found. Typing marks the editor as changed, and takeFields moves the input back
 * into it before OK, printing or preview. The editor holds the state between these steps: its
 * fields, the loaded reference number and the changed flag.
 */
#include "decprint/windows/frmChangeAirDoc.h"

#include "decprint/windows/frmPrnAirDocEX2.h"
#include "decprint/windows/AirWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace decprint {

namespace {

// The most recently constructed dialog. The QPointer does not own it and becomes null when the
// dialog is destroyed.
QPointer<frmChangeAirDoc> gLoaded;

}  // namespace

// Builds and wires the controls but loads nothing; the reference list stays empty until Form_Load
// runs.
frmChangeAirDoc::frmChangeAirDoc(const QStringList& refNos, RequestWindowFn requestWindow, QWidget* parent)
    : QDialog(parent), mRefNos(refNos), mRequestWindow(std::move(requestWindow))
{
    setObjectName(QStringLiteral("frmChangeAirDoc"));
    setWindowTitle(QStringLiteral(u"คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)"));
    gLoaded = this;

    auto edit = [this](const char* name, int max, bool locked) {
        QLineEdit* e = AirEdit(this, name, max);
        if (locked) {
            e->setReadOnly(true);
            // Tab passes over the locked fields, yet a click can still focus them to select and
            // copy text.
            e->setFocusPolicy(Qt::ClickFocus);
            e->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));
        }
        return e;
    };
    auto button = [this](const char* name, const QString& caption) { return AirButton(this, name, caption); };
    TDBCombo1 = AirCombo(this, "TDBCombo1");
    Text2 = edit("Text2", 14, false);
    Text3 = edit("Text3", 0, true);
    Text4 = edit("Text4", 35, false);
    TDBDate1 = edit("TDBDate1", 0, true);
    TDBDate2 = edit("TDBDate2", 0, false);
    // The mask keeps its slashes in text(), so an untouched date reads as "//", which ParseDate
    // turns into an invalid date.
    TDBDate2->setInputMask(QStringLiteral("99/99/99;_"));
    Text5 = edit("Text5", 0, true);
    Text6 = edit("Text6", 35, false);
    Text7 = edit("Text7", 0, true);
    Text8 = edit("Text8", 35, false);
    Text9 = edit("Text9", 0, true);
    Text10 = edit("Text10", 4, false);
    Command1 = button("Command1", QStringLiteral("Search"));
    Command2 = button("Command2", QStringLiteral("Print"));
    Command3 = button("Command3", QStringLiteral("Preview"));
    OKButton = button("OKButton", QStringLiteral("OK"));
    CancelButton = button("CancelButton", QStringLiteral("Cancel"));
    // Stay disabled until a search has succeeded, as there is no record to print before that.
    Command2->setEnabled(false);
    Command3->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Ref. no."), this), 0, 0);
    grid->addWidget(TDBCombo1, 0, 1);
    grid->addWidget(Command1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Declaration no."), this), 1, 0);
    grid->addWidget(Text2, 1, 1);
    // Each row pairs the declared value, read-only, with the field for its replacement.
    const struct {
        const char16_t* label;
        QLineEdit* declared;
        const char16_t* changeLabel;
        QLineEdit* changed;
    } rows[] = {
        {u"เที่ยวบิน", Text3, u"แก้ไขเป็น เที่ยวบิน", Text4},
        {u"วันที่ส่งออก", TDBDate1, u"แก้ไขเป็น วันที่ส่งออก", TDBDate2},
        {u"MAWB", Text5, u"แก้ไขเป็น MAWB", Text6},
        {u"HAWB", Text7, u"แก้ไขเป็น HAWB", Text8},
        {u"คลังสินค้าที่ส่งออก", Text9, u"แก้ไขเป็น คลังสินค้าที่ส่งออก", Text10},
    };
    int r = 2;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf16(row.label), this), r, 0);
        grid->addWidget(row.declared, r, 1);
        grid->addWidget(new QLabel(QString::fromUtf16(row.changeLabel), this), r, 2);
        grid->addWidget(row.changed, r, 3);
        ++r;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Command2, Command3, OKButton, CancelButton})
        buttons->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    resize(780, 360);

    // textEdited fires for typing but not for setText, so showing a record does not mark it as
    // changed.
    for (QLineEdit* e : {Text4, TDBDate2, Text6, Text8, Text10})
        connect(e, &QLineEdit::textEdited, this, [this] { editor.changed = true; });
    connect(Command1, &QPushButton::clicked, this, &frmChangeAirDoc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmChangeAirDoc::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmChangeAirDoc::Command3_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmChangeAirDoc::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

frmChangeAirDoc::~frmChangeAirDoc()
{
    // A newer dialog may have taken the slot since, and it must stay registered.
    if (gLoaded == this)
        gLoaded = nullptr;
}

frmChangeAirDoc* frmChangeAirDoc::Loaded() { return gLoaded.data(); }

void frmChangeAirDoc::Form_Load()
{
    TDBCombo1->clear();
    TDBCombo1->addItems(mRefNos);
    TDBCombo1->setCurrentText(QString());
    // Forgetting the loaded number makes PrintOrPreview do nothing until the next successful
    // search.
    editor.loadedRefNo.clear();
    editor.changed = false;
}

// Reads day/month/two-digit year; anything else gives an invalid QDate, as does an impossible day
// such as 31/02/24.
QDate frmChangeAirDoc::ParseDate(const QString& text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return {};
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].trimmed().toInt(&okD);
    const int m = parts[1].trimmed().toInt(&okM);
    int y = parts[2].trimmed().toInt(&okY);
    if (!okD || !okM || !okY || parts[2].trimmed().size() != 2)
        return {};
    // Two-digit years cover 1995 to 2094: 94 becomes 2094 and 95 becomes 1995.
    y += y < 95 ? 2000 : 1900;
    return QDate(y, m, d);
}

void frmChangeAirDoc::showFields()
{
    const AirChangeFields& f = editor.fields;
    Text3->setText(f.Text3);
    Text4->setText(f.Text4);
    // An invalid date is shown as empty text, since it has no day to format.
    TDBDate1->setText(f.TDBDate1.isValid() ? f.TDBDate1.toString(QStringLiteral("dd/MM/yy")) : QString());
    TDBDate2->setText(f.TDBDate2.isValid() ? f.TDBDate2.toString(QStringLiteral("dd/MM/yy")) : QString());
    Text5->setText(f.Text5);
    Text6->setText(f.Text6);
    Text7->setText(f.Text7);
    Text8->setText(f.Text8);
    Text9->setText(f.Text9);
    Text10->setText(f.Text10);
}

// Copies back only the five editable fields; the declared values stay as the search left them.
void frmChangeAirDoc::takeFields()
{
    AirChangeFields& f = editor.fields;
    f.Text4 = Text4->text();
    f.TDBDate2 = ParseDate(TDBDate2->text());
    f.Text6 = Text6->text();
    f.Text8 = Text8->text();
    f.Text10 = Text10->text();
}

void frmChangeAirDoc::Command1_Click()
{
    editor.search = {TDBCombo1->currentText(), Text2->text()};
    // A failed search leaves the displayed fields and the buttons as they were.
    if (!editor.Search())
        return;
    showFields();
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    // A freshly shown record counts as unedited, so printing it straight away saves nothing.
    editor.changed = false;
}

void frmChangeAirDoc::OKButton_Click()
{
    // The editor sees only its own fields, not the widgets, so the input must be copied first.
    takeFields();
    editor.OK();
    accept();
}

void frmChangeAirDoc::PrintOrPreview(bool print)
{
    if (editor.loadedRefNo.isEmpty())
        return;
    takeFields();
    // The print window is given just the reference number, so edits are saved before composing; if
    // saving fails, nothing is printed.
    if (editor.changed && !editor.SaveRecord())
        return;
    std::unique_ptr<frmPrnAirDocEX2> own;
    // Without a supplier the window belongs to own and goes away on return. With one, own stays
    // empty and w is a raw pointer, which is why the failure path below deletes it only in that
    // case.
    frmPrnAirDocEX2* w = mRequestWindow ? mRequestWindow() : (own = std::make_unique<frmPrnAirDocEX2>()).get();
    w->mQuery = AirFilter::ForRefNo(editor.loadedRefNo);
    if (!w->Compose_()) {
        if (!own)
            delete w;
        return;
    }
    // Printing makes one copy after telling the warnings; preview runs modally over this dialog.
    if (print)
        w->PrintWithoutPreview(1);
    else
        PreviewShell::RunModal(*w, this);
}

}  // namespace decprint
