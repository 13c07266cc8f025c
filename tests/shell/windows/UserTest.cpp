// The users window: typing and picking codes, saving, the save question, deleting and its refusals.
#include "core/ProgramState.h"
#include "ui/MFormDeluxe.h"
#include "ui/Module1.h"
#include "shell/UserMaintenance.h"
#include "shell/windows/frmUser.h"
#include "schema/UpgradeRun.h"
#include "support/TestDatabases.h"
#include "support/ModalStandIn.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using platform::mb::Critical;
using platform::mb::DefaultButton2;
using platform::mb::Exclamation;
using platform::mb::Question;
using platform::mb::YesNo;

const QString kTitle = QStringLiteral(u"แฟ้มผู้ใช้");

// The fixture keeps two kinds of dialog apart. Message boxes such as refusals and the delete
// question land in prompter, while the save question comes through MFormDeluxe and is recorded in
// boxes. A test that expects silence must look at the right one.
class UserTest : public testing_support::DbEnv {
protected:
    // The base set-up runs first because own() is used straight after it, and the rows go in
    // before Form_Load so that the window's list contains them. ANN has both values and CAT has
    // Null in both, which gives the tests a filled and an empty user to load.
    void SetUp() override
    {
        DbEnv::SetUp();
        own().Execute(QStringLiteral("insert into username (uname, Password, ulevel) values ('ANN', 'PW1', 'L1')"));
        own().Execute(QStringLiteral("insert into username (uname, Password, ulevel) values ('CAT', NULL, NULL)"));
        // The handler reads mboxAnswer when the question appears, not when it is registered, so a
        // test can change the answer between two clicks. It holds this, so it relies on the
        // fixture being alive whenever a box is shown.
        testing_support::AnswerMBox([this](MFormDeluxe& box) {
            boxes << box.Label2->text() + QLatin1Char('|') + box.Label3->text();
            return mboxAnswer;
        });
        w = std::make_unique<frmUser>();
        ASSERT_TRUE(w->Form_Load());
    }
    void TearDown() override
    {
        // The window goes before the base class tears down the environment it was loaded in.
        w.reset();
        DbEnv::TearDown();
    }

    // Types a code into the code box and leaves it; returns the validation's Cancel.
    bool typeCode(const QString& code)
    {
        // setEditText changes the text without moving the focus, so the validation that belongs to
        // leaving the box is called by hand.
        w->txtCmcode->setEditText(code);
        bool cancel = false;
        w->txtCmcode_Validate(cancel);
        return cancel;
    }
    void pick(const QString& code)
    {
        const int i = w->txtCmcode->findText(code);
        // A failed ASSERT here returns from pick alone; the calling test carries on, with the
        // failure recorded.
        ASSERT_GE(i, 0) << code.toStdString();
        w->txtCmcode->setCurrentIndex(i);
        // The handler is called directly after the index has moved, so by the time it can ask the
        // save question the box already shows the new code.
        w->txtCmcode_ItemChange();
    }
    // Sends real key presses instead of setText, so the edit passes through the line edit's input
    // handling, including its maximum length, as a user's typing would.
    static void type(QLineEdit* box, const QString& text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Keeps the order of the combo box, so comparing the whole result checks the sorting as well
    // as the contents.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < w->txtCmcode->count(); ++i)
            out << w->txtCmcode->itemText(i);
        return out;
    }
    // Password and level of a user, "-" for Null, "none" when there is no row.
    QString stored(const QString& code)
    {
        // The code is bound as a parameter, which lets the same helper look up O'NEIL. With the
        // rows from SetUp, ANN gives "PW1/L1" and CAT gives "-/-".
        platform::Recordset rs =
            own().Query(QStringLiteral("select Password, ulevel from username where uname=?"), {code});
        if (rs.IsEOF())
            return QStringLiteral("none");
        auto text = [](const QVariant& v) { return platform::IsNull(v) ? QStringLiteral("-") : v.toString(); };
        return text(rs.Field(0)) + QLatin1Char('/') + text(rs.Field(1));
    }
    // The state expected after loading, after a successful save and after a confirmed delete: no
    // code, a disabled frame, empty boxes and nothing pending.
    void expectEmptyWindow() const
    {
        EXPECT_EQ(w->txtCmcode->currentText(), QString());
        EXPECT_EQ(w->currentCode(), QString());
        EXPECT_FALSE(w->SSFrame1->isEnabled());
        EXPECT_EQ(w->Text1->text(), QString());
        EXPECT_EQ(w->Text9->text(), QString());
        EXPECT_FALSE(w->isChanged());
    }

