// The preview windows of the container documents: loading on the first activation only, page
// navigation, scroll bar and label, zoom lists, go-to writing the clamped page back, printing,
// set-up, commands disabled while composing, the button sets and the window sizes.
#include "containerdocs/ContainerFixture.h"
#include "containerdocs/windows/frmPrnDoc1.h"
#include "containerdocs/windows/frmPrnDoc2.h"
#include "containerdocs/windows/frmPrnDoc2B.h"
#include "platform/WriteFailure.h"
#include "support/windows/WarningRows.h"
#include "ui/PageView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace cont_test;
using testing_support::FindPageText;

namespace {

class PreviewTest : public ContEnv {
protected:
    // Counts the compositions of a window (each ends its document once).
    void count(ContainerDocWindow& w)
    {
        auto previous = w.vp.onEndDoc;
        w.vp.onEndDoc = [this, previous] {
            ++compositions;
            if (previous)
                previous();
        };
    }
    int compositions = 0;
};

TEST_F(PreviewTest, FirstActivationLoadsAndComposesOnce)
{
    addDeclaration(QStringLiteral("W15"), ContainerHeader(), Lines(15));
    frmPrnDoc2 w;
    count(w);
    EXPECT_EQ(w.TPage, 0);
    EXPECT_FALSE(w.mPrintPreForm);
    w.mTransno = QStringLiteral("W15");
    ASSERT_TRUE(w.Form_Activate());
    EXPECT_EQ(compositions, 1);
    EXPECT_EQ(w.TPage, 3);
    EXPECT_EQ(w.CurPage, 3);
    EXPECT_EQ(w.vp.documentName(), QStringLiteral(u"คำร้องขอเปลี่ยนชื่อเรือ/เที่ยวเรือ"));
    EXPECT_EQ(w.cmbPercent->currentText(), QStringLiteral("75%"));
    EXPECT_EQ(w.cmbZoomMode->currentText(), QStringLiteral("Percentage"));
    EXPECT_TRUE(w.cmbPercent->isEnabled());
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(w.scrlPage->maximum(), 3);
    // Activating again, by the window system or by hand, neither reloads nor composes.
    w.show();
    QApplication::processEvents();
    w.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(w.Form_Activate());
    EXPECT_EQ(compositions, 1);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    w.close();
}

TEST_F(PreviewTest, DeclarationWithoutLinesComposesOnceAndStaysLoaded)
{
    addDeclaration(QStringLiteral("W0"), ContainerHeader(), {});
    frmPrnDoc2B w;
    count(w);
    w.mTransno = QStringLiteral("W0");
    w.show();  // the activation of showing loads
    QApplication::processEvents();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.TPage, 0);
    EXPECT_EQ(compositions, 1);
    EXPECT_EQ(w.vp.pageCount(), 1);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("1 of 1"));
    EXPECT_EQ(w.scrlPage->maximum(), 1);
    for (int i = 0; i < 3; ++i) {
        w.hide();
        w.show();
        QApplication::processEvents();
        w.Form_Activate();
    }
    EXPECT_EQ(compositions, 1);
    // Going to page 2 of a document of no pages writes 0 back and composes.
    qint16 page = 2;
    w.GoToPage(page);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(compositions, 2);
    EXPECT_EQ(w.CurPage, 1);
    w.close();
}

