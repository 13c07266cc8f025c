// The database settings dialog: what it shows when it opens and what its OK writes.
#include "core/ProgramState.h"
#include "core/modAES.h"
#include "core/mdINIBas.h"
#include "platform/UserSettings.h"
#include "shell/DatabaseSettings.h"
#include "shell/windows/frmSetup.h"
#include "support/KillRun.h"
#include "support/KillSpan.h"
#include "support/TestEnv.h"
#include "support/ModalStandIn.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

namespace {

using platform::DbKind;

// The four keys that OK rewrites stand between keys it must leave alone, so the tests can see that
// the others keep their values and their order.
const QByteArray kIni = "[DATABASE]\r\n"
                        "DATABASEWEXIL=WEXIL\r\n"
                        "SERVERNAME=SRV1\r\n"
                        "FORMAT=MS SQL\r\n"
                        "USERID=0011\r\n"
                        "PASSWORD=0022\r\n"
                        "DATABASEEXPORT=ZIZEDUVIV\r\n"
                        "WINDOWS_AUTHENTICATE=N\r\n"
                        "[WEXIL]\r\n"
                        "CHECKLOG=Y\r\n";

// Tests start with a settings file and a program state that agree on server and format. The
// expected files are compared byte for byte, including blank lines and line ends.
class SettingsDialogTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // The state is shared by the whole process, so it is reset before the two values the
        // dialog reads on opening are set.
        core::ResetState();
        core::state().mServerName = QStringLiteral("SRV1");
        core::state().mDBFormat = QStringLiteral("MS SQL");
        writeFile(QStringLiteral("mirkav.ini"), kIni);
    }

    // OK stores the server name in the per-user settings as well as in the file. The two helpers
    // reach that second place directly, without the dialog.
    static QString perUserServer()
    {
        return platform::GetSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("DATABASE"),
                                    QStringLiteral("SERVER_NAME"));
    }
    static void setPerUserServer(const QString& v)
    {
        platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("DATABASE"), QStringLiteral("SERVER_NAME"), v);
    }
    // Opens the dialog, enters the values and confirms.
    static void confirm(QRadioButton* frmSetup::*option, const QString& server, const QString& user,
                        const QString& password)
    {
        frmSetup dialog;
        // A null option leaves the buttons as the dialog set them on opening, which is how a test
        // can confirm with no kind chosen.
        if (option)
            (dialog.*option)->click();
        dialog.txtServer_name->setText(server);
        dialog.Text1->setText(user);
        dialog.Text2->setText(password);
        // The handler is called directly, so no modal loop is needed. The result must be Accepted,
        // so this helper suits only entries that the dialog takes.
        dialog.Command1_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
};

// The rest of the file after the rewritten keys: the other keys of [DATABASE] and [WEXIL].
const QByteArray kRest = "DATABASEWEXIL=WEXIL\r\n"
                         "DATABASEEXPORT=ZIZEDUVIV\r\n"
                         "WINDOWS_AUTHENTICATE=N\r\n"
                         "\r\n"
                         "[WEXIL]\r\n"
                         "CHECKLOG=Y\r\n";

// The rewritten keys move to the top of their section with FORMAT above SERVERNAME, and the
// remaining lines follow in their old order. The rewrite also puts a blank line before each
// section header.
TEST_F(SettingsDialogTest, OkWritesTheKindAndServerDirectlyBelowTheHeader)
{
    const struct {
        QRadioButton* frmSetup::*option;
        QByteArray format;
    } cases[] = {
        {&frmSetup::Option1, "FORMAT=MS SQL\r\n"},
        {&frmSetup::Option2, "FORMAT=ORACLE\r\n"},
        {&frmSetup::Option3, "FORMAT=MS ACCESS\r\n"},
        {&frmSetup::Option4, "FORMAT=SQLITE\r\n"},
    };
    for (const auto& c : cases) {
        // The file is put back for each case, so each kind is written over the same MS SQL file
        // and not over the result of the case before.
        writeFile(QStringLiteral("mirkav.ini"), kIni);
        confirm(c.option, QStringLiteral("D:\\DATA"), QString(), QString());
        // Empty user id and password: both keys stay removed.
        EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")),
                  "\r\n[DATABASE]\r\n" + c.format + "SERVERNAME=D:\\DATA\r\n" + kRest)
            << c.format.constData();
    }
    EXPECT_EQ(perUserServer(), QStringLiteral("D:\\DATA"));
}