    std::unique_ptr<frmUser> w;
    // Button index returned for the save question: 0 saves, 1 discards and 2 goes back to the
    // edit. The initial -1 is none of these, so a test that expects the question sets it first.
    int mboxAnswer = -1;
    QStringList boxes;
};

TEST_F(UserTest, OpensWithEveryUserListedAndTheFrameDisabled)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral(u"บันทึกแฟ้มรหัสผู้ใช้โปรแกรม"));
    // ADMIN is not inserted by SetUp; the test counts on that row being in the table besides ANN
    // and CAT.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("ADMIN"), QStringLiteral("ANN"), QStringLiteral("CAT")}));
    expectEmptyWindow();
    EXPECT_EQ(w->Text1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->Text1->maxLength(), 10);
    EXPECT_EQ(w->Text9->maxLength(), 5);
    // Typing enables the frame, emptying the box disables it.
    w->txtCmcode->setEditText(QStringLiteral("x"));
    EXPECT_TRUE(w->SSFrame1->isEnabled());
    w->txtCmcode->setEditText(QString());
    EXPECT_FALSE(w->SSFrame1->isEnabled());
}

TEST_F(UserTest, WithoutAConnectionStringTheWindowDoesNotLoad)
{
    // A second window is needed because w was already loaded in SetUp, before this setting
    // changed.
    core::state().mDBFormat = QStringLiteral("NONE");
    frmUser other;
    EXPECT_FALSE(other.Form_Load());
}

TEST_F(UserTest, TypedNewCodeIsBegunUpperCasedAndStoredOnlyBySave)
{
    EXPECT_FALSE(typeCode(QStringLiteral("bob")));
    EXPECT_EQ(w->txtCmcode->currentText(), QStringLiteral("BOB"));
    EXPECT_EQ(w->currentCode(), QStringLiteral("BOB"));
    EXPECT_TRUE(w->SSFrame1->isEnabled());
    EXPECT_EQ(w->Text1->text(), QString());
    // Beginning a new code does not count as a change by itself; the later typing in the password
    // and level boxes does.
    EXPECT_FALSE(w->isChanged());
    EXPECT_EQ(stored(QStringLiteral("BOB")), QStringLiteral("none"));

    type(w->Text1, QStringLiteral("secret"));
    w->Text1_Validate();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("SECRET"));
    type(w->Text9, QStringLiteral("a1"));
    EXPECT_TRUE(w->isChanged());
    w->SSCommand2_Click();
    // The two fields are treated differently: the password is stored in upper case, while the
    // level "a1" stays as typed.
    EXPECT_EQ(stored(QStringLiteral("BOB")), QStringLiteral("SECRET/a1"));
    expectEmptyWindow();
    EXPECT_TRUE(listed().contains(QStringLiteral("BOB")));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(UserTest, NewUserSavedWithoutPasswordHasNullPassword)
{
    typeCode(QStringLiteral("dan"));
    // Nothing was typed besides the code, yet Save still adds the row, and the empty boxes become
    // Null rather than empty text.
    w->SSCommand2_Click();
    EXPECT_EQ(stored(QStringLiteral("DAN")), QStringLiteral("-/-"));
}

TEST_F(UserTest, ExistingUserIsLoadedAndUpdatedNotAddedAgain)
{
    typeCode(QStringLiteral("ann"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("PW1"));
    EXPECT_EQ(w->Text9->text(), QStringLiteral("L1"));
    type(w->Text9, QStringLiteral("L2"));
    w->SSCommand2_Click();
    EXPECT_EQ(stored(QStringLiteral("ANN")), QStringLiteral("PW1/L2"));
    // The count catches a save that inserts a second ANN instead of updating the one that was
    // loaded, which stored() would not reveal.
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from username where uname='ANN'")).Field(0).toInt(), 1);
}

TEST_F(UserTest, CodeLongerThanTenCharactersIsRefused)
{
    // Eleven characters, one over the limit; the ten-character code at the end of the test is the
    // longest one accepted.
    EXPECT_TRUE(typeCode(QStringLiteral("abcdefghijk")));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"รหัสผู้ใช้ต้องไม่เกิน 10 ตัวอักษร"));
    EXPECT_EQ(prompter->prompts[0].icon(), Critical);
    EXPECT_EQ(w->currentCode(), QString());
    // A button click with the refused code pending stops at the same refusal.
    w->SSCommand2_Click();
    // The refused text is still in the box, so the click validates it again: the count goes from 1
    // to 2 and nothing is stored.
    EXPECT_EQ(prompter->prompts.size(), 2);
    EXPECT_EQ(stored(QStringLiteral("ABCDEFGHIJK")), QStringLiteral("none"));

    EXPECT_FALSE(typeCode(QStringLiteral("abcdefghij")));
    EXPECT_EQ(w->currentCode(), QStringLiteral("ABCDEFGHIJ"));
}

