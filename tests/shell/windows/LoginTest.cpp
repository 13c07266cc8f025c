// The splash hand-over, the login's start-up sequence (second copy, settings file, silent retries
// and the connection question), the settings it reads, and the user check with its refusals.
#include "core/ProgramState.h"
#include "core/modAES.h"
#include "platform/ExitHook.h"
#include "platform/ProgramFolder.h"
#include "platform/UserSettings.h"
#include "schema/UpgradeRun.h"
#include "shell/LoginCheck.h"
#include "shell/SingleInstance.h"
#include "shell/StartupSettings.h"
#include "shell/windows/frmLogin.h"
#include "shell/windows/frmChgPass.h"
#include "shell/windows/frmSetup.h"
#include "shell/windows/frmSplash.h"
#include "support/TestDatabases.h"
#include "ui/ModalDialog.h"

#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

using platform::ProgramExit;
namespace mb = platform::mb;

// The connection question for the SQLITE kind. A kind the program doesn't know gets the same
// buttons with an empty text.
const QString kSqliteQuestion =
    QStringLiteral("ไม่สามารถติดต่อ SQLite database ได้, กรุณาใส่ชื่อ directory ที่เก็บ database ที่ถูกต้องด้วย");

// Reads from the same store that SaveSetting and DeleteSetting change in the tests. A deleted
// setting comes back as an empty string, which the user check relies on.
QString loginSetting(const char* section, const char* key)
{
    return platform::GetSetting(QStringLiteral("ZAZIDADI"), QLatin1String(section), QLatin1String(key));
}

// Keeps anything that would wait for a user out of the way: modal dialogs go to a hook and the
// main window to a callback, and both are counted. The tests can then run Form_Load and the click
// handlers straight through and check the counters, the prompts and the program state.
class LoginTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // The settings dialog and the password change are counted, not shown.
        ui::SetModalHook([this](QDialog& d) {
            // A password change is counted here, then fails the cast below and returns as
            // Rejected, like any other dialog that is not the settings dialog.
            if (qobject_cast<frmChgPass*>(&d))
                ++changePasswordShown;
            auto* dialog = qobject_cast<frmSetup*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            ++setupShown;
            // Plays the user who corrects the settings: selects an option, enters the test folder
            // and presses the button. Without the flag the dialog returns untouched, and a fresh
            // QDialog's result is Rejected.
            if (fixSettingsInDialog) {
                dialog->Option4->setChecked(true);
                dialog->txtServer_name->setText(folder());
                dialog->Command1_Click();
            }
            return dialog->result();
        });
        own().Execute(QStringLiteral("insert into username (uname, Password) values ('CLERK', 'PW1')"));
        // The doubled quote is SQL's way of writing one, so the stored name is O'NEIL.
        own().Execute(QStringLiteral("insert into username (uname, Password) values ('O''NEIL', 'X')"));
        // The lock row has a known password on purpose: when a login with the right one is
        // refused, the name must be the reason.
        own().Execute(QStringLiteral("insert into username (uname, Password) values (?, 'KBRM')"),
                      {UpgradeRun::UpgradeLockUserName()});
    }
    void TearDown() override
    {
        // Form_Load takes the instance lock. If it stayed held, the next test in this process
        // would look like a second copy and end at once.
        shell::ReleaseInstanceLock();
        DbEnv::TearDown();
    }

    // A login window whose main window and dialogs are counted instead of shown.
    frmLogin* newLogin()
    {
        auto* login = new frmLogin;
        // A successful login closes the window, and tests go on using it afterwards. Deleting on
        // close would leave them with a dangling pointer, so the fixture's destructor deletes it
        // instead.
        login->setAttribute(Qt::WA_DeleteOnClose, false);
        login->showMainWindow = [this] { ++mainShown; };
        // Recorded before the caller sees the window, so it is still freed when Form_Load throws
        // ProgramExit. The QPointer turns null if something else deletes the window first.
        owned.append(login);
        return login;
    }

    // The start-up sequence from a fresh program state.
    frmLogin* loadLogin()
    {
        // The reset comes before the window is made, so values from the set-up or an earlier load
        // can't pass for ones read from the settings file.
        core::ResetState();
        frmLogin* login = newLogin();
        login->Form_Load();
        return login;
    }

    // Replaces the whole settings file. The section header is supplied here, so callers pass just
    // the keys, each with its line end.
    void writeIni(const QByteArray& lines) { writeFile(QStringLiteral("mirkav.ini"), "[DATABASE]\r\n" + lines); }

    int setupShown = 0;
    // Set before the load by a test that wants the settings dialog to repair the server folder.
    bool fixSettingsInDialog = false;
    int mainShown = 0;
    int changePasswordShown = 0;
    QList<QPointer<frmLogin>> owned;

