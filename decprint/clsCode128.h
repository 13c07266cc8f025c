#pragma once
// Code 128 barcodes (start B or C, check symbol modulo 103, quiet zones) as bar patterns the page
// layer draws as vector bars.
#include "platform/PagePicture.h"

#include <QString>

namespace decprint {

class clsCode128 {
public:
    // The barcode of `text` as a module picture `heightPx` pixels high (one pixel per module);
    // a null picture when Code 128 cannot carry the text (characters above 127).
    static platform::PagePicture BarcodePicture(const QString& text, int heightPx = 32);
};

}  // namespace decprint
