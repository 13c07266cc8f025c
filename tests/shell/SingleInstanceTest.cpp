// The one-copy lock of a workstation and user: each workstation's lock lies in the program folder
// under a name of its own, whatever characters the workstation's name holds.
#include "platform/ProgramFolder.h"
#include "shell/SingleInstance.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <iterator>

namespace {

class SingleInstanceTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        shell::ReleaseInstanceLock();
        shell::InstanceWorkstation = mThisWorkstation;
        TestEnv::TearDown();
    }
    const std::function<QString()> mThisWorkstation = shell::InstanceWorkstation;
};

TEST_F(SingleInstanceTest, EachWorkstationsLockLiesInTheProgramFolderUnderItsOwnName)
{
    const QString names[] = {QStringLiteral("PC1"),          QStringLiteral("pc1.office"),
                             QStringLiteral("pc1%2Eoffice"), QStringLiteral("../PC1"),
                             QStringLiteral("PC1/.."),       QStringLiteral("C:\\PC1"),
                             QString::fromUtf16(u"เครื่อง1"),  QString()};
    QSet<QString> paths;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        shell::InstanceWorkstation = [&] { return name; };
        const QString lock = shell::InstanceLockPath();
        EXPECT_EQ(QFileInfo(lock).absolutePath(), QFileInfo(folder()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(lock).fileName().startsWith(platform::ExeName() + QLatin1Char('.')));
        EXPECT_TRUE(lock.endsWith(QStringLiteral(".lock")));
        paths.insert(lock);
        // The lock can be taken under that name.
        EXPECT_FALSE(shell::AnotherCopyRunning());
        EXPECT_TRUE(QFileInfo::exists(lock));
    }
    EXPECT_EQ(paths.size(), int(std::size(names)));
}

}  // namespace