public:
    // Runs after TearDown, so the windows exist until the test's clean-up is over. Deleting a
    // pointer that has become null does nothing.
    ~LoginTest() override
    {
        for (const auto& login : owned)
            delete login.data();
    }
};

// ---------------------------------------------------------------------------- splash

TEST_F(LoginTest, SplashHandsOverOnceWhateverTicksAndKeysFollow)
{
    // The constructor alone starts the timer; the splash is never shown here, and ticks are made
    // by calling the handler.
    frmSplash splash;
    int logins = 0;
    splash.showLogin = [&] { ++logins; };
    EXPECT_EQ(splash.tms_splash->interval(), 1000);
    EXPECT_TRUE(splash.tms_splash->isActive());

    splash.Form_KeyPress(QString());  // a key without a character
    EXPECT_EQ(logins, 0);
    // This key hands over. The tick and the second key after it must not, or the user would get
    // several login windows, so the count stays at 1 and the timer is stopped.
    splash.Form_KeyPress(QStringLiteral("a"));
    splash.tms_splash_Timer();
    splash.Form_KeyPress(QStringLiteral("b"));
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(splash.tms_splash->isActive());
}

// ---------------------------------------------------------------------------- settings read at login

struct DatabaseSettingsCase {
    const char* name;
    QByteArray lines;  // of section [DATABASE], then [WEXIL]
    // The folder is passed along because the default server name is the program folder, which is
    // known only at run time.
    std::function<void(const core::ProgramState&, const QString& folder)> check;
};

