/*
 * Builds pictures from a file, an image in memory or a list of modules; fromFile() loads and
 * checks, then hands over to fromImage().
 */
#include "platform/PagePicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace platform {

PagePicture PagePicture::fromFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw Error(err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    QImageReader reader(path);
    QImage img = reader.read();
    // A file that exists but cannot be decoded gets the same error code as a missing one, with the
    // reader's reason added.
    if (img.isNull())
        throw Error(err::FileNotFound, QStringLiteral("File not found: %1 (%2)").arg(path, reader.errorString()));
    return fromImage(img, QFileInfo(path).fileName());
}

PagePicture PagePicture::fromImage(const QImage& image, const QString& description)
{
    PagePicture p;
    // A null image is accepted here and gives a picture whose isNull() is true.
    p.mKind = image.isNull() ? Kind::None : Kind::Image;
    p.mImage = image;
    p.mWidth = image.width();
    p.mHeight = image.height();
    p.mCodeKind = QStringLiteral("Image");
    p.mEncoded = description;
    return p;
}

PagePicture PagePicture::fromModules(const QVector<QRectF>& modules, int widthPx, int heightPx, const QString& kind,
                                     const QString& encoded)
{
    PagePicture p;
    p.mKind = Kind::Modules;
    p.mModules = modules;
    p.mWidth = widthPx;
    p.mHeight = heightPx;
    p.mCodeKind = kind;
    p.mEncoded = encoded;
    return p;
}

}  // namespace platform
