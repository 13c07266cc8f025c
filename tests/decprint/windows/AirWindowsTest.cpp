// The air-document windows on the preview shell: remembered choices, recomposition, paging,
// the selection dialog's print run, the editors' windows and the e-payment window; and one
// smoke picture per document.
#include "decprint/AirDocsFixture.h"
#include "decprint/air/AirDocLayout.h"
#include "decprint/air/AirRequest.h"
#include "decprint/air/AirSlip.h"
#include "decprint/epayment/EBillForm.h"
#include "decprint/windows/frmChangeAirDoc.h"
#include "decprint/windows/frmChangeAirDoc2.h"
#include "decprint/windows/frmPrnAirDocEX.h"
#include "decprint/windows/frmPrnAirDocEX2.h"
#include "decprint/windows/frmPrnAirDocEXA.h"
#include "decprint/windows/frmPrnEBill_EX.h"
#include "platform/PdfOutput.h"
#include "platform/UserSettings.h"
#include "ui/PageView.h"
#include "support/ModalStandIn.h"
#include "support/windows/WarningRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace air_test;
using namespace decprint;

namespace {

// Fixture for the window tests: the air test environment plus three declarations, A001 to A003,
// each added with a second value of D and its reference (DA001 for A001), by which the revision
// editor test finds its declaration. The helpers read the choices the windows save, add a
// declaration that is bound to give warnings, and extend the settings file.
class AirWindowsTest : public AirEnv {
protected:
    void SetUp() override
    {
        AirEnv::SetUp();
        for (const char* r : {"A001", "A002", "A003"})
            addAir(QLatin1String(r), QStringLiteral("D") + QLatin1String(r));
    }
    // Reads a choice straight from the store the windows write to, not from a control. A key that
    // was never saved comes back empty, which the tests use to prove that a step saved nothing.
    QString setting(const char* key)
    {
        return platform::GetSetting(QStringLiteral("VIZADAROD"), QStringLiteral("AIRDOC"), QLatin1String(key));
    }
    // A declaration whose slip and request each have several warnings: an exporter's name no
    // size holds, and air waybills too long for their column and for a barcode.
    void addWarnedAir()
    {
        // The tests that use this declaration first assert at least two warnings for each
        // document. Shortening these values can bring the count under two and stop those tests
        // before they compare anything.
        addAir(QStringLiteral("W001"), QStringLiteral("W001"),
               {{QStringLiteral("thaidescr"), QString(200, QLatin1Char('N'))},
                {QStringLiteral("ves_name1"), QStringLiteral("TG 642")}},
               {{QStringLiteral("mawb"), QStringLiteral("217-12345675/MASTER-AIR-WAYBILL-000")},
                {QStringLiteral("fbl_n"), QString(60, QLatin1Char('H'))}});
    }
    void appendIni(const QByteArray& text)
    {
        // Append keeps what the settings file already holds. Call this before the window under
        // test loads, since the default is looked up in Form_Load.
        QFile f(path(QStringLiteral("mirkav.ini")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(text);
    }
};

}  // namespace

TEST(AirGoToPageTest, AnswersOutsideTheDocumentKeepThePage)
{
    // A result of 0 means stay on the shown page. Fractions go to the nearest whole page with
    // halves to the even one, so 1.5 and 2.5 both give 2, while 3.5 and 3.7 become 4, past the
    // last of 3 pages, and give 0. A leading number counts even with text behind it: " 2abc" gives
    // 2.
    const std::pair<const char*, int> cases[] = {{"2", 2}, {"2.5", 2}, {"3.5", 0}, {"3.7", 0},   {"4", 0},   {"0", 0},
                                                 {"", 0},  {"-1", 0},  {"x", 0},   {" 2abc", 2}, {"1.5", 2}, {"3", 3}};
    for (const auto& [answer, page] : cases)
        EXPECT_EQ(AirGoToPage(QLatin1String(answer), 3), page) << answer;
}

TEST_F(AirWindowsTest, SlipWindowRemembersItsChoices)
{
    {
        // This window lives in a block of its own, so it is gone before the second one is created
        // below. What the second window shows can then come from the saved settings alone.
        frmPrnAirDocEX w;
        w.Form_Load();
        EXPECT_TRUE(w.Option2->isChecked());
        EXPECT_TRUE(w.Option4->isChecked());
        EXPECT_EQ(w.Combo1->currentText(), u"12");
        EXPECT_TRUE(w.Check1->isChecked());  // settings-file default "Y"

        // hidden: a click neither saves nor composes
        w.Option1->click();
        EXPECT_TRUE(setting("PRINTPERPAGE").isEmpty());
        EXPECT_EQ(w.vp.pageCount(), 0);

        w.mQuery = AirSelection{u"A001"_qs, u"A003"_qs, {}, {}, {}, {}}.Filter();
        // The hidden click above left Option1 chosen. Going back to Option2 makes the later click
        // on Option1 a real change of choice.
        w.Option2->setChecked(true);
        w.Form_Activate();
        ASSERT_TRUE(w.Compose_());
        // Option2 puts two slips on a page and Option1 one, so the three declarations A001 to A003
        // take 2 pages here and 3 after the click on Option1.
        EXPECT_EQ(w.vp.pageCount(), 2);
        // Once the window has been activated and composed, a click saves the choice and composes
        // again by itself: the new page count and page label are there without another call of
        // Compose_.
        w.Option1->click();
        EXPECT_EQ(setting("PRINTPERPAGE"), u"1");
        EXPECT_EQ(w.vp.pageCount(), 3);
        EXPECT_EQ(w.lblPage->text(), u"1 of 3");
        w.Option3->click();
        EXPECT_EQ(setting("PRINTEXPORTERNAME"), u"0");
        EXPECT_TRUE(Text(w.vp.document(), QStringLiteral(u"ตัวแทนออกของ")).has_value());
        w.Check1->click();
        EXPECT_EQ(setting("PRINTSUBMITDATE"), u"0");

        // Combo1_Validate answers whether the size is accepted. 7 is refused with a critical
        // prompt, while 14 is saved and the document composed again at once, so the flight text is
        // already 14 points high.
        w.Combo1->setCurrentText(QStringLiteral("7"));
        EXPECT_FALSE(w.Combo1_Validate());
        EXPECT_EQ(prompter->lastText(), QStringLiteral(u"เลือกขนาดตัวอักษร ไม่ถูกต้อง"));
        EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Critical);
        w.Combo1->setCurrentText(QStringLiteral("12"));
        EXPECT_TRUE(w.Combo1_Validate());
        EXPECT_TRUE(setting("FONTSIZE").isEmpty());  // the size in use: nothing saved
        w.Combo1->setCurrentText(QStringLiteral("14"));
        EXPECT_TRUE(w.Combo1_Validate());
        EXPECT_EQ(setting("FONTSIZE"), u"14");
        EXPECT_EQ(Text(w.vp.document(), QStringLiteral("TG 640"))->size, 14);
    }
    // A fresh window on the same settings must come up with the four choices made above: Option1,
    // Option3, 14 points and the cleared box.
    frmPrnAirDocEX again;
    again.Form_Load();
    EXPECT_TRUE(again.Option1->isChecked());
    EXPECT_TRUE(again.Option3->isChecked());
    EXPECT_EQ(again.Combo1->currentText(), u"14");
    EXPECT_FALSE(again.Check1->isChecked());
}

TEST_F(AirWindowsTest, SubmissionDateDefaultFromTheSettingsFile)
{
    // The letter's case matters: a small y leaves the box clear, although the default Y ticks it
    // in the test above.
    appendIni("[EXPORT]\r\nAIRDOC_PRINTDATE=y\r\n");
    frmPrnAirDocEX w;
    w.Form_Load();
    EXPECT_FALSE(w.Check1->isChecked());
    // A saved value goes before the settings file's default. The window itself writes 0 for a
    // cleared box, and the 7 here is read as ticked.
    platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("AIRDOC"), QStringLiteral("PRINTSUBMITDATE"),
                          QStringLiteral("7"));
    // A saved size of 15 is not taken up: the window falls back to 12 points instead of showing
    // it.
    platform::SaveSetting(QStringLiteral("VIZADAROD"), QStringLiteral("AIRDOC"), QStringLiteral("FONTSIZE"),
                          QStringLiteral("15"));
    w.Form_Load();
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_EQ(w.Combo1->currentText(), u"12");
}