// Loads one settings file per row without a window or a database, then lets the row's own function
// check the state.
TEST_F(LoginTest, DatabaseSettingsFollowTheirRules)
{
    const QList<DatabaseSettingsCase> cases = {
        {"defaults", "[DATABASE]\r\n",
         [](const core::ProgramState& s, const QString& folder) {
             // A missing SERVERNAME falls back to the program folder, while a later row shows that
             // a key present but empty stays empty. The two cases must not be merged.
             EXPECT_EQ(s.mServerName, folder);
             EXPECT_EQ(s.mDatabaseOwn, "WEXIL");
             EXPECT_EQ(s.mDatabaseExport, "ZIZEDUVIV");
             EXPECT_EQ(s.mDatabaseContainer, "");
             EXPECT_EQ(s.mDBFormat, "MS ACCESS");
             EXPECT_EQ(s.mOracleProvider, "ORAOLEDB.ORACLE");
             EXPECT_EQ(s.mDBUserID, "");
             EXPECT_EQ(s.mDBPassword, "");
             EXPECT_FALSE(s.bWindowsAuth);
             EXPECT_FALSE(s.bPrintFobF);
             EXPECT_FALSE(s.bSendDcla);
             EXPECT_EQ(s.mProgramMode, "WEXIL");
             EXPECT_TRUE(s.bPrintOwnConn);
         }},
        {"lower-case kind", "[DATABASE]\r\nFORMAT=ms sql\r\n",
         [](const core::ProgramState& s, const QString&) { EXPECT_EQ(s.mDBFormat, "MS SQL"); }},
        {"empty server kept", "[DATABASE]\r\nSERVERNAME=\r\n",
         [](const core::ProgramState& s, const QString&) { EXPECT_EQ(s.mServerName, ""); }},
        {"lower-case y", "[DATABASE]\r\nWINDOWS_AUTHENTICATE=y\r\n[WEXIL]\r\nSENDDCLA=y\r\nPRINT_FOBF=y\r\n",
         [](const core::ProgramState& s, const QString&) {
             // The flags differ: WINDOWS_AUTHENTICATE and SENDDCLA accept just a capital Y,
             // whereas PRINT_FOBF also takes the small one.
             EXPECT_FALSE(s.bWindowsAuth);
             EXPECT_FALSE(s.bSendDcla);
             EXPECT_TRUE(s.bPrintFobF);
         }},
        {"upper-case Y", "[DATABASE]\r\nWINDOWS_AUTHENTICATE=Y\r\n[WEXIL]\r\nSENDDCLA=Y\r\n",
         [](const core::ProgramState& s, const QString&) {
             EXPECT_TRUE(s.bWindowsAuth);
             EXPECT_TRUE(s.bSendDcla);
         }},
        {"credentials deciphered",
         "[DATABASE]\r\nUSERID=" + modAES::Encrypt(QStringLiteral("sa"), QStringLiteral("VAD")).toLatin1()
             + "\r\nPASSWORD=" + modAES::Encrypt(QStringLiteral("s3cret"), QStringLiteral("VAD")).toLatin1()
             + "\r\nORACLEPROVIDER=OraOLEDB.Oracle.1\r\n",
         [](const core::ProgramState& s, const QString&) {
             // The file holds these two values enciphered; the row enciphers them with modAES and
             // the loader has to give back the plain text.
             EXPECT_EQ(s.mDBUserID, "sa");
             EXPECT_EQ(s.mDBPassword, "s3cret");
             // The provider keeps its spelling, unlike the database kind, which is raised to upper
             // case ("ms sql" becomes "MS SQL").
             EXPECT_EQ(s.mOracleProvider, "OraOLEDB.Oracle.1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset a value from the row before could satisfy a check for a default.
        core::ResetState();
        writeFile(QStringLiteral("mirkav.ini"), c.lines);
        shell::LoadDatabaseSettings(shell::SettingsFilePath());
        c.check(core::state(), folder());
    }
    // Each file above has its [DATABASE] section, so none of the loads may complain, not even
    // about missing keys.
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LoginTest, SettingsFileWithAByteOrderMarkOrWithoutItsSectionIsNamed)
{
    // The database name is in Thai so that a wrong decoding shows; plain ASCII reads the same in
    // UTF-8 and in many code pages.
    const QString text = QStringLiteral("[DATABASE]\r\nFORMAT=SQLITE\r\nDATABASEWEXIL=ฐานข้อมูล\r\n");
    QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    for (const QChar c : text) {
        // Splits each UTF-16 unit into its two bytes, low byte first here and high byte first in
        // the next line. The first Thai letter, U+0E10, becomes 10 0E and then 0E 10.
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } marked[] = {{"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()}, {"UTF-16 LE", utf16le}, {"UTF-16 BE", utf16be}};
    for (const auto& c : marked) {
        SCOPED_TRACE(c.name);
        core::ResetState();
        prompter->clear();
        writeFile(QStringLiteral("mirkav.ini"), c.bytes);
        shell::LoadDatabaseSettings(shell::SettingsFilePath());
        // If the mark were read as part of the first line, the [DATABASE] header would be missed
        // and the kind would be the default MS ACCESS.
        EXPECT_EQ(core::state().mDBFormat, "SQLITE");
        EXPECT_EQ(core::state().mDatabaseOwn, QStringLiteral("ฐานข้อมูล"));
        EXPECT_TRUE(prompter->prompts.isEmpty());
    }
    // A file without its section: the defaults, and the file and section named.
    core::ResetState();
    prompter->clear();
    writeFile(QStringLiteral("mirkav.ini"), "[WEXIL]\r\nSENDDCLA=Y\r\n");
    shell::LoadDatabaseSettings(shell::SettingsFilePath());
    // The [WEXIL] section alone is readable, so the kind falls back to its default and a single
    // message tells the user which section was not found.
    EXPECT_EQ(core::state().mDBFormat, "MS ACCESS");
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(),
              shell::UnreadableSectionText(shell::SettingsFilePath(), QStringLiteral("DATABASE")));
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("[DATABASE]")));
}

TEST_F(LoginTest, LeadingNumberRoundsHalfToEven)
{
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. Reading stops
    // at the first character that can't belong to a number, blanks between digits are skipped, an
    // exponent counts, and text without a number gives 0.
    const QList<QPair<QString, int>> cases = {
        {"1024", 1024}, {" 800", 800}, {"1024px", 1024}, {"2.5", 2},        {"3.5", 4},
        {"-1.5", -2},   {"abc", 0},    {"", 0},          {"1 0 2 4", 1024}, {"1e3", 1000},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(shell::LeadingNumberToInt16(text), value) << qPrintable(text);
    // 40000 is above 32767, the largest 16-bit value, and must raise an error instead of wrapping
    // to a negative number.
    EXPECT_THROW(shell::LeadingNumberToInt16(QStringLiteral("40000")), platform::Error);
}

TEST_F(LoginTest, ScreenResolutionButtonAlternatesTheStoredWidth)
{
    frmLogin* login = newLogin();
    // The starting width is neither of the two stored ones, and the first click then chooses 1024.
    // From there the clicks alternate: 800, then 1024 again.
    core::state().mScreenWidth = 1366;
    QStringList stored;
    for (int i = 0; i < 3; ++i) {
        login->SSCommand3_Click();
        stored << loginSetting("SCREEN", "RESOLUTION");
    }
    EXPECT_EQ(stored, QStringList({"1024", "800", "1024"}));
    // The state follows the stored setting, so after the third click both say 1024.
    EXPECT_EQ(core::state().mScreenWidth, 1024);
}

// The window is exactly as large as its contents: a window manager draws no resize handle (a
// strip below its bottom edge) for it, and nothing of it is cut or left empty.
TEST_F(LoginTest, TheWindowIsAsLargeAsItsContents)
{
    frmLogin* login = newLogin();
    // The window is shown first, so that the layout has settled the sizes compared below.
    login->show();
    // Equal minimum and maximum sizes are what make a Qt window fixed.
    EXPECT_EQ(login->minimumSize(), login->maximumSize());
    EXPECT_EQ(login->size(), login->layout()->sizeHint());
    login->close();
}

// ---------------------------------------------------------------------------- start-up sequence

TEST_F(LoginTest, StartUpOpensTheOwnDatabase)
{
    // Stored as text before the load; the start-up sequence has to turn it into the number 800 in
    // the state.
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("SCREEN"), QStringLiteral("RESOLUTION"),
                          QStringLiteral("800"));
    frmLogin* login = loadLogin();
    const auto& s = core::state();
    // Fatal on purpose, because the next line goes through this pointer.
    ASSERT_TRUE(s.mConnOwn);
    EXPECT_TRUE(s.mConnOwn->IsOpen());
    EXPECT_EQ(s.mDBFormat, "SQLITE");
    EXPECT_EQ(s.mServerName, folder());
    EXPECT_EQ(s.mGrossWgtMode, "GROSSWGT");
    EXPECT_EQ(s.mScreenWidth, 800);
    EXPECT_FALSE(login->bUserChecked);
    // The first attempt to open succeeded, so no failure was counted.
    EXPECT_EQ(login->nFailedOpens, 0);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

// A second copy on one workstation ends without a word; a copy of another workstation that
// started from the same (shared) program folder does not stop this one.
TEST_F(LoginTest, SecondCopyOfThisWorkstationEndsSilentlyAnotherWorkstationsCopyDoesNot)
{
    // The workstation's name comes from a replaceable function. The real one is kept here so that
    // each row can pose as another workstation and then switch back.
    const auto thisWorkstation = shell::InstanceWorkstation;
    const struct {
        const char* what;
        QString holder;  // the workstation whose copy runs already
        bool ends;
    } cases[] = {
        {"a copy of this workstation runs", thisWorkstation(), true},
        {"a copy of another workstation runs", QStringLiteral("OFFICE-PC2"), false},
        {"a copy of a workstation whose name differs in a dot", thisWorkstation() + QLatin1Char('.'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter->clear();
        setupShown = 0;
        // The running copy holds its lock in the program folder.
        shell::InstanceWorkstation = [&] { return c.holder; };
        // The lock's path depends on the workstation's name, so it has to be asked for while the
        // replacement is in place; that yields the holder's lock file.
        QLockFile other(shell::InstanceLockPath());
        ASSERT_TRUE(other.tryLock(0));
        // Switched back before the load, so that the login looks for a lock under its real name
        // and not the holder's.
        shell::InstanceWorkstation = thisWorkstation;
        if (c.ends) {
            // The exit comes before any prompt or settings dialog, so the user of the second copy
            // sees nothing.
            EXPECT_THROW(loadLogin(), ProgramExit);
            EXPECT_TRUE(prompter->prompts.isEmpty());
            EXPECT_EQ(setupShown, 0);
        } else {
            ASSERT_NO_THROW(loadLogin());
            EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(u" | ").toStdString();
            EXPECT_TRUE(core::state().mConnOwn && core::state().mConnOwn->IsOpen());
            // This copy holds the lock of its own workstation now.
            EXPECT_NE(shell::InstanceLockPath(), other.fileName());
            // A second QLockFile on the same path can't get the lock even within one process, so
            // the failed attempt proves that the login took it.
            QLockFile mine(shell::InstanceLockPath());
            EXPECT_FALSE(mine.tryLock(0));
            // This row opened a database through the login; it is closed here so that the next row
            // starts without it.
            testing_support::CloseTestDatabases();
        }
        // Without the release the next row would run into the lock this row's login took. The
        // holder's lock goes with its QLockFile at the end of the row.
        shell::ReleaseInstanceLock();
    }
}

TEST_F(LoginTest, MissingSettingsFileEndsTheProgramAfterOneMessage)
{
    // Without its settings file the program doesn't offer the settings dialog; it shows one
    // message and ends.
    QFile::remove(path(QStringLiteral("mirkav.ini")));
    EXPECT_THROW(loadLogin(), ProgramExit);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, "ไม่พบ file MIRKAV.INI ใน path ของโปรแกรม");
    EXPECT_EQ(prompter->prompts[0].buttons(), mb::OKOnly);
    EXPECT_EQ(prompter->prompts[0].title, platform::ProgramTitle());
    EXPECT_EQ(setupShown, 0);
}

TEST_F(LoginTest, TwoSilentRetriesThenTheQuestionWhoseCancelEnds)
{
    // The folder doesn't exist, so each attempt to open the database fails in the same way.
    writeIni("SERVERNAME=" + path(QStringLiteral("nowhere")).toUtf8() + "\r\nFORMAT=SQLITE\r\n");
    core::ResetState();
    // Made by hand and not through loadLogin, which would throw before returning the window whose
    // counter is checked below.
    frmLogin* login = newLogin();
    prompter->answer(mb::Cancel);
    EXPECT_THROW(login->Form_Load(), ProgramExit);
    // Two failures are counted and pass in silence; the next one brings up the question, and
    // Cancel ends the program.
    EXPECT_EQ(login->nFailedOpens, 2);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, kSqliteQuestion);
    EXPECT_EQ(prompter->prompts[0].buttons(), mb::OKCancel);
    EXPECT_EQ(setupShown, 0);
}

// OK leads to the settings dialog, where the hook enters the right folder; the sequence then
// starts over from the settings file.
TEST_F(LoginTest, QuestionOkOpensTheSettingsDialogAndStartsOver)
{
    writeIni("SERVERNAME=" + path(QStringLiteral("nowhere")).toUtf8() + "\r\nFORMAT=SQLITE\r\n");
    fixSettingsInDialog = true;  // the user enters the right folder
    prompter->answer(mb::OK);
    frmLogin* login = loadLogin();
    EXPECT_EQ(setupShown, 1);
    EXPECT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(core::state().mServerName, folder());
    EXPECT_TRUE(core::state().mConnOwn->IsOpen());
    // Starting over doesn't reset the counter; it keeps the two failures from before the dialog.
    EXPECT_EQ(login->nFailedOpens, 2);
}

// The hook leaves the settings as they are, so the folder is still wrong after OK. The silent
// retries are used up by then, and the second question follows without new ones.
TEST_F(LoginTest, AfterTheSilentRetriesEveryFailureAsksAtOnce)
{
    writeIni("SERVERNAME=" + path(QStringLiteral("nowhere")).toUtf8() + "\r\nFORMAT=SQLITE\r\n");
    prompter->answer(mb::OK);      // dialog closed without a change
    prompter->answer(mb::Cancel);  // asked again at once
    core::ResetState();
    frmLogin* login = newLogin();
    EXPECT_THROW(login->Form_Load(), ProgramExit);
    EXPECT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(setupShown, 1);
    EXPECT_EQ(login->nFailedOpens, 2);
}

TEST_F(LoginTest, UnknownKindAsksAtOnceWithoutText)
{
    // A kind the program can't open at all: retrying would not help, so it asks at the first try.
    writeIni("FORMAT=DBASE\r\n");
    prompter->answer(mb::OK);
    prompter->answer(mb::Cancel);
    core::ResetState();
    frmLogin* login = newLogin();
    EXPECT_THROW(login->Form_Load(), ProgramExit);
    ASSERT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(prompter->prompts[0].text, "");
    EXPECT_EQ(prompter->prompts[0].buttons(), mb::OKCancel);
    EXPECT_EQ(setupShown, 1);
    // The counter stays at 0 because a kind that is not known never counts as a failed open.
    EXPECT_EQ(login->nFailedOpens, 0);
}

// ---------------------------------------------------------------------------- user check

TEST_F(LoginTest, UserCheckAcceptsAndRefuses)
{
    const QString lock = UpgradeRun::UpgradeLockUserName();
    // Besides right and wrong passwords the rows cover a Null password, a name with a quote in it,
    // a name shaped like an SQL condition, and the lock user's name in other spellings.
    const struct {
        QString name, password;
        bool passes;
    } cases[] = {
        {"ADMIN", "", true},  // Null password: any password passes
        {"ADMIN", "ANYTHING", true},
        {"CLERK", "PW1", true},
        {"CLERK", "pw1", false},   // case counts
        {"CLERK", "PW1 ", false},  // blanks count
        {"CLERK", "", false},
        {"NOBODY", "", false},
        {"O'NEIL", "X", true},  // a quote is part of the name
        {"O'NEIL' OR ''='", "", false},
        {lock, "KBRM", false},  // the upgrade's lock row never logs in
        {lock.toLower(), "KBRM", false},
        {lock + "  ", "KBRM", false},  // MS SQL's "=" ignores the trailing blanks
        {" " + lock.toLower(), "KBRM", false},
    };
    // One window serves all rows, so what an accepted row leaves behind must be cleared before the
    // next.
    frmLogin* login = loadLogin();
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.name + QLatin1Char('/') + c.password));
        core::state().mUserName.clear();
        // The name stored by an accepted row would otherwise still be there when a refused row
        // checks that nothing was stored.
        platform::DeleteSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("LOGIN"), QStringLiteral("USERNAME"));
        login->txtUserName->setText(c.name);
        login->txtPassword->setText(c.password);
        EXPECT_EQ(login->CheckUser(), c.passes);
        // The name goes into the state and the settings store only when the check passes, spelled
        // as it was typed; a refusal leaves both empty.
        EXPECT_EQ(core::state().mUserName, c.passes ? c.name : QString());
        EXPECT_EQ(loginSetting("LOGIN", "USERNAME"), c.passes ? c.name : QString());
    }
    // CheckUser gives its verdict on a wrong password silently. The message belongs to the
    // buttons, which word it differently.
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LoginTest, UserCheckWithoutNameAsksForIt)
{
    frmLogin* login = loadLogin();
    EXPECT_FALSE(login->CheckUser());
    EXPECT_EQ(prompter->texts(), QStringList({"ต้องใส่ User name ด้วย"}));
}

