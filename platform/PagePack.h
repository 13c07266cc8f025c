#pragma once
// Closed pages kept small. A long report previewed whole (thousands of pages) would otherwise
// hold every operation of every page as drawn: about 150 bytes an operation, a text box's
// layout on top. Packed, a page is a byte string with its own table of numbers and fonts (the
// same columns, rows and fonts recur on a page), about a tenth of that; it is unpacked when it
// is drawn, one page at a time, to exactly the operations it was packed from.
//
// In memory only, for the life of the document: nothing packed is ever written to a file.
#include "platform/PageDocument.h"

#include <QByteArray>
#include <QVector>
#include <memory>

namespace platform {

class PackedOps {
public:
    // The operations packed; text boxes are laid out again with `measurer` when unpacked (their
    // layouts are made of the same text, font, width, spacing and wrap).
    static std::shared_ptr<const PackedOps> pack(const QVector<PageOp>& ops);
    QVector<PageOp> unpack() const;
    int count() const { return mCount; }
    // The bytes held (for the tests' and the benchmarks' figures).
    qsizetype bytes() const;

private:
    QByteArray mBytes;
    QVector<double> mNumbers;
    QVector<PageFontSpec> mFonts;
    QVector<PagePicture> mPictures;
    QVector<std::shared_ptr<const TextMeasurer>> mMeasurers;
    int mCount = 0;
};

}  // namespace platform