TEST_F(AirWindowsTest, GoToPageAndPrintingEveryCopy)
{
    frmPrnAirDocEX w;
    w.Form_Load();
    w.Option1->setChecked(true);
    w.mQuery = AirSelection{u"A001"_qs, u"A003"_qs, {}, {}, {}, {}}.Filter();
    ASSERT_TRUE(w.Compose_());
    ASSERT_EQ(w.vp.pageCount(), 3);
    // The answer has to be waiting before the click, because cmdGoto_Click asks for the page and
    // acts on it in the same call. 2.5 goes to page 2 by the rounding checked in AirGoToPageTest.
    prompter->answerInput(QStringLiteral("2.5"));
    w.cmdGoto_Click();
    EXPECT_EQ(w.shownPage(), 2);
    EXPECT_EQ(w.lblPage->text(), u"2 of 3");
    // Starting from page 2 makes a wrong jump visible, either to the first page or to the last.
    // 3.7 becomes 4, past the end. After each refused answer the button must still be usable, and
    // a cancelled prompt must leave the page alone too.
    for (const char* answer : {"3.7", "0", "-2"}) {
        prompter->answerInput(QLatin1String(answer));
        w.cmdGoto_Click();
        EXPECT_EQ(w.shownPage(), 2) << answer;
        EXPECT_TRUE(w.cmdGoto->isEnabled());
    }
    prompter->cancelInput();
    w.cmdGoto_Click();
    EXPECT_EQ(w.shownPage(), 2);

    const QString pdf = path(QStringLiteral("slips.pdf"));
    // The window's own printer is turned to a PDF file before OKButton_Click, so the print run
    // needs no real printer and leaves something to check.
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(pdf);
    w.TDBNumber1->setValue(2);
    w.OKButton_Click();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 1000);
}

