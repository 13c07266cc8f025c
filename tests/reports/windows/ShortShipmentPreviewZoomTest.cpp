// The short-shipment form's preview opens with its whole width in view: at 100 % when the
// landscape page fits the window, at the page's width when it is wider (1024 x 768), so that no
// column is cut off until the user scrolls. A zoom the user picks afterwards is kept.
#include "reports/windows/frmPrnDoc3.h"
#include "schema/DemoData.h"
#include "support/TestDatabases.h"
#include "support/TestEnv.h"
#include "ui/PageView.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class ShortShipmentPreviewZoomTest : public testing_support::DemoEnv {};

struct ScreenCase {
    QSize screen;
    int mode;  // the zoom mode the preview opens in
};

TEST_F(ShortShipmentPreviewZoomTest, OpensWithTheWholePageWidthInView)
{
    for (const ScreenCase& c :
         {ScreenCase{QSize(1024, 768), PageView::PageWidth}, ScreenCase{QSize(1280, 800), PageView::Percentage}}) {
        SCOPED_TRACE(c.screen.width());
        frmPrnDoc3 w;
        w.Form_Load();
        w.mTransno = QStringLiteral("DEMO000000001");
        ASSERT_TRUE(w.Form_Activate());
        w.resize(c.screen.width(), c.screen.height() - 70);  // the task bar and the title
        w.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(w.cmbZoomMode->currentIndex(), c.mode);
        if (c.mode == PageView::Percentage) {
            EXPECT_EQ(w.cmbPercent->currentText(), QStringLiteral("100%"));
        }
        EXPECT_EQ(w.view->horizontalScrollBar()->maximum(), 0) << "the right columns are in view";
        // The user's choice stays, the window's later sizes notwithstanding.
        w.cmbZoomMode->setCurrentIndex(PageView::Percentage);
        emit w.cmbZoomMode->activated(PageView::Percentage);
        w.resize(c.screen.width() - 100, c.screen.height() - 70);
        QApplication::processEvents();
        EXPECT_EQ(w.cmbZoomMode->currentIndex(), PageView::Percentage);
    }
}

}  // namespace