TEST_F(SettingsDialogTest, OkEnciphersUserIdAndPassword)
{
    confirm(&frmSetup::Option1, QStringLiteral("SQLSRV"), QStringLiteral("sa"), QStringLiteral(u"รหัส123"));
    // The test enciphers the same entries itself, which works because equal text and pass phrase
    // give equal output. The phrase used here is the one that applies when the file has no
    // CIPHERKEY, as in kIni.
    const QString user = modAES::Encrypt(QStringLiteral("sa"), QStringLiteral("VAD"));
    const QString password = modAES::Encrypt(QStringLiteral(u"รหัส123"), QStringLiteral("VAD"));
    // The length is checked before the files are compared, since an enciphering that failed and
    // gave nothing could otherwise look the same on both sides.
    ASSERT_EQ(user.size(), 64);
    // When credentials are given, their two lines stand above FORMAT, with PASSWORD first.
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), "\r\n[DATABASE]\r\nPASSWORD=" + password.toLatin1()
                                                          + "\r\nUSERID=" + user.toLatin1()
                                                          + "\r\nFORMAT=MS SQL\r\nSERVERNAME=SQLSRV\r\n" + kRest);
    // Deciphering shows that the Thai letters survive the round trip, which comparing two
    // enciphered texts cannot show.
    EXPECT_EQ(modAES::Decrypt(password, QStringLiteral("VAD")), QStringLiteral(u"รหัส123"));

    // Confirming again with the same entries leaves the same file.
    const QByteArray first = readFile(QStringLiteral("mirkav.ini"));
    // The second run starts from a file that already has the blank lines and the moved keys, so it
    // would show blank lines piling up or keys being doubled.
    confirm(&frmSetup::Option1, QStringLiteral("SQLSRV"), QStringLiteral("sa"), QStringLiteral(u"รหัส123"));
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), first);
}

TEST_F(SettingsDialogTest, OkUsesTheConfiguredPassPhrase)
{
    // A CIPHERKEY in the file replaces the usual pass phrase, and the rewrite must keep that line,
    // because the enciphered user id cannot be read back without it.
    writeFile(QStringLiteral("mirkav.ini"), "[DATABASE]\r\nCIPHERKEY=OTHER\r\n");
    confirm(&frmSetup::Option4, QStringLiteral("/srv/db"), QStringLiteral("u1"), QString());
    const QString user = modAES::Encrypt(QStringLiteral("u1"), QStringLiteral("OTHER"));
    // The password was left empty, so no PASSWORD line appears, although the user id beside it is
    // written.
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")),
              "\r\n[DATABASE]\r\nUSERID=" + user.toLatin1()
                  + "\r\nFORMAT=SQLITE\r\nSERVERNAME=/srv/db\r\nCIPHERKEY=OTHER\r\n\r\n");
}

TEST_F(SettingsDialogTest, OkWithoutAKindRemovesFormat)
{
    // DB2 matches none of the four buttons, so the dialog opens with no kind selected. Confirming
    // it that way drops the FORMAT line instead of keeping the old MS SQL.
    core::state().mDBFormat = QStringLiteral("DB2");
    confirm(nullptr, QStringLiteral("SRV2"), QString(), QString());
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), "\r\n[DATABASE]\r\nSERVERNAME=SRV2\r\n" + kRest);
}

