#include "paperless/DocumentFile.h"

#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

DocumentFile::DocumentFile(const QString& path) : mPath(path), mTemp(path + QStringLiteral(".part")) {}

DocumentFile::~DocumentFile()
{
    if (!mDone) {
        mTemp.close();
        mTemp.remove();
    }
}

bool DocumentFile::open() { return mTemp.open(QIODevice::WriteOnly | QIODevice::Truncate); }

bool DocumentFile::commit()
{
    mTemp.close();
    if (mTemp.error() != QFileDevice::NoError)
        return false;
    if (QFileInfo::exists(mPath) && !QFile::remove(mPath)) {
        mError = QStringLiteral("Cannot replace %1").arg(mPath);
        return false;
    }
    if (!mTemp.rename(mPath)) {
        mError = QStringLiteral("Cannot rename to %1: %2").arg(mPath, mTemp.errorString());
        return false;
    }
    mDone = true;
    return true;
}

bool DocumentFile::SyncFolder(const QString& folder)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
#else
    Q_UNUSED(folder);
    return true;
#endif
}
