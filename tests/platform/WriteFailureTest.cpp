// Why a file cannot be written when its folder is missing: a folder the user could make is
// missing; one the user may not make (its parent refuses new entries) is told as that missing
// right, naming the folder and where it would go. The superuser may write into a read-only
// folder: run as the superuser, the test runs once more as an unprivileged user
// (support/Unprivileged.h), where the read-only cases apply.
#include "platform/WriteFailure.h"
#include "support/TestEnv.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>

namespace {

class WriteFailureTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        QDir().mkpath(path(QStringLiteral("readonly")));
        QFile::setPermissions(path(QStringLiteral("readonly")), QFile::ReadOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        QFile::setPermissions(path(QStringLiteral("readonly")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TestEnv::TearDown();
    }
    QString shown(const char* name) const { return QDir::toNativeSeparators(path(QString::fromUtf8(name))); }
};

TEST_F(WriteFailureTest, AFolderThatCannotBeMadeNamesTheMissingRight)
{
    const bool superuser = testing_support::RunsAsSuperuser();
    const struct {
        const char* file;   // under the test folder
        bool readOnlyCase;  // the superuser may write there: only the unprivileged run sees it
        QString reason;
    } cases[] = {
        {"customer/A.PDF", false, QStringLiteral(u"ไม่มีโฟลเดอร์ ") + shown("customer")},
        {"customer/sub/A.PDF", false, QStringLiteral(u"ไม่มีโฟลเดอร์ ") + shown("customer/sub")},
        {"readonly/customer/A.PDF", true,
         QStringLiteral(u"ไม่มีสิทธิ์สร้างโฟลเดอร์ ") + shown("readonly/customer") + QStringLiteral(u" ในโฟลเดอร์ ")
             + shown("readonly")},
        {"readonly/customer/sub/A.PDF", true,
         QStringLiteral(u"ไม่มีสิทธิ์สร้างโฟลเดอร์ ") + shown("readonly/customer") + QStringLiteral(u" ในโฟลเดอร์ ")
             + shown("readonly")},
        {"readonly/A.PDF", true, QStringLiteral(u"ไม่มีสิทธิ์เขียนไฟล์ในโฟลเดอร์ ") + shown("readonly")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.readOnlyCase && superuser)
            continue;
        const QString file = path(QString::fromUtf8(c.file));
        EXPECT_EQ(platform::WriteFailureReason(file).toStdString(), c.reason.toStdString());
        EXPECT_EQ(platform::WriteFailureText(file).toStdString(),
                  platform::FileNotWrittenText(file, c.reason).toStdString());
    }
    if (superuser)
        testing_support::RunCurrentTestUnprivileged();
}

}  // namespace