TEST_F(PreviewTest, NotFoundAndUncountedLinesCloseWithTheirMessages)
{
    {
        frmPrnDoc1 w;
        w.mTransno = QStringLiteral("NONE");
        EXPECT_FALSE(w.Form_Activate());
        EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบข้อมูลใบกำกับการขนย้ายสินค้า"));
        EXPECT_EQ(prompter->prompts.last().icon(), platform::mb::Critical);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.vp.pageCount(), 0);
    }
    for (auto make : {std::function<ContainerDocWindow*()>([] { return new frmPrnDoc2; }),
                      std::function<ContainerDocWindow*()>([] { return new frmPrnDoc2B; })}) {
        std::unique_ptr<ContainerDocWindow> w(make());
        w->mTransno = QStringLiteral("NONE");
        EXPECT_FALSE(w->Form_Activate());
        EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบข้อมูลใบกำกับคอนเทนเนอร์"));
    }
    {
        // Shown by a caller: the activation of showing finds nothing and the window closes again.
        frmPrnDoc2 w;
        w.mTransno = QStringLiteral("NONE");
        prompter->clear();
        w.show();
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(prompter->prompts.size(), 1);
    }
    own().Execute(QStringLiteral("alter table short_det drop column decno"));
    addDeclaration(QStringLiteral("LC"), ContainerHeader(), {});
    prompter->clear();
    frmPrnDoc2 w;
    w.mTransno = QStringLiteral("LC");
    EXPECT_FALSE(w.Form_Activate());
    EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ไม่พบข้อมูลใบกำกับการขนย้าย Ref. no. :  LC"));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);
    EXPECT_EQ(prompter->prompts.last().buttons(), platform::mb::OKOnly);
}

TEST_F(PreviewTest, NavigationScrollBarAndLabel)
{
    addDeclaration(QStringLiteral("N5"), ContainerHeader(), Lines(35));
    frmPrnDoc2 w;
    count(w);
    w.mTransno = QStringLiteral("N5");
    ASSERT_TRUE(w.Form_Activate());
    ASSERT_EQ(w.vp.pageCount(), 5);
    w.cmdPrevious_Click();
    EXPECT_EQ(w.view->pageShown(), 1);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("1 of 5"));
    w.cmdNext_Click();
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("2 of 5"));
    EXPECT_EQ(w.scrlPage->value(), 2);
    w.cmdLast_Click();
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("5 of 5"));
    w.cmdNext_Click();
    EXPECT_EQ(w.view->pageShown(), 5);
    w.cmdFirst_Click();
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("1 of 5"));
    // Two pages side by side.
    w.cmbZoomMode->setCurrentIndex(2);
    EXPECT_FALSE(w.cmbPercent->isEnabled());
    w.scrlPage->setValue(4);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("4 - 5 of 5"));
    EXPECT_EQ(w.scrlPage->singleStep(), 2);
    EXPECT_EQ(w.scrlPage->pageStep(), 2);
    w.scrlPage->setValue(5);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("5 of 5"));
    // Whole page disables the percent list; percentage enables it and applies its entry again.
    w.cmbPercent->setCurrentIndex(5);
    w.cmbZoomMode->setCurrentIndex(3);
    EXPECT_FALSE(w.cmbPercent->isEnabled());
    EXPECT_EQ(w.cmbPercent->currentText(), QStringLiteral("200%"));
    w.cmbZoomMode->setCurrentIndex(0);
    EXPECT_TRUE(w.cmbPercent->isEnabled());
    EXPECT_DOUBLE_EQ(w.view->zoomPercent(), 200);
    EXPECT_EQ(compositions, 1);  // paging composes nothing
}

TEST_F(PreviewTest, GoToPageClampsAndWritesBack)
{
    addDeclaration(QStringLiteral("G3"), ContainerHeader(), Lines(15));
    frmPrnDoc1 w;
    count(w);
    w.mTransno = QStringLiteral("G3");
    ASSERT_TRUE(w.Form_Activate());
    w.cmdLast_Click();
    qint16 page = 0;
    w.GoToPage(page);  // as page 1: shows it, composes nothing
    EXPECT_EQ(page, 1);
    EXPECT_EQ(w.view->pageShown(), 1);
    EXPECT_EQ(compositions, 1);
    page = qint16(w.TPage + 3);
    w.GoToPage(page);
    EXPECT_EQ(page, 3);
    EXPECT_EQ(w.CurPage, 3);
    EXPECT_EQ(compositions, 2);
    page = 2;
    w.GoToPage(page);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(w.CurPage, 3);  // the page number composed last, not the page asked for
    EXPECT_EQ(compositions, 3);
}

