// An accepted short declaration of a customer who takes a PDF: the reader saves the amended
// export declaration as a PDF in the customer's PDF folder, without a dialog.
#include "responses/ResponseFixture.h"

#include "core/ProgramState.h"
#include "paperless/AmendedDeclarationPdf.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseReader.h"
#include "platform/Clock.h"
#include "support/Unprivileged.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace responses_test;

class AmendedPdf : public ResponseDb {
protected:
    void SetUp() override
    {
        ResponseDb::SetUp();
        ResponseFiles::SetRetryWait([] {});
        core::ProgramState& s = core::state();
        s.bSendDcla = true;
        s.mAutoPDFProgram = QStringLiteral("pdfFactory Pro");
        s.mFontName1 = QStringLiteral("Cordia New");
        exportDb().Execute(QStringLiteral("update company set BACKUPPATH=?, BACKUPEXT='bak', SENDPDF=1, PATHPDF=?"),
                           {path(QStringLiteral("backup")), path(QStringLiteral("pdf"))});
        Insert(exportDb(), "inv_hdr", {{"refno", "E1"}, {"cmcode", "C001"}, {"gendec", "Y"}, {"fbl_n", "BL-1"}});
    }
    void TearDown() override
    {
        ResponseFiles::SetRetryWait({});
        ResponseDb::TearDown();
    }
    QStringList pdfs() const
    {
        return QDir(path(QStringLiteral("pdf"))).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    }
};

TEST_F(AmendedPdf, AcceptanceSavesThePdfOfTheAmendedDeclaration)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(WEXIL_TEST_FIXTURES "/responses/accepted.xml"),
                            ResponseFiles::JoinPath(inbound(), QStringLiteral("accepted.xml"))));
    ResponseReport host;
    ResponseReader reader;
    reader.RecvCusres_Short(1, QString(), host);
    ASSERT_EQ(pdfs().size(), 1) << prompter->texts().join(u'|').toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QDir(path(QStringLiteral("pdf"))).filePath(pdfs().first())});
    ASSERT_TRUE(info.waitForFinished(20000));
    EXPECT_EQ(info.exitCode(), 0);
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\s"))))
        << "front page and back page";
    EXPECT_TRUE(prompter->texts().isEmpty());
}

// Thrown once the PDF is written: the run stops there as a crash would, before the PDF's due record
// is removed.
struct Stopped {};
class StopOncePdfSaved : public ResponseReport {
public:
    void PdfSaved(const QString&) override { throw Stopped{}; }
};

TEST_F(AmendedPdf, APdfWrittenAgainAfterAStopBeforeItsRecordWasRemovedReplacesTheFirst)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(WEXIL_TEST_FIXTURES "/responses/accepted.xml"),
                            ResponseFiles::JoinPath(inbound(), QStringLiteral("accepted.xml"))));
    StopOncePdfSaved stopping;
    ResponseReader reader;
    EXPECT_THROW(reader.RecvCusres_Short(1, QString(), stopping), Stopped);
    const QStringList first = pdfs();
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(ownValue(QStringLiteral("select count(*) from RESPONSE_DUE where KIND='P'")).toInt(), 1);

    // The next run comes later: a PDF named at its writing would take a later stamp.
    platform::Clock::set(platform::Clock::now().addSecs(3600));
    ResponseReport host;
    ResponseReader next;
    next.RecvCusres_Short(1, QString(), host);
    EXPECT_EQ(pdfs().join(u' ').toStdString(), first.join(u' ').toStdString());
    EXPECT_EQ(ownValue(QStringLiteral("select count(*) from RESPONSE_DUE")).toInt(), 0);
    EXPECT_TRUE(prompter->texts().isEmpty());
}

