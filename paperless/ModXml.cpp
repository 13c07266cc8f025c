#include "paperless/ModXml.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"

#include <QIODevice>

namespace ModXml {
namespace {

QIODevice* sOutput = nullptr;
qint16 sDepth = 0;
bool sFailed = false;

constexpr int kLineWrite = 10000;

// Writes one line at the current depth; reports under the primitive's procedure text.
void writeLine(const char* proc, const QByteArray& text)
{
    QByteArray line(sDepth > 0 ? sDepth : 0, '\t');
    line += text;
    line += "\r\n";
    Step(QStringLiteral("(Module) ModXml::Sub ") + QLatin1String(proc), kLineWrite, [&] {
        if (!sOutput) {
            sFailed = true;
            throw platform::Error(platform::err::BadFileMode, QStringLiteral("Bad file mode"));
        }
        if (sOutput->write(line) != line.size()) {
            sFailed = true;
            throw platform::Error(platform::err::DiskFull, sOutput->errorString());
        }
    });
}

}  // namespace

void SetOutput(QIODevice* device)
{
    sOutput = device;
    sFailed = false;
}

bool WriteFailed() { return sFailed; }

qint16 Depth() { return sDepth; }

void StartXml()
{
    sDepth = 0;
    writeLine("StartXml", QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

void OpenTag(const QString& tag)
{
    writeLine("OpenTag", '<' + tag.toUtf8() + '>');
    ++sDepth;
}

void WriteTag(const QString& tag, const QVariant& value)
{
    const QByteArray name = tag.toUtf8();
    writeLine("WriteTag", '<' + name + '>' + ConvThaiUTF8(value) + "</" + name + '>');
}

void CloseTag(const QString& tag)
{
    if (sDepth > 0)
        --sDepth;
    writeLine("CloseTag", "</" + tag.toUtf8() + '>');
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
    const QString text = MyFunc::dfStr(value);
    // The same rules as ConvThaiUTF8Char, applied to the whole text and encoded once.
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20)
            continue;
        switch (c) {
        case u'&': kept += QLatin1String("&amp;"); break;
        case u'\'': kept += QLatin1String("&apos;"); break;
        case u'"': kept += QLatin1String("&quot;"); break;
        case u'<': kept += QLatin1String("&lt;"); break;
        case u'>': kept += QLatin1String("&gt;"); break;
        case 0xA0: kept += QLatin1Char(' '); break;
        default: kept += ch; break;
        }
    }
    return kept.toUtf8();
}

}  // namespace ModXml