TEST_F(AirWindowsTest, SelectionDialogChecksThenPreviewsOrComposesIntoTheCaller)
{
    frmPrnAirDocEXA a;
    a.Form_Load();
    // The list offers the references in descending order, the reverse of the order in which SetUp
    // adds them.
    EXPECT_EQ(a.TData1, (QStringList{u"A003"_qs, u"A002"_qs, u"A001"_qs}));

    a.Process1(false);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องกำหนดด้วยว่าต้องการพิมพ์อะไร"));
    // Passing false asks for the window without creating it. A null answer therefore shows that
    // the refused request got no further than its prompt.
    EXPECT_EQ(a.slipWindow(false), nullptr);
    // An end of the range without a start is refused, when printing as well as when previewing.
    // The flag of Process1 chooses between the two: true prints, false opens the preview.
    a.TDBCombo2->setCurrentText(QStringLiteral("A003"));
    a.Process1(true);
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ต้องใส่ ตั้งแต่ Ref. no. ด้วย"));
    EXPECT_EQ(a.slipWindow(false), nullptr);

    a.TDBCombo1->setCurrentText(QStringLiteral("A001"));
    a.Process1(false);
    ASSERT_NE(a.slipWindow(false), nullptr);
    EXPECT_TRUE(a.slipWindow(false)->isVisible());
    EXPECT_EQ(a.slipWindow(false)->vp.pageCount(), 2);

    // the request: none of them has change data
    prompter->clear();
    a.Option2->setChecked(true);
    a.Process1(false);
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ยังไม่ได้บันทึกข้อมูลคำร้องขอเปลี่ยนอากาศยาน")});
    // The request window is created in order to compose, and it stays loaded but hidden when there
    // is nothing to show. CancelButton_Click then unloads both windows.
    ASSERT_NE(a.requestWindow(false), nullptr);
    EXPECT_FALSE(a.requestWindow(false)->isVisible());
    a.CancelButton_Click();
    EXPECT_EQ(a.slipWindow(false), nullptr);
    EXPECT_EQ(a.requestWindow(false), nullptr);

    // driven by the declaration print: the slip goes onto the caller's running document
    platform::PageCanvas caller{std::make_shared<platform::FixedTextMeasurer>()};
    // The caller owns the document: it starts it, draws its own page, opens page 2 for the slip
    // and ends it. Process1 must do none of that, hence exactly 2 pages afterwards.
    caller.startDoc();
    caller.setCurrentX(1);
    caller.setCurrentY(1);
    caller.text(QStringLiteral("declaration"));
    caller.newPage();
    frmPrnAirDocEXA driven;
    // A start without an end is accepted, unlike the end without a start above.
    driven.TDBCombo1->setCurrentText(QStringLiteral("A002"));
    driven.Process1(true, &caller);
    caller.endDoc();
    ASSERT_EQ(caller.pageCount(), 2);
    EXPECT_TRUE(testing_support::HasTextAt(caller.document(), 2, QStringLiteral("A002"), 4, 2.4));
    // The driven dialog does have a slip window, but it stays out of sight and its own canvas
    // stays empty, since the drawing went to the caller's.
    EXPECT_FALSE(driven.slipWindow(false)->isVisible());
    EXPECT_EQ(driven.slipWindow(false)->vp.pageCount(), 0);
}

