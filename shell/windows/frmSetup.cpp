/*
 * Lets the user choose the kind of database and enter server, user id and password, then writes
 * them to the settings. The constructor first builds and connects the controls, then Form_Load
 * fills them from the program state. The selected option decides the caption of the server box
 * and, on OK, the kind that is stored. ShowModal returns no result, so callers build their
 * connection string again afterwards to see what has changed.
 */
#include "shell/windows/frmSetup.h"

#include "core/ProgramState.h"
#include "platform/Prompter.h"
#include "ui/ModalDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using platform::DbKind;

namespace {

// Names the object and hands back the same pointer with its own type, so a control can be created,
// named and stored in one expression.
template <class W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

}  // namespace

frmSetup::frmSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Set up"));
    setModal(true);
    // Must run before Form_Load, which relies on the option signals being connected: checking an
    // option there also sets the server caption.
    buildControls();
    Form_Load();
}

void frmSetup::buildControls()
{
    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    // The four options share Frame1 as parent, and that is what makes them exclude each other.
    Option1 = named(new QRadioButton(QStringLiteral("MS SQL "), Frame1), QStringLiteral("Option1"));
    Option2 = named(new QRadioButton(QStringLiteral("ORACLE"), Frame1), QStringLiteral("Option2"));
    Option3 = named(new QRadioButton(QStringLiteral("MS ACCESS"), Frame1), QStringLiteral("Option3"));
    Option4 = named(new QRadioButton(QStringLiteral("SQLITE"), Frame1), QStringLiteral("Option4"));
    auto* options = new QHBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3, Option4})
        options->addWidget(o);
    // Choosing another option sends toggled twice, false from the old button and true from the new
    // one. Without the test the old button would set its caption as well. toggled also fires for
    // setChecked, which clicked does not.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option3_Click();
    });
    connect(Option4, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option4_Click();
    });

    LABEL1 = named(new QLabel(QStringLiteral("Server name"), this), QStringLiteral("LABEL1"));
    txtServer_name = named(new QLineEdit(this), QStringLiteral("txtServer_name"));
    const QStringList labelTexts = {QStringLiteral("User id."), QStringLiteral("Password"),
                                    QStringLiteral("Enter User id. and Password to log on to Database server ")};
    // Index 0 captions the user id and 1 the password; 2 is the instruction, which the grid places
    // above both. The count must match labelTexts and the Label2 array.
    for (int i = 0; i < 3; ++i)
        Label2[i] = named(new QLabel(labelTexts.at(i), this), QStringLiteral("Label2(%1)").arg(i));
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text2 = named(new QLineEdit(this), QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Command1 = named(new QPushButton(this), QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command1->setIconSize(QSize(32, 32));
    Command1->setToolTip(QStringLiteral("OK"));
    // Enter in any of the text boxes presses this button.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmSetup::Command1_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(LABEL1, 0, 0);
    grid->addWidget(txtServer_name, 0, 1);
    grid->addWidget(Label2[2], 1, 0, 1, 2);
    grid->addWidget(Label2[0], 2, 0);
    grid->addWidget(Text1, 2, 1);
    grid->addWidget(Label2[1], 3, 0);
    grid->addWidget(Text2, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addLayout(grid);
    main->addLayout(buttons);

    // Each call starts from the control the previous one ended with; together they form one chain
    // from the options down to OK.
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, Option4);
    setTabOrder(Option4, txtServer_name);
    setTabOrder(txtServer_name, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
}

void frmSetup::ShowModal(QWidget* parent)
{
    frmSetup dialog(parent);
    ui::ExecDialog(dialog);
}

void frmSetup::Form_Load()
{
    const core::ProgramState& s = core::state();
    txtServer_name->setText(shell::InitialServerText(s));
    // Checking an option runs its Click method and so sets the caption. An unknown format checks
    // none, and the caption stays "Server name".
    switch (shell::OptionOfFormat(s.mDBFormat)) {
    case DbKind::MsSql: Option1->setChecked(true); break;
    case DbKind::Access: Option3->setChecked(true); break;
    case DbKind::Oracle: Option2->setChecked(true); break;
    case DbKind::Sqlite: Option4->setChecked(true); break;
    case DbKind::Unknown: break;
    }
    // User id and password always start empty and are not filled from the current settings. OK
    // passes on what the boxes hold, so boxes left empty are written as empty.
    Text1->clear();
    Text2->clear();
}

void frmSetup::Option1_Click() { LABEL1->setText(shell::ServerLabelOf(DbKind::MsSql)); }
void frmSetup::Option2_Click() { LABEL1->setText(shell::ServerLabelOf(DbKind::Oracle)); }
void frmSetup::Option3_Click() { LABEL1->setText(shell::ServerLabelOf(DbKind::Access)); }
void frmSetup::Option4_Click() { LABEL1->setText(shell::ServerLabelOf(DbKind::Sqlite)); }

// Option2 is Oracle and Option3 is Access. Form_Load and the Click methods use the same pairing,
// so a change has to be made in all three places.
platform::DbKind frmSetup::selectedKind() const
{
    if (Option1->isChecked())
        return DbKind::MsSql;
    if (Option2->isChecked())
        return DbKind::Oracle;
    if (Option3->isChecked())
        return DbKind::Access;
    if (Option4->isChecked())
        return DbKind::Sqlite;
    // Reached when no option is checked, which can happen if the stored format was unknown and the
    // user chose nothing.
    return DbKind::Unknown;
}

void frmSetup::Command1_Click()
{
    // Filled by position: server, kind, user id, password. The order must follow the members of
    // DatabaseSettings, since three of the values are plain text and a swap would still compile.
    const shell::DatabaseSettings settings{txtServer_name->text(), selectedKind(), Text1->text(), Text2->text()};
    // Checked before anything is written. On refusal the dialog stays open with the entries in
    // place to be corrected.
    if (shell::HasLineBreak(settings)) {
        platform::MsgBox(shell::LineBreakMessage(), platform::mb::OKOnly | platform::mb::Critical);
        return;
    }
    shell::WriteDatabaseSettings(settings);
    accept();
}
