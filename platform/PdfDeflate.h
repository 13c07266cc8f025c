#pragma once
// Compression of the PDF files. Qt's PDF engine compresses every page and embedded font through
// zlib at its default level (6), which takes a large share of the time of writing a long
// document. While a Scope lives on a thread, the zlib streams that thread opens at the default
// level are compressed by libdeflate at its fastest level (kLevel) instead: the same zlib format,
// files about a seventh larger than at the default level, in a fraction of the time. Streams
// opened outside a scope, or on other threads, stay zlib's own (archives, pictures).
//
// The engine reaches zlib through its exported functions; this module defines deflateInit_,
// deflate and deflateEnd in the program, passes every stream it does not own on to the zlib the
// program loaded, and owns only the streams opened inside a scope. Only where the C library
// resolves symbols that way (Linux); elsewhere a Scope does nothing.
#include <QByteArray>

#include <functional>
#include <vector>

namespace platform::PdfDeflate {

// The level libdeflate compresses the PDF files' streams at.
inline constexpr int kLevel = 1;

class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// While one lives on a thread, the scopes of that thread do nothing: the engine's streams are
// zlib's own and no filter sees them, as where libdeflate is not built in. For the tests of that
// road.
class WithoutLibdeflate {
public:
    WithoutLibdeflate();
    ~WithoutLibdeflate();
    WithoutLibdeflate(const WithoutLibdeflate&) = delete;
    WithoutLibdeflate& operator=(const WithoutLibdeflate&) = delete;
};

// True when streams opened now on this thread are compressed by libdeflate.
bool Active();

// What a stream holds before it is compressed; a filter may change it.
using Filter = std::function<void(std::vector<unsigned char>&)>;
// The next stream opened on this thread while a scope lives (and compressed by libdeflate) is
// passed whole through `filter` before it is compressed. Set again, or with an empty filter,
// before a stream was opened: the earlier filter is dropped. Nothing when not Active().
void FilterNextStream(Filter filter);

// `size` bytes at `data` in the zlib format: by libdeflate at kLevel where it is built in, by
// zlib at its default level elsewhere. Empty when compression fails.
QByteArray Compressed(const char* data, qsizetype size);
// A zlib stream inflated whole into `out`; false (and `out` empty) when it is not one.
bool Inflated(const char* data, qsizetype size, QByteArray& out);

}  // namespace platform::PdfDeflate