TEST_F(AirWindowsTest, ChangeEditorWindowSavesAndPreviewsTheRequest)
{
    frmPrnAirDocEXA a;
    a.Form_Load();
    // The editor fetches the preview window from the selection dialog through this function when
    // it needs it. The dialog is captured by reference, so it has to outlive the editor, as the
    // order of declaration here ensures.
    frmChangeAirDoc e(a.TData1, [&a] { return a.requestWindow(); });
    e.Form_Load();
    EXPECT_EQ(e.TDBCombo1->count(), 3);
    // Preview stays disabled until Command1_Click has loaded a declaration into the editor.
    EXPECT_FALSE(e.Command3->isEnabled());

    // preview without change data: the request window reports and is unloaded
    e.TDBCombo1->setCurrentText(QStringLiteral("A002"));
    e.Command1_Click();
    EXPECT_TRUE(e.Command3->isEnabled());
    EXPECT_EQ(e.Text3->text(), u"TG 640");
    EXPECT_EQ(e.TDBDate1->text(), u"05/03/25");
    e.Command3_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ยังไม่ได้บันทึกข้อมูลคำร้องขอเปลี่ยนอากาศยาน"));
    EXPECT_EQ(a.requestWindow(false), nullptr);

    // a typed change is saved silently before the preview, which then shows the request
    QTest::keyClicks(e.Text4, QStringLiteral("TG 999"));
    // The date field has a mask with fixed slashes, so the cursor goes to its start and only
    // digits are typed: 060325 fills it as 06/03/25. The request prints that date with the
    // Buddhist year, 2025 + 543 = 2568.
    e.TDBDate2->setCursorPosition(0);
    QTest::keyClicks(e.TDBDate2, QStringLiteral("060325"));
    EXPECT_TRUE(e.editor.changed);
    prompter->clear();
    int shown = 0;
    auto hook = testing_support::StandInFor<QDialog>([&](QDialog& host) {
        auto* w = host.findChild<frmPrnAirDocEX2*>();
        ASSERT_NE(w, nullptr);
        shown = w->vp.pageCount();
        EXPECT_TRUE(Text(w->vp.document(), QStringLiteral("TG 999")).has_value());
        EXPECT_TRUE(Text(w->vp.document(), QStringLiteral("06-03-2568")).has_value());
        host.accept();
    });
    e.Command3_Click();
    ui::SetModalHook(hook);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    EXPECT_FALSE(e.editor.changed);
    // Read from the database rather than the editor, to prove that the silent save really took
    // place.
    EXPECT_EQ(exportDb().Query(QStringLiteral("select ves_name1 from hdec where refno='A002'")).Field(0).toString(),
              u"TG 999");

    // Two-digit years fall in both centuries: 25 is 2025 and 97 is 1997. An unfilled mask and a
    // day the month does not have, such as 31 February, give an invalid date.
    EXPECT_EQ(frmChangeAirDoc::ParseDate(QStringLiteral("06/03/25")), QDate(2025, 3, 6));
    EXPECT_EQ(frmChangeAirDoc::ParseDate(QStringLiteral("06/03/97")), QDate(1997, 3, 6));
    EXPECT_FALSE(frmChangeAirDoc::ParseDate(QStringLiteral("__/__/__")).isValid());
    EXPECT_FALSE(frmChangeAirDoc::ParseDate(QStringLiteral("31/02/25")).isValid());
}

