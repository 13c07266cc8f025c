#include "platform/PdfDeflate.h"

#if defined(__linux__) && defined(WEXIL_HAVE_LIBDEFLATE)
#define WEXIL_PDF_DEFLATE 1
#endif

#include <zlib.h>

#include <algorithm>

#ifdef WEXIL_PDF_DEFLATE
#include <dlfcn.h>
#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <vector>
#endif

namespace platform::PdfDeflate {
namespace {

QByteArray ZlibCompressed(const char* data, qsizetype size)
{
    static const char nothing = 0;
    uLongf n = compressBound(uLong(size));
    QByteArray out(qsizetype(n), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(size > 0 ? data : &nothing),
                  uLong(size), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return {};
    out.resize(qsizetype(n));
    return out;
}

}  // namespace

#ifdef WEXIL_PDF_DEFLATE

namespace {

// The level zlib's default stands for: the engine opens its streams at it.
constexpr int kZlibDefault = 6;

thread_local int tScopes = 0;
thread_local int tWithout = 0;

// A stream this module owns: the input gathered until the caller finishes it, then the whole
// compressed stream, handed out as the caller's output space allows.
struct Stream {
    z_streamp owner = nullptr;
    std::vector<unsigned char> input;
    std::vector<unsigned char> output;
    size_t delivered = 0;
    bool finished = false;
    Filter filter;
};

thread_local Filter tNextFilter;

thread_local std::vector<std::unique_ptr<Stream>> tStreams;

Stream* owned(z_streamp strm)
{
    for (const auto& s : tStreams)
        if (s->owner == strm)
            return s.get();
    return nullptr;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

libdeflate_compressor* compressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> c(libdeflate_alloc_compressor(kLevel));
    return c.get();
}

template <typename F> F zlibFunction(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

using InitFn = int (*)(z_streamp, int, const char*, int);
using DeflateFn = int (*)(z_streamp, int);
using EndFn = int (*)(z_streamp);

// Compresses what the stream gathered; false when libdeflate fails.
bool compressAll(Stream& s)
{
    libdeflate_compressor* c = compressor();
    if (!c)
        return false;
    if (s.filter) {
        s.filter(s.input);
        s.filter = nullptr;
    }
    static const unsigned char nothing = 0;
    const unsigned char* in = s.input.empty() ? &nothing : s.input.data();
    s.output.resize(libdeflate_zlib_compress_bound(c, s.input.size()));
    const size_t n = libdeflate_zlib_compress(c, in, s.input.size(), s.output.data(), s.output.size());
    if (n == 0)
        return false;
    s.output.resize(n);
    std::vector<unsigned char>().swap(s.input);
    s.finished = true;
    return true;
}

}  // namespace

Scope::Scope() { ++tScopes; }
Scope::~Scope() { --tScopes; }
WithoutLibdeflate::WithoutLibdeflate() { ++tWithout; }
WithoutLibdeflate::~WithoutLibdeflate() { --tWithout; }
bool Active() { return tScopes > 0 && tWithout == 0 && compressor() != nullptr; }
void FilterNextStream(Filter filter) { tNextFilter = std::move(filter); }

QByteArray Compressed(const char* data, qsizetype size)
{
    libdeflate_compressor* c = compressor();
    if (!c)
        return ZlibCompressed(data, size);
    static const char nothing = 0;
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(c, size_t(size))), Qt::Uninitialized);
    const size_t n =
        libdeflate_zlib_compress(c, size > 0 ? data : &nothing, size_t(size), out.data(), size_t(out.size()));
    out.resize(qsizetype(n));
    return out;
}

}  // namespace platform::PdfDeflate

using namespace platform::PdfDeflate;

extern "C" {

int deflateInit_(z_streamp strm, int level, const char* version, int stream_size)
{
    if (strm && Active() && (level == Z_DEFAULT_COMPRESSION || level == kZlibDefault) && version
        && version[0] == ZLIB_VERSION[0] && stream_size == int(sizeof(z_stream))) {
        auto s = std::make_unique<Stream>();
        s->owner = strm;
        s->filter = std::move(tNextFilter);
        tNextFilter = nullptr;
        strm->total_in = strm->total_out = 0;
        strm->msg = nullptr;
        strm->data_type = Z_UNKNOWN;
        strm->adler = 1;
        tStreams.push_back(std::move(s));
        return Z_OK;
    }
    static const InitFn next = zlibFunction<InitFn>("deflateInit_");
    return next ? next(strm, level, version, stream_size) : Z_VERSION_ERROR;
}

int deflate(z_streamp strm, int flush)
{
    Stream* s = owned(strm);
    if (!s) {
        static const DeflateFn next = zlibFunction<DeflateFn>("deflate");
        return next ? next(strm, flush) : Z_STREAM_ERROR;
    }
    if (flush != Z_NO_FLUSH && flush != Z_FINISH)
        return Z_STREAM_ERROR;
    if (strm->avail_in > 0) {
        if (s->finished || !strm->next_in)
            return Z_STREAM_ERROR;
        s->input.insert(s->input.end(), strm->next_in, strm->next_in + strm->avail_in);
        strm->next_in += strm->avail_in;
        strm->total_in += strm->avail_in;
        strm->avail_in = 0;
    }
    if (flush == Z_NO_FLUSH)
        return Z_OK;
    if (!s->finished && !compressAll(*s))
        return Z_STREAM_ERROR;
    const size_t left = s->output.size() - s->delivered;
    if (left > 0 && strm->avail_out == 0)
        return Z_BUF_ERROR;
    const size_t n = std::min<size_t>(left, strm->avail_out);
    if (n > 0) {
        std::memcpy(strm->next_out, s->output.data() + s->delivered, n);
        strm->next_out += n;
        strm->avail_out -= uInt(n);
        strm->total_out += uLong(n);
        s->delivered += n;
    }
    return s->delivered == s->output.size() ? Z_STREAM_END : Z_OK;
}

int deflateEnd(z_streamp strm)
{
    if (Stream* s = owned(strm)) {
        tStreams.erase(std::find_if(tStreams.begin(), tStreams.end(), [s](const auto& p) { return p.get() == s; }));
        return Z_OK;
    }
    static const EndFn next = zlibFunction<EndFn>("deflateEnd");
    return next ? next(strm) : Z_STREAM_ERROR;
}

}  // extern "C"

#else

Scope::Scope() = default;
Scope::~Scope() = default;
WithoutLibdeflate::WithoutLibdeflate() = default;
WithoutLibdeflate::~WithoutLibdeflate() = default;
bool Active() { return false; }
void FilterNextStream(Filter) {}

QByteArray Compressed(const char* data, qsizetype size) { return ZlibCompressed(data, size); }

}  // namespace platform::PdfDeflate

#endif

namespace platform::PdfDeflate {

bool Inflated(const char* data, qsizetype size, QByteArray& out)
{
    out.clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    out.resize(std::max<qsizetype>(4096, size * 4));
    int ret = Z_OK;
    while (ret == Z_OK) {
        if (z.total_out == uLong(out.size()))
            out.resize(out.size() * 2);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
        z.avail_out = uInt(out.size() - qsizetype(z.total_out));
        ret = inflate(&z, Z_NO_FLUSH);
    }
    const bool ok = ret == Z_STREAM_END && z.avail_in == 0;
    out.resize(ok ? qsizetype(z.total_out) : 0);
    inflateEnd(&z);
    return ok;
}

}  // namespace platform::PdfDeflate
