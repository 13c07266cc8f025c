// Files the reports cannot write are told: the transaction report's workbook, the PDF that stands
// in for a printer and the declaration list's workbook, each into a folder that is gone, a file in
// place of a folder, a path under a file, a folder where the file would go, and a read-only
// folder. The message names the file and the reason; nothing is left behind, and the folder is not
// remembered for the next time. The superuser may write into a read-only folder: run as the
// superuser, each test runs once more as an unprivileged user (support/Unprivileged.h), where
// that case applies.
#include "reports/ReportsFixture.h"
#include "platform/UserSettings.h"
#include "platform/WriteFailure.h"
#include "reports/TransReportWorkbook.h"
#include "reports/windows/frmPrnDoc3.h"
#include "reports/windows/frmSaveCSV.h"
#include "reports/windows/frmTransReport.h"
#include "support/Unprivileged.h"
#include "ui/PrintOutput.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using testing_support::Prompt;

struct FolderCase {
    const char* what;
    const char* folder;      // where the user chose to write, under the test folder
    const char* reasonPart;  // the reason's words, with the part of the path that stands in the way
    const char* blocker;     // that part, under the test folder ("" for the folder itself)
    bool offeredAgain;       // the folder is still a folder: the picker starts there next time
};

const FolderCase kCases[] = {
    {"a folder that is gone", "gone", "ไม่มีโฟลเดอร์ ", "gone", false},
    {"a file in place of the folder", "afile", " เป็นไฟล์ ไม่ใช่โฟลเดอร์", "afile", false},
    {"a path under a file", "afile/sub", " เป็นไฟล์ ไม่ใช่โฟลเดอร์", "afile", false},
    {"a folder where the file goes", "taken", "มีโฟลเดอร์ชื่อเดียวกับไฟล์นี้อยู่แล้ว", "", true},
    {"a read-only folder", "readonly", "ไม่มีสิทธิ์เขียนไฟล์ในโฟลเดอร์ ", "readonly", true},
};

class FileFailuresTest : public reports_test::ReportsEnv {
protected:
    void SetUp() override
    {
        ReportsEnv::SetUp();
        writeFile(QStringLiteral("afile"), "not a folder");
        QDir().mkpath(path(QStringLiteral("readonly")));
        QFile::setPermissions(path(QStringLiteral("readonly")), QFile::ReadOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        QFile::setPermissions(path(QStringLiteral("readonly")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ReportsEnv::TearDown();
    }
    // Whether a case can fail for this user: the system lets the superuser write into a
    // read-only folder (the run as an unprivileged user covers that case).
    static bool applies(const FolderCase& c)
    {
        return QByteArray(c.folder) != "readonly" || !testing_support::RunsAsSuperuser();
    }
    // As the superuser, the test once more as an unprivileged user.
    static void alsoUnprivileged()
    {
        if (testing_support::RunsAsSuperuser())
            testing_support::RunCurrentTestUnprivileged();
    }
    // The file the user chose in the case's folder; for the folder-at-the-file's-name case that
    // folder is made.
    QString chosenFile(const FolderCase& c, const QString& name)
    {
        const QString file = path(QString::fromUtf8(c.folder) + QLatin1Char('/') + name);
        if (QByteArray(c.folder) == "taken")
            QDir().mkpath(file);
        return file;
    }
    // The message names the file and the reason, with the part of the path in the way.
    void expectTold(const QString& text, const FolderCase& c, const QString& file)
    {
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reasonPart))) << text.toStdString();
        if (*c.blocker) {
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path(QString::fromUtf8(c.blocker))) + QLatin1Char(' '))
                        || text.endsWith(QDir::toNativeSeparators(path(QString::fromUtf8(c.blocker)))))
                << text.toStdString();
        }
    }
};