TEST_F(UserTest, SaveAndDeleteWithAnEmptyCodeBox)
{
    w->SSCommand2_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"กรุณาใส่รหัสผู้ใช้ด้วย"));
    EXPECT_EQ(prompter->prompts[0].style, platform::mb::OKOnly);
    w->SSCommand4_Click();
    // Save asks for a code, but Delete with an empty box does nothing and says nothing, so the
    // count stays at 1. The table still holds ADMIN, ANN and CAT.
    EXPECT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(own().Query(QStringLiteral("select count(*) from username")).Field(0).toInt(), 3);
}

TEST_F(UserTest, PickingAnotherUserWithAPendingEditAsksTheSaveQuestion)
{
    struct Case {
        int answer;
        QString annAfter;     // ANN's stored row afterwards
        QString codeAfter;    // the window's code afterwards
        QString passwordBox;  // the password box afterwards
        bool changedAfter;
    };
    const Case cases[] = {
        {0, QStringLiteral("NEW/L1"), QStringLiteral("CAT"), QString(), false},             // save
        {1, QStringLiteral("PW1/L1"), QStringLiteral("CAT"), QString(), false},             // discard
        {2, QStringLiteral("PW1/L1"), QStringLiteral("ANN"), QStringLiteral("NEW"), true},  // back to work
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The save case leaves NEW in ANN's row, so the password is put back before each case;
        // otherwise the discard case would not start from PW1.
        own().Execute(QStringLiteral("update username set Password='PW1' where uname='ANN'"));
        w->SSCommand3_Click();  // a fresh, empty window (nothing pending)
        // Cleared after the button click, so that the size check below counts just the question
        // raised by picking CAT.
        boxes.clear();
        pick(QStringLiteral("ANN"));
        type(w->Text1, QStringLiteral("new"));
        w->Text1_Validate();
        mboxAnswer = c.answer;
        pick(QStringLiteral("CAT"));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], QStringLiteral(u"ท่านได้เพิ่มหรือแก้ไขข้อมูลรายการนี้ ต้องการบันทึกข้อมูล หรือไม่?|   แฟ้มผู้ใช้"));
        EXPECT_EQ(stored(QStringLiteral("ANN")), c.annAfter);
        EXPECT_EQ(w->currentCode(), c.codeAfter);
        // For answer 2 the combo box was already moved to CAT by pick, so the window has to put
        // ANN back in it as well as keep its own code.
        EXPECT_EQ(w->txtCmcode->currentText(), c.codeAfter);
        EXPECT_EQ(w->Text1->text(), c.passwordBox);
        EXPECT_EQ(w->isChanged(), c.changedAfter);
        if (c.changedAfter) {  // leave nothing pending for the next case
            mboxAnswer = 1;
            w->SSCommand3_Click();
        }
    }
}

// EVE was begun but has no edits, so isChanged is false and the code can be dropped without a
// question or a stored row.
TEST_F(UserTest, ChoosingAnotherCodeForAnUntouchedNewUserAsksNothing)
{
    typeCode(QStringLiteral("eve"));
    pick(QStringLiteral("ANN"));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(w->currentCode(), QStringLiteral("ANN"));
    EXPECT_EQ(stored(QStringLiteral("EVE")), QStringLiteral("none"));
}