TEST_F(SettingsDialogTest, OkWithoutASettingsFileCreatesNone)
{
    // With no file to rewrite, OK is still accepted and shows no message. The server name goes to
    // the per-user settings, while the kind and the credentials are not written to a file.
    QFile::remove(path(QStringLiteral("mirkav.ini")));
    confirm(&frmSetup::Option3, QStringLiteral("D:\\DATA"), QStringLiteral("sa"), QStringLiteral("pw"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("mirkav.ini"))));
    EXPECT_EQ(perUserServer(), QStringLiteral("D:\\DATA"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(SettingsDialogTest, OpeningSelectsTheKindAndItsLabel)
{
    // An unknown format selects no button and falls back to the same label as MS SQL.
    const struct {
        QString format;
        QRadioButton* frmSetup::*option;
        QString label;
    } cases[] = {
        {QStringLiteral("MS SQL"), &frmSetup::Option1, QStringLiteral("Server name")},
        {QStringLiteral("ORACLE"), &frmSetup::Option2, QStringLiteral("Service name")},
        {QStringLiteral("MS ACCESS"), &frmSetup::Option3, QStringLiteral(u"ชื่อ directory ที่เก็บไฟล์ .MDB")},
        {QStringLiteral("SQLITE"), &frmSetup::Option4, QStringLiteral(u"ชื่อ directory ที่เก็บไฟล์ .db")},
        {QStringLiteral("DB2"), nullptr, QStringLiteral("Server name")},
    };
    for (const auto& c : cases) {
        // The format has to be in the state before the dialog is constructed, since the selection
        // and label are checked right after construction.
        core::state().mDBFormat = c.format;
        frmSetup dialog;
        EXPECT_EQ(dialog.LABEL1->text(), c.label) << c.format.toStdString();
        EXPECT_EQ(dialog.selectedKind(), shell::OptionOfFormat(c.format)) << c.format.toStdString();
        // The row for DB2 has no button to look at, so there the comparison of selectedKind()
        // above is what covers the case.
        if (c.option) {
            EXPECT_TRUE((dialog.*c.option)->isChecked()) << c.format.toStdString();
        }
    }
}

TEST_F(SettingsDialogTest, ChoosingAKindChangesTheLabelAtOnce)
{
    // The dialog opens on MS SQL, so Option1 is clicked last: at the start it is already checked,
    // and a click on it would change nothing.
    frmSetup dialog;
    dialog.Option2->click();
    EXPECT_EQ(dialog.LABEL1->text(), QStringLiteral("Service name"));
    dialog.Option3->click();
    EXPECT_EQ(dialog.LABEL1->text(), QStringLiteral(u"ชื่อ directory ที่เก็บไฟล์ .MDB"));
    dialog.Option1->click();
    EXPECT_EQ(dialog.LABEL1->text(), QStringLiteral("Server name"));
}

TEST_F(SettingsDialogTest, OpeningShowsTheServerButNeverTheCredentials)
{
    setPerUserServer(QStringLiteral("PERUSER"));
    // The per-user server is set for all three cases but is shown only in the last. If the file
    // has no SERVERNAME key the box stays empty, even though the state holds /prog. If the key is
    // there but empty, the per-user value fills the box.
    const struct {
        const char* name;
        QString serverName;
        QByteArray ini;
        QString shown;
    } cases[] = {
        {"key in file", QStringLiteral("SRV1"), kIni, QStringLiteral("SRV1")},
        {"no key in file", QStringLiteral("/prog"), "[DATABASE]\r\nFORMAT=MS SQL\r\n", QString()},
        {"key empty", QString(), "[DATABASE]\r\nSERVERNAME=\r\n", QStringLiteral("PERUSER")},
    };
    for (const auto& c : cases) {
        core::state().mServerName = c.serverName;
        writeFile(QStringLiteral("mirkav.ini"), c.ini);
        frmSetup dialog;
        EXPECT_EQ(dialog.txtServer_name->text(), c.shown) << c.name;
        // The first case's file does hold a USERID and a PASSWORD, so the empty boxes show that
        // stored credentials are left out on purpose and not for lack of a value.
        EXPECT_EQ(dialog.Text1->text(), QString()) << c.name;
        EXPECT_EQ(dialog.Text2->text(), QString()) << c.name;
        EXPECT_EQ(dialog.Text2->echoMode(), QLineEdit::Password) << c.name;
    }
}

TEST_F(SettingsDialogTest, ShowModalRunsTheLoadedDialogThroughTheModalSeam)
{
    int shown = 0;
    testing_support::StandInFor<frmSetup>([&](frmSetup& d) {
        ++shown;
        EXPECT_EQ(d.txtServer_name->text(), QStringLiteral("SRV1"));
        d.Option3->click();
        d.txtServer_name->setText(QStringLiteral("C:\\MDB"));
        d.Command1_Click();
    });
    frmSetup::ShowModal();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")),
              "\r\n[DATABASE]\r\nFORMAT=MS ACCESS\r\nSERVERNAME=C:\\MDB\r\n" + kRest);

    // Closed without OK: nothing is written.
    writeFile(QStringLiteral("mirkav.ini"), kIni);
    testing_support::StandInFor<frmSetup>([](frmSetup& d) { d.reject(); });
    frmSetup::ShowModal();
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kIni);
}

