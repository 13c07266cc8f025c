/*
 * Runs the start-up checks, opens the own database and lets a user in. ShowLoginWindow creates the
 * window, and its Form_Load loops until the database is open or the program ends; only then is the
 * window shown. After that focus drives the login: leaving the password box runs CheckUser, and
 * bUserChecked carries a good result to the OK button, which logs in as soon as it gets the focus.
 * A click on OK is the second way in and the one that reports a wrong password. Both end in
 * loggedIn, where mDone makes sure the main window opens once.
 */
#include "shell/windows/frmLogin.h"

#include "shell/windows/frmChgPass.h"
#include "shell/windows/frmChooseColor.h"

#include "core/MyFuncConn.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/ExitHook.h"
#include "platform/Prompter.h"
#include "platform/ProgramFolder.h"
#include "platform/UserSettings.h"
#include "shell/LoginCheck.h"
#include "shell/windows/MDIForm1.h"
#include "shell/Session.h"
#include "shell/SingleInstance.h"
#include "shell/StartupSettings.h"
#include "shell/windows/frmSetup.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using platform::MsgBox;
namespace mb = platform::mb;

namespace {
// The window now loaded. A QPointer becomes null by itself when the window is destroyed, so
// Loaded() cannot return a dangling pointer.
QPointer<frmLogin> sLoaded;

// First part of the key for both stored values, the last user name and the screen width. With
// another text here the values saved so far would no longer be found.
const QString kApp = QStringLiteral("ZAZIDADI");
QString proc(const char* name) { return QStringLiteral("(Form) frmLogin::") + QLatin1String(name); }

// The connection question: Cancel ends the program, OK opens the settings dialog.
void askSetupOrEnd(const QString& question, QWidget* parent)
{
    // Any answer but OK ends the program, so callers carry on only after the settings dialog has
    // closed and can then try the connection again.
    if (MsgBox(question, mb::OKCancel) != mb::OK)
        platform::EndProgram(0);
    frmSetup::ShowModal(parent);
}
}  // namespace

