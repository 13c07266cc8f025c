/*
 * Drives the printer calibration dialog through its handlers, without showing it, and checks what
 * it leaves in PRINTERCTRL and in the settings. A test types a printer name and validates it,
 * which opens the number fields, then sets the six shifts and presses OK. The result is read back
 * by the routes the print window uses: ReadPrinterShifts for the row, GetPrinterCtrl for the name
 * and the offsets in w. Boxes go to a scripted prompter, so questions need their answer queued
 * before the handler runs.
 */
#include "decprint/windows/frmSetFormPaper.h"

#include "core/ProgramState.h"
#include "decprint/PrintSettings.h"
#include "decprint/PrinterOffsets.h"
#include "platform/UserSettings.h"
#include "support/TestDatabases.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace decprint;
using testing_support::DbEnv;
using testing_support::Insert;

namespace {

class CalibrationDialogTest : public DbEnv {
protected:
    void SetUp() override
    {
        DbEnv::SetUp();
        // The dialog's rows are checked through exportDb(), so the window must use that same
        // connection, and it can only be set once the base SetUp has run.
        w.db.mConnData = &exportDb();
        w.data.mCmcode = QStringLiteral("C001");
    }
    // Follows the order a user has to keep: the name is validated first, since Frame1 with the
    // number fields is disabled until then. A failed ASSERT leaves only this helper, not the test
    // that called it.
    void enter(frmSetFormPaper& d, const QString& name, const PrinterShifts& v)
    {
        d.TDBCombo1->setEditText(name);
        ASSERT_TRUE(d.TDBCombo1_Validate());
        d.TDBNumber1->setValue(v.DEC1A);
        d.TDBNumber2->setValue(v.DEC1B);
        d.TDBNumber3->setValue(v.DEC2A);
        d.TDBNumber4->setValue(v.DEC2B);
        d.TDBNumber5->setValue(v.BIS19A);
        d.TDBNumber6->setValue(v.BIS19B);
    }
    // Reads the current user's own setting directly, so a test can tell it apart from a name
    // stored per customer. It is empty when nothing was stored.
    QString userPrinter() const
    {
        return platform::GetSetting(QStringLiteral("VIZADAROD"), QStringLiteral("PRINTERDEC"),
                                    QStringLiteral("PRINTERNAME"));
    }
    DeclarationPrint w;
};

// Shifts are whole tenths: DEC1A 15 becomes offsetY2 1.5 and DEC2B -6 becomes offsetX3 -0.6 once
// GetPrinterCtrl has loaded them.
TEST_F(CalibrationDialogTest, OkAddsThePrintersRowAndTheWindowThenAppliesIt)
{
    frmSetFormPaper d;
    d.mWindow = &w;
    d.s = QStringLiteral("PRINTERDEC");
    EXPECT_EQ(d.windowTitle(), QStringLiteral(u"กำหนดค่าหน้ากระดาษ"));
    EXPECT_LE(d.sizeHint().width(), 1024);
    EXPECT_LE(d.sizeHint().height(), 706);
    for (QPushButton* b : {d.OKButton, d.Command1, d.CancelButton}) {
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
    }
    EXPECT_FALSE(d.Frame1->isEnabled());
    // The spaces around the name check that validation trims it and writes the trimmed text back
    // to the combo box; the row, the message and the setting below all use that form.
    enter(d, QStringLiteral("  EPSON LQ  "), {15, -3, 5, -6, 7, 8});
    EXPECT_TRUE(d.Frame1->isEnabled());
    EXPECT_EQ(d.TDBCombo1->currentText(), QStringLiteral("EPSON LQ"));
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"กำหนดค่าของ printer EPSON LQ เรียบร้อยแล้ว"));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);
    EXPECT_EQ(ReadPrinterShifts(exportDb(), QStringLiteral("EPSON LQ")), (PrinterShifts{15, -3, 5, -6, 7, 8}));
    EXPECT_EQ(userPrinter(), QStringLiteral("EPSON LQ"));
    GetPrinterCtrl(w);
    EXPECT_EQ(w.cal.mDecPrinterName, QStringLiteral("EPSON LQ"));
    EXPECT_FLOAT_EQ(w.cal.offsetY2, 1.5f);
    EXPECT_FLOAT_EQ(w.cal.offsetX3, -0.6f);

    // the same name again changes its row
    frmSetFormPaper again;
    again.mWindow = &w;
    again.mPrinterName = QStringLiteral("EPSON LQ");
    // Activation with a preset mPrinterName loads that printer's row, so the first field shows the
    // 15 saved above.
    again.Form_Activate();
    EXPECT_EQ(again.TDBNumber1->value(), 15);
    enter(again, QStringLiteral("EPSON LQ"), {1, 2, 3, 4, 5, 6});
    again.OKButton_Click();
    EXPECT_EQ(ReadPrinterShifts(exportDb(), QStringLiteral("EPSON LQ")), (PrinterShifts{1, 2, 3, 4, 5, 6}));
    // One row after two saves: the second OK changed the existing row and did not add another.
    EXPECT_EQ(exportDb().Query(QStringLiteral("select count(*) from PRINTERCTRL")).Field(0).toInt(), 1);
}

