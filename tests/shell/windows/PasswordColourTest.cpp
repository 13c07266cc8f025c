// The password change and the colour choice of the login window.
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "schema/UpgradeSteps.h"
#include "shell/UserMaintenance.h"
#include "shell/windows/frmChgPass.h"
#include "shell/windows/frmChooseColor.h"
#include "shell/windows/frmSetup.h"
#include "support/TestDatabases.h"
#include "support/ModalStandIn.h"

#include <QLineEdit>
#include <functional>
#include <QTest>

namespace {

using platform::mb::Exclamation;
using platform::mb::Information;

// These texts are compared whole with what the prompter recorded, so a change of one character in
// a window's wording fails the tests that use it.
const QString kTooLong = QStringLiteral(u"รหัสผ่านต้องไม่เกิน 8 ตัวอักษร");
const QString kEmpty = QStringLiteral(u"ต้องใส่รหัสผ่านใหม่ด้วย");
const QString kMismatch = QStringLiteral(u"รหัสผ่านใหม่ไม่ตรงกับรหัสผ่านใหม่ช่องที่ป้อนซ้ำ");
const QString kSaved = QStringLiteral(u"รหัสผ่านใหม่ ถูกบันทึกเรียบร้อยแล้ว");
const QString kColourSaved = QStringLiteral(u"สีใหม่ ถูกบันทึกเรียบร้อยแล้ว");
const QString kNoServer = QStringLiteral(u"ไม่สามารถติดต่อ Server ได้, กรุณาใส่ชื่อ Server name ที่ถูกต้องด้วย");

// Tests start from one known user, ANN, with password OLD and colour 7. They tell a refused or
// cancelled change from a stored one by reading that row back through column().
class PasswordColourTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // The colour 7 differs from each value the colour tests store (255, 65280, 16711680 and
        // 197121), so reading 7 afterwards means that nothing was written.
        own().Execute(QStringLiteral("insert into username (uname, Password, UserColor) values ('ANN', 'OLD', 7)"));
    }
    // The column name is joined into the statement because SQL cannot bind an identifier, while
    // the user name is bound as a value. A user without a row gives "none", which keeps a missing
    // row apart from an empty column.
    QVariant column(const QString& column, const QString& user)
    {
        platform::Recordset rs =
            own().Query(QStringLiteral("select ") + column + QStringLiteral(" from username where uname=?"), {user});
        return rs.IsEOF() ? QVariant(QStringLiteral("none")) : rs.Field(0);
    }
    // Types text into a box as the user would (through the window's key handling).
    static void type(QLineEdit* box, const QString& text) { QTest::keyClicks(box, text); }
};

// ---- password --------------------------------------------------------------------------------

