#include "paperless/ModXml.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace ModXml {
namespace {

QIODevice* sOutput = nullptr;
QByteArray* sBuffer = nullptr;  // the output when it is a byte array
qint16 sDepth = 0;
bool sFailed = false;

constexpr int kLineWrite = 10000;

// The line being written, kept between lines so that its memory is reused.
QByteArray& lineBuffer()
{
    static QByteArray line;
    return line;
}

// Starts a line at the current depth: in the byte array output, or in the line buffer.
QByteArray& startLine()
{
    if (sBuffer) {
        sBuffer->append(sDepth > 0 ? sDepth : 0, '\t');
        return *sBuffer;
    }
    QByteArray& line = lineBuffer();
    line.resize(0);  // keeps the memory
    line.append(sDepth > 0 ? sDepth : 0, '\t');
    return line;
}

// A tag's UTF-8 bytes (tags are ASCII; anything else is encoded).
void appendTag(QByteArray& out, const QString& tag)
{
    for (const QChar ch : tag) {
        if (ch.unicode() >= 0x80) {
            out += tag.toUtf8();
            return;
        }
    }
    const qsizetype at = out.size();
    out.resize(at + tag.size());
    char* d = out.data() + at;
    for (const QChar ch : tag)
        *d++ = char(ch.unicode());
}

// The most bytes one UTF-16 unit of a value becomes ("&quot;").
constexpr qsizetype kMostBytesPerUnit = 6;

// A value's text converted as ConvThaiUTF8 does, written from d on (room for
// kMostBytesPerUnit bytes a unit); the end of what was written.
char* convertInto(char* d, QStringView text)
{
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    const auto put = [&](const char* s, qsizetype len) {
        std::memcpy(d, s, size_t(len));
        d += len;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i];
        if (u < 0x80) {
            if (u < 0x20)
                continue;
            switch (u) {
            case u'&': put("&amp;", 5); break;
            case u'\'': put("&apos;", 6); break;
            case u'"': put("&quot;", 6); break;
            case u'<': put("&lt;", 4); break;
            case u'>': put("&gt;", 4); break;
            default: *d++ = char(u); break;
            }
        } else if (u == 0xA0) {
            *d++ = ' ';
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(c[i + 1])) {
            const char32_t cp = QChar::surrogateToUcs4(u, c[++i]);
            *d++ = char(0xF0 | (cp >> 18));
            *d++ = char(0x80 | ((cp >> 12) & 0x3F));
            *d++ = char(0x80 | ((cp >> 6) & 0x3F));
            *d++ = char(0x80 | (cp & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            const QByteArray half = QString(QChar(u)).toUtf8();  // a lone half: as Qt encodes it
            put(half.constData(), std::min(half.size(), kMostBytesPerUnit));
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    return d;
}

// A value's text converted as ConvThaiUTF8 does, appended.
void appendConverted(QByteArray& out, QStringView text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size() * kMostBytesPerUnit);
    char* end = convertInto(out.data() + at, text);
    out.resize(end - out.constData());
}

// Whether a tag is ASCII (its bytes are its UTF-8).
bool isAscii(QLatin1String tag)
{
    for (const char ch : tag)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

// One whole line of ASCII tags written at once: the indentation, "<" open ">", the converted
// value, "</" close ">" (each part only when given) and CR LF; into the byte array output, or
// into the line buffer.
void putLine(QLatin1String open, const QStringView* value, QLatin1String close)
{
    QByteArray& out = sBuffer ? *sBuffer : lineBuffer();
    if (!sBuffer)
        out.resize(0);
    const qsizetype depth = sDepth > 0 ? sDepth : 0;
    const qsizetype at = out.size();
    out.resize(at + depth + open.size() + close.size() + 7 + (value ? value->size() * kMostBytesPerUnit : 0));
    char* d = out.data() + at;
    std::memset(d, '\t', size_t(depth));
    d += depth;
    if (!open.isEmpty()) {
        *d++ = '<';
        std::memcpy(d, open.data(), size_t(open.size()));
        d += open.size();
        *d++ = '>';
    }
    if (value)
        d = convertInto(d, *value);
    if (!close.isEmpty()) {
        *d++ = '<';
        *d++ = '/';
        std::memcpy(d, close.data(), size_t(close.size()));
        d += close.size();
        *d++ = '>';
    }
    *d++ = '\r';
    *d++ = '\n';
    out.resize(d - out.constData());
}

// Hands the line putLine made to the device output (nothing to do for the byte array); a failure
// is reported under the primitive's procedure text.
void sendLine(const char* proc);

// Writes the line buffer, ended with CR LF; a failure is reported under the primitive's
// procedure text.
void writeLine(const char* proc)
{
    if (sBuffer) {
        sBuffer->append("\r\n", 2);
        return;
    }
    lineBuffer() += "\r\n";
    sendLine(proc);
}

void sendLine(const char* proc)
{
    if (sBuffer)
        return;
    QByteArray& line = lineBuffer();
    if (sOutput && sOutput->write(line) == line.size())
        return;
    Step(QStringLiteral("(Module) ModXml::Sub ") + QLatin1String(proc), kLineWrite, [&] {
        sFailed = true;
        if (!sOutput)
            throw platform::Error(platform::err::BadFileMode, QStringLiteral("Bad file mode"));
        throw platform::Error(platform::err::DiskFull, sOutput->errorString());
    });
}

}  // namespace

void SetOutput(QIODevice* device)
{
    sOutput = device;
    sBuffer = nullptr;
    sFailed = false;
}

void SetOutputBuffer(QByteArray* buffer)
{
    sOutput = nullptr;
    sBuffer = buffer;
    sFailed = false;
}

bool WriteFailed() { return sFailed; }

qint16 Depth() { return sDepth; }

void StartXml()
{
    sDepth = 0;
    startLine() += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    writeLine("StartXml");
}

void OpenTag(const QString& tag)
{
    QByteArray& line = startLine();
    line += '<';
    line += tag.toUtf8();  // may carry attributes
    line += '>';
    writeLine("OpenTag");
    ++sDepth;
}

void WriteTag(const QString& tag, const QVariant& value)
{
    QByteArray& line = startLine();
    line += '<';
    appendTag(line, tag);
    line += '>';
    if (value.typeId() == QMetaType::QString)
        appendConverted(line, *static_cast<const QString*>(value.constData()));
    else
        appendConverted(line, MyFunc::dfStr(value));
    line += "</";
    appendTag(line, tag);
    line += '>';
    writeLine("WriteTag");
}

void CloseTag(const QString& tag)
{
    if (sDepth > 0)
        --sDepth;
    QByteArray& line = startLine();
    line += "</";
    appendTag(line, tag);
    line += '>';
    writeLine("CloseTag");
}

void OpenTag(QLatin1String tag)
{
    if (!isAscii(tag))
        return OpenTag(QString(tag));
    putLine(tag, nullptr, QLatin1String());
    sendLine("OpenTag");
    ++sDepth;
}

void WriteTag(QLatin1String tag, QStringView value)
{
    if (!isAscii(tag))
        return WriteTag(QString(tag), value.toString());
    putLine(tag, &value, tag);
    sendLine("WriteTag");
}

void CloseTag(QLatin1String tag)
{
    if (!isAscii(tag))
        return CloseTag(QString(tag));
    if (sDepth > 0)
        --sDepth;
    putLine(QLatin1String(), nullptr, tag);
    sendLine("CloseTag");
}

QByteArray ConvThaiUTF8Char(char32_t c)
{
    if (c < 0x20)
        return QByteArray();
    switch (c) {
    case U'&': return QByteArrayLiteral("&amp;");
    case U'\'': return QByteArrayLiteral("&apos;");
    case U'"': return QByteArrayLiteral("&quot;");
    case U'<': return QByteArrayLiteral("&lt;");
    case U'>': return QByteArrayLiteral("&gt;");
    case 0xA0: return QByteArrayLiteral(" ");
    default: break;
    }
    return QString::fromUcs4(&c, 1).toUtf8();
}

QByteArray ConvThaiUTF8(const QVariant& value)
{
    // The same rules as ConvThaiUTF8Char, applied to the whole text.
    QByteArray out;
    appendConverted(out, MyFunc::dfStr(value));
    return out;
}

}  // namespace ModXml