TEST_F(PreviewTest, CommandsAreDisabledWhileAPageIsComposed)
{
    addDeclaration(QStringLiteral("D3"), ContainerHeader(), Lines(15));
    frmPrnDoc2B w;
    QStringList seen;
    auto previous = w.vp.onEndPage;
    w.vp.onEndPage = [&](int page) {
        for (QWidget* c :
             std::initializer_list<QWidget*>{w.cmdFirst, w.cmdNext, w.scrlPage, w.cmbZoomMode, w.cmbPercent,
                                             w.cmdPageSetup, w.cmdPrinterSetup, w.cmdPrint, w.cmdClose})
            if (c->isEnabled())
                seen << c->objectName();
        if (previous)
            previous(page);
    };
    w.mTransno = QStringLiteral("D3");
    ASSERT_TRUE(w.Form_Activate());
    qint16 page = 3;
    w.GoToPage(page);
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u',').toStdString();
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    EXPECT_TRUE(w.cmdClose->isEnabled());
    // A close asked for while composing is refused; afterwards the window closes.
    w.vp.onEndPage = [&](int) { EXPECT_FALSE(w.close()); };
    w.GoToPage(page);
    w.vp.onEndPage = previous;
    EXPECT_TRUE(w.close());
}

TEST_F(PreviewTest, PrintingComposesForThePrinterAndThenThePreview)
{
    addDeclaration(QStringLiteral("PR"), ContainerHeader(), Lines(15));
    frmPrnDoc2 w;
    QList<double> titleX;  // x of the title in every composition, with the printing flag
    QList<bool> printing;
    w.vp.onEndDoc = [&] {
        titleX << testing_support::PageTexts(w.vp.document(), 1).first().x;
        printing << w.mPrinter;
    };
    w.mTransno = QStringLiteral("PR");
    ASSERT_TRUE(w.Form_Activate());
    w.mPrintPreForm = true;
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(path(QStringLiteral("printed.pdf")));
    w.cmdPrint_Click();
    EXPECT_EQ(w.PrintingCaption, QStringLiteral(u"กำลังพิมพ์หน้าที่ 3"));
    EXPECT_FALSE(w.mPrinter);
    EXPECT_FALSE(w.mPrintPreForm);
    EXPECT_FALSE(w.view->isHidden());
    EXPECT_GT(QFileInfo(path(QStringLiteral("printed.pdf"))).size(), 1000);
    // Preview, printer on pre-printed paper (0.8 cm to the left), preview again.
    ASSERT_EQ(titleX.size(), 3);
    EXPECT_EQ(printing, (QList<bool>{false, true, false}));
    EXPECT_NEAR(titleX[0], 0.8, 1e-9);
    EXPECT_NEAR(titleX[1], 0, 1e-9);
    EXPECT_NEAR(titleX[2], 0.8, 1e-9);
    EXPECT_EQ(w.vp.documentName(), QStringLiteral(u"คำร้องขอเปลี่ยนชื่อเรือ/เที่ยวเรือ"));
}

TEST_F(PreviewTest, OnePageIsPrintedAsComposedAndSetupsRecomposeAsTheyShould)
{
    addDeclaration(QStringLiteral("P1"), ContainerHeader(), Lines(3));
    frmPrnDoc1 w;
    count(w);
    w.mTransno = QStringLiteral("P1");
    ASSERT_TRUE(w.Form_Activate());
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(path(QStringLiteral("one.pdf")));
    w.cmdPrint_Click();
    EXPECT_EQ(compositions, 1);  // page 1: the preview's composition goes to the printer
    EXPECT_EQ(w.PrintingCaption, QStringLiteral(u"กำลังพิมพ์หน้าที่ 1"));
    EXPECT_EQ(w.printer().docName(), QStringLiteral(u"ใบกำกับการขนย้ายสินค้า"));
    w.cmdPrinterSetup_Click();
    EXPECT_EQ(compositions, 1);
    w.cmdPageSetup_Click();
    EXPECT_EQ(compositions, 2);
    EXPECT_EQ(shownDialogs.size(), 2);
}

