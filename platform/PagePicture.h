#pragma once
// A picture the page layer places: an image file, or a pattern of filled modules (a barcode's
// bars, a QR code's matrix) drawn as rectangles on every back end. Its natural size is in
// pixels at 96 dpi (one pixel = 15 twips); "%" lengths scale that size.
#include "platform/Error.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>

namespace platform {

class PagePicture {
public:
    enum class Kind { None, Image, Modules };

    PagePicture() = default;
    // GIF, BMP, PNG (and what else Qt reads); a missing or unreadable file throws Error 53.
    static PagePicture fromFile(const QString& path);
    static PagePicture fromImage(const QImage& image, const QString& description = QString());
    // Filled modules in natural pixels (x, y, w, h) on a white field of the given size;
    // `kind` names the code ("Code128", "QR") and `encoded` the text it carries.
    static PagePicture fromModules(const QVector<QRectF>& modules, int widthPx, int heightPx, const QString& kind,
                                   const QString& encoded);

    Kind kind() const { return mKind; }
    bool isNull() const { return mKind == Kind::None; }
    int naturalWidthPx() const { return mWidth; }
    int naturalHeightPx() const { return mHeight; }
    const QImage& image() const { return mImage; }
    const QVector<QRectF>& modules() const { return mModules; }
    // What the picture shows, for tests and logs: the file name, or the code kind and text.
    const QString& codeKind() const { return mCodeKind; }
    const QString& encodedText() const { return mEncoded; }

private:
    Kind mKind = Kind::None;
    int mWidth = 0, mHeight = 0;
    QImage mImage;
    QVector<QRectF> mModules;
    QString mCodeKind, mEncoded;
};

}  // namespace platform
