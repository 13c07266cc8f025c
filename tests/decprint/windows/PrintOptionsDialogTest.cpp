/*
 * Opens the print options dialog over a DeclarationPrint, changes its boxes and buttons and
 * presses OK or Cancel without showing it. OK turns the controls into 51 key texts, passes each to
 * a save function and then offers the options through Answer(); the caller copies them into w.opt,
 * the dialog does not. Most tests give it recorder(), which collects the calls in saved, and one
 * uses the dialog's own store to check the rows and the rollback. The rest covers the right to
 * edit, failed saves and the size on a small screen.
 */
#include "decprint/windows/frmPrintDecEXOption.h"

#include "core/ProgramState.h"
#include "decprint/DecPrintOptionsLoad.h"
#include "decprint/PrintSettings.h"
#include "platform/UserSettings.h"
#include "support/TestDatabases.h"
#include "ui/WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace decprint;
using testing_support::DbEnv;

namespace {

// One call of the save function, with its arguments in the order they were passed.
struct Saved {
    QString app, section, key, value;
};

class PrintOptionsDialogTest : public DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        w.db.mConnData = &exportDb();
        w.data.mCmcode = QStringLiteral("C001");
    }
    // The returned function writes to the fixture's saved list, so the calls of several dialogs in
    // one test pile up there until the list is cleared.
    frmPrintDecEXOption::SaveSettingFn recorder()
    {
        return [this](const QString& a, const QString& g, const QString& k, const QString& v) {
            saved.append({a, g, k, v});
        };
    }
    // Returns the first match, so saved has to be cleared before a second dialog's result is
    // looked up. The text for a missing key keeps a key never stored apart from one stored with an
    // empty text.
    QString savedValue(const QString& key) const
    {
        for (const Saved& s : saved)
            if (s.key == key)
                return s.value;
        return QStringLiteral("<none>");
    }
    // Only changes an existing ADMIN row; it adds none, so it has an effect only while that user
    // is in the table.
    void setRight(const QVariant& p12)
    {
        own().Execute(QStringLiteral("update username set p12=? where uname='ADMIN'"), {p12});
    }
    DeclarationPrint w;
    QVector<Saved> saved;
};

