// The windows of sending, responses, reports, downloads and master files: each fits a 1024x768
// screen (less the task bar and title bar) and names its picture buttons in a tooltip.
#include "masterdata/windows/frm3PL.h"
#include "masterdata/windows/frmCompany.h"
#include "masterdata/windows/frmRFPKG.h"
#include "masterdata/windows/frmRFUNT.h"
#include "paperless/windows/frmBrCont.h"
#include "paperless/windows/frmEDISetup.h"
#include "paperless/windows/PdfWarningsWindow.h"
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
#include "support/windows/WindowShots.h"
#include "support/windows/WindowsFit.h"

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
        [] { return new frmSend; },        [] { return new frmViewError; },
        [] { return new frmBrCont; },      [] { return new frmRptECont; },
        [] { return new frmEDISetup; },    [] { return new frmPaperlessSetup; },
        [] { return new frmSaveXml; },     [] { return new frmPrnDoc3; },
        [] { return new frmTransReport; }, [] { return new frmSaveCSV; },
        [] { return new frmGetRef; },      [] { return new frmCompany; },
        [] { return new frm3PL; },         [] { return new frmRFUNT; },
        [] { return new frmRFPKG; },       [] { return new PdfWarningsWindow; },
    };
    return list;
}

TEST_F(OtherWindowsFitTest, EachFitsA1024x768ScreenAt1024x768And1280x800)
{
    testing_support::ExpectEachFitsTheSmallerScreens(makers());
}

// The company window, the tallest of them, opens whole: on a screen of 1024x768 less its task bar,
// its title bar stays above the screen's bottom (it ran 12 pixels past it when centred without its
// frame).
TEST_F(OtherWindowsFitTest, TheCompanyWindowOpensWithItsFrameOnTheScreen)
{
    frmCompany w;
    w.show();
    QApplication::processEvents();
    const QMargins frame(4, 30, 4, 4);
    for (const QRect screen : {QRect(0, 0, 1024, 728), QRect(0, 0, 1280, 760)}) {
        SCOPED_TRACE(screen.width());
        const QRect placed = ui::PlacedGeometry(w.size(), screen, screen, frame);
        EXPECT_EQ(placed.size(), w.size());
        EXPECT_TRUE(screen.contains(placed.marginsAdded(frame)));
        // Room to spare for a window manager's larger title bar.
        EXPECT_LE(w.height() + frame.top() + frame.bottom(), screen.height() - 20);
    }
    testing_support::SaveWindowShots(w, QStringLiteral("company"));
}

TEST_F(OtherWindowsFitTest, PictureButtonsCarryATooltip)
{
    testing_support::ExpectPictureButtonsCarryATooltip(makers());
}

}  // namespace
