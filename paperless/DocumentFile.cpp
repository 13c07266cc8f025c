#include "paperless/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#endif

DocumentFile::DocumentFile(const QString& path) : mPath(path), mTemp(path + QStringLiteral(".part")) {}

DocumentFile::~DocumentFile()
{
    if (mDone)
        return;
    if (mWhole) {
        QFile::remove(mTemp.fileName());
        return;
    }
    mTemp.close();
    mTemp.remove();
}

bool DocumentFile::writeWhole(const QByteArray& bytes, bool flushed)
{
#ifdef Q_OS_UNIX
    mWhole = true;
    const QByteArray part = QFile::encodeName(mTemp.fileName());
    const auto fail = [&](int code) {
        mError = QStringLiteral(u"บันทึกไฟล์ %1 ไม่สำเร็จ : %2")
                     .arg(QDir::toNativeSeparators(mPath) + QStringLiteral(".part"), FailureText(code));
        return false;
    };
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(code);
        }
        done += n;
    }
    if (flushed && ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    if (::close(fd) != 0)
        return fail(errno);
    return true;
#else
    return open() && mTemp.write(bytes) == bytes.size() && (!flushed || mTemp.flush());
#endif
}

bool DocumentFile::WriteWhole(const QString& path, const QByteArray& bytes, QString* error, bool flushed)
{
    DocumentFile file(path);
    const bool written = file.writeWhole(bytes, flushed) && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool DocumentFile::WriteWholeFlushed(const QString& path, const QByteArray& bytes, QString* error)
{
    return WriteWhole(path, bytes, error, true);
}

bool DocumentFile::open() { return mTemp.open(QIODevice::WriteOnly | QIODevice::Truncate); }

bool DocumentFile::commit()
{
#ifdef Q_OS_UNIX
    if (mWhole) {
        // rename() puts the file in place over one of the same name in one step.
        if (::rename(QFile::encodeName(mTemp.fileName()).constData(), QFile::encodeName(mPath).constData()) != 0) {
            mError = QStringLiteral(u"เปลี่ยนชื่อไฟล์เป็น %1 ไม่สำเร็จ : %2")
                         .arg(QDir::toNativeSeparators(mPath), FailureText(errno));
            return false;
        }
        mDone = true;
        return true;
    }
#endif
    mTemp.close();
    if (mTemp.error() != QFileDevice::NoError)
        return false;
    if (QFileInfo::exists(mPath) && !QFile::remove(mPath)) {
        mError = QStringLiteral(u"แทนที่ไฟล์ %1 ไม่สำเร็จ").arg(QDir::toNativeSeparators(mPath));
        return false;
    }
    if (!mTemp.rename(mPath)) {
        mError =
            QStringLiteral(u"เปลี่ยนชื่อไฟล์เป็น %1 ไม่สำเร็จ : %2").arg(QDir::toNativeSeparators(mPath), mTemp.errorString());
        return false;
    }
    mDone = true;
    return true;
}

bool DocumentFile::keep()
{
    if (!mWhole) {
        mTemp.close();
        if (mTemp.error() != QFileDevice::NoError)
            return false;
    }
    mDone = true;
    return true;
}

namespace {

#ifdef Q_OS_UNIX
bool failWith(QString* why, int code)
{
    if (why)
        *why = DocumentFile::FailureText(code);
    return false;
}

// The test's look at the steps of putting a file in place (none in the program).
std::function<void(const char*, const QString&)>& placingHook()
{
    static std::function<void(const char*, const QString&)> hook;
    return hook;
}

void placingStep(const char* step, const QByteArray& target)
{
    if (placingHook())
        placingHook()(step, QFile::decodeName(target));
}
#endif

}  // namespace

QString DocumentFile::FailureText(int code)
{
    switch (code) {
#ifdef EEXIST
    case EEXIST: return QStringLiteral(u"มีไฟล์ชื่อนี้อยู่ในโฟลเดอร์แล้ว");
#endif
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral(u"พื้นที่ในดิสก์เต็ม");
    case EIO: return QStringLiteral(u"อ่านหรือเขียนดิสก์ไม่สำเร็จ (ดิสก์หรือเครือข่ายมีปัญหา)");
    case EACCES:
    case EPERM: return QStringLiteral(u"ไม่มีสิทธิ์เขียนในโฟลเดอร์นี้");
    case EROFS: return QStringLiteral(u"ดิสก์นี้เขียนไม่ได้ (อ่านได้อย่างเดียว)");
    case ENOENT:
    case ENOTDIR: return QStringLiteral(u"ไม่พบไฟล์หรือโฟลเดอร์");
    default: return QStringLiteral(u"ระบบแจ้งข้อผิดพลาดหมายเลข %1").arg(code);
    }
}

bool DocumentFile::RenameNoReplace(const QString& from, const QString& to, QString* why)
{
#if defined(Q_OS_WIN)
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()), 0)
        != 0)
        return true;
    const DWORD code = GetLastError();
    if (why)
        *why = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS
                   ? QStringLiteral(u"มีไฟล์ชื่อนี้อยู่ในโฟลเดอร์แล้ว")
                   : QStringLiteral(u"ระบบแจ้งว่า ") + qt_error_string(int(code));
    return false;