TEST_F(AirWindowsTest, RevisionEditorWindowSaves)
{
    frmPrnAirDocEXA a;
    a.Form_Load();
    frmChangeAirDoc2 e(a.TData1);
    e.Form_Load();
    EXPECT_FALSE(e.Frame1->isEnabled());
    // The editor finds A001 by the second value given in SetUp, not by its reference. Its fields
    // stay disabled until that lookup succeeds.
    e.Text2->setText(QStringLiteral("DA001"));
    e.Command1_Click();
    EXPECT_TRUE(e.Frame1->isEnabled());
    EXPECT_EQ(e.TDBCombo37->currentText(), u"CT");
    EXPECT_EQ(e.TDBCombo44->currentText(), u"KGM");
    e.TDBNumber36->setValue(15);
    // The amount is entered with a thousands separator and must be stored as the number 1200.5.
    e.TDBNumber19->setText(QStringLiteral("1,200.5"));
    // The chosen row holds a code and its name, but what reaches growu2 is the code alone, GRM.
    e.TDBCombo44->setCurrentIndex(1);  // "GRM  Gram"
    EXPECT_TRUE(e.TDBCombo44_Validate());
    e.OKButton_Click();
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"บันทึกข้อมูลเรียบร้อยแล้ว"));
    EXPECT_EQ(e.result(), QDialog::Accepted);
    const platform::Recordset rs =
        exportDb().Query(QStringLiteral("select totpack2,packu2,grosswgt2,growu2 from hdec where refno='A001'"));
    EXPECT_EQ(rs.Field(0).toInt(), 15);
    EXPECT_EQ(rs.Field(1).toString(), u"CT");
    EXPECT_DOUBLE_EQ(rs.Field(2).toDouble(), 1200.5);
    EXPECT_EQ(rs.Field(3).toString(), u"GRM");
}

TEST_F(AirWindowsTest, EPaymentWindowComposesOnceOrCloses)
{
    exportDb().Execute(QStringLiteral("update hdec set total_tax=10, deposit=0 where refno='A001'"));
    frmPrnEBill_EX w;
    w.mRefno = QStringLiteral("A001");
    ASSERT_TRUE(w.Form_Activate());
    EXPECT_EQ(w.vp.pageCount(), 1);
    EXPECT_EQ(w.objectName(), u"frmPrnEBill_EX");
    EXPECT_TRUE(w.Form_Activate());  // later activations compose nothing
    EXPECT_EQ(w.vp.pageCount(), 1);
    for (QPushButton* b : {w.cmdPrint, w.cmdPrinterSetup, w.cmdClose})
        EXPECT_FALSE(b->toolTip().isEmpty());

    frmPrnEBill_EX missing;
    missing.mRefno = QStringLiteral("Z9");
    // For a reference that no declaration has, Form_Activate answers false and leaves the canvas
    // without a page.
    EXPECT_FALSE(missing.Form_Activate());
    EXPECT_EQ(missing.vp.pageCount(), 0);
}

TEST_F(AirWindowsTest, WindowsFitTheSmallScreen)
{
    frmPrnAirDocEXA a;
    frmChangeAirDoc e(a.TData1);
    frmChangeAirDoc2 e2(a.TData1);
    frmPrnAirDocEX w;
    for (QWidget* x : std::initializer_list<QWidget*>{&a, &e, &e2, &w}) {
        EXPECT_LE(x->width(), 1024) << x->objectName().toStdString();
        EXPECT_LE(x->height(), 768) << x->objectName().toStdString();
        EXPECT_LE(x->minimumSizeHint().width(), 1024) << x->objectName().toStdString();
    }
    // every control of the slip window lies inside it at the size it opens with
    w.resize(1000, 700);
    // Direct children only, because a widget's geometry is relative to its parent: that of a
    // deeper control could not be compared with the window's size.
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The window is never shown in this test, so isVisible would be false for every child.
        // isHidden leaves out just those hidden in their own right.
        if (c->isHidden())
            continue;
        EXPECT_LE(c->geometry().right(), w.width()) << c->objectName().toStdString();
        EXPECT_LE(c->geometry().bottom(), w.height()) << c->objectName().toStdString();
    }
    // Check1 may sit inside a panel, so its corner is first mapped to the window's coordinates.
    EXPECT_TRUE(w.rect().contains(w.Check1->mapTo(&w, QPoint(0, 0))));
    EXPECT_LE(w.optionsPanel->sizeHint().height(), 600);
}