frmLogin::frmLogin(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    // close() also deletes the window, so it must be created with new and not used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Login"));
    sLoaded = this;

    auto* title = new QLabel(QStringLiteral("SHORT DECLARATION"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(10);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(10);
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    SSCommand1 = new QPushButton(QStringLiteral("Change password"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand2 = new QPushButton(QStringLiteral("Change user's color"), this);
    SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
    SSCommand3 = new QPushButton(QStringLiteral("Screen Resolution"), this);
    SSCommand3->setObjectName(QStringLiteral("SSCommand3"));
    for (auto* b : {cmdOK, SSCommand1, SSCommand2, SSCommand3})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 18, 24, 18);
    // The window is as large as its contents, no larger or smaller: a window manager then draws
    // no resize handle below its bottom edge.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(title, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("User name"), this), 1, 0);
    grid->addWidget(txtUserName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password"), this), 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    grid->addWidget(cmdOK, 1, 2, 2, 1);
    grid->addWidget(SSCommand1, 3, 0);
    grid->addWidget(SSCommand2, 3, 1);
    grid->addWidget(SSCommand3, 3, 2);
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, SSCommand1);
    setTabOrder(SSCommand1, SSCommand2);
    setTabOrder(SSCommand2, SSCommand3);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &frmLogin::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &frmLogin::SSCommand2_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &frmLogin::SSCommand3_Click);

    // Set here as a default; it may be replaced until loggedIn calls it.
    showMainWindow = [] { ShowMainWindow(); };
}

frmLogin::~frmLogin()
{
    // The comparison leaves the pointer alone when another login window has taken this one's
    // place.
    if (sLoaded == this)
        sLoaded = nullptr;
}

frmLogin* frmLogin::Loaded() { return sLoaded.data(); }

void frmLogin::Form_Load()
{
    const QString procText = proc("Sub Form_Load");
    auto& s = core::state();
    // Each pass repeats everything from the top, so settings changed in the dialog are read afresh
    // before the next attempt. The loop is left only by a successful open or by ending the
    // program.
    for (;;) {
        if (shell::AnotherCopyRunning())
            platform::EndProgram(0);
        CheckScr();
        const QString iniPath = shell::SettingsFilePath();
        const QFileInfo iniFile(iniPath);
        // A hidden settings file is treated like a missing one.
        if (!iniFile.isFile() || iniFile.isHidden()) {
            MsgBox(shell::SettingsFileMissingMessage(), mb::OKOnly);
            platform::EndProgram(0);
        }
        Step(procText, 10010, [&] { shell::ReadLoginSettings(iniPath); });
        // Worked out after the settings have been read, on each pass, so that the question fits
        // the database format now in force.
        const QString question = shell::LoginConnectionQuestion(s.mDBFormat);
        // Stays empty when the step fails, which leads to the same question as a missing
        // connection string.
        QString connStr;
        Step(procText, 10015, [&] { connStr = MyFunc::GetConnStr(); });
        if (connStr.isEmpty()) {
            askSetupOrEnd(question, this);
            continue;
        }
        // Caught here and not run through Step, so that the first failures bring no message.
        try {
            shell::OpenOwnDatabase(connStr);
        } catch (const platform::Error&) {
            // The first failed open raises the count to 1 and the second to 2, each followed by
            // another try; the third asks the user. The count is not reset, so after a visit to
            // the settings dialog one more failure asks again at once.
            if (nFailedOpens < 2) {
                ++nFailedOpens;
                continue;
            }
            askSetupOrEnd(question, this);
            continue;
        }
        // The filters go in only now because leaving the password box runs CheckUser, which needs
        // the open database.
        for (QWidget* w :
             {static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(txtPassword), static_cast<QWidget*>(cmdOK),
              static_cast<QWidget*>(SSCommand1), static_cast<QWidget*>(SSCommand2), static_cast<QWidget*>(SSCommand3)})
            w->installEventFilter(this);
        bUserChecked = false;
        return;
    }
}

void frmLogin::Form_Activate()
{
    const QString name = platform::GetSetting(kApp, QStringLiteral("LOGIN"), QStringLiteral("USERNAME"));
    if (name.isEmpty())
        return;
    // With a remembered name only the password is left to type, so the focus goes straight there.
    txtUserName->setText(name);
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void frmLogin::CheckScr()
{
    Step(proc("Sub CheckScr"), 10020, [&] {
        const QString stored = platform::GetSetting(kApp, QStringLiteral("SCREEN"), QStringLiteral("RESOLUTION"));
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen the width passed on is 0.
        core::state().mScreenWidth = shell::ScreenWidthFromSetting(stored, screen ? screen->geometry().width() : 0);
    });
}

// On success this also puts the name into the program state and saves it for the next start, so
// callers may use core::state().mUserName afterwards. A false result has two causes, told apart by
// mUserCheckFailed: the password did not pass, or the look-up itself failed.
bool frmLogin::CheckUser()
{
    if (txtUserName->text().isEmpty()) {
        MsgBox(shell::EmptyUserNameMessage(), mb::OKOnly);
        return false;
    }
    mUserCheckFailed = false;
    bool passes = false;
    const bool looked = Step(proc("Function CheckUser"), 10025, [&] {
        passes = shell::UserPasswordPasses(core::OwnConn(), txtUserName->text(), txtPassword->text());
    });
    mUserCheckFailed = !looked;
    if (!looked || !passes)
        return false;
    // Reached only after a good check, so a mistyped name is not remembered.
    core::state().mUserName = txtUserName->text();
    platform::SaveSetting(kApp, QStringLiteral("LOGIN"), QStringLiteral("USERNAME"), txtUserName->text());
    return true;
}

void frmLogin::txtUserName_GotFocus()
{
    // After a mouse click the click's own cursor placement comes last: select afterwards.
    QTimer::singleShot(0, txtUserName, [e = QPointer<QLineEdit>(txtUserName)] {
        if (e)
            e->selectAll();
    });
    // Selects at once too, for the time until the timer fires.
    txtUserName->selectAll();
}

// A check made for the previous name must not count for a new one, so leaving the name box
// withdraws it.
void frmLogin::txtUserName_Validate() { bUserChecked = false; }

// Says nothing about a wrong password; that message is left to cmdOK_Click. An empty name is
// skipped so that merely leaving the box does not bring up CheckUser's message.
void frmLogin::txtPassword_Validate()
{
    if (txtUserName->text().isEmpty())
        return;
    if (CheckUser())
        bUserChecked = true;
}

void frmLogin::cmdOK_GotFocus()
{
    // Enter in the password box logs in this way: the focus leaves the box, the check passes, and
    // the OK button receives the focus with bUserChecked already set.
    if (bUserChecked)
        loggedIn();
}

void frmLogin::cmdOK_Click()
{
    // A mouse click can move the focus to the button first, and cmdOK_GotFocus has then logged in
    // already. The click that follows must not check again.
    if (bUserChecked || mDone)
        return;
    if (CheckUser()) {
        loggedIn();
        return;
    }
    // After a database error (reported already) nothing is known about the password.
    if (!mUserCheckFailed)
        MsgBox(shell::WrongPasswordMessage(), mb::OKOnly, QStringLiteral("Login"));
    focusPasswordSelected();
}

void frmLogin::SSCommand1_Click()
{
    // The current password must pass before it can be changed. CheckUser has then set the user
    // name that the question and the change window use.
    if (!CheckUser()) {
        if (!mUserCheckFailed)
            MsgBox(shell::InvalidPasswordMessage(), mb::OKOnly, QStringLiteral("Login"));
        focusPasswordSelected();
        return;
    }
    const QString question =
        QStringLiteral("ต้องการเปลี่ยนรหัสผ่านของผู้ใช้ ") + core::state().mUserName + QStringLiteral(" ?");
    if (MsgBox(question, mb::OKCancel) == mb::OK)
        frmChgPass::ShowModal(core::state().mUserName, this);
}

void frmLogin::SSCommand2_Click() { frmChooseColor::ShowModal(txtUserName->text(), this); }

void frmLogin::SSCommand3_Click()
{
    Step(proc("Sub SSCommand3_Click"), 10030, [&] {
        auto& s = core::state();
        // Switches between two widths: 1024 becomes 800, and any other value, 800 included,
        // becomes 1024.
        s.mScreenWidth = s.mScreenWidth == 1024 ? 800 : 1024;
        platform::SaveSetting(kApp, QStringLiteral("SCREEN"), QStringLiteral("RESOLUTION"),
                              QString::number(s.mScreenWidth));
    });
    // Reads the stored value back, so the width in use goes through the same conversion as at
    // start-up.
    CheckScr();
}

void frmLogin::loggedIn()
{
    if (mDone)
        return;
    // Set before the main window opens, because opening it moves focus and activation, and those
    // events come back to this window's handlers while this call is still running.
    mDone = true;
    if (showMainWindow)
        showMainWindow();
    // Closed only after the main window has been shown: by default a Qt application quits when its
    // last visible window closes.
    close();
}

void frmLogin::focusPasswordSelected()
{
    txtPassword->setFocus(Qt::OtherFocusReason);
    txtPassword->selectAll();
}

// Sees the events before the controls do. Handled keys stop here, while focus events always go on
// to the control as well, which needs them for its own cursor and drawing.
bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // This covers the buttons too, so Enter on a focused button moves on and does not press
        // it; Space still presses it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();  // Enter moves on as Tab does
            return true;
        }
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Only text that upper-casing would change is replaced: "a" is inserted as "A", while
        // digits, capitals and Backspace take the normal way. Ctrl combinations are left out so
        // that shortcuts keep working.
        if ((edit == txtUserName || edit == txtPassword) && !key->text().isEmpty()
            && key->text() != key->text().toUpper() && !(key->modifiers() & Qt::ControlModifier)) {
            edit->insert(key->text().toUpper());  // typed letters arrive in upper case
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == txtUserName)
            txtUserName_GotFocus();
        else if (watched == cmdOK)
            cmdOK_GotFocus();
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup menu does not count as leaving the box.
        // Without this, changing windows would start a password check.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || mDone)
            break;
        if (watched == txtUserName)
            txtUserName_Validate();
        else if (watched == txtPassword)
            txtPassword_Validate();
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::changeEvent(QEvent* event)
{
    // The event comes both when the window gains and when it loses activation; only gaining it
    // matters here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !mDone)
        Form_Activate();
    QWidget::changeEvent(event);
}

void frmLogin::closeEvent(QCloseEvent* event)
{
    // Deletion follows later than the close, so the pointer is cleared now and Loaded() no longer
    // returns a window that is on its way out.
    if (sLoaded == this)
        sLoaded = nullptr;
    QWidget::closeEvent(event);
}

void ShowLoginWindow()
{
    auto* login = new frmLogin;
    // Must come before show(): the window may appear only once the database is open. Questions
    // asked meanwhile have a parent that is not yet visible.
    login->Form_Load();
    login->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        login->move(screen->availableGeometry().center() - login->rect().center());
    login->show();
    login->raise();
    login->activateWindow();
}

void UnloadLoginWindow()
{
    // Does nothing when no login window exists or it has already begun to close.
    if (frmLogin* login = frmLogin::Loaded())
        login->close();
}