TEST_F(LoginTest, FailedLookupIsReportedAndRefused)
{
    frmLogin* login = loadLogin();
    // With the connection closed the lookup itself fails, which is a different case from a user
    // that isn't found.
    core::state().mConnOwn->Close();
    login->txtUserName->setText(QStringLiteral("ADMIN"));
    EXPECT_FALSE(login->CheckUser());
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].title, "Error");
    // The message names the function in which the lookup failed, and the user is refused.
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) frmLogin::Function CheckUser"));
    EXPECT_EQ(core::state().mUserName, "");
}

// A lookup that can't be done must not look like a wrong password, or the user would go on
// retyping a correct one.
TEST_F(LoginTest, BrokenDatabaseFileShowsItsErrorAndNothingAboutThePassword)
{
    // SQLite takes an empty file for a database without tables and rejects the text as no
    // database. Either way the query on the users fails.
    for (const QByteArray& content : {QByteArray(), QByteArray("this is no database, just some text\n")}) {
        SCOPED_TRACE(content.size());
        core::ResetState();
        writeFile(QStringLiteral("WEXIL.db"), content);
        frmLogin* login = newLogin();
        login->Form_Load();
        // Both buttons that check the user go through the same steps: first OK, then the password
        // change.
        for (int button = 0; button < 2; ++button) {
            prompter->clear();
            login->txtUserName->setText(QStringLiteral("CLERK"));
            login->txtPassword->setText(QStringLiteral("PW1"));
            if (button == 0)
                login->cmdOK_Click();
            else
                login->SSCommand1_Click();
            // Exactly one prompt, the error itself; a second would be the message about a wrong
            // password.
            ASSERT_EQ(prompter->prompts.size(), 1);
            EXPECT_EQ(prompter->prompts[0].title, "Error");
            // This flag lets the buttons tell a check that failed from a password that didn't
            // match.
            EXPECT_TRUE(login->UserCheckFailed());
            EXPECT_EQ(mainShown, 0);
        }
    }
}

