#include "platform/WriteFailure.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString WriteFailureReason(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const auto shown = [](const QString& p) { return QDir::toNativeSeparators(p); };
    if (!QFileInfo(folder).isDir()) {
        // The nearest part of the path that exists tells whether the folder is missing or a file
        // stands where one of its folders should be.
        QString part = folder;
        QString missing;  // the first folder of the path that is not there
        while (!QFileInfo::exists(part)) {
            const QString up = QFileInfo(part).absolutePath();
            if (up == part)
                break;
            missing = part;
            part = up;
        }
        if (QFileInfo::exists(part) && !QFileInfo(part).isDir())
            return shown(part) + QStringLiteral(u" เป็นไฟล์ ไม่ใช่โฟลเดอร์");
        // A folder the user may not write cannot take the missing one: that right is what lacks.
        if (!missing.isEmpty() && QFileInfo(part).isDir() && !QFileInfo(part).isWritable())
            return QStringLiteral(u"ไม่มีสิทธิ์สร้างโฟลเดอร์ ") + shown(missing) + QStringLiteral(u" ในโฟลเดอร์ ")
                   + shown(part);
        return QStringLiteral(u"ไม่มีโฟลเดอร์ ") + shown(folder);
    }
    if (file.isDir())
        return QStringLiteral(u"มีโฟลเดอร์ชื่อเดียวกับไฟล์นี้อยู่แล้ว");
    if (!QFileInfo(folder).isWritable())
        return QStringLiteral(u"ไม่มีสิทธิ์เขียนไฟล์ในโฟลเดอร์ ") + shown(folder);
    return QString();
}

QString WriteFailureText(const QString& path, const QString& detail)
{
    QString reason = WriteFailureReason(path);
    if (reason.isEmpty()) {
        reason = QStringLiteral(u"เขียนลงดิสก์ไม่สำเร็จ");
        if (!detail.isEmpty())
            reason += QStringLiteral(" (") + detail + QLatin1Char(')');
    }
    return FileNotWrittenText(path, reason);
}

QString FileNotWrittenText(const QString& path, const QString& reason)
{
    return QStringLiteral(u"บันทึกไฟล์ ") + QDir::toNativeSeparators(path) + QStringLiteral(u" ไม่ได้\r\nเพราะ ") + reason;
}

QString PickerStartFolder(const QString& remembered, const QString& fallback)
{
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : fallback;
}

}  // namespace platform
