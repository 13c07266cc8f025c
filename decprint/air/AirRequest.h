#pragma once
// The request to change aircraft or flight: for every selected air export declaration that has
// change data, a drawn form with its declared flight, departure date, air waybills (with
// barcodes) and release warehouse beside the changed ones; two requests to an A4 sheet
// (portrait). Composed on a canvas without a window.
#include "decprint/air/AirDocLayout.h"
#include "platform/PageCanvas.h"

namespace decprint {

class AirRequestDocument {
public:
    // Height in pixels of the barcodes before scaling (600 twips).
    static constexpr int kBarcodeHeightPx = 40;

    explicit AirRequestDocument(platform::PageCanvas& canvas) : vp(&canvas), place(canvas, -0.2, false) {}

    AirFilter mQuery;
    // Composes the requests. False when the filter selects nothing ("ไม่พบข้อมูล", no document
    // started) or nothing selected has change data (an empty document and
    // "ยังไม่ได้บันทึกข้อมูลคำร้องขอเปลี่ยนอากาศยาน").
    bool DoDocument();
    // The blank form of one request at the current offset.
    void PrnForm();

    platform::PageCanvas* vp;
    AirPlacer place;
    int mFontSize = 12;
};

}  // namespace decprint