TEST_F(LoginTest, OkWithWrongPasswordRetriesWithTheTextSelected)
{
    frmLogin* login = loadLogin();
    login->txtUserName->setText(QStringLiteral("CLERK"));
    login->txtPassword->setText(QStringLiteral("WRONG"));
    login->cmdOK_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].text, "Password ไม่ถูกต้อง, โปรดใส่ใหม่!");
    EXPECT_EQ(prompter->prompts[0].title, "Login");
    EXPECT_EQ(prompter->prompts[0].buttons(), mb::OKOnly);
    // The wrong text is left selected, so the next key typed replaces it.
    EXPECT_EQ(login->txtPassword->selectedText(), "WRONG");
    EXPECT_EQ(mainShown, 0);

    prompter->clear();
    login->txtUserName->clear();
    login->cmdOK_Click();  // no name: both messages
    // CheckUser asks for the name and returns false, and the OK button then adds its usual
    // message, so there are two.
    EXPECT_EQ(prompter->texts(), QStringList({"ต้องใส่ User name ด้วย", "Password ไม่ถูกต้อง, โปรดใส่ใหม่!"}));

    prompter->clear();
    login->txtUserName->setText(QStringLiteral("CLERK"));
    login->txtPassword->setText(QStringLiteral("PW1"));
    login->cmdOK_Click();
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(mainShown, 1);
    // The login no longer counts as loaded once it has handed over, although the object itself
    // lives on until the fixture deletes it.
    EXPECT_EQ(frmLogin::Loaded(), nullptr);
    EXPECT_EQ(core::state().mUserName, "CLERK");
}