TEST_F(FileFailuresTest, TheReasonNamesWhatStandsInTheWay)
{
    for (const FolderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        if (!applies(c))
            continue;
        const QString file = chosenFile(c, QStringLiteral("book.xlsx"));
        const QString text = platform::WriteFailureText(file);
        EXPECT_TRUE(text.startsWith(QStringLiteral(u"บันทึกไฟล์ ") + QDir::toNativeSeparators(file)));
        expectTold(text, c, file);
    }
    // A folder that takes files: no reason on the disk, the system's words after a general one.
    const QString fine = path(QStringLiteral("book.xlsx"));
    EXPECT_TRUE(platform::WriteFailureReason(fine).isEmpty());
    EXPECT_TRUE(platform::WriteFailureText(fine, QStringLiteral("No space left on device"))
                    .endsWith(QStringLiteral(u"เขียนลงดิสก์ไม่สำเร็จ (No space left on device)")));
    // The picker starts in the remembered folder only while it is a folder.
    EXPECT_EQ(platform::PickerStartFolder(path(QStringLiteral("readonly")), QStringLiteral("/fallback")),
              path(QStringLiteral("readonly")));
    for (const char* gone : {"gone", "afile", "afile/sub", ""})
        EXPECT_EQ(platform::PickerStartFolder(gone[0] ? path(QString::fromUtf8(gone)) : QString(),
                                              QStringLiteral("/fallback")),
                  QStringLiteral("/fallback"))
            << gone;
    alsoUnprivileged();
}

TEST_F(FileFailuresTest, AWorkbookThatCannotBeWrittenIsTold)
{
    own().Execute(QStringLiteral("insert into tblLogSent (transno, item, senddate, decno, cmcode, remark) "
                                 "values ('X1', 1, '2026-12-12', 'DX1', 'C1', '')"));
    const auto opener = reports::OpenWorkbookFile;
    int opened = 0;
    reports::OpenWorkbookFile = [&](const QString&, const std::function<void()>&) { ++opened; };
    const QString key[] = {QStringLiteral("WEXIL"), QStringLiteral("TRANSREPORT"), QStringLiteral("EXPORTDIR")};
    for (const FolderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        if (!applies(c))
            continue;
        // The folder was remembered from an earlier export and has changed since.
        const QString remembered = path(QString::fromUtf8(c.folder));
        platform::SaveSetting(key[0], key[1], key[2], QDir::toNativeSeparators(remembered));
        frmTransReport w;
        w.dtpStart->setDate(QDate(2026, 12, 12));
        w.dtpEnd->setDate(QDate(2026, 12, 12));
        const QString file = chosenFile(c, QStringLiteral("transactions.xlsx"));
        prompter->clear();
        prompter->answerPath(file);
        w.cmdExport->click();
        ASSERT_EQ(prompter->prompts.size(), 2) << prompter->texts().join(u" | ").toStdString();
        // A remembered folder that is no longer a folder is not offered: the program's folder is.
        EXPECT_EQ(prompter->prompts[0].kind, Prompt::SaveFile);
        EXPECT_EQ(QFileInfo(prompter->prompts[0].text).absolutePath(), c.offeredAgain ? remembered : folder());
        EXPECT_EQ(prompter->prompts[1].kind, Prompt::Message);
        EXPECT_EQ(prompter->prompts[1].icon(), platform::mb::Critical);
        expectTold(prompter->prompts[1].text, c, file);
        EXPECT_FALSE(QFileInfo(file).isFile());
        EXPECT_EQ(platform::GetSetting(key[0], key[1], key[2]), QDir::toNativeSeparators(remembered));
        // Nothing of the attempt is left in a folder that exists.
        if (QFileInfo(remembered).isDir()) {
            EXPECT_EQ(QDir(remembered).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
    }
    EXPECT_EQ(opened, 0);
    reports::OpenWorkbookFile = opener;
    alsoUnprivileged();
}

TEST_F(FileFailuresTest, APdfThatCannotBeWrittenIsToldWithThePrintersCode)
{
    addDeclaration(QStringLiteral("P1"), QStringLiteral("DP1"), QStringLiteral("THB"), 1, {reports_test::LineSpec{}});
    const auto installed = PrintOutput::PrinterInstalled;
    PrintOutput::PrinterInstalled = [] { return false; };
    const QString key[] = {QStringLiteral("WEXIL"), QStringLiteral("PRINT"), QStringLiteral("PDFDIR")};
    for (const FolderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        if (!applies(c))
            continue;
        const QString remembered = path(QString::fromUtf8(c.folder));
        platform::SaveSetting(key[0], key[1], key[2], QDir::toNativeSeparators(remembered));
        frmPrnDoc3 w;
        w.Form_Load();
        w.mTransno = QStringLiteral("P1");
        ASSERT_TRUE(w.Form_Activate());
        const QString file = chosenFile(c, QStringLiteral("form.pdf"));
        prompter->clear();
        prompter->answerPath(file);
        w.cmdPrint->click();
        ASSERT_EQ(prompter->prompts.size(), 2) << prompter->texts().join(u" | ").toStdString();
        EXPECT_EQ(QFileInfo(prompter->prompts[0].text).absolutePath(), c.offeredAgain ? remembered : folder());
        const QString text = prompter->prompts[1].text;
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("The VSPrinter control raised the Error event with the 482 code.\r\n")))
            << text.toStdString();
        expectTold(text, c, file);
        EXPECT_FALSE(QFileInfo(file).isFile());
        // Remembered only once a file was written there.
        EXPECT_EQ(platform::GetSetting(key[0], key[1], key[2]), QDir::toNativeSeparators(remembered));
    }
    // A PDF that is written makes its folder the one offered next time.
    QDir().mkpath(path(QStringLiteral("pdfs")));
    frmPrnDoc3 w;
    w.Form_Load();
    w.mTransno = QStringLiteral("P1");
    ASSERT_TRUE(w.Form_Activate());
    prompter->clear();
    prompter->answerPath(path(QStringLiteral("pdfs/form.pdf")));
    w.cmdPrint->click();
    EXPECT_EQ(prompter->lastText(), PrintOutput::PdfWrittenText(path(QStringLiteral("pdfs/form.pdf"))));
    EXPECT_EQ(platform::GetSetting(key[0], key[1], key[2]), QDir::toNativeSeparators(path(QStringLiteral("pdfs"))));
    PrintOutput::PrinterInstalled = installed;
    alsoUnprivileged();
}

