// A whole Send/Receive without a window: the send run, the customs' acceptance, the amended
// declaration's PDF and what the run leaves for the next one, as the window and the headless road
// start it.
#include "core/ProgramState.h"
#include "decl/WordTakeBack.h"
#include "paperless/ResponseDue.h"
#include "paperless/SendReceive.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class SendReceiveTest : public testing_support::TestEnv {
protected:
    void TearDown() override
    {
        testing_support::CloseTestDatabases();
        TestEnv::TearDown();
    }
    // The queued demo over the stand-in VAN client, its amended PDFs made, and a customer that takes
    // its declarations back as XML too, into the returned folder.
    QString openDemoWithXmlCopies()
    {
        const QString demo =
            testing_support::OpenQueuedDemo(path(QStringLiteral("demo")), QStringLiteral(WEXIL_VAN_CLIENT));
        core::state().bSendDcla = true;
        core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
        const QString xmlFolder = QDir(demo).filePath(QStringLiteral("customer-xml"));
        EXPECT_TRUE(QDir().mkpath(xmlFolder));
        core::state().mConnExport->Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=?"),
                                           {QDir::toNativeSeparators(xmlFolder)});
        return xmlFolder;
    }
};

TEST_F(SendReceiveTest, OneRunFilesTheAcceptanceWritesThePdfAndTellsWhoListens)
{
    const QString xmlFolder = openDemoWithXmlCopies();
    ASSERT_FALSE(HasFailure());
    const QString demo = QFileInfo(xmlFolder).path();
    SendReceive::Context context;
    QList<bool> running;
    QStringList saved;
    int documents = 0, responsesRead = 0;
    QObject::connect(&context, &SendReceive::Context::runningChanged, [&](bool on) { running << on; });
    QObject::connect(&context, &SendReceive::Context::pdfSaved, [&](const QString& p) { saved << p; });
    QObject::connect(&context, &SendReceive::Context::documentRead, [&](const XmlTree&) { ++documents; });
    QObject::connect(&context, &SendReceive::Context::responsesRead, [&] { ++responsesRead; });

    const SendRun::RunResult result = SendReceive::Run(context, {QStringLiteral("DEMO000000001")});

    EXPECT_TRUE(result.ran);
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
    EXPECT_EQ(core::state()
                  .mConnOwn->Query(QStringLiteral("select STATUS from short_hdr where transno='DEMO000000001'"))
                  .Field(0)
                  .toString(),
              QStringLiteral("A"));
    EXPECT_EQ(running, (QList<bool>{true, false}));
    EXPECT_EQ(documents, 1);
    EXPECT_EQ(responsesRead, 1);
    const QStringList pdfs = QDir(demo + QStringLiteral("/pdf")).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.value(0).endsWith(pdfs.first())) << saved.join(u'|').toStdString();
    // The customer's XML copy is written, and its folder is where the next run puts its archive
    // copies.
    EXPECT_EQ(QDir(xmlFolder).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 1)
        << prompter->texts().join(u'|').toStdString();
    EXPECT_EQ(QDir::fromNativeSeparators(context.archiveFolder), xmlFolder);
    EXPECT_FALSE(context.vanEdiUserId.has_value()) << "the VAN row's id is dropped when the run ends";
}

// Records, with each message, whether a send lock was held when it was shown.
class LockWatch : public testing_support::ScriptedPrompter {
public:
    int msgBox(const QString& text, int style, const QString& title) override
    {
        lockHeld << !core::state().mConnOwn->Query(QStringLiteral("select * from SEND_LOCK")).IsEOF();
        return ScriptedPrompter::msgBox(text, style, title);
    }
    QList<bool> lockHeld;
};

