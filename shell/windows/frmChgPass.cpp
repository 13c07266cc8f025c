/*
 * Asks for a new password twice and stores it for the user whose name the constructor received.
 * Key presses in both boxes pass through eventFilter first, which lets the KeyDown methods refuse
 * a key and the KeyPress methods change the typed text before it goes in. cmdSubmit_Click then
 * checks the pair, refuses a database with a newer structure, writes through the program's own
 * connection and reports by the number of rows changed. That connection has to be open before OK
 * is pressed.
 */
#include "shell/windows/frmChgPass.h"

#include "ui/ModalDialog.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Prompter.h"
#include "shell/Session.h"
#include "shell/UserMaintenance.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace UserMaintenance;

namespace {

// Gives the procedure name under which Step runs a piece of work. The name goes through
// QLatin1String, so it must stay plain Latin-1 text.
QString sub(const char* name) { return QStringLiteral("(Form) frmChgPass::Sub ") + QLatin1String(name); }

platform::Connection& own() { return OwnConnection(); }

void info(const QString& text) { platform::MsgBox(text, platform::mb::Information); }

}  // namespace

frmChgPass::frmChgPass(const QString& userName, QWidget* parent) : QDialog(parent), mUserName(userName)
{
    setObjectName(QStringLiteral("frmChgPass"));
    setWindowTitle(QStringLiteral("Change Password"));
    // Both boxes come from this one lambda so that their length limit, mask and event filter
    // cannot drift apart. Without the filter a box would take typed letters as they are.
    auto masked = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(kMaxNewPasswordLength);                                // pasted text too
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // '*'
        box->installEventFilter(this);
        return box;
    };
    Label1 = new QLabel(QStringLiteral(u"รหัสผ่านใหม่"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtNew = masked("txtNew");
    Label2 = new QLabel(QStringLiteral(u"รหัสผ่านใหม่ซ้ำ"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtConfirm = masked("txtConfirm");
    cmdSubmit = new QPushButton(QStringLiteral("OK"), this);
    cmdSubmit->setObjectName(QStringLiteral("cmdSubmit"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Neither button answers Enter or Escape.
    for (QPushButton* b : {cmdSubmit, cmdCancel}) {
        // A QPushButton inside a QDialog is auto-default unless told otherwise, so Enter in a
        // password box would press OK.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtNew, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtConfirm, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSubmit);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setTabOrder(txtNew, txtConfirm);

    connect(cmdSubmit, &QPushButton::clicked, this, &frmChgPass::cmdSubmit_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChgPass::cmdCancel_Click);
    // Comes last because Form_Load sizes the window from the finished layout.
    Form_Load();
}

void frmChgPass::ShowModal(const QString& userName, QWidget* parent)
{
    // The window lives on the stack, so the boxes and their text are gone when this returns. The
    // dialog result is dropped; the user has seen the outcome in a message by then.
    frmChgPass w(userName, parent);
    ui::ExecDialog(w);
}

void frmChgPass::Form_Load()
{
    // The size must be settled before the move, which uses width() and height(). On a 1920 x 1080
    // screen a window of 300 x 120 goes to (810, 480).
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
}

void frmChgPass::Form_Activate() { txtNew->setFocus(); }

void frmChgPass::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Puts the focus off until the event loop runs again, when the show event has been dealt with.
    // The timer is bound to this window and is dropped if the window goes first.
    QTimer::singleShot(0, this, &frmChgPass::Form_Activate);
}

// Returning true keeps the key from the box. The order matters: Tab is let through, then a full
// box may refuse the key, and only then is printable text inserted. Keys without printable text,
// such as Backspace or the arrows, go on to the box itself.
bool frmChgPass::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtNew || watched == txtConfirm)) {
        auto* box = static_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab moves between the boxes without reaching the box's key handling.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return QDialog::eventFilter(watched, event);
        const bool refused = box == txtNew ? txtNew_KeyDown(key->key()) : txtConfirm_KeyDown(key->key());
        if (refused)
            return true;
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            // insert() replaces a selection and respects the maximum length, as normal typing
            // does. The true that follows stops the box from adding the original character a
            // second time.
            box->insert(box == txtNew ? txtNew_KeyPress(typed) : txtConfirm_KeyPress(typed));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmChgPass::keyPressEvent(QKeyEvent* event)
{
    // Escape closes nothing: only Cancel leaves the window without storing.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Escape, so the key is taken here and
        // not passed on.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmChgPass::keyDown(QLineEdit* box)
{
    // Runs before the key takes effect. With a limit of 8, a box holding 7 characters still
    // accepts the eighth; the next key finds 8, brings the message and empties the box.
    if (box->text().size() <= kMaxNewPasswordLength - 1)
        return false;
    info(QStringLiteral(u"รหัสผ่านต้องไม่เกิน 8 ตัวอักษร"));
    box->setFocus();
    box->clear();
    return true;
}

bool frmChgPass::txtNew_KeyDown(int /*KeyCode*/) { return keyDown(txtNew); }
bool frmChgPass::txtConfirm_KeyDown(int /*KeyCode*/) { return keyDown(txtConfirm); }
QString frmChgPass::txtNew_KeyPress(const QString& typed) { return typed.toUpper(); }
QString frmChgPass::txtConfirm_KeyPress(const QString& typed) { return typed.toUpper(); }

void frmChgPass::cmdSubmit_Click()
{
    switch (CheckNewPassword(txtNew->text(), txtConfirm->text())) {
    case NewPasswordCheck::Empty:
        info(QStringLiteral(u"ต้องใส่รหัสผ่านใหม่ด้วย"));
        txtNew->setFocus();
        txtNew->clear();
        txtConfirm->clear();
        return;
    case NewPasswordCheck::Mismatch:
        info(QStringLiteral(u"รหัสผ่านใหม่ไม่ตรงกับรหัสผ่านใหม่ช่องที่ป้อนซ้ำ"));
        txtConfirm->clear();
        txtNew->setFocus();
        txtNew->clear();
        return;
    case NewPasswordCheck::Ok: break;
    }
    // Nothing is written on a structure a later program updated the database to.
    if (shell::RefuseNewerStructure(own())) {
        txtNew->clear();
        txtConfirm->clear();
        done(QDialog::Rejected);
        return;
    }
    int changed = 0;
    // The password is read from the box inside the step, so the boxes may be cleared only
    // afterwards. If the step fails, stored is false and changed stays 0.
    const bool stored =
        Step(sub("cmdSubmit_Click"), 10000, [&] { changed = SetPassword(own(), mUserName, txtNew->text()); });
    // Cleared on success and failure alike, so a retry starts with both boxes empty.
    txtNew->clear();
    txtConfirm->clear();
    if (!stored) {
        txtNew->setFocus();  // reported; the user may try again or cancel
        return;
    }
    // A step can succeed without changing a row, when no user has this name. That case gets the
    // warning, yet the window still closes as accepted.
    if (changed > 0)
        info(QStringLiteral(u"รหัสผ่านใหม่ ถูกบันทึกเรียบร้อยแล้ว"));
    else
        platform::MsgBox(QStringLiteral(u"ไม่พบรหัสผู้ใช้ ") + mUserName + QStringLiteral(u" รหัสผ่านใหม่ไม่ได้ถูกบันทึก"),
                         platform::mb::Exclamation);
    done(QDialog::Accepted);
}

void frmChgPass::cmdCancel_Click() { done(QDialog::Rejected); }