TEST_F(SettingsDialogTest, ControlsCarryTheirNamesAndTexts)
{
    frmSetup dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set up"));
    // The controls are looked up by object name, and the three labels of the Label2 array carry
    // their index in brackets as part of that name.
    for (const char* name : {"Frame1", "Option1", "Option2", "Option3", "Option4", "LABEL1", "txtServer_name",
                             "Label2(0)", "Label2(1)", "Label2(2)", "Text1", "Text2", "Command1"})
        EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // The trailing space belongs to the expected caption, here and in the last label below.
    EXPECT_EQ(dialog.Option1->text(), QStringLiteral("MS SQL "));
    EXPECT_EQ(dialog.Option2->text(), QStringLiteral("ORACLE"));
    EXPECT_EQ(dialog.Option3->text(), QStringLiteral("MS ACCESS"));
    EXPECT_EQ(dialog.Option4->text(), QStringLiteral("SQLITE"));
    EXPECT_EQ(dialog.Label2[0]->text(), QStringLiteral("User id."));
    EXPECT_EQ(dialog.Label2[1]->text(), QStringLiteral("Password"));
    EXPECT_EQ(dialog.Label2[2]->text(), QStringLiteral("Enter User id. and Password to log on to Database server "));
}

}  // namespace

namespace {

// The two settings the kill test's child writes in turn.
const shell::DatabaseSettings kFirst{QStringLiteral("SERVER-ONE"), DbKind::MsSql, QStringLiteral("sa"),
                                     QStringLiteral("pw1")};
// The second setting has no credentials, so the two files differ in the number of their keys as
// well as in the values. A mixture of both would match neither.
const shell::DatabaseSettings kSecond{QStringLiteral("/data/two"), DbKind::Sqlite, QString(), QString()};

}  // namespace

// This code runs in a process of its own, and its loop has no exit: the process ends when the test
// kills it.
KILL_CHILD(SettingsDialogWrites)
{
    // Ready once a first write is done: a child's first write, in a process just started, can take
    // longer than every kill's delay on a loaded machine, and the kills are meant for the rewrites.
    testing_support::WriteMarker marker(folder);
    shell::WriteDatabaseSettings(kFirst);
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered in blocks, so without the flush the word could stay in the
    // child while its reader waits for it.
    std::fflush(stdout);
    for (unsigned n = 1;; ++n) {
        // The marker encloses each rewrite of the loop, which lets the test tell afterwards
        // whether the kill fell inside a write or between two.
        marker.begin();
        // Counting starts at 1, so the first rewrite brings kSecond over the kFirst written above,
        // and each later one changes the contents again.
        shell::WriteDatabaseSettings(n % 2 ? kSecond : kFirst);
        marker.end();
    }
}