TEST_F(LoginTest, LeavingACorrectPasswordLogsInWhenOkGetsTheFocus)
{
    frmLogin* login = loadLogin();
    login->txtUserName->setText(QStringLiteral("CLERK"));
    login->txtPassword->setText(QStringLiteral("BAD"));
    // Stands for leaving the password box. The check runs here already, but a wrong password stays
    // silent until a button is pressed.
    login->txtPassword_Validate();
    EXPECT_FALSE(login->bUserChecked);
    EXPECT_TRUE(prompter->prompts.isEmpty());  // a wrong password shows nothing here

    login->txtPassword->setText(QStringLiteral("PW1"));
    login->txtPassword_Validate();
    EXPECT_TRUE(login->bUserChecked);
    // The name may have been changed, so the earlier result no longer holds and the pair has to be
    // checked again.
    login->txtUserName_Validate();  // back to the name: checked again later
    EXPECT_FALSE(login->bUserChecked);
    login->txtPassword_Validate();
    // With the pair already checked, the focus reaching OK is enough to log in.
    login->cmdOK_GotFocus();
    EXPECT_EQ(mainShown, 1);
    // A mouse press gives the button the focus and then the click; without this rule the main
    // window would open twice.
    login->cmdOK_Click();  // the click after the focus does nothing more
    EXPECT_EQ(mainShown, 1);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(LoginTest, ChangePasswordChecksTheUserFirst)
{
    frmLogin* login = loadLogin();
    login->txtUserName->setText(QStringLiteral("CLERK"));
    login->txtPassword->setText(QStringLiteral("BAD"));
    login->SSCommand1_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    // This button has its own wording for a wrong password, different from the one OK shows.
    EXPECT_EQ(prompter->prompts[0].text, "Invalid Password, try again!");
    EXPECT_EQ(prompter->prompts[0].title, "Login");

    // Cancel comes first and OK second. Both rounds ask the question, but only the second may open
    // the password change, so the count after the loop is 1.
    for (int answer : {mb::Cancel, mb::OK}) {
        prompter->clear();
        prompter->answer(answer);
        login->txtPassword->setText(QStringLiteral("PW1"));
        login->SSCommand1_Click();
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->prompts[0].text, "ต้องการเปลี่ยนรหัสผ่านของผู้ใช้ CLERK ?");
        EXPECT_EQ(prompter->prompts[0].buttons(), mb::OKCancel);
    }
    EXPECT_EQ(changePasswordShown, 1);
    EXPECT_EQ(core::state().mUserName, "CLERK");
}

