#include "support/MemoryFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtGlobal>

namespace testing_support {

void KeepTestFoldersInMemory()
{
    if (!qEnvironmentVariableIsEmpty("TMPDIR"))
        return;
    const QString memory = QStringLiteral("/dev/shm");
    const QFileInfo folder(memory);
    // Room for the folders of as many tests as run at once (a container's small default is not).
    constexpr qint64 kRoom = qint64(2) << 30;
    if (folder.isDir() && folder.isWritable() && QStorageInfo(memory).bytesAvailable() >= kRoom)
        qputenv("TMPDIR", QFile::encodeName(memory));
}

}  // namespace testing_support
