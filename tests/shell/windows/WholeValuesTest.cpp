// Windows that show their values whole on the smaller screens (1024x768 and 1280x800, less the
// task bar and title bar): the declaration list of the workbook export, the customer window's
// address, the download window's status line and the users window's title.
#include "core/ProgramState.h"
#include "masterdata/windows/frmCompany.h"
#include "refdownload/windows/frmGetRef.h"
#include "reports/windows/frmSaveCSV.h"
#include "shell/windows/frmUser.h"
#include "support/windows/InView.h"
#include "support/windows/ProgramFontEnv.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

const QSize kScreens[] = {{1024, 768 - 70}, {1280, 800 - 70}};

class WholeValuesTest : public testing_support::ProgramFontEnv {
protected:
    // Shows a window as the program does: its own size, no larger than the screen.
    static void showOn(QWidget& w, const QSize& screen)
    {
        if (!w.testAttribute(Qt::WA_Resized))
            w.adjustSize();
        w.resize(ui::PlacedGeometry(w.size(), QRect(), QRect(QPoint(0, 0), screen)).size());
        w.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

// The declaration list: every value shows whole; the tick column takes no more than its tick.
TEST_F(WholeValuesTest, TheWorkbookExportsListShowsRefNoDeclarationAndCompanyWhole)
{
    own().Execute(QStringLiteral("insert into short_hdr (transno, decno, cmcode, totnumpack, status, senddate) values "
                                 "('DEMO0000000001', 'A2701691200123', 'ANDAMANRUBBER', 1250, 'A', '2026-12-10')"));
    for (const QSize& screen : kScreens) {
        SCOPED_TRACE(screen.width());
        for (const bool maximized : {false, true}) {
            auto* w = new frmSaveCSV;
            w->setWindowFlag(Qt::Window, true);
            if (maximized)
                w->resize(screen);
            showOn(*w, screen);
            QTableWidget* grid = w->TDBGrid1;
            ASSERT_EQ(grid->rowCount(), 1);
            EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("ANDAMANRUBBER"));
            const int tick = grid->columnCount() - 1;
            for (int c = 0; c < grid->columnCount(); ++c) {
                const int heading = grid->horizontalHeader()->sectionSizeHint(c);
                EXPECT_GE(grid->columnWidth(c), heading) << c;
                if (c == tick) {
                    EXPECT_LE(grid->columnWidth(c), heading + 40) << "the tick column takes the spare width";
                } else {
                    // The text and the cell's margins on both sides.
                    const QString text = grid->item(0, c)->text();
                    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(text) + 6)
                        << text.toStdString();
                }
            }
            // Every column inside the window's width.
            EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
            delete w;
        }
    }
}

// The customer window: every box shows the start of its value, and the boxes of the right-hand
// column are wide enough to show it.
TEST_F(WholeValuesTest, TheCustomerWindowShowsTheStartOfTheAddress)
{
    exportDb().Execute(QStringLiteral(
        "insert into company (CMCODE, PREFIX_TH, THAIDESCR, ENGDESCR, TAX_ID, BRANCH_NO, ADDRL1, ADDRL2, ADDRL3, CITY, "
        "ZIPCODE, TEL, FAX) values ('LANNAFOOD', 'บริษัท', 'ล้านนาฟู้ดส์ จำกัด', 'LANNA FOODS CO., LTD.', "
        "'0505551004321', 0, '88 หมู่ 4 ถนนเชียงใหม่-ลำปาง', 'ตำบลท่าศาลา อำเภอเมืองเชียงใหม่', '', 'เชียงใหม่', "
        "'50000', '053-240-555', '053-240-556')"));
    // With the send settings' and the 3PL tabs, as the demo has them.
    core::state().bSendDcla = true;
    core::state().bSendControl = true;
    for (const QSize& screen : kScreens) {
        SCOPED_TRACE(screen.width());
        frmCompany w;
        ASSERT_TRUE(w.Form_Load());
        showOn(w, screen);
        w.txtCmcode->setCurrentIndex(w.txtCmcode->findText(QStringLiteral("LANNAFOOD")));
        w.txtCmcode_ItemChange();
        QApplication::processEvents();
        ASSERT_EQ(w.Text4->text(), QStringLiteral(u"ตำบลท่าศาลา อำเภอเมืองเชียงใหม่"));
        for (QLineEdit* box : {w.Text1, w.Text2, w.Text3, w.Text4, w.Text5, w.Text6, w.Text7, w.Text8, w.Text9}) {
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString() << " shows the end of its value";
        }
        // The sub-district's first word, the province and the telephone number show whole.
        for (const auto& [box, shown] :
             {std::pair{w.Text4, QStringLiteral(u"ตำบลท่าศาลา")}, std::pair{w.Text5, QStringLiteral(u"เชียงใหม่")},
              std::pair{w.Text7, QStringLiteral("053-240-555")}}) {
            EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(shown) + 8)
                << box->objectName().toStdString() << " " << box->width();
        }
    }
}

// The download window's status line stands whole, under none of its buttons.
TEST_F(WholeValuesTest, TheDownloadWindowsStatusLineIsUnderNoButton)
{
    const QString status =
        QStringLiteral(u"ติดต่อ http://127.0.0.1:8874/customs/reference-tables/download/listing/current/ ได้แล้ว");
    for (const QSize& screen : kScreens) {
        SCOPED_TRACE(screen.width());
        frmGetRef w;
        showOn(w, screen);
        w.Label3->setText(status);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QScrollArea none;  // the window does not scroll
        EXPECT_TRUE(testing_support::WholeInView(w, none, w.Label3));
        EXPECT_GE(w.Label3->width(), w.Label3->fontMetrics().horizontalAdvance(status));
        EXPECT_LE(w.width(), screen.width());
    }
}

// The users window is wide enough for its title in the title bar.
TEST_F(WholeValuesTest, TheUsersWindowShowsItsTitleWhole)
{
    for (const QSize& screen : kScreens) {
        SCOPED_TRACE(screen.width());
        frmUser w;
        ASSERT_TRUE(w.Form_Load());
        showOn(w, screen);
        QFont bold = w.font();
        bold.setBold(true);
        EXPECT_EQ(w.windowTitle(), QStringLiteral(u"บันทึกแฟ้มรหัสผู้ใช้โปรแกรม"));
        // The title, the icon before it and three buttons of at least 30 pixels after it.
        EXPECT_GE(w.width(), QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + 24 + 3 * 30);
        EXPECT_GE(w.width(), ui::TitleBarWidth(w.windowTitle(), w.font()));
    }
}

}  // namespace