TEST_F(PasswordColourTest, BoxesAreMaskedAndUpperCaseWhatIsTyped)
{
    frmChgPass w(QStringLiteral("ANN"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Change Password"));
    for (QLineEdit* box : {w.txtNew, w.txtConfirm}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        // The digit in the middle must pass through unchanged while the letters around it turn
        // into capitals.
        type(box, QStringLiteral("ab1d"));
        EXPECT_EQ(box->text(), QStringLiteral("AB1D"));
    }
}

TEST_F(PasswordColourTest, NinthKeyOfAnyKindEmptiesTheBox)
{
    frmChgPass w(QStringLiteral("ANN"));
    type(w.txtNew, QStringLiteral("abcdefgh"));  // exactly 8 can be typed
    EXPECT_EQ(w.txtNew->text(), QStringLiteral("ABCDEFGH"));
    QTest::keyClick(w.txtNew, Qt::Key_Tab);  // moving on to the next box is no key of the box
    EXPECT_EQ(w.txtNew->text(), QStringLiteral("ABCDEFGH"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
    // Keys that would shorten the text, add to it, or change nothing in it are tried alike: with
    // eight characters in the box, each one empties it and brings the message.
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_X, Qt::Key_Shift, Qt::Key_Left}) {
        SCOPED_TRACE(int(key));
        prompter->clear();
        // setText sends no key event, so the click that follows is the first key the box handles
        // in this round, and exactly one message is expected.
        w.txtConfirm->setText(QStringLiteral("12345678"));
        QTest::keyClick(w.txtConfirm, key);
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->lastText(), kTooLong);
        EXPECT_EQ(prompter->prompts[0].icon(), Information);
        EXPECT_EQ(w.txtConfirm->text(), QString());
    }
}

TEST_F(PasswordColourTest, SubmitRules)
{
    struct Case {
        QString typedNew, typedConfirm, message, storedAfter;
        bool closes;
    };
    // The first two rows also have differing boxes, yet expect the message for an empty box, so
    // that check must come before the comparison. The apostrophe in the last row would end a
    // quoted SQL literal, so it has to reach the table as data.
    const Case cases[] = {
        {QStringLiteral("abc"), QString(), kEmpty, QStringLiteral("OLD"), false},
        {QString(), QStringLiteral("abc"), kEmpty, QStringLiteral("OLD"), false},
        {QStringLiteral("abc"), QStringLiteral("abd"), kMismatch, QStringLiteral("OLD"), false},
        {QStringLiteral("new1"), QStringLiteral("new1"), kSaved, QStringLiteral("NEW1"), true},
        {QStringLiteral("it's"), QStringLiteral("it's"), kSaved, QStringLiteral("IT'S"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.typedNew.toStdString());
        // A saved case leaves its own password in the row. Putting OLD back lets storedAfter mean
        // the same in each round, whatever the order of the cases.
        own().Execute(QStringLiteral("update username set Password='OLD' where uname='ANN'"));
        prompter->clear();
        frmChgPass w(QStringLiteral("ANN"));
        type(w.txtNew, c.typedNew);
        type(w.txtConfirm, c.typedConfirm);
        w.cmdSubmit_Click();
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->lastText(), c.message);
        EXPECT_EQ(prompter->prompts[0].icon(), Information);
        EXPECT_EQ(column(QStringLiteral("Password"), QStringLiteral("ANN")).toString(), c.storedAfter);
        // Both boxes are emptied after a refusal as well as after a save, so the user enters the
        // pair again from the start.
        EXPECT_EQ(w.txtNew->text(), QString());
        EXPECT_EQ(w.txtConfirm->text(), QString());
        // The window must end as accepted exactly when the password was saved. After a refusal the
        // result stays at QDialog's initial value, which is Rejected.
        EXPECT_EQ(w.result() == QDialog::Accepted, c.closes);
    }
}

TEST_F(PasswordColourTest, PasswordForAUserNotInTheTableIsNotReportedAsSaved)
{
    frmChgPass w(QStringLiteral("NOBODY"));
    // The two entries are equal and short enough, so the submission gets past the input rules and
    // meets the missing row.
    type(w.txtNew, QStringLiteral("pw"));
    type(w.txtConfirm, QStringLiteral("pw"));
    w.cmdSubmit_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบรหัสผู้ใช้ NOBODY รหัสผ่านใหม่ไม่ได้ถูกบันทึก"));
    EXPECT_EQ(prompter->prompts[0].icon(), Exclamation);
    // Reading "none" shows that the change did not insert a row for the unknown name.
    EXPECT_EQ(column(QStringLiteral("Password"), QStringLiteral("NOBODY")).toString(), QStringLiteral("none"));
}

TEST_F(PasswordColourTest, CancelStoresNothing)
{
    frmChgPass w(QStringLiteral("ANN"));
    // The boxes hold a valid pair, so a submission here would have replaced OLD and shown a
    // message.
    type(w.txtNew, QStringLiteral("x"));
    type(w.txtConfirm, QStringLiteral("x"));
    w.cmdCancel_Click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(column(QStringLiteral("Password"), QStringLiteral("ANN")).toString(), QStringLiteral("OLD"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(PasswordColourTest, EnterAndEscapeCloseNothing)
{
    frmChgPass w(QStringLiteral("ANN"));
    // The window has to be shown first, because isVisible() is false for a window that was never
    // opened and the check in the loop would then say nothing about the keys.
    w.show();
    type(w.txtNew, QStringLiteral("ab"));
    type(w.txtConfirm, QStringLiteral("ab"));
    // A plain QDialog rejects on Escape and may press a default button on Enter, so the window
    // must keep both keys from having that effect.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        QTest::keyClick(w.txtConfirm, key);
        EXPECT_TRUE(w.isVisible());
    }
    // Both boxes hold AB, which is a valid pair: had Enter submitted it, there would be a message
    // here and a new password in the table.
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(column(QStringLiteral("Password"), QStringLiteral("ANN")).toString(), QStringLiteral("OLD"));
}

// ---- colour ----------------------------------------------------------------------------------

TEST_F(PasswordColourTest, ColourIsStoredAsRedPlus256GreenPlus65536Blue)
{
    // Each channel is tried alone at full strength, then all three with different values. The last
    // gives 1 + 512 + 196608 = 197121, which changes if two channels are swapped. Red is the
    // lowest byte, the reverse of Qt's own RGB integer.
    const struct {
        QColor colour;
        qint64 value;
    } cases[] = {
        {QColor(255, 0, 0), 255},
        {QColor(0, 255, 0), 65280},
        {QColor(0, 0, 255), 16711680},
        {QColor(1, 2, 3), 1 + 2 * 256 + 3 * 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(UserMaintenance::ColourValue(c.colour), c.value);
        prompter->clear();
        // The answer must be queued before Form_Activate, which opens the colour dialog straight
        // away. An empty queue counts as a cancelled dialog.
        prompter->answerColour(c.colour);
        frmChooseColor w(QStringLiteral("ANN"));
        w.Form_Activate();
        // The prompter records the colour dialog as a prompt too, so a successful choice leaves
        // two entries: the dialog, then the message.
        ASSERT_EQ(prompter->prompts.size(), 2);
        EXPECT_EQ(prompter->prompts[0].kind, testing_support::Prompt::Colour);
        EXPECT_EQ(prompter->lastText(), kColourSaved);
        EXPECT_EQ(prompter->prompts[1].icon(), Information);
        EXPECT_EQ(column(QStringLiteral("UserColor"), QStringLiteral("ANN")).toLongLong(), c.value);
    }
}

TEST_F(PasswordColourTest, CancelledColourDialogStoresNothing)
{
    frmChooseColor w(QStringLiteral("ANN"));
    w.Form_Activate();  // no colour queued: the dialog is cancelled
    // The single entry is the colour dialog itself, so no message followed the cancel.
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(column(QStringLiteral("UserColor"), QStringLiteral("ANN")).toInt(), 7);
}

TEST_F(PasswordColourTest, ColourForANameNotInTheTableIsNotReportedAsSaved)
{
    // An empty name is handled like an unknown one: the colour is still asked for, and the message
    // then says that it was not stored.
    for (const QString& name : {QString(), QStringLiteral("NOBODY")}) {
        prompter->clear();
        prompter->answerColour(QColor(255, 0, 0));
        frmChooseColor::ShowModal(name);
        ASSERT_EQ(prompter->prompts.size(), 2);
        EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบรหัสผู้ใช้ ") + name + QStringLiteral(u" สีใหม่ไม่ได้ถูกบันทึก"));
        EXPECT_EQ(prompter->prompts[1].icon(), Exclamation);
    }
    // ANN's colour is checked as well, since an update that matched too many rows would have
    // changed it.
    EXPECT_EQ(column(QStringLiteral("UserColor"), QStringLiteral("ANN")).toInt(), 7);
}

TEST_F(PasswordColourTest, WithoutAConnectionStringTheSettingsDialogIsOffered)
{
    int setupShown = 0;
    testing_support::StandInFor<frmSetup>([&](frmSetup&) {
        ++setupShown;
        if (setupShown == 2)
            core::state().mDBFormat = QStringLiteral("SQLITE");  // the second visit mends the settings
    });
    // No connection string can be built for this format, so the attempt to store the colour ends
    // in the question about the server.
    core::state().mDBFormat = QStringLiteral("NONE");

    // Cancel at the question: nothing stored, the dialog not shown.
    prompter->answerColour(QColor(0, 0, 255));
    // The answers are queued in the order the windows ask: the colour first, then the reply to the
    // server question.
    prompter->answer(platform::mb::Cancel);
    frmChooseColor::ShowModal(QStringLiteral("ANN"));
    EXPECT_EQ(setupShown, 0);
    EXPECT_EQ(prompter->lastText(), kNoServer);
    EXPECT_EQ(prompter->prompts.last().style, platform::mb::OKCancel);
    EXPECT_EQ(column(QStringLiteral("UserColor"), QStringLiteral("ANN")).toInt(), 7);

    // OK opens the dialog and asks again until a string can be built.
    prompter->clear();
    prompter->answerColour(QColor(0, 0, 255));
    // One OK is needed for each question. The first visit to the settings leaves the format as
    // NONE, so the question returns; the second visit sets SQLITE and the third attempt can store
    // the colour.
    prompter->answer(platform::mb::OK);
    prompter->answer(platform::mb::OK);
    frmChooseColor::ShowModal(QStringLiteral("ANN"));
    EXPECT_EQ(setupShown, 2);
    // The first text is empty because it belongs to the colour dialog. The colour appears there
    // once, so the choice made before the failures is kept and not asked for again.
    EXPECT_EQ(prompter->texts(), (QStringList{QString(), kNoServer, kNoServer, kColourSaved}));
    EXPECT_EQ(column(QStringLiteral("UserColor"), QStringLiteral("ANN")).toLongLong(), 16711680);
}

// ---- a database a later program updated ------------------------------------------------------

// In the login window, before the work databases are opened (no structure known yet, no write
// checked): on a database one structure step newer, the password change and the colour choice tell
// the refusal in Thai and write nothing.
TEST_F(PasswordColourTest, OnANewerStructureNeitherThePasswordNorTheColourIsWritten)
{
    const double newer = UpgradeSteps::kStructureVersion + 0.001;
    // The version goes into the database alone, while the program's own kStructureVersion stays as
    // it is, which makes the database the newer of the two.
    own().Execute(QStringLiteral("update consedi set version=?"), {newer});
    const QString refusal =
        QStringLiteral(u"โครงสร้างฐานข้อมูลเป็นรุ่น %1 ซึ่งใหม่กว่ารุ่น %2")
            .arg(core::StructureVersionText(newer), core::StructureVersionText(UpgradeSteps::kStructureVersion));
    // Each case brings its own way to the write, the column to read back and the value that must
    // still be there. That value is a QVariant because one column holds text and the other a
    // number.
    const struct {
        const char* name;
        std::function<void()> road;
        const char* column;
        QVariant before;
    } cases[] = {
        {"the password",
         [] {
             frmChgPass w(QStringLiteral("ANN"));
             // setText goes past the key handling, so the text is given in capitals, and its seven
             // characters stay within the limit of eight.
             w.txtNew->setText(QStringLiteral("NEWPASS"));
             w.txtConfirm->setText(QStringLiteral("NEWPASS"));
             w.cmdSubmit_Click();
         },
         "Password", QStringLiteral("OLD")},
        {"the colour",
         [this] {
             prompter->answerColour(QColor(255, 0, 0));
             frmChooseColor::ShowModal(QStringLiteral("ANN"));
         },
         "UserColor", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As the login window finds it: the session's structure not read yet.
        core::state().mStructureProgram = 0;
        // Both numbers are cleared for each case, so that what the previous case left in the
        // session state cannot decide this one.
        core::state().mStructureDatabase = 0;
        prompter->clear();
        c.road();
        const QStringList told = prompter->texts();
        ASSERT_FALSE(told.isEmpty());
        // The last text is the one checked, because the colour case records its colour dialog
        // before the refusal.
        EXPECT_TRUE(told.last().contains(refusal)) << told.join('\n').toStdString();
        EXPECT_TRUE(told.last().contains(QStringLiteral(u"ไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ"))) << told.join('\n').toStdString();
        // The whole list is searched, not just the last message, so a report of success shown
        // before the refusal would be caught too.
        EXPECT_FALSE(told.join('\n').contains(QStringLiteral(u"ถูกบันทึกเรียบร้อยแล้ว"))) << told.join('\n').toStdString();
        EXPECT_EQ(prompter->prompts.last().icon(), Exclamation);
        // Both sides are compared as text, so the number 7 matches whatever numeric type the
        // database returns.
        EXPECT_EQ(column(QLatin1String(c.column), QStringLiteral("ANN")).toString(), c.before.toString());
    }
}

}  // namespace
