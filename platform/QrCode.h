#pragma once
// QR code symbols for the printed documents: libqrencode's matrix handed over as a module picture
// (kind "QR") the page layer draws as filled rectangles, one pixel per module, with a white
// margin of three modules on every side.
#include "platform/PagePicture.h"

#include <QByteArray>

namespace platform {

class QrCode {
public:
    static constexpr int kMargin = 3;

    // The symbol of `bytes` (8-bit mode, the smallest version that holds them, error correction
    // level L; carriage returns and every other byte kept). Dark modules of a row are merged
    // into one rectangle per run. Throws Error when the library refuses the data.
    static PagePicture encode(const QByteArray& bytes);
    // The version (1 to 40) of the symbol of a picture encode() made: from its width.
    static int versionOf(const PagePicture& picture);
    // Whether the module at (column, row) of the symbol (margin excluded) is dark.
    static bool isDark(const PagePicture& picture, int column, int row);
};

}  // namespace platform
