// The Ref. No. change dialog: presets, the counter choice, the checks of a chosen number.
#include "decl/RefNoChange.h"
#include "shortdecl/windows/frmRefNo.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace shortdecl;

namespace {

// Drives the frmRefNo dialog as a user would, by filling its fields and calling its click
// handlers, against one record numbered under the current profile ABCD and one under EFGH. The
// tests open the dialog through the fixture, then read back the renamed rows, the RUNNO counter,
// the prompts and the number handed to the ShowInEditor hook. That hook is static and shared, so
// the fixture sets it before a test and clears it afterwards. Whether the dialog finished or
// stayed up is told by its deletion, which closed() detects.
class RefNoChangeTest : public testing_support::DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // The two counters differ, 100 for ABCD and 50 for EFGH, so a check against the wrong
        // profile's row shows up.
        own().Execute("update vorna set PROFILE='ABCD', RUNNO=100 where REC_NO=1");
        own().Execute("update vorna set PROFILE='EFGH', RUNNO=50 where REC_NO=2");
        for (const char* t : {"EFGH000000007", "ABCD000000007"}) {
            own().Execute("insert into short_hdr (TRANSNO, STATUS) values (?, 'N')", {QString::fromLatin1(t)});
            own().Execute("insert into short_det (TRANSNO, DECLINE) values (?, 1)", {QString::fromLatin1(t)});
        }
        frmRefNo::ShowInEditor = [this](const QString& t) { shownInEditor << t; };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture does. A dialog left
        // open by a refusal is deleted next, while the databases are still set up.
        frmRefNo::ShowInEditor = nullptr;
        if (dlg)
            delete dlg.data();
        DbEnv::TearDown();
    }
    frmRefNo* open(const QString& transno)
    {
        dlg = new frmRefNo;
        // The number goes in before Form_Load, which builds the presets from it.
        dlg->mTransno = transno;
        dlg->Form_Load();
        return dlg;
    }
    bool closed()
    {
        // Deferred deletion waits for the event loop, which a test does not run, so the pending
        // deletes are sent by hand. The QPointer then reads null if the dialog was destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dlg.isNull();
    }
    bool exists(const QString& transno)
    {
        return !own().Query("select TRANSNO from short_hdr where TRANSNO=?", {transno}).IsEOF();
    }
    int runno(int row) { return own().Query("select RUNNO from vorna where REC_NO=?", {row}).Field(0).toInt(); }

    QPointer<frmRefNo> dlg;
    QStringList shownInEditor;
};

}  // namespace

