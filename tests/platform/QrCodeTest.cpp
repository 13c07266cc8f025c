#include "platform/QrCode.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <memory>

using platform::PagePicture;
using platform::QrCode;

TEST(QrCodeTest, MatrixIsTheLibrarySymbolWithMargin)
{
    const QByteArray text = "|099400016301105\r10A0000001234567\r000012012345678901\r123450";
    const PagePicture p = QrCode::encode(text);
    ASSERT_EQ(p.kind(), PagePicture::Kind::Modules);
    EXPECT_EQ(p.codeKind(), u"QR");
    EXPECT_EQ(p.encodedText(), QString::fromLatin1(text));
    EXPECT_TRUE(p.encodedText().contains(QChar(13)));

    std::unique_ptr<QRcode, void (*)(QRcode*)> ref(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_L),
        QRcode_free);
    ASSERT_TRUE(ref);
    // 57 bytes in 8-bit mode at level L need version 4 (33 x 33 modules).
    EXPECT_EQ(ref->version, 4);
    EXPECT_EQ(QrCode::versionOf(p), 4);
    EXPECT_EQ(p.naturalWidthPx(), 33 + 6);
    EXPECT_EQ(p.naturalHeightPx(), 33 + 6);
    for (int row = 0; row < ref->width; ++row)
        for (int col = 0; col < ref->width; ++col)
            ASSERT_EQ(QrCode::isDark(p, col, row), (ref->data[row * ref->width + col] & 1) != 0) << row << "," << col;
    // Runs of a row are merged: no two rectangles of one row touch, every one is one module high.
    for (const QRectF& a : p.modules()) {
        EXPECT_EQ(a.height(), 1);
        EXPECT_GE(a.left(), 3);
        EXPECT_LE(a.right(), 36);
        for (const QRectF& b : p.modules()) {
            if (&a != &b && a.top() == b.top()) {
                EXPECT_FALSE(a.right() == b.left()) << a.left() << " " << b.left();
            }
        }
    }
    // The finder pattern's top row: seven dark modules in one rectangle at the margin.
    EXPECT_TRUE(p.modules().contains(QRectF(3, 3, 7, 1)));
}

TEST(QrCodeTest, VersionGrowsWithTheDataAndTooMuchThrows)
{
    EXPECT_EQ(QrCode::versionOf(QrCode::encode("A")), 1);
    EXPECT_EQ(QrCode::versionOf(QrCode::encode(QByteArray(100, 'x'))), 5);
    EXPECT_THROW(QrCode::encode(QByteArray(3000, 'x')), platform::Error);
}
