#include "paperless/ModXml.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"

#include <QIODevice>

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

// A Latin-1 tag as bytes (tags are ASCII; anything else is encoded).
void appendTag(QByteArray& out, QLatin1String tag)
{
    for (const char ch : tag) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            out += QString(tag).toUtf8();
            return;
        }
    }
    out.append(tag.data(), tag.size());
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

// A value's text converted as ConvThaiUTF8 does, appended.
void appendConverted(QByteArray& out, QStringView text)
{
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    // Plain characters (printable ASCII without the escaped five) go in runs.
    const auto plain = [](char16_t u) {
        return u >= 0x20 && u < 0x80 && u != u'&' && u != u'\'' && u != u'"' && u != u'<' && u != u'>';
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (plain(c[i])) {
            qsizetype end = i + 1;
            while (end < n && plain(c[end]))
                ++end;
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            char* d = out.data() + at;
            for (; i < end; ++i)
                *d++ = char(c[i]);
            if (i == n)
                break;
        }
        const char16_t u = c[i];
        if (u < 0x80) {
            if (u < 0x20)
                continue;
            switch (u) {
            case u'&': out += "&amp;"; break;
            case u'\'': out += "&apos;"; break;
            case u'"': out += "&quot;"; break;
            case u'<': out += "&lt;"; break;
            case u'>': out += "&gt;"; break;
            default: out += char(u); break;
            }
        } else if (u == 0xA0) {
            out += ' ';
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(c[i + 1])) {
            const char32_t cp = QChar::surrogateToUcs4(u, c[++i]);
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            out += QString(QChar(u)).toUtf8();  // a lone half: as Qt encodes it
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
}

// Writes the line buffer, ended with CR LF; a failure is reported under the primitive's
// procedure text.
void writeLine(const char* proc)
{
    if (sBuffer) {
        sBuffer->append("\r\n", 2);
        return;
    }
    QByteArray& line = lineBuffer();
    line += "\r\n";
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
    QByteArray& line = startLine();
    line += '<';
    appendTag(line, tag);
    line += '>';
    writeLine("OpenTag");
    ++sDepth;
}

void WriteTag(QLatin1String tag, QStringView value)
{
    QByteArray& line = startLine();
    line += '<';
    appendTag(line, tag);
    line += '>';
    appendConverted(line, value);
    line += "</";
    appendTag(line, tag);
    line += '>';
    writeLine("WriteTag");
}

void CloseTag(QLatin1String tag)
{
    if (sDepth > 0)
        --sDepth;
    QByteArray& line = startLine();
    line += "</";
    appendTag(line, tag);
    line += '>';
    writeLine("CloseTag");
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