TEST_F(FileFailuresTest, ADeclarationListThatCannotBeWrittenIsTold)
{
    own().Execute(QStringLiteral("insert into short_hdr (transno, decno, status) values ('L1', 'DL1', 'A')"));
    for (const FolderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        if (!applies(c))
            continue;
        frmSaveCSV w;
        w.Form_Activate();
        ASSERT_EQ(w.TDBGrid1->rowCount(), 1);
        w.setTicked(0, true);
        w.Text1->setText(path(QString::fromUtf8(c.folder)));
        const QString file = chosenFile(c, QStringLiteral("WEXIL.xlsx"));
        prompter->clear();
        w.Command2_Click();
        ASSERT_EQ(prompter->prompts.size(), 1) << prompter->texts().join(u" | ").toStdString();
        if (!QFileInfo(path(QString::fromUtf8(c.folder))).isDir()) {
            // The folder box names no folder: the window says so before it writes anything.
            EXPECT_EQ(prompter->lastText(), QStringLiteral(u"ชื่อ Path ไม่ถูกต้อง"));
            continue;
        }
        EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
        expectTold(prompter->lastText(), c, file);
        EXPECT_FALSE(QFileInfo(file).isFile());
        EXPECT_EQ(QDir(path(QString::fromUtf8(c.folder))).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        // The window stays, and a folder that takes the file takes it.
        QDir().mkpath(path(QStringLiteral("lists")));
        w.Text1->setText(path(QStringLiteral("lists")));
        prompter->clear();
        w.Command2_Click();
        EXPECT_EQ(prompter->lastText(), QStringLiteral(u"บันทึกข้อมูลไปที่ ") + path(QStringLiteral("lists/WEXIL.xlsx"))
                                            + QStringLiteral(u" เรียบร้อยแล้ว"));
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("lists/WEXIL.xlsx"))).isFile());
        QFile::remove(path(QStringLiteral("lists/WEXIL.xlsx")));
    }
    alsoUnprivileged();
}

}  // namespace