TEST_F(LoginTest, ActivationOffersTheLastUserName)
{
    frmLogin* login = loadLogin();
    // No name is stored yet, so activation leaves the box empty; after SaveSetting the same call
    // fills it.
    login->Form_Activate();
    EXPECT_EQ(login->txtUserName->text(), "");
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("LOGIN"), QStringLiteral("USERNAME"),
                          QStringLiteral("CLERK"));
    login->Form_Activate();
    EXPECT_EQ(login->txtUserName->text(), "CLERK");
}

TEST_F(LoginTest, TypedLettersArriveInUpperCase)
{
    frmLogin* login = loadLogin();
    // keyClicks sends key events, so the letters take the path where typing is raised to upper
    // case. Text put in by insert bypasses it.
    QTest::keyClicks(login->txtUserName, QStringLiteral("admin"));
    QTest::keyClicks(login->txtPassword, QStringLiteral("pw1"));
    EXPECT_EQ(login->txtUserName->text(), "ADMIN");
    EXPECT_EQ(login->txtPassword->text(), "PW1");
    login->txtUserName->clear();
    login->txtUserName->insert(QStringLiteral("admin"));  // pasted text stays as pasted
    EXPECT_EQ(login->txtUserName->text(), "admin");
    // The box already holds the five letters of "admin", so of the twelve typed just five more
    // fit: the limit is ten.
    QTest::keyClicks(login->txtUserName, QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(login->txtUserName->text().size(), 10);
}

}  // namespace
