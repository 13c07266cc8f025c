/*
 * Turns bytes into a picture of dark rectangles and reads the symbol's version and modules back
 * from such a picture. encode() shifts everything by kMargin, and the two readers undo the same
 * shift, so all three must agree on it.
 */
#include "platform/QrCode.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace platform {

PagePicture QrCode::encode(const QByteArray& bytes)
{
    // Cleared so that an older error is not reported as this one; EINVAL stands in when the
    // library sets none.
    errno = 0;
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_L),
        QRcode_free);
    if (!code) {
        const int e = errno;
        throw Error(err::InvalidProcedureCall, QStringLiteral("QR code could not be made (%1 bytes): %2")
                                                   .arg(bytes.size())
                                                   .arg(QString::fromLocal8Bit(std::strerror(e != 0 ? e : EINVAL))));
    }
    const int w = code->width;
    QVector<QRectF> modules;
    for (int row = 0; row < w; ++row) {
        const unsigned char* line = code->data + qsizetype(row) * w;
        int col = 0;
        while (col < w) {
            // Bit 0 alone holds the colour; the other bits are the library's own marks.
            if ((line[col] & 1) == 0) {
                ++col;
                continue;
            }
            const int start = col;
            while (col < w && (line[col] & 1) != 0)
                ++col;
            // Dark columns 0 to 6 of row 0 become one rectangle at (3, 3), 7 wide and 1 high.
            modules << QRectF(start + kMargin, row + kMargin, col - start, 1);
        }
    }
    const int size = w + 2 * kMargin;
    return PagePicture::fromModules(modules, size, size, QStringLiteral("QR"), QString::fromLatin1(bytes));
}

int QrCode::versionOf(const PagePicture& picture)
{
    const int w = picture.naturalWidthPx() - 2 * kMargin;
    // A picture 27 wide has 21 modules: (21 - 17) / 4 = version 1.
    return (w - 17) / 4;
}

bool QrCode::isDark(const PagePicture& picture, int column, int row)
{
    // The module's centre, since contains() also accepts points on an edge shared with a
    // neighbour.
    const QPointF p(column + kMargin + 0.5, row + kMargin + 0.5);
    for (const QRectF& r : picture.modules())
        if (r.contains(p))
            return true;
    return false;
}

}  // namespace platform