TEST_F(PreviewTest, ErrorCodeSevenIsSilentAndBoldFollowsTheTableRow)
{
    frmPrnDoc2 w;
    w.vp_Error(7);
    EXPECT_TRUE(prompter->prompts.isEmpty());
    w.vp_Error(12);
    EXPECT_EQ(prompter->lastText(), QStringLiteral("The VSPrinter control raised the Error event with the 12 code."));
    EXPECT_EQ(prompter->prompts.last().icon(), 0);
    w.vp_NewTableCell(0);
    EXPECT_TRUE(w.vp.fontBold());
    w.vp_NewTableCell(2);
    EXPECT_FALSE(w.vp.fontBold());
}

TEST_F(PreviewTest, APrinterFailureIsShownAndThePreviewComesBack)
{
    addDeclaration(QStringLiteral("PF"), ContainerHeader(), Lines(8));
    frmPrnDoc2B w;
    QList<bool> printing;
    w.vp.onEndDoc = [&] { printing << w.mPrinter; };
    w.mTransno = QStringLiteral("PF");
    ASSERT_TRUE(w.Form_Activate());
    w.mPrintPreForm = true;
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(path(QStringLiteral("no-such-folder/printed.pdf")));
    w.cmdPrint_Click();
    // The printer's code, then the file and why it could not be written.
    EXPECT_EQ(prompter->lastText(),
              QStringLiteral("The VSPrinter control raised the Error event with the 482 code.\r\n")
                  + platform::WriteFailureText(path(QStringLiteral("no-such-folder/printed.pdf"))));
    EXPECT_TRUE(prompter->lastText().contains(QStringLiteral(u"ไม่มีโฟลเดอร์ ")
                                              + QDir::toNativeSeparators(path(QStringLiteral("no-such-folder")))));
    EXPECT_FALSE(w.mPrinter);
    EXPECT_FALSE(w.mPrintPreForm);
    EXPECT_EQ(printing, (QList<bool>{false, true, false}));
    EXPECT_FALSE(w.view->isHidden());
    EXPECT_EQ(w.vp.pageCount(), 2);
}

TEST_F(PreviewTest, ButtonSetsCaptionsAndTooltips)
{
    frmPrnDoc1 slip;
    EXPECT_EQ(slip.windowTitle(), QStringLiteral(u"ใบกำกับคอนเทนเนอร์"));
    EXPECT_EQ(slip.objectName(), QStringLiteral("frmPrnDoc1"));
    for (QPushButton* b : {slip.cmdPageSetup, slip.cmdPrinterSetup, slip.cmdPrint, slip.cmdClose}) {
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    }
    EXPECT_EQ(slip.cmdClose->objectName(), QStringLiteral("Command1"));
    frmPrnDoc2 vessel;
    frmPrnDoc2B port;
    EXPECT_EQ(vessel.windowTitle(), QStringLiteral(u"คำร้องขอเปลี่ยนชื่อเรือ/เที่ยวเรือ"));
    EXPECT_EQ(port.windowTitle(), QStringLiteral(u"คำร้องขอเปลี่ยนเขตท่าที่จะส่งออกสินค้า"));
    for (ContainerDocWindow* w : std::initializer_list<ContainerDocWindow*>{&vessel, &port}) {
        EXPECT_EQ(w->cmdPageSetup->text(), QStringLiteral("Page Setup"));
        EXPECT_EQ(w->cmdPrinterSetup->text(), QStringLiteral("Printer Setup"));
        EXPECT_EQ(w->cmdPrint->text(), QStringLiteral("&Print"));
        EXPECT_EQ(w->cmdClose->text(), QStringLiteral("E&xit"));
        // One row, left to right.
        EXPECT_EQ(w->cmdPrinterSetup->y(), w->cmdPageSetup->y());
        EXPECT_EQ(w->cmdClose->y(), w->cmdPageSetup->y());
        EXPECT_LT(w->cmdPageSetup->x(), w->cmdPrinterSetup->x());
        EXPECT_LT(w->cmdPrinterSetup->x(), w->cmdPrint->x());
        EXPECT_LT(w->cmdPrint->x(), w->cmdClose->x());
    }
    for (ContainerDocWindow* w : std::initializer_list<ContainerDocWindow*>{&slip, &vessel, &port}) {
        EXPECT_EQ(w->cmdFirst->toolTip(), QStringLiteral("First Page"));
        EXPECT_EQ(w->cmdLast->toolTip(), QStringLiteral("Last Page"));
        EXPECT_EQ(w->cmdPrevious->toolTip(), QStringLiteral("Previous Page"));
        EXPECT_EQ(w->cmdNext->toolTip(), QStringLiteral("Next Page"));
        EXPECT_EQ(w->cmbZoomMode->count(), 6);
        EXPECT_EQ(w->cmbPercent->count(), 7);
        EXPECT_FALSE(w->cmbPercent->isEditable());
        EXPECT_EQ(w->vp.fontName(), QStringLiteral("CordiaUPC"));
        EXPECT_EQ(w->vp.fontSize(), 10.5);
    }
}

