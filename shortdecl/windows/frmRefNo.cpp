/*
 * Offers two ways to renumber a declaration, by the counter or by a number the user types, and
 * hands the choice to Module4::CopyRefNo. The first show runs Form_Load, which copies mTransno
 * into mRefNo, so mTransno must be set before that. OK turns the selected option into one
 * CopyRefNo call, and a usable result goes through finish to the editor before the dialog closes.
 * Errors are caught in the handlers and leave the dialog open.
 */
#include "shortdecl/windows/frmRefNo.h"

#include "core/modAutoErrHandler.h"
#include "decl/Module4.h"
#include "platform/Error.h"
#include "platform/Prompter.h"
#include "decl/RefNoChange.h"
#include "ui/WindowFit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kLineFormLoad = 10000;

void information(const QString& text) { platform::MsgBox(text, platform::mb::OKOnly | platform::mb::Information); }
}  // namespace

frmRefNo::frmRefNo(QWidget* parent) : QWidget(parent, ui::OwnedWindowFlags(parent))
{
    setObjectName(QStringLiteral("frmRefNo"));
    setWindowTitle(QStringLiteral(u"เปลี่ยน Ref.No."));
    setAttribute(Qt::WA_DeleteOnClose);

    auto makeEdit = [this](const char* name, int maxLength, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // A maxLength of 0 keeps Qt's own default limit, as for the two read-only boxes.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setReadOnly(readOnly);
        return e;
    };
    Text1 = makeEdit("Text1", 0, true);
    Text2 = makeEdit("Text2", 0, true);
    Text3 = makeEdit("Text3", 4, false);
    Text4 = makeEdit("Text4", 9, false);
    Option1 = new QRadioButton(QStringLiteral(u"Ref.No. ใหม่ (ตาม Paperless Setup)"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral(u"กำหนด Ref.No. ที่ยังว่างอยู่และไม่มากกว่าเลขรายการสุดท้าย"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* frame = new QGroupBox(QStringLiteral(u"ต้องการเปลี่ยน Ref.No. เป็น"), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(Option1, 0, 0);
    grid->addWidget(Text2, 0, 1);
    grid->addWidget(Option2, 1, 0);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(Text3);
    chosen->addWidget(Text4);
    grid->addLayout(chosen, 1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral(u"Ref.No. ที่ต้องการเปลี่ยน"), this));
    top->addWidget(Text1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmRefNo::showEvent(QShowEvent* event)
{
    // Later show events must not load again, or they would overwrite what the user has typed.
    if (!mLoaded)
        Form_Load();
    QWidget::showEvent(event);
}

void frmRefNo::Form_Load()
{
    // Set before the presets are read, so a failed load is not repeated at the next show.
    mLoaded = true;
    mRefNo = mTransno;
    Text1->setText(mRefNo);
    try {
        const shortdecl::RefNoChange::Presets p = shortdecl::RefNoChange::LoadPresets(mRefNo);
        Text2->setText(p.profile);
        Text3->setText(p.profile);
        Text4->setText(p.number);
        Option1->setEnabled(p.counterChoice);
        // Disabling Option1 does not uncheck it. Without this step OK would still take the counter
        // branch.
        if (!p.counterChoice)
            Option2->setChecked(true);
    } catch (const platform::Error& e) {
        modAutoErrHandler::ProjectErrorHandler(QStringLiteral("(Form) frmRefNo::Sub Form_Load"), e, kLineFormLoad);
    }
}

void frmRefNo::Command1_Click()
{
    try {
        QString result;
        if (Option1->isChecked()) {
            result = Module4::CopyRefNo(mRefNo, Text1->text(), true);
        } else {
            const shortdecl::RefNoChange::ChosenCheck check =
                shortdecl::RefNoChange::CheckChosen(Text3->text(), Text4->text());
            // A refused number is explained and the dialog stays open with the typed text.
            if (!check.ok) {
                information(check.message);
                return;
            }
            // Here the first argument is the checked new number and the flag is false; the counter
            // branch passes the current number and true.
            result = Module4::CopyRefNo(check.newRefNo, Text1->text(), false);
        }
        // Only a result of 13 or more characters counts as a new Ref. No. With an empty or
        // 12-character result the dialog stays open and mChanged stays false.
        if (result.size() > 12)
            finish(result);
    } catch (const platform::Error& e) {
        information(e.description());
    }
}

void frmRefNo::finish(const QString& newTransno)
{
    mChanged = true;
    // An empty std::function throws when called, hence the test. The editor is served before
    // close(), which leads to the deletion of this dialog.
    if (ShowInEditor)
        ShowInEditor(newTransno);
    close();
}

void frmRefNo::Command2_Click() { close(); }