// One picture of each document, with the installed Thai faces, for a person to look at.
TEST_F(AirWindowsTest, SmokePictures)
{
    // One declaration feeds all three pictures: the new flight and waybill are the change data the
    // request needs, and the tax and deposit go with the e-payment form.
    addAir(QStringLiteral("B001"), QStringLiteral("B0011234567890"),
           {{QStringLiteral("ves_name1"), QStringLiteral("TG 642")},
            {QStringLiteral("totpack2"), 12},
            {QStringLiteral("packu2"), QStringLiteral("PK")},
            {QStringLiteral("DISCHARGEPORT"), QStringLiteral("HKG")},
            {QStringLiteral("total_tax"), 1000},
            {QStringLiteral("deposit"), 234.5},
            {QStringLiteral("TEL"), QStringLiteral("02-111-2222")},
            {QStringLiteral("comp_branc"), 0}},
           {{QStringLiteral("mawb1"), QStringLiteral("21799999999")}});
    // The three documents take turns on this canvas, so each picture is taken before the next
    // document is composed.
    platform::PageCanvas canvas;  // the Qt measurer: real faces
    AirSlipDocument slip(canvas);
    // The range from A001 to B001 also takes in A002 and A003. Four slips at two a page fill the
    // two pages pictured below.
    slip.mQuery = AirSelection{u"A001"_qs, u"B001"_qs, {}, {}, {}, {}}.Filter();
    ASSERT_TRUE(slip.DoDocument());
    EXPECT_TRUE(testing_support::SmokePng(canvas.document(), 1, QStringLiteral("air-slip")));
    EXPECT_TRUE(testing_support::SmokePng(canvas.document(), 2, QStringLiteral("air-slip")));

    AirRequestDocument request(canvas);
    request.mQuery = AirFilter::ForRefNo(QStringLiteral("B001"));
    ASSERT_TRUE(request.DoDocument());
    EXPECT_TRUE(testing_support::SmokePng(canvas.document(), 1, QStringLiteral("air-request")));

    EBillForm form(canvas);
    form.mRefno = QStringLiteral("B001");
    ASSERT_TRUE(form.Load());
    form.DoDocument();
    EXPECT_TRUE(form.drewQr);
    EXPECT_TRUE(testing_support::SmokePng(canvas.document(), 1, QStringLiteral("e-payment")));
}

// The slip's and the request's warnings in their print windows: one a row under the preview,
// each readable whole, counted on the status line.
TEST_F(AirWindowsTest, EveryWarningReadableInThePrintWindows)
{
    addWarnedAir();
    frmPrnAirDocEXA a;
    a.Form_Load();
    a.TDBCombo1->setCurrentText(QStringLiteral("W001"));
    for (const bool request : {false, true}) {
        SCOPED_TRACE(request ? "request" : "slip");
        (request ? a.Option2 : a.Option1)->setChecked(true);
        prompter->clear();
        a.Process1(false);
        // On the way to a preview the warnings must not come up as a prompt, since the window
        // itself lists them.
        EXPECT_TRUE(prompter->prompts.isEmpty()) << qPrintable(prompter->texts().join(u'\n'));
        // Both windows are handled through their common base, so the slip and the request go
        // through the very same checks.
        AirPreviewWindow* w = request ? static_cast<AirPreviewWindow*>(a.requestWindow(false))
                                      : static_cast<AirPreviewWindow*>(a.slipWindow(false));
        ASSERT_NE(w, nullptr);
        const QStringList warnings = w->CompositionWarnings();
        // With a single warning, a list of one a row would look the same as one run together, so
        // two are the least that prove anything.
        ASSERT_GE(warnings.size(), 2) << qPrintable(warnings.join(u'\n'));
        testing_support::ExpectWarningsOneARow(*w, warnings, QStringLiteral(u"คำเตือน %1 รายการ").arg(warnings.size()));
        w->close();
    }
}