TEST_F(PreviewTest, WindowsFit1024x768And1280x800)
{
    addDeclaration(QStringLiteral("F1"), ContainerHeader(), Lines(8));
    for (const QSize screen : {QSize(1024, 768 - 70), QSize(1280, 800 - 70)}) {
        for (auto make : {std::function<ContainerDocWindow*()>([] { return new frmPrnDoc1; }),
                          std::function<ContainerDocWindow*()>([] { return new frmPrnDoc2; }),
                          std::function<ContainerDocWindow*()>([] { return new frmPrnDoc2B; })}) {
            std::unique_ptr<ContainerDocWindow> w(make());
            SCOPED_TRACE(testing::Message() << w->objectName().toStdString() << " " << screen.width());
            const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
            EXPECT_LE(needed.width(), screen.width());
            EXPECT_LE(needed.height(), screen.height());
            w->mTransno = QStringLiteral("F1");
            w->resize(screen);
            w->Form_Resize();
            ASSERT_TRUE(w->Form_Activate());
            const QRect inside(QPoint(0, 0), screen);
            for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!c->isHidden()) {
                    EXPECT_TRUE(inside.contains(c->geometry())) << c->objectName().toStdString();
                }
            // The preview takes the rest of the window below the command band.
            EXPECT_GT(w->view->height(), screen.height() / 2);
            EXPECT_GT(w->view->width(), screen.width() * 3 / 4);
        }
    }
}

}  // namespace

// A value cut to fit its place is named where the user prints the document, in Thai, by page
// and field: every one readable in the window, one a row under the preview, the status line
// counting them.
TEST_F(PreviewTest, ValuesCutToFitAreListedOneARowUnderThePreview)
{
    Columns header = ContainerHeader();
    for (auto& [column, value] : header) {
        if (column == u"voy")
            value = QString(120, QLatin1Char('V'));
        else if (column == u"compname")
            value = QString(300, QLatin1Char('N'));
        else if (column == u"contno")
            value = QString(90, QLatin1Char('C'));
    }
    addDeclaration(QStringLiteral("W1"), header, Lines(1));
    frmPrnDoc2 w;
    w.mTransno = QStringLiteral("W1");
    ASSERT_TRUE(w.Form_Activate());
    const QStringList warnings = w.CompositionWarnings();
    ASSERT_EQ(warnings.size(), 3) << qPrintable(warnings.join(u'\n'));
    const QStringList rows = testing_support::WarningRows(w);
    ASSERT_EQ(rows.size(), 3);
    const QString head = QStringLiteral(u"หน้า 1 ช่อง \"เที่ยวเรือ\" ข้อความยาวเกินช่อง พิมพ์ได้เพียง \"VVV");
    EXPECT_EQ(rows.filter(head).size(), 1) << qPrintable(rows.join(u'\n'));
    for (const QString& row : rows)
        EXPECT_TRUE(row.startsWith(QStringLiteral(u"หน้า 1 ช่อง \"")) && row.endsWith(QStringLiteral(u"…\"")))
            << row.toStdString();
    testing_support::ExpectWarningsOneARow(w, warnings, QStringLiteral(u"คำเตือน 3 รายการ"));
    EXPECT_TRUE(prompter->prompts.isEmpty());
    w.close();
}