TEST_F(PrintOptionsDialogTest, OkStoresAllFiftyOneKeysInTableOrderAndHandsTheOptionsBack)
{
    frmPrintDecEXOption d(w, recorder());
    EXPECT_EQ(d.windowTitle(), QStringLiteral(u"Option อื่นๆ (พิมพ์ใบขน)"));
    d.check(QStringLiteral("Check6"))->setChecked(true);     // bar code
    d.check(QStringLiteral("Check8"))->setChecked(true);     // no manager card ID
    d.option(QStringLiteral("Option16"))->setChecked(true);  // foreign currency only
    d.option(QStringLiteral("Option21"))->setChecked(true);  // declaration quantity first
    // Option21 and Option22 are one group, so this clears the choice made just above and
    // PRINTQTYSEQ is stored as 0.
    d.option(QStringLiteral("Option22"))->setChecked(true);  // no: invoice quantity first
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Stops the test when the count differs, because the loop below indexes saved up to 50.
    ASSERT_EQ(saved.size(), 51);
    for (int i = 0; i < 51; ++i) {
        EXPECT_EQ(saved[i].key, DeclOptions()[i].key);
        EXPECT_EQ(saved[i].app, QStringLiteral("VIZADAROD"));
        EXPECT_EQ(saved[i].section, QStringLiteral("DECL"));
    }
    EXPECT_EQ(savedValue(QStringLiteral("PRINTBARCODE")), QStringLiteral("1"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTCARDID")), QStringLiteral("1"));
    EXPECT_EQ(savedValue(QStringLiteral("FRIINSFOR")), QStringLiteral("2"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTQTYSEQ")), QStringLiteral("0"));
    EXPECT_EQ(savedValue(QStringLiteral("FOCTEXT")), QStringLiteral("NO COMMERCIAL VALUE"));
    ASSERT_TRUE(d.Answer());
    EXPECT_TRUE(d.Answer()->optBarCode);
    // The box means the opposite of the option: ticking Check8 stores PRINTCARDID as 1 and makes
    // optCardID false.
    EXPECT_FALSE(d.Answer()->optCardID);
    EXPECT_EQ(d.Answer()->optFriInsFor, 2);
    EXPECT_FALSE(d.Answer()->optPrnQtySeq);
    EXPECT_FALSE(w.opt.optBarCode) << "the caller takes the answer";
}

// Ties a check box to its key and to the two texts it stores. Both are spelled out because the
// keys do not share one coding.
struct CheckCase {
    const char* box;
    const char* key;
    const char* whenChecked;
    const char* whenClear;
};

// Checks the way out and back for each box: the state becomes a text, and that text loaded into a
// new owner gives the same state. Most keys use 1 and 0, four use 2 and 1, and PRINTPERMITDET and
// PRINTFOR are reversed, with 0 for a ticked box. A new box needs its line here with the coding
// its key really uses.
TEST_F(PrintOptionsDialogTest, EachCheckBoxStoresTheTextsOfItsKey)
{
    const CheckCase cases[] = {
        {"Check1", "PRINTCSCARD_ISSDATE", "1", "0"},  {"Check5", "PRINTCSCARD_EXPDATE", "1", "0"},
        {"Check2", "PRINTDOCTYPE", "1", "0"},         {"Check3", "PRINTFACTORY", "1", "0"},
        {"Check6", "PRINTBARCODE", "1", "0"},         {"Check7", "PRINTCSCARDID", "1", "0"},
        {"Check8", "PRINTCARDID", "1", "0"},          {"Check4", "PRINTCSCARDNAME", "2", "1"},
        {"Check9", "ASSESSZERO", "1", "0"},           {"Check10", "PRNREMARKDET", "1", "0"},
        {"Check27", "PRINTREMARK1", "2", "1"},        {"Check13", "PRINTMODELVER", "1", "0"},
        {"Check14", "PRINTFMLTAXID", "1", "0"},       {"Check15", "PRINTVOY", "1", "0"},
        {"Check11", "PRINTTOTALFOC", "2", "1"},       {"Check23", "PRINTTOTALFOC2", "2", "1"},
        {"Check38", "PRINTBROKER", "1", "0"},         {"Check40", "PRINTCMCODE", "1", "0"},
        {"Check12", "PRINTSHORT", "1", "0"},          {"Check16", "PRINTSELFCERT", "1", "0"},
        {"Check17", "PRINTAEOREFEXPORTER", "1", "0"}, {"Check18", "PRINTPRDYEAR", "1", "0"},
        {"Check19", "PRINTPRODUCT_ID", "1", "0"},     {"Check20", "PRINTPRODUCT_ID_BOI", "1", "0"},
        {"Check21", "PRINTPRODUCT_ATT", "1", "0"},    {"Check24", "PRINTDISCOUNT", "1", "0"},
        {"Check22", "PRINTDELI_TERM", "1", "0"},      {"Check25", "PRINTDECBACKRELE1", "1", "0"},
        {"Check28", "PRINTBOTTOM1", "1", "0"},        {"Check29", "PRINTTOTALINVQTY", "1", "0"},
        {"Check39", "PRINTTOTALQTYMEMO", "1", "0"},   {"Check48", "M19NEW", "1", "0"},
        {"Check32", "PRINTPONODET", "1", "0"},        {"Check34", "PRINTINVNOALWAYS", "1", "0"},
        {"Check35", "PRINTAEOREFNO", "1", "0"},       {"Check36", "PRINTOTHCHINVHDR", "1", "0"},
        {"Check37", "PRINTPERMITDET", "0", "1"},      {"Check31", "PRINTFORMULA_BOI2", "1", "0"},
        {"Check26", "PRINTFORMULA_BOI1", "1", "0"},   {"Check33", "PRINTFOR", "0", "1"},
    };
    for (const CheckCase& c : cases) {
        // Both states are tried, since one of them is what the box shows by default and would pass
        // even if the click had no effect.
        for (const bool checked : {true, false}) {
            DeclarationPrint owner;
            saved.clear();
            frmPrintDecEXOption d(owner, recorder());
            ASSERT_NE(d.check(QLatin1String(c.box)), nullptr) << c.box;
            d.check(QLatin1String(c.box))->setChecked(checked);
            d.OKButton_Click();
            EXPECT_EQ(savedValue(QLatin1String(c.key)), QLatin1String(checked ? c.whenChecked : c.whenClear))
                << c.box << (checked ? " checked" : " clear");
            // and the box shows the stored value again at the next opening
            DeclarationPrint reloaded;
            // Only this one key is given, so the other options keep their defaults and the box's
            // state can come from nowhere else.
            ApplyOptionTexts(reloaded, {{QLatin1String(c.key), savedValue(QLatin1String(c.key))}}, QString());
            frmPrintDecEXOption again(reloaded, recorder());
            EXPECT_EQ(again.check(QLatin1String(c.box))->isChecked(), checked) << c.box;
        }
    }
}

// A value that no button stands for falls back to a fixed button, and OK then stores that button's
// value: mPrnSignName 0 selects Option1 and is saved as 1, optPrnProductID_Pos 5 selects Option20
// and is saved as 2. The other values set here have a button and come back unchanged.
TEST_F(PrintOptionsDialogTest, GroupsChooseTheirButtonAndFallBackForOtherValues)
{
    w.opt.mPrnSignName = 0;
    w.opt.optPrnProductID_Pos = 5;
    w.opt.optPrintPermitControl = 3;
    w.opt.mPrnCCard = 1;
    w.opt.optReleLoad = 1;
    w.opt.optInvDate1 = 2;
    w.opt.optPrnQty2 = 3;
    frmPrintDecEXOption d(w, recorder());
    EXPECT_TRUE(d.option(QStringLiteral("Option1"))->isChecked());
    EXPECT_TRUE(d.option(QStringLiteral("Option20"))->isChecked());
    EXPECT_TRUE(d.option(QStringLiteral("Option24"))->isChecked());
    EXPECT_TRUE(d.option(QStringLiteral("Option3"))->isChecked());
    EXPECT_TRUE(d.option(QStringLiteral("Option6"))->isChecked());
    EXPECT_TRUE(d.option(QStringLiteral("Option26"))->isChecked());
    EXPECT_TRUE(d.option(QStringLiteral("Option12"))->isChecked());
    EXPECT_TRUE(d.option(QStringLiteral("Option21"))->isChecked());  // optPrnQtySeq True
    EXPECT_TRUE(d.option(QStringLiteral("Option15"))->isChecked());  // optFriInsFor 3
    EXPECT_TRUE(d.check(QStringLiteral("Check15"))->isHidden());
    d.OKButton_Click();
    EXPECT_EQ(savedValue(QStringLiteral("PRINTCSCARDOPT")), QStringLiteral("1"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTPRODUCT_IDPOS")), QStringLiteral("2"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTPERMITCONTROL")), QStringLiteral("3"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTCCARD")), QStringLiteral("1"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTRELELOAD")), QStringLiteral("1"));
    EXPECT_EQ(savedValue(QStringLiteral("OPTINVDATE1")), QStringLiteral("2"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTQTYOPT2")), QStringLiteral("3"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTQTYSEQ")), QStringLiteral("1"));
    ASSERT_TRUE(d.Answer());
    // The answer carries the corrected value too, so the options in memory and the stored texts
    // agree.
    EXPECT_EQ(d.Answer()->mPrnSignName, 1);
    EXPECT_EQ(d.Answer()->optPrnProductID_Pos, 2);
}

// The two product code boxes may both be off but never both on. If the loaded options have both
// set, Check20 wins and Check19 is stored as 0.
TEST_F(PrintOptionsDialogTest, ProductCodeBoxesExcludeEachOther)
{
    w.opt.optPrnProduct_id = true;
    w.opt.optPrnProduct_id_BOI = true;
    frmPrintDecEXOption d(w, recorder());
    EXPECT_FALSE(d.check(QStringLiteral("Check19"))->isChecked());
    EXPECT_TRUE(d.check(QStringLiteral("Check20"))->isChecked());
    d.OKButton_Click();
    EXPECT_EQ(savedValue(QStringLiteral("PRINTPRODUCT_ID")), QStringLiteral("0"));
    EXPECT_EQ(savedValue(QStringLiteral("PRINTPRODUCT_ID_BOI")), QStringLiteral("1"));

    // Starts from the same options as the first dialog, because its OK did not change w. Check20
    // is therefore ticked at first, and ticking Check19 has to clear it.
    frmPrintDecEXOption d2(w, recorder());
    d2.check(QStringLiteral("Check19"))->setChecked(true);
    EXPECT_FALSE(d2.check(QStringLiteral("Check20"))->isChecked());
    d2.check(QStringLiteral("Check19"))->setChecked(false);  // clearing leaves the other
    EXPECT_FALSE(d2.check(QStringLiteral("Check20"))->isChecked());
}

TEST_F(PrintOptionsDialogTest, FreeItemTextIsTrimmedOrEmpty)
{
    frmPrintDecEXOption d(w, recorder());
    EXPECT_EQ(d.TDBCombo1->currentText(), QStringLiteral("NO COMMERCIAL VALUE"));
    EXPECT_EQ(d.TDBCombo1->count(), 3);
    EXPECT_EQ(d.TDBCombo1->itemText(2), QStringLiteral("Free of charge"));
    // The text is typed by hand and is not in the list; the spaces around it must be gone in both
    // the stored text and the answer.
    d.TDBCombo1->setEditText(QStringLiteral("  FOC.  "));
    d.OKButton_Click();
    EXPECT_EQ(savedValue(QStringLiteral("FOCTEXT")), QStringLiteral("FOC."));
    ASSERT_TRUE(d.Answer());
    EXPECT_EQ(d.Answer()->mFocText, QStringLiteral("FOC."));
    // Does what the caller does after OK; without it the second dialog would show the default text
    // again.
    w.opt = *d.Answer();

    saved.clear();
    frmPrintDecEXOption d2(w, recorder());
    EXPECT_EQ(d2.TDBCombo1->currentText(), QStringLiteral("FOC."));
    d2.TDBCombo1->setEditText(QString());
    d2.OKButton_Click();
    // An empty text is a valid choice: it is stored as empty and not replaced by the default. The
    // key really was written, or savedValue would return its marker for a missing key.
    EXPECT_EQ(savedValue(QStringLiteral("FOCTEXT")), QString());
    ASSERT_TRUE(d2.Answer());
    EXPECT_EQ(d2.Answer()->mFocText, QString());
}

// Cancel after changes must leave all three places alone: nothing saved, no answer, and the
// owner's options as they were.
TEST_F(PrintOptionsDialogTest, CancelChangesNothing)
{
    const DecPrintOptions before = w.opt;
    frmPrintDecEXOption d(w, recorder());
    d.check(QStringLiteral("Check6"))->setChecked(true);
    d.option(QStringLiteral("Option17"))->setChecked(true);
    d.CancelButton_Click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_FALSE(d.Answer());
    EXPECT_EQ(w.opt.optBarCode, before.optBarCode);
    EXPECT_EQ(w.opt.optFriInsFor, before.optFriInsFor);
}

// Hiding the frame only takes the choice off the screen. Its key is still written, so the stored
// set stays complete.
TEST_F(PrintOptionsDialogTest, CounterServiceHidesTheSignerFrameButStillStoresIt)
{
    core::state().bCounterService = true;
    frmPrintDecEXOption d(w, recorder());
    EXPECT_TRUE(d.frame(QStringLiteral("Frame1"))->isHidden());
    d.OKButton_Click();
    EXPECT_EQ(savedValue(QStringLiteral("PRINTCSCARDOPT")), QStringLiteral("1"));
}

// Without the right the controls are disabled, but OK still works and simply closes: it saves
// nothing and gives no answer, so a caller has to check Answer() before using it.
TEST_F(PrintOptionsDialogTest, WithoutTheRightTheOptionsAreOnlyShown)
{
    core::state().bGetSettingDB = true;
    setRight(0);
    frmPrintDecEXOption d(w, recorder());
    EXPECT_FALSE(d.editable());
    EXPECT_FALSE(d.check(QStringLiteral("Check6"))->isEnabled());
    EXPECT_FALSE(d.option(QStringLiteral("Option1"))->isEnabled());
    EXPECT_FALSE(d.TDBCombo1->isEnabled());
    EXPECT_TRUE(d.OKButton->isEnabled());
    d.OKButton_Click();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_FALSE(d.Answer());

    // the same user with the settings kept per user, a user with the right, a user without a row
    core::state().bGetSettingDB = false;
    // With settings kept per user, p12 is still 0 but does not count, as each user changes only
    // their own options.
    EXPECT_TRUE(frmPrintDecEXOption(w, recorder()).editable());
    core::state().bGetSettingDB = true;
    setRight(1);
    EXPECT_TRUE(frmPrintDecEXOption(w, recorder()).editable());
    core::state().mUserName = QStringLiteral("NOBODY");
    // A user without a row may edit here, while the print window locks its settings for such a
    // user. The two rules differ and each has its own test.
    EXPECT_TRUE(frmPrintDecEXOption(w, recorder()).editable());
    // a right that cannot be read is no right, and the failure is reported
    own().Execute(QStringLiteral("drop table username"));
    frmPrintDecEXOption broken(w, recorder());
    EXPECT_FALSE(broken.editable());
    // Only the last dialog raised a box: an unreadable right is reported once, and the earlier
    // openings were silent.
    EXPECT_EQ(prompter->prompts.size(), 1);
}

TEST_F(PrintOptionsDialogTest, AFailedSaveIsReportedAndTheWindowKeepsItsOptions)
{
    int calls = 0;
    frmPrintDecEXOption d(w, [&](const QString&, const QString&, const QString&, const QString&) {
        // The tenth of the 51 keys fails. The count must stay at 10, which shows that the dialog
        // stops at the first failure and does not try the remaining keys.
        if (++calls == 10)
            throw platform::Error(-1, QStringLiteral("disk I/O error"));
    });
    d.check(QStringLiteral("Check6"))->setChecked(true);
    d.OKButton_Click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(calls, 10);
    // No answer is given after a failed save, so the caller cannot take over options that were not
    // fully stored.
    EXPECT_FALSE(d.Answer());
    EXPECT_FALSE(w.opt.optBarCode);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral("frmPrintDec1Option::Sub OKButton_Click")));
}

