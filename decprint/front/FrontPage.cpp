/*
 * Prints page 1 in a fixed sequence: the canvas and the form behind the values are prepared first,
 * then the sections run one after another on the same context `w`. Two sections also return
 * results that later ones take as arguments, which fixes their order.
 */
#include "decprint/front/FrontPage.h"

#include "core/ProgramState.h"
#include "decprint/front/FrontSections.h"
#include "decprint/front/FrontSupport.h"
#include "platform/PageCanvas.h"
#include "platform/PagePicture.h"

#include <QFileInfo>

using platform::PageLength;

namespace decprint {

namespace {

// The page set-up of the three paper layouts.
void setUp(const ItemPageContext& w)
{
    platform::PageCanvas& vp = *w.vp;
    w.page.mItemTop = w.opt.bPaperA4 ? 11.0 : 10.7;
    const QString face = core::state().mFontName1;
    vp.setFontName(face.isEmpty() ? QStringLiteral("Cordia New") : face);
    vp.setPaper(9);
    vp.setMargins(0, 0, 0, 0);
    // Without mPrinter the page opens its own document here, and DoDocument closes it under the
    // same test, so the two conditions must stay alike.
    if (!w.road.mPrinter)
        vp.startDoc();
    // A4 is tested first, so its form is drawn even when mPrintPreForm is set; on other paper that
    // flag leaves the background undrawn.
    if (w.opt.bPaperA4) {
        w.page.mA4OffsetX = -0.5f;
        w.page.mA4OffsetY = 0.4f;
        PrnForm(w);
    } else if (!w.road.mPrintPreForm) {
        const QString file = core::state().mAppPath + QStringLiteral("export.gif");
        if (QFileInfo::exists(file)) {
            Trap(w, front::procDoc(), [&] {
                vp.picture(platform::PagePicture::fromFile(file), 0, 0, PageLength::parse(QStringLiteral("8.35in")),
                           PageLength::parse(QStringLiteral("11.7in")));
            });
        } else {
            // no picture of the form: the drawn sheet stands behind the values
            DrawFirstSheet(w, false);
        }
    }
    w.front.bPrintProductIdx = true;
}

}  // namespace

void DoDocument(const ItemPageContext& w)
{
    setUp(w);
    FrontExporter(w);
    FrontBroker(w);
    // Read here but held until FrontClosing, the last section.
    const InvoiceRefs refs = FrontInvoiceRefs(w);
    FrontDeclNo(w);
    FrontClearance(w);
    FrontPayment(w);
    FrontPorts(w);
    FrontExchange(w);
    const PageOneItems items = FrontItems(w);
    FrontTotals(w, items);
    FrontUserTexts(w);
    FrontSignatory(w);
    FrontClosing(w, refs);
    if (!w.road.mPrinter)
        w.vp->endDoc();
}

}  // namespace decprint
