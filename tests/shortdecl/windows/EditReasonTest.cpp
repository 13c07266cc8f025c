// The edit-reason dialog: password, reason, the LOG1 row, and the answer to the editor.
#include "core/ProgramState.h"
#include "platform/Clock.h"
#include "shortdecl/EditReason.h"
#include "shortdecl/windows/frmChangeTran.h"
#include "support/TestDatabases.h"

#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace shortdecl;

namespace {

// Fills in the edit-reason dialog, presses its buttons by calling their handlers, and checks what
// the editor relies on: Recorded(), the dialog result and the row in LOG1. Every test starts with
// a dialog already loaded for kRef, and ADMIN's password is SECRET1. The answer is Accepted only
// when the reason has been stored; a wrong password, an empty reason or a failed insert gives no
// such answer. The rules behind the dialog, in EditReason, are also called directly.
const QString kChkpass = QStringLiteral("(Form) frmChangeTran::Function Chkpass");

const QString kRef = QStringLiteral("ABCD000000042");
const QString kWrong = QStringLiteral(u"รหัสผ่านไม่ถูกต้อง");

class EditReasonTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        own().Execute("update username set Password='SECRET1' where uname='ADMIN'");
        dlg = std::make_unique<frmChangeTran>(kRef);
        // Called by hand because the dialog is never shown here.
        dlg->Form_Load();
    }
    void TearDown() override
    {
        // The dialog goes first, while the databases it was opened on are still there.
        dlg.reset();
        DbEnv::TearDown();
    }
    void type(const QString& password, const QString& reason)
    {
        dlg->txtPassword->setText(password);
        dlg->Text1->setText(reason);
    }
    int logRows() { return own().Query("select count(*) from LOG1").Field(0).toInt(); }

    std::unique_ptr<frmChangeTran> dlg;
};

}  // namespace

TEST_F(EditReasonTest, OkRecordsTheReasonAndAnswersY)
{
    // The spaces after the reason are dropped before it is stored behind the prefix.
    type("SECRET1", "  wrong weight  ");
    dlg->OKButton_Click();
    EXPECT_TRUE(dlg->Recorded());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    const platform::Recordset rs = own().Query("select * from LOG1");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field("TRANSNO").toString(), kRef);
    EXPECT_EQ(rs.Field("ITEM").toInt(), 1);
    EXPECT_EQ(rs.Field("DESCR").toString(), QStringLiteral(u"สาเหตุที่แก้ไขข้อมูล :  wrong weight"));
    EXPECT_EQ(rs.Field("USERNAME").toString(), QStringLiteral("ADMIN"));
    // The moment is split over two columns: UPDDATE holds the day at 00:00, UPDTIME the time as
    // text.
    EXPECT_EQ(rs.Field("UPDDATE").toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    EXPECT_EQ(rs.Field("UPDTIME").toString(), QStringLiteral("10:30:15"));
}