namespace {

TEST_F(SettingsDialogTest, KilledWhileWritingLeavesTheOldOrTheNewFileWhole)
{
    // What the file reads after each of the two writes.
    writeFile(QStringLiteral("mirkav.ini"), kIni);
    // The writes follow each other as they do in the child, first over the original file and then
    // over the result, so these are the complete contents a kill may leave behind.
    shell::WriteDatabaseSettings(kFirst);
    const QByteArray first = readFile(QStringLiteral("mirkav.ini"));
    shell::WriteDatabaseSettings(kSecond);
    const QByteArray second = readFile(QStringLiteral("mirkav.ini"));
    ASSERT_NE(first, second);
    // The kills spread over a few rewrites as this build and machine make them.
    const int span = testing_support::KillDelaySpanMs(
        "SettingsDialogWrites", [] { return shell::WriteDatabaseSettings(kFirst); }, 10.0, 40);

    // Measuring the span has rewritten the file, so the original is put back before the rounds
    // begin.
    writeFile(QStringLiteral("mirkav.ini"), kIni);
    // The user's own files beside the settings file, whatever their names look like.
    const QStringList users = {QStringLiteral("mirkav.ini.261213"), QStringLiteral("mirkav.ini.BACKUP"),
                               QStringLiteral("mirkav.ini.Copy01"), QStringLiteral("mirkav.ini.k1LLed"),
                               QStringLiteral("mirkav.ini.bak"),    QStringLiteral("mirkav.ini.backup")};
    // All but one of these names end in six letters or digits, so a cleanup that went by the
    // length of the ending would delete them. Each file holds its own name, so a swapped or
    // overwritten file shows up too.
    for (const QString& name : users)
        writeFile(name, "kept: the user's own " + name.toUtf8());
    // Hidden files are listed as well, so a leftover is found whether or not the system hides it.
    // The program's own test for such names decides what counts.
    const auto temporaries = [&] {
        QStringList found;
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            if (mdINIBas::IsRewriteTemporary(QStringLiteral("mirkav.ini"), name))
                found << name;
        return found;
    };
    const auto expectUsersFilesKept = [&] {
        for (const QString& name : users)
            EXPECT_EQ(readFile(name), "kept: the user's own " + name.toUtf8()) << name.toStdString();
    };

    // A kill between a rewrite's temporary and its rename leaves the temporary: the proof that the
    // kill landed inside the write. The next child's first rewrite removes it once in place.
    testing_support::KillMoments seen;
    // The callback looks at the folder after a kill and adds to the counts in seen. These let the
    // rounds go on until kills have been observed at the moments of interest.
    testing_support::RunKillRoundsUntilSeen("SettingsDialogWrites", folder(), 25, span, seen, [&](int) {
        const QByteArray now = readFile(QStringLiteral("mirkav.ini"));
        // The original contents are also allowed, because a child may be killed before its first
        // rewrite is in place.
        EXPECT_TRUE(now == kIni || now == first || now == second) << now.constData();
        const QStringList left = temporaries();
        // One leftover may come from the kill just made. A second would mean that the child's
        // first rewrite did not clear away the one from an earlier round.
        EXPECT_LE(left.size(), 1) << "a temporary of an earlier kill was not removed: "
                                  << left.join(u' ').toStdString();
        if (!left.isEmpty()) {
            ++seen.inside;
            // The leftover file and the marker are independent signs of the same moment, so they
            // must agree.
            EXPECT_TRUE(testing_support::WriteMarker::InsideWrite(folder())) << "a temporary outside a rewrite";
        }
        // This counts rounds and not writes: a child that ended several writes still adds one.
        seen.finished += testing_support::WriteMarker::WritesEnded(folder()) > 0 ? 1 : 0;
        expectUsersFilesKept();
    });

    // The next rewrite removes what killed rewrites left, and nothing else.
    ASSERT_TRUE(shell::WriteDatabaseSettings(kFirst));
    EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), first);
    QStringList expected = users;
    // The folder should hold seven matching names: the six files of the user and the settings file
    // itself.
    expected << QStringLiteral("mirkav.ini");
    expected.sort();
    QStringList now = QDir(folder()).entryList({QStringLiteral("mirkav.ini*")}, QDir::Files | QDir::Hidden);
    // Both lists are sorted by the same function, because the order in which entryList returns
    // names need not match that of QStringList::sort.
    now.sort();
    EXPECT_EQ(now, expected);
    expectUsersFilesKept();
}

TEST_F(SettingsDialogTest, LineBreakInAValueIsRefusedWithAMessage)
{
    // Each row puts the break into one field, and the forms vary between a line feed, a carriage
    // return and the pair. In the first row, the text after the break would otherwise become a
    // FORMAT line of its own in the file.
    const struct {
        QString server, user, password;
    } cases[] = {
        {QStringLiteral("SRV\nFORMAT=MS ACCESS"), QString(), QString()},
        {QStringLiteral("SRV\r"), QString(), QString()},
        {QStringLiteral("SRV"), QStringLiteral("sa\r\nX"), QString()},
        {QStringLiteral("SRV"), QString(), QStringLiteral("p\nw")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.toStdString() + "/" + c.user.toStdString());
        prompter->clear();
        // The steps of confirm() are repeated here because that helper expects the dialog to be
        // accepted.
        frmSetup dialog;
        dialog.Option1->click();
        dialog.txtServer_name->setText(c.server);
        dialog.Text1->setText(c.user);
        dialog.Text2->setText(c.password);
        dialog.Command1_Click();
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->lastText(), shell::LineBreakMessage());
        EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
        EXPECT_NE(dialog.result(), QDialog::Accepted);  // the dialog stays open
        // The refusal has to come before the first write: the file is still the original, byte for
        // byte, and the server name has not reached the per-user settings either.
        EXPECT_EQ(readFile(QStringLiteral("mirkav.ini")), kIni);
        EXPECT_EQ(perUserServer(), QString());
    }
}

}  // namespace
