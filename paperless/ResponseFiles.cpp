// Names, retries and safe copies of response files.
#include "paperless/ResponseFiles.h"

#include "core/MyFuncFiles.h"
#include "paperless/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ResponseFiles {
namespace {

// Process-wide holder of the wait that Retry runs between tries. It starts as an empty function,
// which Retry takes as the 2-second sleep.
std::function<void()>& RetryWait()
{
    static std::function<void()> wait;
    return wait;
}

}  // namespace

QString FileStamp(const QString& fileName)
{
    // Eight fields mean exactly seven "_": "a_b_c_d_e_f_20240131120500_h.xml" gives
    // "2024-01-31T12:05:00". The digits themselves are not checked here.
    const QStringList fields = MyFunc::Split(fileName, QStringLiteral("_"), -1, MyFunc::vbBinaryCompare);
    if (fields.size() != 8)
        return QString();
    const QString s = fields.at(6);
    return s.mid(0, 4) + QLatin1Char('-') + s.mid(4, 2) + QLatin1Char('-') + s.mid(6, 2) + QLatin1Char('T')
           + s.mid(8, 2) + QLatin1Char(':') + s.mid(10, 2) + QLatin1Char(':') + s.mid(12, 2);
}

QString CleanFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString clean;
    clean.reserve(name.size());
    for (QChar c : name)
        if (c.unicode() >= 32 && !forbidden.contains(c))
            clean += c;
    // Starts true, so a name left empty by the cleaning also becomes "_". Names such as "." and
    // ".." would point at a folder instead of a file.
    bool onlyDots = true;
    for (QChar c : clean)
        onlyDots = onlyDots && c == QLatin1Char('.');
    return onlyDots ? QStringLiteral("_") : clean;
}

QString BackupName(const QString& fileName, const QString& extension)
{
    QString ext = extension.trimmed();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // Reached with an empty extension for blanks and also for a lone ".", whose dot was just
    // dropped.
    if (ext.isEmpty())
        return CleanFileName(fileName);
    // The first dot counts, not the last: "a.b.xml" with "bak" becomes "a.bak", and "a" becomes
    // "a.bak" too.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    return CleanFileName(dot < 0 ? fileName + QLatin1Char('.') + ext : fileName.left(dot + 1) + ext);
}

QString PdfFileName(const QString& refno, const QString& decNo, const QString& taxId, const QDateTime& at,
                    const QString& statusCode)
{
    // The name depends on the arguments alone, so a caller passing the same moment again gets the
    // same name and replaces the earlier file.
    return CleanFileName(refno.trimmed() + QLatin1Char('_') + decNo.trimmed() + QLatin1Char('_') + taxId
                         + QLatin1Char('_') + at.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('_')
                         + statusCode.left(2));
}

QString DropTrailingSeparator(const QString& folder)
{
    // One separator goes, since JoinPath puts one back: "/" becomes "", which JoinPath turns into
    // "/name".
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder.left(folder.size() - 1);
    return folder;
}

QString JoinPath(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

bool Retry(const std::function<bool()>& op)
{
    for (int i = 1; i <= kTries; ++i) {
        if (op())
            return true;
        // No wait follows the last try: eleven failures cost ten waits, 20 seconds with the
        // default wait.
        if (i < kTries) {
            if (RetryWait()) {
                RetryWait()();
            } else {
                // The thread waits: no window event runs meanwhile (nothing the user does joins
                // what the caller is doing).
                QThread::msleep(2000);
            }
        }
    }
    return false;
}

void SetRetryWait(std::function<void()> wait) { RetryWait() = std::move(wait); }

namespace {

bool WriteFlushed(const QByteArray& bytes, const QString& target)
{
#ifdef Q_OS_UNIX
    // Not QSaveFile: on Linux it gives its unnamed file a name drawn at random before the rename,
    // and a stop between the two leaves that name in the customer's folder for good.
    return DocumentFile::WriteWholeFlushed(target, bytes);
#else
    QSaveFile out(target);
    // Without this, QSaveFile could write straight into the target where it cannot create its
    // temporary file, and a stop midway would leave a half-written target.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        // A short write drops the temporary file, so an existing target keeps its old content.
        out.cancelWriting();
        return false;
    }
    return out.commit();
#endif
}

}  // namespace

bool CopyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // readAll hands back what it got before an error; unchecked, a partial read would replace a
    // good target.
    if (in.error() != QFileDevice::NoError)
        return false;
    return WriteFlushed(bytes, target);
}

