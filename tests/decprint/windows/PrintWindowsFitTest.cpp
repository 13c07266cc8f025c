// Every window of the declaration print, the attachment sheet, the air documents and the e-payment
// form: within a 1024x768 and a 1280x800 screen (less the task bar and title bar), and every
// picture button names its command in a tooltip.
#include "decprint/DeclarationPrint.h"
#include "decprint/windows/frmAskCMCODE.h"
#include "decprint/windows/frmChangeAirDoc.h"
#include "decprint/windows/frmChangeAirDoc2.h"
#include "decprint/windows/frmPrintBack.h"
#include "decprint/windows/frmPrintDecEX.h"
#include "decprint/windows/frmPrintDecEX2.h"
#include "decprint/windows/frmPrintDecEXOption.h"
#include "decprint/windows/frmPrnAirDocEX.h"
#include "decprint/windows/frmPrnAirDocEX2.h"
#include "decprint/windows/frmPrnAirDocEXA.h"
#include "decprint/windows/frmPrnDecBackEX.h"
#include "decprint/windows/frmPrnDecEX.h"
#include "decprint/windows/frmPrnDecEX2.h"
#include "decprint/windows/frmPrnEBill_EX.h"
#include "decprint/windows/frmSetFormPaper.h"
#include "support/TestDatabases.h"
#include "support/windows/ProgramFontEnv.h"
#include "support/windows/WindowsFit.h"

#include <QApplication>
#include <functional>
#include <memory>

using namespace decprint;

namespace {

// Both tests run over one list of windows, so a window added to makers() gets the screen check and
// the tooltip check alike.
class PrintWindowsFitTest : public testing_support::ProgramFontEnv {
protected:
    // Each entry is a function that builds its window when called, so making the list opens
    // nothing and each test gets windows of its own. The three entries that capture this read the
    // fixture's members, so they may be called only while the fixture is alive.
    QList<std::function<QWidget*()>> makers()
    {
        return {
            [] { return new frmPrintDecEX; },
            [] { return new frmPrnDecBackEX; },
            [] { return new frmPrnDecEX; },
            [] { return new frmPrintBack; },
            [] { return new frmSetFormPaper; },
            [this] { return new frmPrintDecEXOption(mState); },
            [] { return new frmAskCMCODE; },
            [] { return new frmPrintDecEX2; },
            [] { return new frmPrnDecEX2; },
            [] { return new frmPrnAirDocEX; },
            [] { return new frmPrnAirDocEX2; },
            [] { return new frmPrnAirDocEXA; },
            [this] { return new frmChangeAirDoc(mSelection->TData1); },
            [this] { return new frmChangeAirDoc2(mSelection->TData1); },
            [] { return new frmPrnEBill_EX; },
        };
    }
    DeclarationPrint mState;
    // Built with the fixture, before SetUp runs, and held for the whole test because both
    // frmChangeAirDoc windows are given its TData1. As a widget it needs a QApplication that
    // already exists by then. Declared after mState, it is destroyed first.
    std::unique_ptr<frmPrnAirDocEXA> mSelection = std::make_unique<frmPrnAirDocEXA>();
};

TEST_F(PrintWindowsFitTest, EachFitsA1024x768And1280x800Screen)
{
    testing_support::ExpectEachFitsTheSmallerScreens(makers());
}

TEST_F(PrintWindowsFitTest, PictureButtonsCarryATooltip)
{
    testing_support::ExpectPictureButtonsCarryATooltip(makers());
}

}  // namespace