TEST_F(UserTest, CodeWithAQuoteIsLookedUpAddedAndStored)
{
    typeCode(QStringLiteral("o'neil"));
    // Text1_Validate is not called here, and the password is still expected in upper case, X'Y,
    // once it has been saved.
    type(w->Text1, QStringLiteral("x'y"));
    w->SSCommand2_Click();
    EXPECT_EQ(stored(QStringLiteral("O'NEIL")), QStringLiteral("X'Y/-"));
    // Typing the code again after the save sends the quote through the lookup of an existing row,
    // where the first pass covered a new one.
    typeCode(QStringLiteral("O'NEIL"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("X'Y"));
}

TEST_F(UserTest, DeleteAsksAndRemovesTheUser)
{
    typeCode(QStringLiteral("ANN"));
    prompter->answer(platform::mb::No);
    w->SSCommand4_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องการลบข้อมูลรหัสผู้ใช้ ANN"));
    // DefaultButton2 makes No the default of the two buttons, so pressing Enter at the question
    // does not delete.
    EXPECT_EQ(prompter->prompts[0].style, YesNo | Question | DefaultButton2);
    EXPECT_EQ(prompter->prompts[0].title, kTitle);
    EXPECT_EQ(stored(QStringLiteral("ANN")), QStringLiteral("PW1/L1"));
    EXPECT_EQ(w->currentCode(), QStringLiteral("ANN"));

    prompter->answer(platform::mb::Yes);
    // The code is not typed again: after No the window still holds ANN, so a second click is
    // enough.
    w->SSCommand4_Click();
    EXPECT_EQ(stored(QStringLiteral("ANN")), QStringLiteral("none"));
    expectEmptyWindow();
    EXPECT_FALSE(listed().contains(QStringLiteral("ANN")));
}

TEST_F(UserTest, AdminTheLoggedInUserAndTheLockRowCannotBeDeleted)
{
    const QString lock = UserMaintenance::LockRowName();
    // Added after the window was loaded, so this row is reached by typing its code rather than by
    // picking it from the list.
    own().Execute(QStringLiteral("insert into username (uname, Password) values (?, 'KBRM')"), {lock});
    // With CAT logged in, the refusal for ADMIN has to come from the code itself and not from its
    // being the current user.
    core::state().mUserName = QStringLiteral("CAT");
    const struct {
        QString code, message;
    } cases[] = {
        {QStringLiteral("ADMIN"), QStringLiteral(u"ไม่สามารถลบรหัสผู้ใช้ ADMIN ได้")},
        {QStringLiteral("CAT"), QStringLiteral(u"ไม่สามารถลบรหัสผู้ใช้ CAT ได้ เนื่องจากกำลังใช้งานโปรแกรมอยู่")},
        {lock,
         QStringLiteral(u"ไม่สามารถลบรหัสผู้ใช้ ") + lock + QStringLiteral(u" ได้ เนื่องจากเป็นรหัสที่ใช้ระหว่าง Update database")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        prompter->clear();
        typeCode(c.code.toLower());
        prompter->answer(platform::mb::Yes);  // would confirm, were the question asked
        w->SSCommand4_Click();
        // Exactly one prompt, carrying the refusal text, shows that the delete question was not
        // asked even though a Yes was waiting.
        ASSERT_EQ(prompter->prompts.size(), 1);
        EXPECT_EQ(prompter->lastText(), c.message);
        EXPECT_EQ(prompter->prompts[0].icon(), Critical);
        EXPECT_EQ(prompter->prompts[0].title, kTitle);
        EXPECT_NE(stored(c.code), QStringLiteral("none"));
    }
}

TEST_F(UserTest, AdminClearsAStaleUpgradeLockAfterAQuestionSayingWhatItIs)
{
    const QString lock = UserMaintenance::LockRowName();
    own().Execute(QStringLiteral("insert into username (uname, Password) values (?, 'KBRM')"), {lock});
    core::state().mUserName = QStringLiteral("ADMIN");
    // The window is loaded again because the lock row and the user name were both set after SetUp
    // had loaded it.
    ASSERT_TRUE(w->Form_Load());
    const QString question = UserMaintenance::DeleteLockRowQuestion(lock);
    EXPECT_TRUE(question.contains(QStringLiteral("Update database structure")));

    // No keeps the row.
    typeCode(lock);
    prompter->answer(platform::mb::No);
    w->SSCommand4_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), question);
    EXPECT_EQ(prompter->prompts[0].style, YesNo | Question | DefaultButton2);
    // Compared with the full stored value, so the row must be unchanged and not merely present.
    EXPECT_EQ(stored(lock), QStringLiteral("KBRM/-"));

    // Yes deletes it: the next upgrade can run.
    prompter->clear();
    typeCode(lock);
    prompter->answer(platform::mb::Yes);
    w->SSCommand4_Click();
    EXPECT_EQ(prompter->texts(), QStringList{question});
    EXPECT_EQ(stored(lock), QStringLiteral("none"));
    EXPECT_FALSE(listed().contains(lock));
}