TEST_F(EditReasonTest, ItemFollowsTheHighestSoFar)
{
    own().Execute("insert into LOG1 (TRANSNO, ITEM, DESCR) values (?, 1, 'first')", {kRef});
    own().Execute("insert into LOG1 (TRANSNO, ITEM, DESCR) values (?, 5, 'fifth')", {kRef});
    own().Execute("insert into LOG1 (TRANSNO, ITEM, DESCR) values ('OTHER00000001', 9, 'other')");
    // The next number is the highest of this Ref. No. plus one: 5 + 1 = 6. The gap from 2 to 4 is
    // not filled, and the 9 of the other Ref. No. does not count. Without any rows it starts at 1.
    EXPECT_EQ(EditReason::NextItem(kRef), 6);
    EXPECT_EQ(EditReason::NextItem("NONE"), 1);

    // The load in SetUp ran before these rows were inserted, so the list has to be read again.
    dlg->Form_Load();  // lists this Ref. No.'s reasons, newest first
    ASSERT_EQ(dlg->TDBGrid1->rowCount(), 2);
    EXPECT_EQ(dlg->TDBGrid1->item(0, 0)->text(), QStringLiteral("fifth"));
    EXPECT_EQ(dlg->TDBGrid1->item(1, 0)->text(), QStringLiteral("first"));
    EXPECT_EQ(dlg->TDBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(EditReasonTest, RefusalsWriteNothingAndKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        QString password;
        QString reason;
        QString message;
        int icon;
    };
    const Case cases[] = {
        {"wrong password", "SECRET2", "reason", kWrong, 0},
        {"lower-case password", "secret1", "reason", kWrong, 0},
        {"no reason", "SECRET1", "", QStringLiteral(u"ต้องใส่สาเหตุที่แก้ไขด้วย"), platform::mb::Critical},
    };
    for (const Case& c : cases) {
        prompter->clear();
        type(c.password, c.reason);
        dlg->OKButton_Click();
        ASSERT_EQ(prompter->prompts.size(), 1) << c.name;
        EXPECT_EQ(prompter->prompts[0].text, c.message) << c.name;
        EXPECT_EQ(prompter->prompts[0].icon(), c.icon) << c.name;
        EXPECT_FALSE(dlg->Recorded()) << c.name;
        EXPECT_EQ(dlg->result(), QDialog::Rejected) << c.name;
        EXPECT_EQ(logRows(), 0) << c.name;
    }
    // The message never shows the password.
    for (const auto& p : prompter->prompts)
        EXPECT_FALSE(p.text.contains("SECRET"));
}

TEST_F(EditReasonTest, BlankReasonIsStoredAsThePrefix)
{
    // Three spaces are not an empty reason: the empty text is refused above, while this passes and
    // leaves just the prefix in DESCR.
    type("SECRET1", "   ");
    dlg->OKButton_Click();
    EXPECT_TRUE(dlg->Recorded());
    EXPECT_EQ(own().Query("select DESCR from LOG1").Field(0).toString(), EditReason::DescrPrefix());
}

TEST_F(EditReasonTest, UserWithoutPasswordPassesOnlyWithAnEmptyBox)
{
    // A Null password matches the empty box and nothing typed. A user name without a row in
    // username fails even with an empty box.
    own().Execute("update username set Password=NULL where uname='ADMIN'");
    EXPECT_FALSE(EditReason::PasswordMatches("X", kChkpass));
    EXPECT_TRUE(EditReason::PasswordMatches("", kChkpass));
    core::state().mUserName = "NOBODY";
    EXPECT_FALSE(EditReason::PasswordMatches("", kChkpass));
    core::state().mUserName = "A'B";  // quoted safely: no row, no failure
    EXPECT_FALSE(EditReason::PasswordMatches("", kChkpass));
    EXPECT_TRUE(prompter->prompts.isEmpty());
}

TEST_F(EditReasonTest, CancelRecordsNothing)
{
    // A new dialog's result is already 0, the value of Rejected. Starting from -1 proves that the
    // button set it.
    dlg->setResult(-1);
    type("SECRET1", "reason");
    dlg->CancelButton_Click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->Recorded());
    EXPECT_EQ(logRows(), 0);
}

TEST_F(EditReasonTest, CancelFromTheBoxWithAWrongPasswordStays)
{
    // The focus is in the password box when the dialog opens: leaving it checks the password.
    dlg->setResult(-1);
    type("BAD", "");
    // Cancel checks the password as well, so a wrong one shows the message and the dialog stays
    // open with its result untouched.
    dlg->CancelButton_Click();
    EXPECT_EQ(prompter->texts(), QStringList{kWrong});
    EXPECT_EQ(dlg->result(), -1);  // still open

    bool cancel = false;
    dlg->txtPassword->setText("SECRET1");
    // The handler answers through the flag: false lets the focus leave the box, true keeps it
    // there.
    dlg->txtPassword_Validate(cancel);
    EXPECT_FALSE(cancel);
    dlg->txtPassword->setText("BAD");
    dlg->txtPassword_Validate(cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(EditReasonTest, FailedInsertGivesNoAnswer)
{
    // The trigger makes the insert fail after password and reason have passed, so the failure
    // alone must hold back the Accepted answer.
    own().Execute("create trigger no_log before insert on LOG1 begin select raise(abort, 'refused'); end");
    type("SECRET1", "reason");
    dlg->OKButton_Click();
    EXPECT_FALSE(dlg->Recorded());
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter->prompts[0].text.contains("(Form) frmChangeTran::Sub OKButton_Click"));
}

TEST_F(EditReasonTest, TypedLettersAreRaised)
{
    // Only a to z are raised; digits, Thai letters and é stay as they are.
    EXPECT_EQ(EditReason::UpperAscii(QStringLiteral(u"abz09กขé")), QStringLiteral(u"ABZ09กขé"));
    dlg->txtPassword->setText("secret1");
    // The handler raises the whole text of the box, not just the last letter typed.
    dlg->txtPassword_KeyPress();
    EXPECT_EQ(dlg->txtPassword->text(), QStringLiteral("SECRET1"));
    EXPECT_EQ(dlg->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->txtPassword->maxLength(), 10);
    EXPECT_EQ(dlg->Text1->maxLength(), 200);
}
