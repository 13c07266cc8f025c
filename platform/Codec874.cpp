#include "platform/Codec874.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

// Qt's ICU backend knows "windows-874"; TIS-620 is the same table without the few
// Windows additions, used when the ICU name is missing.
QString FromAnsi(const QByteArray& bytes)
{
    QStringDecoder dec("windows-874");
    if (!dec.isValid())
        dec = QStringDecoder("TIS-620");
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QByteArray ToAnsi(const QString& text)
{
    QStringEncoder enc("windows-874");
    if (!enc.isValid())
        enc = QStringEncoder("TIS-620");
    if (!enc.isValid())
        return text.toLatin1();
    return enc.encode(text);
}

}  // namespace platform
