#pragma once
// The goods transfer slip for aircraft: one slip per selected air export declaration, one or
// two to an A4 sheet (portrait), each a drawn form with the declaration's data, the barcodes of
// its declaration number and air waybills, and its revised packages and weight under the
// declared ones (struck through). Composed on a canvas without a window: on a document of its
// own, or onto the current page of a document another window is composing.
#include "decprint/air/AirDocLayout.h"
#include "platform/Db.h"
#include "platform/PageCanvas.h"

#include <QString>

namespace decprint {

// The choices of the slip window that a composition reads.
struct AirSlipOptions {
    int perSheet = 2;                             // slips per sheet: 1 or 2
    bool exporterName = true;                     // exporter's name on the signature line, else the broker's
    QString fontSizeText = QStringLiteral("12");  // the font-size box's text
    bool submitDate = false;                      // print the submission date and time
};

class AirSlipDocument {
public:
    // Height in pixels of the barcodes before scaling.
    static constexpr int kBarcodeHeightPx = 32;

    explicit AirSlipDocument(platform::PageCanvas& canvas) : vp(&canvas), place(canvas, 0, true) {}

    AirSlipOptions options;
    AirFilter mQuery;
    // Draw onto the running document of a calling window: no paper set-up, no document
    // started or ended.
    bool intoCallerDocument = false;

    // Composes the slips of every declaration the filter selects. False (after the message
    // "ไม่พบข้อมูล") when it selects nothing; nothing is drawn then.
    bool DoDocument();
    // The blank form of one slip at the current offset.
    void PrnForm();

    platform::PageCanvas* vp;
    AirPlacer place;
    int mFontSize = 12;

private:
    void slip(const platform::Recordset& rs);
};

}  // namespace decprint
