// The windows of sending, responses, reports, downloads and master files: each fits a 1024x768
// screen (less the task bar and title bar) and names its picture buttons in a tooltip.
#include "masterdata/windows/frm3PL.h"
#include "masterdata/windows/frmCompany.h"
#include "masterdata/windows/frmRFPKG.h"
#include "masterdata/windows/frmRFUNT.h"
#include "paperless/windows/frmBrCont.h"
#include "paperless/windows/frmEDISetup.h"
#include "paperless/windows/frmPaperlessSetup.h"
#include "paperless/windows/frmRptECont.h"
#include "paperless/windows/frmSaveXml.h"
#include "paperless/windows/frmSend.h"
#include "paperless/windows/frmViewError.h"
#include "refdownload/windows/frmGetRef.h"
#include "reports/windows/frmPrnDoc3.h"
#include "reports/windows/frmSaveCSV.h"
#include "reports/windows/frmTransReport.h"
#include "support/TestDatabases.h"
#include "support/windows/ProgramFontEnv.h"
#include "ui/WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <functional>
#include <memory>

namespace {

class OtherWindowsFitTest : public testing_support::ProgramFontEnv {
protected:
};

const QList<std::function<QWidget*()>>& makers()
{
    static const QList<std::function<QWidget*()>> list = {
        [] { return new frmSend; },     [] { return new frmViewError; }, [] { return new frmBrCont; },
        [] { return new frmRptECont; }, [] { return new frmEDISetup; },  [] { return new frmPaperlessSetup; },
        [] { return new frmSaveXml; },  [] { return new frmPrnDoc3; },   [] { return new frmTransReport; },
        [] { return new frmSaveCSV; },  [] { return new frmGetRef; },    [] { return new frmCompany; },
        [] { return new frm3PL; },      [] { return new frmRFUNT; },     [] { return new frmRFPKG; },
    };
    return list;
}

TEST_F(OtherWindowsFitTest, EachFitsA1024x768ScreenAt1024x768And1280x800)
{
    for (const QSize& screenSize : {QSize(1024, 768 - 70), QSize(1280, 800 - 70)}) {
        const QRect screen(QPoint(0, 0), screenSize);
        for (const auto& make : makers()) {
            std::unique_ptr<QWidget> w(make());
            SCOPED_TRACE(w->objectName().toStdString());
            const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
            EXPECT_LE(needed.width(), screen.width());
            EXPECT_LE(needed.height(), screen.height());
            const QRect placed = ui::PlacedGeometry(w->sizeHint(), QRect(), screen);
            EXPECT_TRUE(screen.contains(placed));
        }
    }
}

TEST_F(OtherWindowsFitTest, PictureButtonsCarryATooltip)
{
    int pictures = 0;
    for (const auto& make : makers()) {
        std::unique_ptr<QWidget> w(make());
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->text().isEmpty() || b->icon().isNull() || b->objectName().startsWith(QLatin1String("qt_")))
                continue;
            ++pictures;
            EXPECT_FALSE(b->toolTip().isEmpty())
                << w->objectName().toStdString() << "." << b->objectName().toStdString();
        }
    }
    EXPECT_GT(pictures, 0);
}

}  // namespace