// A customer PDF folder that cannot be made: the run's end tells the PDF not written, with the file
// and the reason, once it has released the send lock (and nothing else tells it); the PDF stays due, and every later
// run tries it again and tells it again until the folder is set right.
TEST_F(SendReceiveTest, APdfThatCannotBeWrittenIsToldAfterTheLockAndWrittenOnceItCan)
{
    const QString demo =
        testing_support::OpenQueuedDemo(path(QStringLiteral("demo")), QStringLiteral(WEXIL_VAN_CLIENT));
    core::state().bSendDcla = true;
    core::state().mAutoPDFProgram = QStringLiteral("PDFCreator");
    QFile file(demo + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* what;
        QString folder;
        QString reason;
    };
    const Case cases[] = {
        {"the name of a file", demo + QStringLiteral("/not-a-folder"),
         QDir::toNativeSeparators(demo + QStringLiteral("/not-a-folder")) + QStringLiteral(u" เป็นไฟล์ ไม่ใช่โฟลเดอร์")},
        {"a folder whose parent is missing", demo + QStringLiteral("/gone/pdf"),
         QStringLiteral(u"ไม่มีโฟลเดอร์ ") + QDir::toNativeSeparators(demo + QStringLiteral("/gone/pdf"))},
    };
    const auto pdfDue = [] {
        return core::state()
            .mConnOwn->Query(QStringLiteral("select count(*) from RESPONSE_DUE where KIND='P'"))
            .Field(0)
            .toInt();
    };
    const auto pdfsIn = [](const QString& folder) {
        return QDir(folder).entryList({QStringLiteral("*.PDF")}, QDir::Files);
    };
    QStringList outbox{QStringLiteral("DEMO000000001")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::state().mConnExport->Execute(QStringLiteral("update company set PATHPDF=?"),
                                           {QDir::toNativeSeparators(c.folder)});
        // The run that records the acceptance, then a later run that only tries the PDF again.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 && !outbox.isEmpty() ? "accepted in this run" : "due from an earlier run");
            auto watch = std::make_shared<LockWatch>();
            prompter = watch;
            platform::SetPrompter(watch);
            SendReceive::Context context;
            QStringList saved, failed;
            QObject::connect(&context, &SendReceive::Context::pdfSaved, [&](const QString& p) { saved << p; });
            QObject::connect(&context, &SendReceive::Context::pdfFailed,
                             [&](const QString& p, const QString& text) { failed << p << text; });
            EXPECT_TRUE(SendReceive::Run(context, outbox).ran);
            outbox.clear();

            EXPECT_TRUE(saved.isEmpty());
            ASSERT_EQ(failed.size(), 2);
            const QString meant = failed.first();
            EXPECT_EQ(QFileInfo(meant).absolutePath(), c.folder);
            EXPECT_TRUE(meant.endsWith(QStringLiteral(".PDF"))) << meant.toStdString();
            // One failure, one telling: the end names the file with why, says it is tried again, and
            // what to do; no box before it tells the same.
            ASSERT_EQ(watch->texts().size(), 1) << watch->texts().join(u'|').toStdString();
            const QString end = watch->texts().last();
            EXPECT_TRUE(end.startsWith(QStringLiteral(u"save PDF file ของใบขนขาออกที่ปรับแล้วไม่สำเร็จ 1 ไฟล์")))
                << end.toStdString();
            EXPECT_TRUE(end.contains(QStringLiteral(u"บันทึกไฟล์ ") + QDir::toNativeSeparators(meant)
                                     + QStringLiteral(u" ไม่ได้\r\nเพราะ ") + c.reason))
                << end.toStdString();
            EXPECT_TRUE(end.contains(failed.last())) << end.toStdString();
            EXPECT_TRUE(end.contains(QStringLiteral(u"จะ save อีกครั้ง"))) << end.toStdString();
            EXPECT_TRUE(end.contains(QStringLiteral(u"กด ส่ง/รับ ข้อมูลอีกครั้ง"))) << end.toStdString();
            EXPECT_FALSE(end.contains(QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว"))) << end.toStdString();
            EXPECT_EQ(watch->lockHeld, (QList<bool>{false})) << "told while the send lock was held";
            EXPECT_EQ(pdfDue(), 1) << "the PDF is no longer due";
        }
    }
    // The folder set right: the next run writes the PDF and it is no longer due.
    const QString pdfFolder = demo + QStringLiteral("/pdf");
    core::state().mConnExport->Execute(QStringLiteral("update company set PATHPDF=?"),
                                       {QDir::toNativeSeparators(pdfFolder)});
    prompter->clear();
    SendReceive::Context context;
    SendReceive::Run(context, {});
    EXPECT_EQ(pdfsIn(pdfFolder).size(), 1);
    EXPECT_EQ(pdfDue(), 0);
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
}

// An XML copy an earlier run left due: the next run writes it under its recorded name, carrying the
// EDI user id of the run's VAN row, which it stores in the declaration's row as well.
TEST_F(SendReceiveTest, AnXmlCopyLeftDueIsWrittenWithTheVansUserIdStoredBeside)
{
    const QString xmlFolder = openDemoWithXmlCopies();
    ASSERT_FALSE(HasFailure());
    const QString ref = QStringLiteral("DEMO000000001");
    SendReceive::Context context;
    ASSERT_TRUE(SendReceive::Run(context, {ref}).ran);
    platform::Connection& own = *core::state().mConnOwn;
    const auto copies = [&] { return QDir(xmlFolder).entryList({QStringLiteral("*.xml")}, QDir::Files); };
    for (const QString& name : copies())
        ASSERT_TRUE(QFile::remove(QDir(xmlFolder).filePath(name)));
    own.Execute(QStringLiteral("update short_hdr set EDI_USERID='OLDUSER' where transno=?"), {ref});
    const QDateTime stamp(QDate(2026, 12, 1), QTime(9, 30, 15));
    ResponseDue::Add(own, {ref, ResponseDue::Kind::XmlCopy, QDir::toNativeSeparators(xmlFolder), {}, {}, stamp});

    prompter->clear();
    EXPECT_TRUE(SendReceive::Run(context, {}).ran);

    ASSERT_EQ(copies(), QStringList{ShortDocument::DocumentFileName(ref, stamp)});
    QFile copy(QDir(xmlFolder).filePath(copies().first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("<RegistrationID>DEMOUSER</RegistrationID>"));
    EXPECT_EQ(own.Query(QStringLiteral("select EDI_USERID from short_hdr where transno=?"), {ref}).Field(0).toString(),
              QStringLiteral("DEMOUSER"));
    EXPECT_EQ(own.Query(QStringLiteral("select count(*) from RESPONSE_DUE")).Field(0).toInt(), 0);
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
}

// The files of an acceptance taken back, marked for removal and left so by a stop (two of one
// declaration, and one gone already): the next run removes them and forgets them; the files of the
// acceptance that stands stay recorded.
TEST_F(SendReceiveTest, FilesLeftMarkedForRemovalAreRemovedByTheNextRun)
{
    const QString xmlFolder = openDemoWithXmlCopies();
    ASSERT_FALSE(HasFailure());
    const QString ref = QStringLiteral("DEMO000000001");
    platform::Connection& own = *core::state().mConnOwn;
    const auto made = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    QStringList paths;
    for (const char* name : {"copy.xml", "amended.PDF", "gone.PDF"}) {
        paths << QDir(xmlFolder).filePath(QLatin1String(name));
        if (QLatin1String(name) != QLatin1String("gone.PDF"))
            made(paths.last());
        WordTakeBack::RecordFile(own, ref, paths.last(), 2);
        WordTakeBack::MarkForRemoval(own, ref, paths.last());
    }
    const QString kept = QDir(xmlFolder).filePath(QStringLiteral("kept.xml"));
    made(kept);
    WordTakeBack::RecordFile(own, ref, kept, 1);
    ASSERT_EQ(WordTakeBack::MarkedForRemoval(own, ref).size(), 3);

    prompter->clear();
    SendReceive::Context context;
    EXPECT_TRUE(SendReceive::Run(context, {}).ran);
    for (const QString& path : paths)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(kept)) << "only the files marked";
    EXPECT_TRUE(WordTakeBack::MarkedForRemoval(own, ref).isEmpty());
    ASSERT_EQ(WordTakeBack::Files(own, ref).size(), 1);
    EXPECT_EQ(WordTakeBack::Files(own, ref).first().path, kept);
    EXPECT_EQ(prompter->texts(), QStringList{QStringLiteral(u"ส่ง/รับ ข้อมูลเรียบร้อยแล้ว")});
}

}  // namespace
