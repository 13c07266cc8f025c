#include "support/MemoryFolders.h"

#include <QFileInfo>
#include <QtGlobal>

namespace testing_support {

void KeepTestFoldersInMemory()
{
    if (!qEnvironmentVariableIsEmpty("TMPDIR"))
        return;
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

}  // namespace testing_support
