// The PDF engine's compression inside a scope: libdeflate's stream at its PDF level, read
// back by zlib whole; outside a scope and for other levels, zlib's own.
#include "platform/PdfDeflate.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Text like a page's drawing: runs that repeat with small changes.
Bytes pageLike(int size)
{
    Bytes b;
    // The seed is fixed, so each run compresses the same bytes and a mismatch can be reproduced.
    QRandomGenerator gen(6);
    while (int(b.size()) < size) {
        const QByteArray op = QByteArray("BT /F1 10 Tf ") + QByteArray::number(gen.bounded(600)) + ' '
                              + QByteArray::number(gen.bounded(800)) + " Td <00" + QByteArray::number(gen.bounded(99))
                              + "> Tj ET\n";
        b.insert(b.end(), op.begin(), op.end());
    }
    // The loop stops after a whole operation, mostly past the size asked for; the cut makes it
    // exact. Size 1 keeps just the "B" of the first operation, size 0 never enters the loop.
    b.resize(size_t(size));
    return b;
}

// The stream as Qt's engine writes it: input in chunks without flushing, then finished into an
// output space of `space` bytes at a time.
Bytes engineStream(const Bytes& in, int level, size_t chunk, uInt space)
{
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, level), Z_OK);
    Bytes out, part(space);
    size_t pos = 0;
    while (pos < in.size()) {
        const size_t n = std::min(chunk, in.size() - pos);
        z.next_in = const_cast<unsigned char*>(in.data() + pos);
        z.avail_in = uInt(n);
        pos += n;
        // Input is used up before the next chunk replaces next_in. Output the compressor still
        // holds back is collected by the finishing loop below.
        while (z.avail_in > 0) {
            z.next_out = part.data();
            z.avail_out = space;
            EXPECT_EQ(deflate(&z, Z_NO_FLUSH), Z_OK);
            out.insert(out.end(), part.begin(), part.begin() + (space - z.avail_out));
        }
    }
    int ret = Z_OK;
    // Runs at least once, so empty input still gets a complete stream. Z_OK means the output space
    // was too small and more is to come; Z_STREAM_END ends the loop.
    do {
        z.next_out = part.data();
        z.avail_out = space;
        ret = deflate(&z, Z_FINISH);
        EXPECT_TRUE(ret == Z_OK || ret == Z_STREAM_END) << ret;
        out.insert(out.end(), part.begin(), part.begin() + (space - z.avail_out));
    } while (ret == Z_OK);
    EXPECT_EQ(z.total_in, in.size());
    EXPECT_EQ(z.total_out, out.size());
    EXPECT_EQ(deflateEnd(&z), Z_OK);
    return out;
}

Bytes inflated(const Bytes& z, size_t size)
{
    // One byte of spare room: a stream that unpacks to one byte too many shows up as a wrong size,
    // and an expected size of 0 still gives zlib a real buffer.
    Bytes out(size + 1);
    uLongf n = uLongf(out.size());
    EXPECT_EQ(uncompress(out.data(), &n, z.data(), uLong(z.size())), Z_OK);
    out.resize(n);
    return out;
}

// The reference: the whole input compressed in one call. An engine stream equals it only if the
// chunk borders leave no trace in the output.
Bytes libdeflateStream(const Bytes& in)
{
    libdeflate_compressor* c = libdeflate_alloc_compressor(platform::PdfDeflate::kLevel);
    Bytes out(libdeflate_zlib_compress_bound(c, in.size()));
    out.resize(libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

TEST(PdfDeflate, InsideAScopeTheEngineStreamIsLibdeflatesAndReadsBackWhole)
{
    struct Case {
        int size;
        size_t chunk;
        uInt space;
    };
    // In order: nothing but the finishing call; a single byte; eight chunks (seven of 700 and one
    // of 100) drained 64 bytes at a time; three chunks with ample output space; one chunk drained
    // 1000 bytes at a time.
    const Case cases[] = {{0, 1, 64}, {1, 1, 64}, {5000, 700, 64}, {300000, 100000, 1 << 20}, {300000, 300000, 1000}};
    for (const Case& c : cases) {
        const Bytes in = pageLike(c.size);
        const platform::PdfDeflate::Scope scope;
        ASSERT_TRUE(platform::PdfDeflate::Active());
        const Bytes z = engineStream(in, Z_DEFAULT_COMPRESSION, c.chunk, c.space);
        EXPECT_EQ(inflated(z, in.size()), in) << c.size;
        EXPECT_EQ(z, libdeflateStream(in)) << c.size;
    }
}

TEST(PdfDeflate, OutsideAScopeOrAtAnotherLevelZlibCompresses)
{
    const Bytes in = pageLike(200000);
    ASSERT_FALSE(platform::PdfDeflate::Active());
    Bytes zlib6(compressBound(uLong(in.size())));
    uLongf n = uLongf(zlib6.size());
    ASSERT_EQ(compress2(zlib6.data(), &n, in.data(), uLong(in.size()), Z_DEFAULT_COMPRESSION), Z_OK);
    zlib6.resize(n);
    ASSERT_NE(zlib6, libdeflateStream(in)) << "the two compressors must differ for this test to tell them apart";
    // Fed as three chunks of 65536 bytes and one of 3392, without flushing, so the result can be
    // compared with the one-call stream.
    EXPECT_EQ(engineStream(in, Z_DEFAULT_COMPRESSION, 65536, 1 << 20), zlib6);

    const platform::PdfDeflate::Scope scope;
    Bytes zlib1(compressBound(uLong(in.size())));
    // n is the room on the way in and the length on the way out, so it is set again before each
    // call.
    n = uLongf(zlib1.size());
    ASSERT_EQ(compress2(zlib1.data(), &n, in.data(), uLong(in.size()), 1), Z_OK);
    zlib1.resize(n);
    EXPECT_EQ(engineStream(in, 1, 65536, 1 << 20), zlib1);
    EXPECT_EQ(inflated(zlib1, in.size()), in);
    // One-call compression at the default level, as the engine's fonts and pictures use it.
    Bytes one(compressBound(uLong(in.size())));
    n = uLongf(one.size());
    ASSERT_EQ(compress(one.data(), &n, in.data(), uLong(in.size())), Z_OK);
    one.resize(n);
    // Only the round trip is checked here, not which compressor made the bytes.
    EXPECT_EQ(inflated(one, in.size()), in);
}

}  // namespace