// A PDF that an earlier version recorded as due has no stamp: it is written, named at its writing,
// and its record removed.
TEST_F(AmendedPdf, APdfDueRecordOfAnEarlierVersionIsCompleted)
{
    for (const QVariant& noStamp : {QVariant(), QVariant(QString(QLatin1String("")))}) {
        SCOPED_TRACE(noStamp.isNull() ? "null" : "empty");
        for (const QString& name : pdfs())
            QFile::remove(QDir(path(QStringLiteral("pdf"))).filePath(name));
        own().Execute(QStringLiteral("insert into RESPONSE_DUE (REFNO,KIND,FOLDER,DECNO,CMCODE) values (?,'P',?,?,?)"),
                      {kRef1, noStamp, kDec1, QStringLiteral("C001")});
        platform::Clock::set(platform::Clock::now().addSecs(60));
        ResponseReport host;
        ResponseReader reader;
        reader.RecvCusres_Short(1, QString(), host);
        ASSERT_EQ(pdfs().size(), 1) << prompter->texts().join(u'|').toStdString();
        EXPECT_TRUE(pdfs().first().contains(
            QLatin1Char('_') + platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('_')))
            << pdfs().first().toStdString();
        EXPECT_EQ(ownValue(QStringLiteral("select count(*) from RESPONSE_DUE")).toInt(), 0);
    }
    EXPECT_TRUE(prompter->texts().isEmpty());
}

TEST_F(AmendedPdf, ARefusedDeclarationWritesNoFileAndAsksNothing)
{
    exportDb().Execute(QStringLiteral("update inv_hdr set gendec='N' where refno='E1'"));
    exportDb().Execute(QStringLiteral("update hdec set rec_stat='A' where refno='E1'"));
    EXPECT_FALSE(
        AmendedDeclarationPdf::SavePDFAuto(QStringLiteral("E1"), path(QStringLiteral("pdf")), QStringLiteral("E1")));
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_TRUE(prompter->texts().isEmpty());
    EXPECT_EQ(exportValue(QStringLiteral("select gendec from inv_hdr where refno='E1'")).toString(),
              QStringLiteral("N"));
}

// What the composition left empty reaches the program's log (its warning output), each warning
// on a line of its own, and is handed back to the caller.
TEST_F(AmendedPdf, CompositionWarningsReachTheProgramsLog)
{
    Insert(exportDb(), "ddec", {{"refno", "E1"}, {"item", 9}});  // an item without weights or values
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                logged << text;
        });
    QStringList warnings;
    QString written;
    const bool saved = AmendedDeclarationPdf::SavePDFAuto(QStringLiteral("E1"), path(QStringLiteral("pdf")),
                                                          QStringLiteral("E1"), &written, &warnings);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(saved);
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_TRUE(warnings.join(u'\n').contains(QStringLiteral(u"\"รายการที่ 9 น้ำหนักสุทธิ\" ไม่มีข้อมูล")))
        << warnings.join(u'\n').toStdString();
    for (const QString& w : warnings) {
        EXPECT_TRUE(w.startsWith(QStringLiteral("E1: "))) << w.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("SavePDFAuto warning ") + w)) << w.toStdString() << "\nlogged:\n"
                                                                                 << logged.join(u'\n').toStdString();
    }
}

// A customer PDF folder that cannot be made, as the user may not write its parent, is told by
// that missing right, not as a missing folder. The superuser may write there: as the superuser,
// the test runs once more as an unprivileged user (support/Unprivileged.h).
TEST_F(AmendedPdf, ACustomerFolderThatCannotBeMadeIsToldByTheMissingRight)
{
    const QString parent = path(QStringLiteral("locked"));
    const QString folder = parent + QStringLiteral("/customer");
    ASSERT_TRUE(QDir().mkpath(parent));
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner);
    if (!testing_support::RunsAsSuperuser()) {
        QString failure;
        EXPECT_FALSE(AmendedDeclarationPdf::SavePDFAuto(QStringLiteral("E1"), folder, QStringLiteral("E1"), nullptr,
                                                        nullptr, &failure));
        EXPECT_TRUE(failure.contains(QStringLiteral(u"ไม่มีสิทธิ์สร้างโฟลเดอร์ ") + QDir::toNativeSeparators(folder)
                                     + QStringLiteral(u" ในโฟลเดอร์ ") + QDir::toNativeSeparators(parent)))
            << failure.toStdString();
        EXPECT_FALSE(failure.contains(QStringLiteral(u"ไม่มีโฟลเดอร์"))) << failure.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (testing_support::RunsAsSuperuser())
        testing_support::RunCurrentTestUnprivileged();
}

}  // namespace