// With bGetSettingDB on, the printer name belongs to the customer's tblSettings row. OLD must give
// way to OKI there, while the user's own USERS stays untouched. Both values are set beforehand so
// that a write to the wrong place shows.
TEST_F(CalibrationDialogTest, PerCustomerThePrinterIsStoredWhereTheWindowReadsIt)
{
    core::state().bGetSettingDB = true;
    // the customer already has a printer of its own, the user another one
    Insert(exportDb(), "tblSettings",
           {{"cmcode", "C001"},
            {"settingmain", "VIZADAROD"},
            {"settinggroup", "PRINTERDEC"},
            {"settingitem", "PRINTERNAME"},
            {"settingvalue", "OLD"}});
    platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("PRINTERDEC"), QStringLiteral("PRINTERNAME"),
                          QStringLiteral("USERS"));
    frmSetFormPaper d;
    d.mWindow = &w;
    enter(d, QStringLiteral("OKI"), {10, 20, 30, 40, 0, 0});
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    GetPrinterCtrl(w);
    EXPECT_EQ(w.cal.mDecPrinterName, QStringLiteral("OKI"));
    EXPECT_FLOAT_EQ(w.cal.offsetY2, 1.0f);
    EXPECT_FLOAT_EQ(w.cal.offsetX2, 2.0f);
    EXPECT_EQ(userPrinter(), QStringLiteral("USERS"));
}

TEST_F(CalibrationDialogTest, AnEmptyNameClosesAndStoresNothing)
{
    frmSetFormPaper d;
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_EQ(exportDb().Query(QStringLiteral("select count(*) from PRINTERCTRL")).Field(0).toInt(), 0);
    EXPECT_EQ(userPrinter(), QString());
}

