#pragma once
// Loading a declaration for printing and composing its front pages: one loader that reads the
// declaration's data, options and calibration, one preparation that lays out what does not fit
// page 1, and one entry point that composes a page. The print window (preview and printing) and
// the unattended PDF road both go through them.
#include "decprint/DeclarationPrint.h"

#include <QString>
#include <functional>

namespace platform {
class PageCanvas;
}

namespace decprint {

// What the loader needs from its caller.
struct DeclarationLoadHooks {
    // Ask nothing and write nothing back (the unattended road).
    bool unattended = false;
    // Shows a message or asks a Yes/No question; returns the answer (platform::mb).
    std::function<int(const QString& text, int style)> say;
    // The customer's print options and the printer calibration (the defaults stay when null).
    std::function<void(DeclarationPrint&)> getOption1;
    std::function<void(DeclarationPrint&)> getPrinterCtrl;
    // Back pages of the declaration (customs layout only); 0 when null.
    std::function<int(DeclarationPrint&)> countBackPages;
};

struct DeclarationLoadResult {
    enum Status { Loaded, NotFound, NotGenerated, NotCounted } status = NotFound;
    // What the window shows after loading.
    bool brokerUsed = false;       // the shipping-company box is hidden
    bool correctionShown = false;  // air declaration with a number, not cancelled
    bool paymentEnabled = true;    // numbered, not cancelled, with tax or deposit
    // The message the caller shows for a refusal ("" when loaded).
    QString message;
};

// Reads declaration `refno` into w (its data, the customer's options, the calibration, the page
// counts) through w.db; failed statements go to w.log. Nothing is composed.
DeclarationLoadResult LoadDeclarationPrint(DeclarationPrint& w, const QString& refno,
                                           const DeclarationLoadHooks& hooks);

// Completes the loaded declaration with what its pages print beyond the rows as read: the
// exporter columns a declaration without exporter names takes from the customer file (written
// into hdec when they differ, never on the unattended road) and the package figures of the
// invoice header. LoadDeclarationPrint ends with it; failures go to w.log.
void CompleteDeclarationData(DeclarationPrint& w);

// Composes page 1 once on `canvas` for what it hands on and lays out the memo rows (raising the
// page count by the memo pages).
void PrepareDeclarationPages(DeclarationPrint& w, platform::PageCanvas& canvas);

// Composes front page `page` (1 = page 1; clamped to 1..w.page.TPage above page 1) on `canvas`;
// returns the page composed.
int ComposeDeclarationPage(DeclarationPrint& w, int page, platform::PageCanvas& canvas);

}  // namespace decprint