TEST_F(RefNoChangeTest, PresetsFollowTheCurrentProfile)
{
    frmRefNo* d = open("EFGH000000007");
    EXPECT_EQ(d->Text1->text(), QStringLiteral("EFGH000000007"));
    EXPECT_EQ(d->Text2->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(d->Text3->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(d->Text4->text(), QStringLiteral("000000007"));
    EXPECT_TRUE(d->Option1->isEnabled());
    EXPECT_TRUE(d->Option1->isChecked());
    EXPECT_TRUE(d->Text1->isReadOnly());
    // Four characters of profile and nine digits make up the 13-character number.
    EXPECT_EQ(d->Text3->maxLength(), 4);
    EXPECT_EQ(d->Text4->maxLength(), 9);

    const RefNoChange::Presets same = RefNoChange::LoadPresets("ABCD000000007");
    // The prefix already equals the current profile ABCD, so the counter choice is off and Option2
    // is preset instead.
    EXPECT_FALSE(same.counterChoice);
    open("ABCD000000007");
    EXPECT_FALSE(dlg->Option1->isEnabled());
    EXPECT_TRUE(dlg->Option2->isChecked());

    // A code that matches no row gives an empty profile, not that of row 1 as a null code does.
    // ABCD differs from empty, so the counter choice is offered.
    own().Execute("update consedi set VANCODE='NO SUCH VAN'");
    const RefNoChange::Presets none = RefNoChange::LoadPresets("ABCD000000007");
    EXPECT_EQ(none.profile, QString());
    EXPECT_TRUE(none.counterChoice);
}

TEST_F(RefNoChangeTest, NullVanCodeShowsTheProfileTheRenumberingUses)
{
    for (const char* code : {"NULL", "''"}) {
        SCOPED_TRACE(code);
        own().Execute(QStringLiteral("update consedi set VANCODE=%1").arg(QLatin1String(code)));
        frmRefNo* d = open("EFGH000000007");
        EXPECT_EQ(d->Text2->text(), QStringLiteral("ABCD"));  // row 1, the counter taken below
        EXPECT_TRUE(d->Option1->isChecked());
        d->Command1_Click();
        ASSERT_EQ(shownInEditor.size(), 1);
        EXPECT_EQ(shownInEditor.first().left(4), QStringLiteral("ABCD"));
        // Put the old number back in both tables, so the second pass starts from the same record.
        // The counter is not reset and has moved on, so just the prefix can be compared.
        own().Execute("update short_hdr set TRANSNO='EFGH000000007' where TRANSNO=?", {shownInEditor.first()});
        own().Execute("update short_det set TRANSNO='EFGH000000007' where TRANSNO=?", {shownInEditor.first()});
        shownInEditor.clear();
        closed();
    }
    // A Ref. No. that already carries that profile offers no counter choice.
    own().Execute("update consedi set VANCODE=NULL");
    EXPECT_FALSE(RefNoChange::LoadPresets("ABCD000000007").counterChoice);
}

TEST_F(RefNoChangeTest, CounterChoiceTakesTheNextNumber)
{
    open("EFGH000000007")->Command1_Click();
    // RUNNO 100 plus 1 gives 101, padded to nine digits after the profile. Header and line must
    // move together, and the counter is left at the number just used.
    EXPECT_EQ(shownInEditor, QStringList{"ABCD000000101"});
    EXPECT_TRUE(exists("ABCD000000101"));
    EXPECT_FALSE(exists("EFGH000000007"));
    EXPECT_EQ(own().Query("select count(*) from short_det where TRANSNO='ABCD000000101'").Field(0).toInt(), 1);
    EXPECT_EQ(runno(1), 101);
    EXPECT_TRUE(closed());
}

TEST_F(RefNoChangeTest, ChosenNumberChecks)
{
    struct Case {
        QString profile;
        QString number;
        QString message;
    };
    // The limit is the counter of the typed profile, so 51 fails under EFGH, whose counter is 50,
    // though ABCD's stands at 100. The message shows the number without its leading zeros, 120 for
    // 000000120.
    const Case cases[] = {
        {"ABC", "57", QStringLiteral(u"กำหนด VAN ไม่ครบ")},
        {"ZZZZ", "57", QStringLiteral(u"Profile:ZZZZ ไม่ถูกต้อง ไม่พบใน Paperless Setup")},
        {"ABCD", "000000120", QStringLiteral(u"กำหนด Ref.no. เองไม่ถูกต้อง : 120 มากกว่าเลขรายการสุดท้ายใน Paperless Setup")},
        {"EFGH", "51", QStringLiteral(u"กำหนด Ref.no. เองไม่ถูกต้อง : 51 มากกว่าเลขรายการสุดท้ายใน Paperless Setup")},
        {"ABCD", "abc", QStringLiteral("Type mismatch")},
        {"ABCD", "", QStringLiteral("Type mismatch")},
        {"ABCD", "-5", QStringLiteral("Type mismatch")},
        {"ABCD", "5.5", QStringLiteral("Type mismatch")},
    };
    frmRefNo* d = open("EFGH000000007");
    d->Option2->setChecked(true);
    for (const Case& c : cases) {
        // The dialog stays open between cases, so earlier prompts are dropped to leave the one
        // this click raises.
        prompter->clear();
        d->Text3->setText(c.profile);
        d->Text4->setText(c.number);
        d->Command1_Click();
        ASSERT_EQ(prompter->prompts.size(), 1) << c.number.toStdString();
        EXPECT_EQ(prompter->prompts[0].text, c.message);
        EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Information);
        EXPECT_FALSE(d->Changed());
    }
    EXPECT_TRUE(exists("EFGH000000007"));
    EXPECT_TRUE(shownInEditor.isEmpty());
    EXPECT_FALSE(closed());
}

TEST_F(RefNoChangeTest, ChosenNumberIsPaddedAndMayEqualTheCounter)
{
    frmRefNo* d = open("EFGH000000007");
    d->Option2->setChecked(true);
    d->Text4->setText("57");
    d->Command1_Click();
    EXPECT_EQ(shownInEditor, QStringList{"ABCD000000057"});
    EXPECT_TRUE(exists("ABCD000000057"));
    EXPECT_EQ(runno(1), 100);  // a chosen number leaves the counter alone
    EXPECT_TRUE(closed());

    open("ABCD000000057");
    // Equal to the counter, 100 against 100, is still accepted; the refusal starts above it.
    dlg->Text4->setText("100");
    dlg->Command1_Click();
    EXPECT_TRUE(exists("ABCD000000100"));
}

TEST_F(RefNoChangeTest, UnchangedNumberIsRefusedAndTheDialogStays)
{
    open("ABCD000000007")->Command1_Click();  // Option2 preset with its own number
    ASSERT_EQ(prompter->prompts.size(), 1);
    // The number is taken by the record itself, and that is enough for a refusal.
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral(u"Ref.no. : ABCD000000007 มีอยู่แล้ว เปลี่ยนไม่ได้"));
    EXPECT_TRUE(shownInEditor.isEmpty());
    EXPECT_FALSE(closed());
    EXPECT_TRUE(exists("ABCD000000007"));
}

TEST_F(RefNoChangeTest, CancelChangesNothing)
{
    open("EFGH000000007")->Command2_Click();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(exists("EFGH000000007"));
    EXPECT_EQ(runno(1), 100);
    EXPECT_TRUE(prompter->prompts.isEmpty());
}