#elif defined(Q_OS_UNIX)
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        placingStep("placed", target);
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
        return failWith(why, errno);
#endif
    // A file system without an exclusive rename (shares, FAT): a look that the name is free, then
    // one rename. Nothing is ever made under the final name before the whole file goes there (an
    // empty file under a "*.xml" name would be a document to a VAN program, which takes it at once
    // or reads it and then deletes the name, the whole file with it). No claim under another name
    // is needed between the look and the rename either: only a send run puts documents in place,
    // inside a unit that holds the send lock (one writer at a time), and a VAN program only takes
    // files away. Nor is a hard link made: a stop between a link and the removal of the source
    // would leave the document twice. A stop at any step leaves the partial file beside its name
    // (never left: the next run settles it) or the whole file in place, and nothing else.
    placingStep("look", target);
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0)
        return failWith(why, EEXIST);
    if (errno != ENOENT)
        return failWith(why, errno);
    placingStep("rename", target);
    if (::rename(source.constData(), target.constData()) != 0)
        return failWith(why, errno);
    placingStep("placed", target);
    return true;
#else
    if (QFile::exists(to)) {
        if (why)
            *why = QStringLiteral(u"มีไฟล์ชื่อนี้อยู่ในโฟลเดอร์แล้ว");
        return false;
    }
    QFile file(from);
    if (file.rename(to))
        return true;
    if (why)
        *why = QStringLiteral(u"ระบบแจ้งว่า ") + file.errorString();
    return false;
#endif
}

void DocumentFile::SetPlacingHook(std::function<void(const char* step, const QString& target)> hook)
{
#ifdef Q_OS_UNIX
    placingHook() = std::move(hook);
#else
    Q_UNUSED(hook);
#endif
}

bool DocumentFile::SyncFile(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#elif defined(Q_OS_WIN)
    // The file's own buffers reach the disk only by the system's flush (QFile::flush empties Qt's).
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                    GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool synced = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return synced;
#else
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.flush();
#endif
}

#ifdef Q_OS_UNIX
namespace {
// Opens a folder and runs one flush on it: false where it cannot be opened or the flush failed.
bool FlushOnFolder(const QString& folder, int (*flush)(int))
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = flush(fd) == 0;
    ::close(fd);
    return flushed;
}
}  // namespace
#endif

bool DocumentFile::SyncFolder(const QString& folder)
{
#ifdef Q_OS_LINUX
    return FlushOnFolder(folder, ::syncfs);
#else
    Q_UNUSED(folder);
    return true;
#endif
}

bool DocumentFile::SyncNames(const QString& folder)
{
#ifdef Q_OS_UNIX
    return FlushOnFolder(folder, ::fsync);
#else
    // Elsewhere the system offers no wait on a folder's names: the file's own flush is what there is.
    Q_UNUSED(folder);
    return true;
#endif
}

std::optional<DocumentFile::FolderNames> DocumentFile::ReadFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return std::nullopt;
    FolderNames names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            errno = 0;
            continue;
        }
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // What the name leads to; a link that leads nowhere is not there.
            struct stat st {};
            if (::stat((path + '/' + name).constData(), &st) != 0) {
                errno = 0;
                continue;
            }
            file = S_ISREG(st.st_mode);
        }
        (file ? names.files : names.others).insert(QFile::decodeName(name));
        errno = 0;
    }
    const bool read = errno == 0;
    ::closedir(dir);
    if (!read)
        return std::nullopt;
    return names;
#else
    Q_UNUSED(folder);
    return std::nullopt;
#endif
}