// Uses the dialog's own store in the customer's tblSettings rows. The first save creates 51 rows,
// so the second one only updates them, and that is when the trigger refuses PRINTSHORT. Since the
// whole set is one write, the change of PRINTBARCODE from 1 to 0 must be undone with it.
TEST_F(PrintOptionsDialogTest, PerCustomerTheKeysAreStoredAsOneWrite)
{
    core::state().bGetSettingDB = true;
    setRight(1);
    {
        frmPrintDecEXOption d(w);  // the window's own store
        d.check(QStringLiteral("Check6"))->setChecked(true);
        d.OKButton_Click();
        ASSERT_TRUE(d.Answer());
        // The second dialog starts from these options, so Check6 is ticked there and clearing it
        // is a real change.
        w.opt = *d.Answer();
    }
    EXPECT_EQ(exportDb().Query(QStringLiteral("select count(*) from tblSettings where cmcode='C001'")).Field(0).toInt(),
              51);
    EXPECT_EQ(GetSettingDB(w, kPrintApp, kDeclSection, QStringLiteral("PRINTBARCODE")), QStringLiteral("1"));

    // a write that fails halfway leaves the customer's rows as they were
    exportDb().Execute(
        QStringLiteral("create trigger refuse before update on tblSettings when new.settingitem='PRINTSHORT' "
                       "begin select raise(abort, 'refused'); end"));
    frmPrintDecEXOption d(w);
    d.check(QStringLiteral("Check6"))->setChecked(false);
    // Check12 belongs to PRINTSHORT, the key the trigger refuses.
    d.check(QStringLiteral("Check12"))->setChecked(true);
    d.OKButton_Click();
    EXPECT_FALSE(d.Answer());
    EXPECT_TRUE(w.opt.optBarCode);
    // Still the 1 of the first save, although the second dialog wanted 0: no key of a failed set
    // stays changed.
    EXPECT_EQ(GetSettingDB(w, kPrintApp, kDeclSection, QStringLiteral("PRINTBARCODE")), QStringLiteral("1"));
}

TEST_F(PrintOptionsDialogTest, FitsTheSmallestScreen)
{
    frmPrintDecEXOption d(w, recorder());
    // Places the dialog with no remembered position on a free area of 1024 by 738; the result must
    // not be larger than that area.
    const QRect placed = ui::PlacedGeometry(d.size(), QRect(), QRect(0, 0, 1024, 738));
    EXPECT_LE(placed.width(), 1024);
    EXPECT_LE(placed.height(), 738);
    for (QPushButton* b : {d.OKButton, d.CancelButton}) {
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
    }
    // the whole content shows without scrolling on a 1024x768 screen (title bar and task bar off)
    EXPECT_LE(d.width(), 1010);
    EXPECT_LE(d.height(), 706);
    auto* content = d.findChild<QWidget*>(QStringLiteral("content"));
    ASSERT_NE(content, nullptr);
    // The content's wanted height and the button row together must fit in the dialog's own height,
    // otherwise the scroll area would have to scroll.
    EXPECT_LE(content->sizeHint().height() + d.OKButton->sizeHint().height(), d.height());
}

}  // namespace