// The limit is inclusive: 51 characters are refused, 50 are accepted and saved. OK after a refused
// name must store nothing either, since it can be pressed without correcting the name.
TEST_F(CalibrationDialogTest, NamesLongerThanFiftyCharactersAreRefused)
{
    frmSetFormPaper d;
    d.TDBCombo1->setEditText(QString(51, QLatin1Char('P')));
    EXPECT_FALSE(d.TDBCombo1_Validate());
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ชื่อเครื่องพิมพ์ ห้ามเกิน 50 ตัวอักษร"));
    EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Critical);
    EXPECT_FALSE(d.Frame1->isEnabled());
    d.OKButton_Click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(exportDb().Query(QStringLiteral("select count(*) from PRINTERCTRL")).Field(0).toInt(), 0);

    d.TDBCombo1->setEditText(QString(50, QLatin1Char('P')));
    EXPECT_TRUE(d.TDBCombo1_Validate());
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(CalibrationDialogTest, DeleteAsksFirstAndKeepsTheShownValues)
{
    WritePrinterShifts(exportDb(), QStringLiteral("HP"), {1, 2, 3, 4, 5, 6});
    frmSetFormPaper d;
    d.mPrinterName = QStringLiteral("HP");
    d.Form_Activate();
    EXPECT_EQ(d.TDBNumber6->value(), 6);
    prompter->answer(platform::mb::No);
    d.Command1_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องการลบข้อมูลการตั้งค่าหน้ากระดาษเครื่องพิมพ์ ?"));
    // The second button is the default of the question, so pressing Enter at once does not choose
    // the first one.
    EXPECT_EQ(prompter->prompts.last().style & platform::mb::DefaultMask, platform::mb::DefaultButton2);
    EXPECT_TRUE(ReadPrinterShifts(exportDb(), QStringLiteral("HP")).has_value());

    prompter->answer(platform::mb::Yes);
    d.Command1_Click();
    EXPECT_FALSE(ReadPrinterShifts(exportDb(), QStringLiteral("HP")).has_value());
    EXPECT_EQ(d.TDBCombo1->currentText(), QString());
    EXPECT_EQ(d.TDBCombo1->count(), 0);
    // Deleting clears the name and its list entry but leaves the numbers of the deleted row in the
    // fields.
    EXPECT_EQ(d.TDBNumber1->value(), 1);

    // an empty name asks nothing
    const int before = int(prompter->prompts.size());
    d.Command1_Click();
    EXPECT_EQ(prompter->prompts.size(), before);
}

TEST_F(CalibrationDialogTest, APrinterWithoutARowShowsZeros)
{
    frmSetFormPaper d;
    // A value other than zero is put in first, so the zeros below prove that activation resets the
    // field.
    d.TDBNumber1->setValue(9);
    d.mPrinterName = QStringLiteral("NEW");
    d.Form_Activate();
    for (QSpinBox* b : {d.TDBNumber1, d.TDBNumber2, d.TDBNumber3, d.TDBNumber4, d.TDBNumber5, d.TDBNumber6})
        EXPECT_EQ(b->value(), 0);
    EXPECT_EQ(d.TDBNumber1->minimum(), -99);
    EXPECT_EQ(d.TDBNumber1->maximum(), 99);
}

// Records whether the dialog's buttons were enabled when a box was shown.
class WatchingPrompter : public testing_support::ScriptedPrompter {
public:
    frmSetFormPaper* dialog = nullptr;
    QList<bool> buttonsEnabled;
    int msgBox(const QString& text, int style, const QString& title) override
    {
        if (dialog)
            buttonsEnabled << (dialog->OKButton->isEnabled() || dialog->CancelButton->isEnabled()
                               || dialog->Command1->isEnabled());
        // The button state is taken before the box is answered, while the handler that raised it
        // is still waiting. One entry is added per box, true if any of the three buttons could be
        // pressed.
        return ScriptedPrompter::msgBox(text, style, title);
    }
};

TEST_F(CalibrationDialogTest, AFailedSaveIsReportedWithTheButtonsOffAndNothingIsShownAsDone)
{
    auto watching = std::make_shared<WatchingPrompter>();
    platform::SetPrompter(watching);
    frmSetFormPaper d;
    watching->dialog = &d;
    enter(d, QStringLiteral("EPSON"), {1, 2, 3, 4, 5, 6});
    // The table goes only after the name has been validated and the values entered, so the failure
    // falls in the save itself.
    exportDb().Execute(QStringLiteral("drop table PRINTERCTRL"));
    d.OKButton_Click();
    ASSERT_EQ(watching->prompts.size(), 1);
    EXPECT_TRUE(watching->lastText().contains(QStringLiteral("frmSetFormPaper::Sub OKButton_Click")));
    EXPECT_EQ(watching->buttonsEnabled, QList<bool>{false});
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.OKButton->isEnabled());
    EXPECT_FALSE(d.saving());
    // The printer name must not become the user's setting when its row could not be written.
    EXPECT_EQ(userPrinter(), QString());
    // The prompter stays installed after the dialog is gone, so its pointer is cleared before d is
    // destroyed.
    watching->dialog = nullptr;
}

}  // namespace
