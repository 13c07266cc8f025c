/*
 * Lets the user choose a zip file for each of two databases and backs the chosen database up into
 * it. Each database has its own row of path box, Browse and Backup buttons, and both rows share
 * the methods browse and backup, told apart by the box and the Backup::Which value. Browse only
 * fills the box; backup reads the path from there, so a typed path goes through the same checks.
 * The copying itself is done by Backup::Run, and its result code decides the closing message.
 */
#include "shell/windows/frmBackup.h"

#include "ui/ModalDialog.h"
#include "platform/Prompter.h"
#include "ui/frmGetDirName.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The hourglass pointer while it lives.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying them to
    // construction and destruction keeps the pair complete even when the scope is left by an
    // exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for a single set, so copying is forbidden.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

frmBackup::frmBackup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral(u"สำรองข้อมูล"));
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Without this, Enter in one of the path boxes would press an auto-default button, and
        // could open Browse or start a backup unasked.
        b->setAutoDefault(false);
        return b;
    };
    Label1 = label("Label1", QStringLiteral(u"สำรองข้อมูลไปยัง Zip file "));
    Label2 = label("Label2", QStringLiteral(u"ให้ระบุ Drive,Directory, ชื่อ file"));
    Label3 = label("Label3", QStringLiteral(u"ก่อนจะทำการสำรองข้อมูล จะต้องให้ทุกเครื่องหยุดการใช้โปรแกรมด้วย"));
    Label4 = label("Label4", QStringLiteral("Short Declaration Database"));
    Label5 = label("Label5", QStringLiteral("CUSTREF Database"));
    Text1 = box("Text1");
    Text2 = box("Text2");
    Command4 = button("Command4", QStringLiteral("Browse"));
    Command1 = button("Command1", QStringLiteral("Backup"));
    Command5 = button("Command5", QStringLiteral("Browse"));
    Command3 = button("Command3", QStringLiteral("Backup"));
    Command2 = button("Command2", QStringLiteral("E&xit"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Command4, 0, 2);
    grid->addWidget(Command1, 0, 3);
    grid->addWidget(Label5, 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Command5, 1, 2);
    grid->addWidget(Command3, 1, 3);
    // Only the path column takes extra width, so long paths gain room when the window is widened.
    grid->setColumnStretch(1, 1);
    auto* main = new QVBoxLayout(this);
    for (QLabel* l : {Label1, Label2, Label3})
        main->addWidget(l);
    main->addLayout(grid);
    main->addWidget(Command2, 0, Qt::AlignRight);
    setMinimumWidth(640);

    connect(Command1, &QPushButton::clicked, this, &frmBackup::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmBackup::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmBackup::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmBackup::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmBackup::Command5_Click);
}

void frmBackup::ShowModal(QWidget* parent)
{
    // The dialog lives on the stack for one showing, so typed paths are not kept for the next
    // time.
    frmBackup w(parent);
    ui::ExecDialog(w);
}

// Commands 1 and 4 belong to Text1 and the own database, 3 and 5 to Text2 and CUSTREF. The pairs
// must stay matched, or one database would be written to the path chosen for the other.
void frmBackup::Command1_Click() { backup(Text1, Backup::Which::Own); }
void frmBackup::Command3_Click() { backup(Text2, Backup::Which::CustRef); }
void frmBackup::Command4_Click() { browse(Text1, Backup::Which::Own); }
void frmBackup::Command5_Click() { browse(Text2, Backup::Which::CustRef); }
void frmBackup::Command2_Click() { done(QDialog::Accepted); }

// Asks for a folder and then for a file name, and changes the box only once both are given and the
// name is accepted. Cancelling or leaving either one empty keeps the earlier path.
void frmBackup::browse(QLineEdit* box, Backup::Which which)
{
    const std::optional<QString> folder = frmGetDirName(box->text()).ShowModal();
    if (!folder || folder->isEmpty())
        return;
    const std::optional<QString> name =
        platform::prompter().inputBox(QStringLiteral(u"ชื่อ zip file"), QString(), Backup::DefaultArchiveName(which));
    if (!name || name->isEmpty())
        return;
    // Checked before joining, because the name must be a plain file name for the result to lie in
    // the chosen folder.
    if (!Backup::IsPlainFileName(*name)) {
        platform::MsgBox(Backup::FileNameRefusal(), platform::mb::Critical);
        return;
    }
    box->setText(Backup::ArchivePathInFolder(*folder, *name));
}

// Checks run from cheapest to final: a path is given, it isn't one of the program's own files, and
// an existing archive may be replaced. Any refusal returns before Backup::Run, so nothing has been
// written by then.
void frmBackup::backup(QLineEdit* box, Backup::Which which)
{
    if (box->text().isEmpty()) {
        platform::MsgBox(QStringLiteral(u"ต้องระบุชื่อ Zip file สำหรับเก็บข้อมูลด้วย"), platform::mb::Critical);
        box->setFocus();
        return;
    }
    // The completed text goes back into the box first, so the user sees the name that is really
    // used, and the archive path is derived from that same text.
    box->setText(Backup::CompletedArchiveText(box->text()));
    const QString archive = Backup::ArchivePathOf(box->text());
    // Stands before the overwrite question, so that answering Yes there can never replace a
    // program file.
    if (Backup::IsProgramFile(archive, Backup::ProgramFiles())) {
        platform::MsgBox(Backup::ProgramFileRefusal(archive), platform::mb::Critical);
        box->setFocus();
        return;
    }
    if (QFileInfo::exists(archive)) {
        // The second button, No, is the default, so a hasty Enter keeps the existing archive. Any
        // answer other than Yes stops here.
        const int answer =
            platform::MsgBox(QStringLiteral(u"มี Zip file ") + archive + QStringLiteral(u" อยู่แล้ว ต้องการบันทึกทับหรือไม่ ?"),
                             platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2);
        if (answer != platform::mb::Yes)
            return;
    }
    // Declared outside the inner block, whose end restores the normal pointer before the result
    // message appears.
    Backup::Result result;
    {
        const WaitCursor wait;
        result = Backup::Run(which, archive);
    }
    // Code 0 means success; any other code is shown together with its text, for example "Error :
    // 70 " followed by the description.
    if (result.code == 0)
        platform::MsgBox(QStringLiteral(u"สำรองข้อมูลเสร็จเรียบร้อยแล้ว"), platform::mb::Information);
    else
        platform::MsgBox(QStringLiteral(u"ไม่สามารถสำรองข้อมูลได้\nError : ") + QString::number(result.code)
                             + QLatin1Char(' ') + result.text,
                         platform::mb::Critical);
}
