#pragma once
// The login window: refuses a second running copy, reads the database settings, opens the own
// database (retrying, and offering the database settings dialog), then checks the user against
// the users table and hands over to the main window.
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* SSCommand1 = nullptr;  // "Change password"
    QPushButton* SSCommand2 = nullptr;  // "Change user's color"
    QPushButton* SSCommand3 = nullptr;  // "Screen Resolution"

    bool bUserChecked = false;  // name and password verified when the focus left the password
    qint16 nFailedOpens = 0;    // failed opens of the own database retried silently (at most 2)
private:
    bool mUserCheckFailed = false;  // the last CheckUser failed on a database error
public:
    // The start-up sequence. Returns when the own database is open and the window may be shown;
    // every other way ends the program.
    void Form_Load();
    void Form_Activate();
    // False when the name or password does not pass, or the look-up failed (reported then, and
    // UserCheckFailed() is true).
    bool CheckUser();
    bool UserCheckFailed() const { return mUserCheckFailed; }
    void CheckScr();

    void txtUserName_GotFocus();
    void txtUserName_Validate();
    void txtPassword_Validate();
    void cmdOK_GotFocus();
    void cmdOK_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();

    // The main window, opened after a good login; tests put a stand-in in its place.
    std::function<void()> showMainWindow;  // the main window

    // The login window that is loaded, or nullptr.
    static frmLogin* Loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loggedIn();
    void focusPasswordSelected();
    bool mDone = false;  // the main window has been shown and the window closes
};

// Creates the login window, runs its start-up sequence and shows it.
void ShowLoginWindow();
// Closes the login window when it is loaded.
void UnloadLoginWindow();