TEST_F(UserTest, LockRowOfARunningUpgradeIsNotDeleted)
{
    core::state().mUserName = QStringLiteral("ADMIN");
    UpgradeRun::WindowHooks hooks;
    QString during;
    // The hook runs while the upgrade is in progress, which is when its lock row exists. It works
    // on the first call and returns on later ones, since during is then filled.
    hooks.closeGeneralRecordset = [&] {
        if (!during.isEmpty())
            return;
        ASSERT_TRUE(w->Form_Load());
        typeCode(UserMaintenance::LockRowName());
        prompter->answer(platform::mb::Yes);  // would confirm, were the question asked
        w->SSCommand4_Click();
        during = stored(UserMaintenance::LockRowName());
    };
    // Queued before the upgrade starts, because its question comes up inside mnuUpdDB_Click.
    prompter->answer(platform::mb::Yes);  // the upgrade's question
    UpgradeRun::mnuUpdDB_Click(hooks);
    // during was read right after the delete click, inside the upgrade, so it shows the row
    // survived that click whatever happens to it later. ADMIN may clear a leftover lock, but not
    // this one.
    EXPECT_NE(during, QStringLiteral("none"));
    EXPECT_TRUE(prompter->texts().contains(
        UserMaintenance::DeleteRefusalText(UserMaintenance::DeleteRefusal::LockRow, UserMaintenance::LockRowName())));
}

TEST_F(UserTest, ChangeThatTouchesNoRowIsNotReportedAsSaved)
{
    typeCode(QStringLiteral("ANN"));
    type(w->Text9, QStringLiteral("L9"));
    // The window loaded ANN as an existing user, so its save is an update that now matches no row.
    // It must neither report success nor add ANN again, and the code and edit stay in place.
    own().Execute(QStringLiteral("delete from username where uname='ANN'"));  // another workstation
    w->SSCommand2_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบรหัสผู้ใช้ ANN ในแฟ้ม ข้อมูลไม่ได้ถูกบันทึก"));
    EXPECT_EQ(prompter->prompts[0].icon(), Exclamation);
    EXPECT_EQ(w->currentCode(), QStringLiteral("ANN"));
    EXPECT_TRUE(w->isChanged());
    EXPECT_EQ(stored(QStringLiteral("ANN")), QStringLiteral("none"));
}

TEST_F(UserTest, RefusedStoreIsReportedAndKeepsTheEdit)
{
    typeCode(QStringLiteral("fay"));
    type(w->Text9, QStringLiteral("L"));
    // FAY was absent when the code was typed, so the window will add it; the row inserted here
    // makes that insert collide, and the edit must survive the error.
    own().Execute(QStringLiteral("insert into username (uname) values ('FAY')"));  // another workstation
    prompter->answer(platform::mb::OK);
    w->SSCommand2_Click();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("(Form) frmUser::Function SaveRecord")));
    EXPECT_EQ(w->currentCode(), QStringLiteral("FAY"));
    EXPECT_TRUE(w->isChanged());
}

TEST_F(UserTest, CloseAsksAboutAPendingChange)
{
    typeCode(QStringLiteral("ANN"));
    type(w->Text9, QStringLiteral("L3"));
    mboxAnswer = 2;
    w->SSCommand1_Click();
    EXPECT_EQ(boxes.size(), 1);
    // The result stands in for closing: going back to the edit leaves it short of Accepted, and
    // saving on the second click reaches it.
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(w->isChanged());

    mboxAnswer = 0;
    w->SSCommand1_Click();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("ANN")), QStringLiteral("PW1/L3"));
}

TEST_F(UserTest, EnterMovesToTheNextField)
{
    // 13 is the Enter key, which the form handles itself; 65, the letter A, is reported as not
    // handled.
    EXPECT_TRUE(w->Form_KeyPress(13));
    EXPECT_FALSE(w->Form_KeyPress(65));
}

TEST_F(UserTest, EscapeKeepsTheWindowAndItsPendingChange)
{
    // The window must really be shown, or the visibility check below would fail regardless. A
    // QDialog closes on Escape by default, so this guards the form's own handling of the key.
    w->show();
    typeCode(QStringLiteral("ANN"));
    type(w->Text9, QStringLiteral("L4"));
    QTest::keyClick(w->Text9, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isChanged());
    EXPECT_TRUE(boxes.isEmpty());
}

}  // namespace