// Every road that prints an air document without its preview tells its warnings, in Thai, one
// a line, and prints: "Print" of the selection window (the slip, the request), the slip in the
// declaration's print run, and "print" of the request's editor.
TEST_F(AirWindowsTest, WarningsAreToldOnEveryRoadThatPrintsWithoutThePreview)
{
    addWarnedAir();
    // One way to print: the document's name as the message must give it, and a function that
    // prints into the given file and returns the warnings of that composition, for comparison with
    // what the user was told.
    struct Road {
        const char* name;
        const char16_t* document;
        std::function<QStringList(const QString& pdf)> print;  // the composition's warnings
    };
    // Must run before printing, on the very window that the road then prints from.
    const auto toPdf = [](AirPreviewWindow* w, const QString& pdf) {
        w->printer().setOutputFormat(QPrinter::PdfFormat);
        w->printer().setOutputFileName(pdf);
    };
    // Kept outside the functions so that the dialog and its windows live on after selectionOf
    // returns. Each road gets a new dialog, and the loop drops it at the end, so no printer
    // setting or warning carries over to the next.
    std::unique_ptr<frmPrnAirDocEXA> selection;
    const auto selectionOf = [&](bool request) {
        selection = std::make_unique<frmPrnAirDocEXA>();
        selection->Form_Load();
        selection->TDBCombo1->setCurrentText(QStringLiteral("W001"));
        (request ? selection->Option2 : selection->Option1)->setChecked(true);
        return selection.get();
    };
    const Road roads[] = {
        {"the selection window's Print: the slip", u"ใบกำกับการขนย้ายสินค้าทางอากาศยาน",
         [&](const QString& pdf) {
             frmPrnAirDocEXA* s = selectionOf(false);
             toPdf(s->slipWindow(), pdf);
             s->Process1(true);
             return s->slipWindow()->CompositionWarnings();
         }},
        {"the selection window's Print: the request", u"คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)",
         [&](const QString& pdf) {
             frmPrnAirDocEXA* s = selectionOf(true);
             toPdf(s->requestWindow(), pdf);
             s->Process1(true);
             return s->requestWindow()->CompositionWarnings();
         }},
        {"the request's editor: print", u"คำร้องขอเปลี่ยนอากาศยาน (เที่ยวบิน)",
         [&](const QString& pdf) {
             frmPrnAirDocEXA* s = selectionOf(true);
             toPdf(s->requestWindow(), pdf);
             // The editor prints through the selection dialog's request window, the one whose
             // output was just turned to the file. Command1_Click loads the declaration first, and
             // Command2_Click prints it.
             frmChangeAirDoc e(s->TData1, [s] { return s->requestWindow(); });
             e.Form_Load();
             e.TDBCombo1->setCurrentText(QStringLiteral("W001"));
             e.Command1_Click();
             e.Command2_Click();
             return s->requestWindow()->CompositionWarnings();
         }},
        {"the slip in the declaration's print run", u"ใบกำกับการขนย้ายสินค้าทางอากาศยาน",
         [&](const QString& pdf) {
             // No printer is set on this road: the slip is drawn on the caller's canvas, and the
             // test writes that canvas to the file. The warnings are still kept by the dialog's
             // slip window.
             frmPrnAirDocEXA* s = selectionOf(false);
             platform::PageCanvas caller;
             caller.startDoc();
             s->Process1(true, &caller);
             caller.endDoc();
             platform::PdfOutput::write(caller.document(), pdf);
             return s->slipWindow()->CompositionWarnings();
         }},
    };
    int n = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        prompter->clear();
        // A file name of its own for each road, so that the check for the file cannot be met by
        // one an earlier road left.
        const QString pdf = path(QStringLiteral("road%1.pdf").arg(++n));
        const QStringList warnings = road.print(pdf);
        ASSERT_GE(warnings.size(), 2) << qPrintable(warnings.join(u'\n'));
        // For three warnings the message reads the document's name, the count 3, an empty line and
        // then the three lines. The warnings are joined on after both arg calls, so a percent sign
        // in one of them is not taken for a placeholder.
        const QString told =
            QStringLiteral(u"%1 มีคำเตือน %2 รายการ:\n\n").arg(QString::fromUtf16(road.document)).arg(warnings.size())
            + warnings.join(u'\n');
        // Comparing the whole list also proves that there was exactly one prompt, not one for each
        // warning.
        EXPECT_EQ(prompter->texts(), QStringList{told});
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_GT(QFile(pdf).size(), 1000);
        selection.reset();
    }
}