bool WriteForFlush(const QByteArray& content, const QString& target)
{
#ifdef Q_OS_LINUX
    return DocumentFile::WriteWhole(target, content);
#else
    // Reached on other Unix systems too, where WriteFlushed takes its DocumentFile branch.
    return WriteFlushed(content, target);
#endif
}

bool ReadWhole(const QString& path, QByteArray* content)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    QByteArray bytes;
    qsizetype done = 0;
    // One byte more than the size: a read that fills it less has met the end of the file.
    qsizetype room = ok && st.st_size > 0 ? qsizetype(st.st_size) + 1 : 4096;
    // A regular file of 100 bytes gets room for 101; the read returns 100, less than the room, and
    // the loop ends after one read. Had it grown, the full 101 would lead to another round with
    // room for 4096.
    while (ok) {
        bytes.resize(done + room);
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(room));
        if (n < 0) {
            // A read interrupted by a signal is repeated with the same room; another error ends
            // the loop with ok false.
            ok = errno == EINTR;
            continue;
        }
        done += n;
        // For something other than a regular file, such as a pipe, a short read does not mean the
        // end; there it takes a read of 0 bytes.
        if (n < room && (n == 0 || S_ISREG(st.st_mode)))
            break;
        room = std::max<qsizetype>(room, 4096);
    }
    ::close(fd);
    if (!ok)
        return false;
    // The buffer was sized for the room offered, so the unread tail is cut off.
    bytes.truncate(done);
    *content = std::move(bytes);
    return true;
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *content = file.readAll();
    return file.error() == QFileDevice::NoError;
#endif
}

QVector<bool> RemoveFiles(const QStringList& paths)
{
    QVector<char> gone(paths.size(), 0);  // char: each worker writes its own element
    // Shared counter that hands each index to one worker, so no path is deleted twice and no two
    // workers write the same element.
    std::atomic<qsizetype> next{0};
#ifdef Q_OS_UNIX
    // The system's names are made here: a worker only calls the system, allocating nothing (no
    // memory pool of its own, no file object tied to a thread made for it).
    QList<QByteArray> names;
    names.reserve(paths.size());
    for (const QString& path : paths)
        names.append(QFile::encodeName(path));
    const auto work = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++) {
            struct stat st {};
            // A file already deleted by someone else counts as gone: unlink fails, but stat no
            // longer finds it.
            gone[i] = ::unlink(names.at(i).constData()) == 0 || ::stat(names.at(i).constData(), &st) != 0;
        }
    };
#else
    const auto work = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++)
            gone[i] = QFile::remove(paths.at(i)) || !QFile::exists(paths.at(i));
    };
#endif
    constexpr qsizetype kFilesPerWorker = 16;
    constexpr qsizetype kMostWorkers = 8;
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread is a worker as well: 15 paths start no thread, 40
    // start two (40 / 16 + 1 = 3 workers), and 112 or more start seven.
    for (qsizetype w = 1; w < std::min(kMostWorkers, paths.size() / kFilesPerWorker + 1); ++w)
        workers.emplace_back(work);
    work();
    // The workers hold references to this function's locals, so they must end before the results
    // are read and the function returns.
    for (std::thread& t : workers)
        t.join();
    QVector<bool> result;
    result.reserve(paths.size());
    for (char g : gone)
        result.append(g != 0);
    return result;
}

QString FreeNameIn(const QString& folder, const QString& fileName)
{
    // An earlier file of the same name stays: a new one takes the first free counter.
    const QString name = CleanFileName(fileName);
    QString target = JoinPath(folder, name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts no extension: ".xml" becomes ".xml_1", while "a.b.xml" becomes
    // "a.b_1.xml".
    const QString stem = dot > 0 ? name.left(dot) : name, ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1; QFileInfo::exists(target); ++n) {
        // Checked after "_9999" was found taken, so that name is still tried.
        if (n > 9999)
            return QString();
        target = JoinPath(folder, stem + QStringLiteral("_%1").arg(n) + ext);
    }
    return target;
}

bool MoveToErrorFolder(const QString& path)
{
    const QFileInfo info(path);
    const QString errorFolder = JoinPath(info.absolutePath(), QStringLiteral("error"));
    if (!QFileInfo(errorFolder).isDir() && !QDir().mkdir(errorFolder))
        return false;
    const QString target = FreeNameIn(errorFolder, info.fileName());
    if (target.isEmpty() || !CopyReplacing(path, target))
        return false;
    // When this removal fails, the result is false although the copy already stands in the error
    // folder.
    return QFile::remove(path);
}

}  // namespace ResponseFiles
