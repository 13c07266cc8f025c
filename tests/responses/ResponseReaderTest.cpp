// The response reader over response files in a VAN inbound folder.
#include "responses/ResponseFixture.h"

#include "core/ProgramState.h"
#include "paperless/ResponseFiles.h"
#include "paperless/ResponseReader.h"
#include "platform/Clock.h"
#include "support/BusyHolder.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

using namespace responses_test;

// Writes each call of the reader down as a prefixed text, in order, so that one list comparison
// checks both what was called and when.
struct RecordingHost : ResponseReport {
    QStringList calls;
    void SetAskingUser(bool enabled) override { calls << QStringLiteral("enabled=%1").arg(enabled); }
    void ShowDocument(const XmlTree& tree) override { calls << QStringLiteral("tree:") + tree.Text(tree.Count()); }
    void OpenErrorViewer(const QString& folder) override { calls << QStringLiteral("viewer:") + folder; }
    bool SaveXMLFile(const QString& folder, const QString& refno, const QDateTime&) override
    {
        // The time passed in is not logged. Returning true tells the reader that the copy was
        // saved.
        calls << QStringLiteral("xml:") + folder + QLatin1Char(',') + refno;
        return true;
    }
    void ShowPdfProgress(const QString& text) override { calls << QStringLiteral("pdf:") + text; }
    void HidePdfProgress() override { calls << QStringLiteral("pdf done"); }
    // Keeps the calls that start with the prefix, in their order. The prefix "pdf" finds both
    // "pdf:..." and "pdf done", while "pdf:" finds the progress texts alone.
    QStringList only(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }
};

// Puts fixture files into the inbound folder, runs the reader and reads back the rows it wrote.
// Reader and host live as long as one test, so the calls of several runs add up in the host unless
// a test clears them.
class ResponseReading : public ReadingWithBackups {
protected:
    void place(const char* fixture, const QString& name = QString())
    {
        const QString target = ResponseFiles::JoinPath(inbound(), name.isEmpty() ? QLatin1String(fixture) : name);
        // QFile::copy does not overwrite, so a file of that name left by an earlier step has to go
        // first.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QStringLiteral(WEXIL_TEST_FIXTURES "/responses/") + QLatin1String(fixture), target));
    }
    bool inInbound(const QString& name) const { return QFileInfo::exists(ResponseFiles::JoinPath(inbound(), name)); }
    void run() { reader.RecvCusres_Short(1, QString(), host); }
    QVariant response(const QString& ref, int item, const char* column)
    {
        // A column name cannot be bound as a parameter, so it is put into the SQL text. Only the
        // values are bound.
        return ownValue(QStringLiteral("select %1 from response where REFNO=? and ITEM=?").arg(QLatin1String(column)),
                        {ref, item});
    }
    QVariant hdr(const QString& ref, const char* column)
    {
        return ownValue(QStringLiteral("select %1 from short_hdr where TRANSNO=?").arg(QLatin1String(column)), {ref});
    }
    ResponseReader reader;
    RecordingHost host;
};

// One file per case, each in a fresh inbound folder.
TEST_F(ResponseReading, TableOfResponseFiles)
{
    // The statuses and row counts are those expected for kRef1 and kRef2 after one run. For
    // "rejected.xml" the first stays at W with no row, and the second goes to E with one. The last
    // field says whether the file was backed up and removed.
    const struct {
        const char* fixture;
        const char* status1;
        const char* status2;
        int rows1, rows2;
        bool filed;
    } cases[] = {
        {"accepted.xml", "A", "W", 1, 0, true},      {"rejected.xml", "W", "E", 0, 1, true},
        {"two-accepted.xml", "A", "A", 1, 1, true},  {"two-rejected.xml", "E", "E", 1, 1, true},
        {"unknown-last.xml", "W", "W", 0, 0, false}, {"malformed.xml", "W", "W", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // All cases share one database, so rows, statuses and backups of the previous case are
        // cleared before the next file is placed.
        own().Execute(QStringLiteral("delete from response"));
        own().Execute(QStringLiteral("update short_hdr set STATUS='W'"));
        QDir(path(QStringLiteral("backup"))).removeRecursively();
        place(c.fixture);
        run();
        EXPECT_EQ(status(kRef1), QLatin1String(c.status1));
        EXPECT_EQ(status(kRef2), QLatin1String(c.status2));
        EXPECT_EQ(responses(kRef1), c.rows1);
        EXPECT_EQ(responses(kRef2), c.rows2);
        // A file that is not filed stays in the folder, except the malformed one, which is moved
        // aside. So true is expected for "unknown-last.xml" alone.
        EXPECT_EQ(inInbound(QLatin1String(c.fixture)),
                  !c.filed && QLatin1String(c.fixture) != QLatin1String("malformed.xml"));
        // The backup keeps the name up to the first dot and takes the customer's extension:
        // "two-accepted.xml" becomes "two-accepted.bak".
        EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("backup/"))
                                    + QString::fromLatin1(c.fixture).section(QLatin1Char('.'), 0, 0)
                                    + QStringLiteral(".bak")),
                  c.filed);
        // The file that could not be filed would otherwise be read again together with the next
        // case's file.
        QFile::remove(ResponseFiles::JoinPath(inbound(), QLatin1String(c.fixture)));
    }
}

TEST_F(ResponseReading, AcceptanceRecordsStatusRowAndWriteBack)
{
    // The acceptance must also take effect on a declaration whose status is U and not the seeded
    // W.
    own().Execute(QStringLiteral("update short_hdr set STATUS='U' where TRANSNO=?"), {kRef1});
    place("accepted.xml");
    run();
    EXPECT_EQ(status(kRef1), QStringLiteral("A"));
    EXPECT_EQ(hdr(kRef1, "RCVDATE").toDateTime().date(), QDate(2024, 1, 15));
    EXPECT_EQ(hdr(kRef1, "RCVTIME").toString(), QStringLiteral("09:30:00"));
    EXPECT_EQ(response(kRef1, 1, "MSGTYPE").toString(), QStringLiteral("SDCA"));
    EXPECT_EQ(response(kRef1, 1, "DECNO").toString(), kDec1);
    EXPECT_EQ(response(kRef1, 1, "MESSAGE").toString(), QStringLiteral("SHORT DECLARATION ACCEPTED"));
    EXPECT_EQ(response(kRef1, 1, "CONTNO").toString(), QStringLiteral("TGHU1234567"));
    EXPECT_EQ(response(kRef1, 1, "AUDITTIME").toString(), QStringLiteral("2024-01-15 09:31:02"));
    EXPECT_EQ(response(kRef1, 1, "GOODSNO").toString(), QString());
    EXPECT_EQ(response(kRef1, 1, "SENDDATE").toDateTime().date(), QDate(2024, 1, 15));
    EXPECT_EQ(response(kRef1, 1, "SENDTIME").toString(), QStringLiteral("09:30:00"));
    // The shipped figures are in the export declaration.
    EXPECT_EQ(exportValue(QStringLiteral("select GROSSWGT from hdec where refno='E1'")).toDouble(), 900);
    // The former export weight is kept in grosswgt1 when GROSSWGT takes the shipped 900.
    EXPECT_EQ(exportValue(QStringLiteral("select grosswgt1 from hdec where refno='E1'")).toDouble(), 1000);
    EXPECT_EQ(exportValue(QStringLiteral("select num_pack from ddec where refno='E1' and item=2")).toInt(), 20);
    EXPECT_EQ(host.only(QStringLiteral("tree:")).size(), 1);
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(QLatin1Char('\n')).toStdString();

    // The declaration's second response gets item 2.
    place("accepted.xml", QStringLiteral("again.xml"));
    run();
    EXPECT_EQ(response(kRef1, 2, "MSGTYPE").toString(), QStringLiteral("SDCA"));
    // The backup must have the byte count of the fixture, so a cut-off copy would be noticed.
    EXPECT_EQ(readFile(QStringLiteral("backup/again.bak")).size(),
              QFileInfo(QStringLiteral(WEXIL_TEST_FIXTURES "/responses/accepted.xml")).size());
}

TEST_F(ResponseReading, ResponsesInOneFile)
{
    // Both declarations are named in one file. The first expectation is the surprising one: kRef1
    // is stored with kDec2, although its own declaration number is kDec1.
    place("two-accepted.xml");
    run();
    for (const QString& ref : {kRef1, kRef2}) {
        // Acceptances take the last values of the whole file.
        EXPECT_EQ(response(ref, 1, "DECNO").toString(), kDec2);
        EXPECT_EQ(response(ref, 1, "MESSAGE").toString(), QStringLiteral("SECOND"));
        EXPECT_EQ(hdr(ref, "RCVDATE").toDateTime().date(), QDate(2024, 1, 16));
    }
    // The acceptances above already hold item 1 of each declaration, so the rejections are looked
    // up as item 2.
    place("two-rejected.xml");
    run();
    // Rejections take only their own block.
    EXPECT_EQ(response(kRef1, 2, "MESSAGE").toString(), QStringLiteral("INVALID NET WEIGHT"));
    EXPECT_EQ(response(kRef1, 2, "ERRORCODE").toString(), QStringLiteral("E101"));
    EXPECT_EQ(response(kRef2, 2, "MESSAGE").toString(), QStringLiteral("UNKNOWN PACKAGE UNIT"));
    EXPECT_EQ(response(kRef2, 2, "ERRORCODE").toString(), QStringLiteral("E202"));
    EXPECT_EQ(hdr(kRef2, "RCVTIME").toString(), QStringLiteral("01:02:03"));
    // A later rejection replaces the status A that the acceptance had set.
    EXPECT_EQ(status(kRef1), QStringLiteral("E"));
}

TEST_F(ResponseReading, RejectionIgnoresTheTimestampBesideItsControl)
{
    place("rejected.xml");
    run();
    // The stored date and time must be the ones the test expects from elsewhere in the document,
    // not those standing next to the control.
    EXPECT_EQ(hdr(kRef2, "RCVDATE").toDateTime().date(), QDate(2024, 2, 2));
    EXPECT_EQ(hdr(kRef2, "RCVTIME").toString(), QStringLiteral("11:12:13"));
    // Seeding leaves grosswgt1 unset and an acceptance would store 1000 there, so the null checked
    // below shows that hdec was not written.
    EXPECT_EQ(response(kRef2, 1, "DECNO").toString(), kDec2);
    // No write-back for a rejection.
    EXPECT_TRUE(platform::IsNull(exportValue(QStringLiteral("select grosswgt1 from hdec where refno='E2'"))));
}

TEST_F(ResponseReading, TheFileNameGivesTheTimeWhenTheDocumentHasNone)
{
    // The digits 20240115093000 in the name read as 2024-01-15 09:30:00, the moment expected in
    // the header.
    place("accepted-without-timestamp.xml", QStringLiteral("RES_SDCA_A_B_C_D_20240115093000_1.xml"));
    run();
    EXPECT_EQ(hdr(kRef1, "RCVDATE").toDateTime().date(), QDate(2024, 1, 15));
    EXPECT_EQ(hdr(kRef1, "RCVTIME").toString(), QStringLiteral("09:30:00"));
    // Elements the document does not hold are stored as the empty text.
    for (const char* column : {"ERRORCODE", "CONTNO", "AUDITTIME"}) {
        // A null converts to an empty text as well, so the null check is needed to tell a stored
        // empty text from no value.
        EXPECT_FALSE(platform::IsNull(response(kRef1, 1, column))) << column;
        EXPECT_EQ(response(kRef1, 1, column).toString(), QString()) << column;
    }
    // Neither a stamp nor a Timestamp: the moment of reading.
    place("accepted-without-timestamp.xml", QStringLiteral("plain.xml"));
    run();
    // Nothing in this test sets the clock. The exact time relies on the base environment holding
    // it at 10:30:15.
    EXPECT_EQ(response(kRef1, 2, "SENDTIME").toString(), QStringLiteral("10:30:15"));
}

TEST_F(ResponseReading, AFileWithAnUnknownLastRefNoRecordsNothingUntilItCanBeFiled)
{
    place("unknown-last.xml");
    run();
    // The second run would show up a record left behind by the first: a file that cannot be filed
    // must add no row on either run.
    run();
    EXPECT_EQ(responses(kRef1), 0);
    EXPECT_EQ(status(kRef1), QStringLiteral("W"));
    EXPECT_TRUE(platform::IsNull(exportValue(QStringLiteral("select grosswgt1 from hdec where refno='E1'"))));
    EXPECT_TRUE(inInbound(QStringLiteral("unknown-last.xml")));
    // Once the declaration exists the file is recorded once and filed.
    Insert(own(), "short_hdr", {{"TRANSNO", "ZZZZ000000009"}, {"CMCODE", "C001"}, {"STATUS", "W"}});
    // The new header row is all that was lacking. Both declarations named in the file now get
    // their single row in the same run.
    run();
    EXPECT_EQ(responses(kRef1), 1);
    EXPECT_EQ(responses(QStringLiteral("ZZZZ000000009")), 1);
    EXPECT_FALSE(inInbound(QStringLiteral("unknown-last.xml")));
}

TEST_F(ResponseReading, FilesThatWaitAreNamedOncePerRunWithTheirReason)
{
    // Builds the smallest document with a control block. The reference element is passed in whole,
    // so an empty string gives a document without one.
    const auto control = [](const char* ref, const char* type) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><DocumentControl>") + ref + "<MessageType>"
               + type + "</MessageType></DocumentControl></R>\n";
    };
    // One case for each reason to wait: an unknown message type, no reference, a reference that is
    // not in the database, and no control block.
    const struct {
        const char* name;
        QByteArray content;
        QString reason;
    } cases[] = {
        {"a-type.xml", control("<ReferenceNumber>ABCD000000001</ReferenceNumber>", "SDXX"),
         QStringLiteral("ไม่รู้จัก MessageType SDXX")},
        {"b-noref.xml", control("", "SDCA"), QStringLiteral("ไม่มี Ref.no.")},
        {"c-foreign.xml", control("<ReferenceNumber>QQQQ000000001</ReferenceNumber>", "SDCR"),
         QStringLiteral("ไม่พบ Ref.no. QQQQ000000001 ในระบบ")},
        {"d-nocontrol.xml", "<?xml version=\"1.0\"?>\n<R><Other>1</Other></R>\n",
         QStringLiteral("ไม่พบ DocumentControl")},
    };
    // The box is compared as a whole: this heading, then a line of path and reason for each file.
    // The letters a to d at the start of the names make their alphabetical order the same as the
    // table's.
    QString expected = QStringLiteral("มี file ตอบกลับที่ยังบันทึกไม่ได้ รออยู่ใน Inbound");
    for (const auto& c : cases) {
        writeFile(QStringLiteral("in/") + QLatin1String(c.name), c.content);
        expected += QStringLiteral("\r\n")
                    + QDir::toNativeSeparators(ResponseFiles::JoinPath(inbound(), QLatin1String(c.name)))
                    + QStringLiteral(" : ") + c.reason;
    }
    // The second pass shows that waiting files are named again on the next run, still in a single
    // box and still in the folder.
    for (int pass = 0; pass < 2; ++pass) {
        prompter->clear();
        run();
        ASSERT_EQ(prompter->prompts.size(), 1) << pass;
        EXPECT_EQ(prompter->lastText(), expected);
        EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Exclamation);
        for (const auto& c : cases)
            EXPECT_TRUE(inInbound(QLatin1String(c.name))) << c.name;
    }
    // Files that are filed are not named.
    for (const auto& c : cases)
        QFile::remove(ResponseFiles::JoinPath(inbound(), QLatin1String(c.name)));
    // With the waiting files gone, a file that is filed normally must bring up no box.
    place("accepted.xml");
    prompter->clear();
    run();
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ResponseReading, AMalformedFileIsReportedOnceMovedAsideAndTheNextFileIsRead)
{
    // The prefixes put the malformed file ahead of the good one by name, so status A further down
    // shows that the run went on after the error.
    place("malformed.xml", QStringLiteral("a-malformed.xml"));
    place("accepted.xml", QStringLiteral("b-accepted.xml"));
    run();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].title, QStringLiteral("XML Parse Error"));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Exclamation);
    EXPECT_TRUE(prompter->prompts[0].text.startsWith(QStringLiteral("Error occured when parsing the XML file : ")));
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("Line Number: 6")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("in/error/a-malformed.xml"))));
    EXPECT_FALSE(inInbound(QStringLiteral("a-malformed.xml")));
    EXPECT_EQ(status(kRef1), QStringLiteral("A"));
    // The prompter is not cleared, so a count that stays at 1 means the second run did not read
    // the file in the error folder again.
    run();
    EXPECT_EQ(prompter->prompts.size(), 1);
}

// A response nested absurdly deep is refused like a malformed one, without building its tree.
TEST_F(ResponseReading, AnAbsurdlyDeepFileIsReportedAndMovedAside)
{
    // The tags are balanced, so it is the depth of 200000 against the limit of 256, not the
    // syntax, that gets this file refused.
    writeFile(QStringLiteral("in/a-deep.xml"),
              QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000));
    place("accepted.xml", QStringLiteral("b-accepted.xml"));
    run();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->prompts[0].title, QStringLiteral("XML Parse Error"));
    EXPECT_TRUE(
        prompter->prompts[0].text.contains(QStringLiteral("Reason: Elements are nested more than 256 levels deep.")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("in/error/a-deep.xml"))));
    EXPECT_FALSE(inInbound(QStringLiteral("a-deep.xml")));
    EXPECT_EQ(status(kRef1), QStringLiteral("A"));
}

// The answer is recorded first (the unit that records it holds the database only while it writes);
// the file whose backup copy failed stays in the inbound folder, and the next run makes the copy and
// deletes it without recording it again.
TEST_F(ResponseReading, AFailedBackupCopyKeepsTheFileForTheNextRun)
{
    // A plain file called "backup" takes the name of the folder, so the folder cannot be made and
    // the copy fails.
    writeFile(QStringLiteral("backup"), "a file where the folder should be");
    place("accepted.xml");
    run();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral("มีปัญหา ไม่สามารถคัดลอกไฟล์ ")));
    EXPECT_EQ(prompter->prompts[0].icon(), platform::mb::Critical);
    EXPECT_TRUE(inInbound(QStringLiteral("accepted.xml")));
    EXPECT_EQ(status(kRef1), QStringLiteral("A"));
    // Status and row are there although the file is still waiting: a failed copy does not undo
    // what was recorded.
    EXPECT_EQ(responses(kRef1), 1);
    // The next run copies and deletes it, and records it no second time.
    QFile::remove(path(QStringLiteral("backup")));
    prompter->clear();
    run();
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(QLatin1Char('\n')).toStdString();
    // The count stays at 1 because the reader recognises a file it has recorded and does only the
    // filing that was left over.
    EXPECT_EQ(responses(kRef1), 1);
    EXPECT_FALSE(inInbound(QStringLiteral("accepted.xml")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("backup/accepted.bak"))));
}

TEST_F(ResponseReading, AMissingReceiveFolderIsTriedAgainAndKeepsTheFile)
{
    // The copy to the receive folder is turned on by this program-wide flag together with the
    // customer's SENDDECL. The folder "recv" is deliberately not created yet.
    core::state().bSendDcla = true;
    exportDb().Execute(QStringLiteral("update company set SENDDECL=1, PATHRECV=?"), {path(QStringLiteral("recv"))});
    int waits = 0;
    ResponseFiles::SetRetryWait([&] { ++waits; });
    place("accepted.xml");
    run();
    // The wait comes between two tries and not after the last one, so there is one wait fewer than
    // tries.
    EXPECT_EQ(waits, ResponseFiles::kTries - 1);
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral("มีปัญหา ไม่สามารถคัดลอกไฟล์ ")));
    EXPECT_TRUE(inInbound(QStringLiteral("accepted.xml")));
    EXPECT_EQ(responses(kRef1), 1);

    // The folder comes back during the waits: the file is filed at once.
    waits = 0;
    prompter->clear();
    // The folder appears during the third wait, so the fourth try succeeds and the counter stops
    // at 3. This needs kTries to be greater than 3.
    ResponseFiles::SetRetryWait([&] {
        if (++waits == 3)
            QDir(folder()).mkdir(QStringLiteral("recv"));
    });
    run();
    EXPECT_EQ(waits, 3);
    EXPECT_TRUE(prompter->prompts.isEmpty()) << prompter->texts().join(QLatin1Char('\n')).toStdString();
    // This run too only files what the run before had recorded.
    EXPECT_EQ(responses(kRef1), 1);
    EXPECT_FALSE(inInbound(QStringLiteral("accepted.xml")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("recv/accepted.xml"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("backup/accepted.bak"))));
}

TEST_F(ResponseReading, SchemaErrorFilesOpenTheViewerOncePerFolder)
{
    // Two schema error files in the same folder must lead to one box and one viewer, not one of
    // each per file.
    place("schema-error.txt");
    place("schema-error.txt", QStringLiteral("second.txt"));
    run();
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(prompter->lastText(), QStringLiteral("มี Schema Error จากกรมศุล โปรดดู file .txt ใน ") + inbound()
                                        + QStringLiteral("\r\nหลังจากดูแล้วให้ย้าย file .txt ออกจาก directory นี้ด้วย"));
    EXPECT_EQ(prompter->prompts[0].icon(), 0);
    // The whole log is compared, so the order counts: asking is switched on, the viewer opens,
    // asking is switched off, and no tree is shown.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("enabled=1"), QStringLiteral("viewer:") + inbound(),
                                       QStringLiteral("enabled=0")}));
}

// The customer's XML folder missing: the box is shown once the reading's unit has ended, while
// another workstation can write.
TEST_F(ResponseReading, AMissingXmlFolderIsToldWithTheDatabaseFree)
{
    using Watching = testing_support::WriteCheckingPrompter;
    core::state().bSendDcla = true;
    exportDb().Execute(QStringLiteral("update company set SENDDECL=1, PATHXML=?"), {path(QStringLiteral("nowhere"))});
    place("accepted.xml");
    // This prompter is given the database's file name so that it can try a write of its own while
    // a box is on the screen.
    auto watching = std::make_shared<Watching>(own().Database().databaseName());
    platform::SetPrompter(watching);
    run();
    // The prompter is set for the whole program, so the fixture's own one goes back as soon as the
    // run is over.
    platform::SetPrompter(prompter);
    const QString missing = QStringLiteral("Ref.no. ") + kRef1 + QStringLiteral(" ไม่พบ path สำหรับเก็บไฟล์ XML : ");
    // Without this flag the loop would also pass when the expected box was never shown.
    bool shown = false;
    for (qsizetype i = 0; i < watching->prompts.size(); ++i) {
        if (!watching->prompts[i].text.startsWith(missing))
            continue;
        shown = true;
        // The results run parallel to the prompts, so the entry at the box's index tells whether
        // the write made during that box succeeded.
        EXPECT_EQ(watching->results.value(int(i)), SQLITE_OK) << "the reading held the database while it told this";
    }
    EXPECT_TRUE(shown) << watching->texts().join('\n').toStdString();
}

TEST_F(ResponseReading, CustomerCopiesWithSendDcla)
{
    core::state().bSendDcla = true;
    QDir(folder()).mkdir(QStringLiteral("xml"));
    QDir(folder()).mkdir(QStringLiteral("recv"));
    // The XML path is stored with a slash at its end. The expectations below have none, so the
    // reader must take it off before it uses the path.
    exportDb().Execute(
        QStringLiteral("update company set SENDDECL=1, PATHXML=?, PATHRECV=?, SENDPDF=1, PATHPDF=?"),
        {path(QStringLiteral("xml")) + QLatin1Char('/'), path(QStringLiteral("recv")), path(QStringLiteral("pdf"))});
    place("accepted.xml");
    run();
    EXPECT_EQ(host.only(QStringLiteral("xml:")),
              QStringList{QStringLiteral("xml:") + path(QStringLiteral("xml")) + QLatin1Char(',') + kRef1});
    EXPECT_EQ(reader.CustomerXmlFolder, path(QStringLiteral("xml")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("recv/accepted.xml"))));
    // The progress text names the export declaration E1, not the reference from the response. The
    // prefix "pdf" also picks up the closing call.
    EXPECT_EQ(host.only(QStringLiteral("pdf")),
              (QStringList{QStringLiteral("pdf:กำลัง save PDF file , Ref.no. : E1"), QStringLiteral("pdf done")}));

    // A missing XML folder is told, the response is recorded all the same; a rejection makes no copies.
    // (A later acceptance: the same one delivered again would make no copies either.)
    exportDb().Execute(QStringLiteral("update company set PATHXML=?"), {path(QStringLiteral("nowhere"))});
    place("accepted.xml");
    {
        QFile later(ResponseFiles::JoinPath(inbound(), QStringLiteral("accepted.xml")));
        ASSERT_TRUE(later.open(QIODevice::ReadWrite));
        // Changing the day from the 15th to the 16th makes this a different answer from the one
        // already recorded.
        const QByteArray content = later.readAll().replace("2024-01-15T09:30:00", "2024-01-16T09:30:00");
        // After reading, the position is at the end of the file. Emptying it without going back to
        // 0 would make the write start behind a gap. The enclosing block closes the file, and so
        // flushes it, before the run.
        later.resize(0);
        later.seek(0);
        later.write(content);
    }
    place("rejected.xml");
    run();
    EXPECT_TRUE(prompter->texts().contains(QStringLiteral("Ref.no. ") + kRef1
                                           + QStringLiteral(" ไม่พบ path สำหรับเก็บไฟล์ XML : ")
                                           + path(QStringLiteral("nowhere"))));
    // The first acceptance and the changed one make two rows, although the XML folder was missing
    // the second time.
    EXPECT_EQ(responses(kRef1), 2);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("recv/rejected.xml"))));

    // SENDDCLA off: no XML copy, no receive copy, no PDF.
    core::state().bSendDcla = false;
    // The log still holds the calls of the earlier runs, and those would make the checks for no
    // copies fail.
    host.calls.clear();
    place("accepted.xml", QStringLiteral("third.xml"));
    run();
    EXPECT_TRUE(host.only(QStringLiteral("xml:")).isEmpty());
    EXPECT_TRUE(host.only(QStringLiteral("pdf")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("recv/third.xml"))));
    // The backup does not depend on the flag and is made all the same.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("backup/third.bak"))));
}

TEST_F(ResponseReading, ActivityRowsWithScgProj)
{
    // This flag is what turns the activity rows on. An acceptance is written with status 9809 and
    // a rejection with 9801.
    core::state().bZODProj = true;
    place("accepted.xml");
    run();
    place("rejected.xml");
    run();
    // Ordering by Id gives the rows in the order of the two runs, the acceptance first.
    const platform::Recordset rs = exportDb().Query(QStringLiteral("select * from tblActivityResponse order by Id"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field(QStringLiteral("ReferenceNo")).toString(), kRef1);
    EXPECT_EQ(rs.Field(QStringLiteral("Status")).toString(), QStringLiteral("9809"));
    // Totals after the write-back, over every item of the export declaration.
    EXPECT_DOUBLE_EQ(rs.Field(QStringLiteral("Pack")).toDouble(), 10 + 20 + 40);
    // The recordset above is const, so moving to the second row is done on a copy.
    platform::Recordset second = rs;
    second.MoveNext();
    EXPECT_EQ(second.Field(QStringLiteral("ReferenceNo")).toString(), kRef2);
    EXPECT_EQ(second.Field(QStringLiteral("Status")).toString(), QStringLiteral("9801"));
}

TEST_F(ResponseReading, AMessageIsKeptToItsFirst255Characters)
{
    // The message has 300 characters, 45 more than are kept, and the document is otherwise an
    // ordinary acceptance of kRef1.
    const QByteArray xml = "<R><DocumentControl><ReferenceNumber>" + kRef1.toLatin1()
                           + "</ReferenceNumber><MessageType>SDCA</MessageType>"
                             "<Timestamp>2024-01-15T09:30:00</Timestamp></DocumentControl><Message>"
                           + QByteArray(300, 'm') + "</Message></R>";
    writeFile(QStringLiteral("in/long.xml"), xml);
    run();
    EXPECT_EQ(response(kRef1, 1, "MESSAGE").toString(), QString(255, QLatin1Char('m')));
}

// Needs no database: it calls the reading of a stamp directly. A stamp that names no valid date
// falls back to the clock for both date and time, while a valid date without a time leaves the
// time empty.
TEST(ReceiveTime, TheDateIsWhatTheStampNamesAndTheClocksWithoutOne)
{
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The clock is set to a moment that occurs in no stamp, so a fallback cannot be mistaken for a
    // date that was read. It is shared by the whole program and is therefore reset at the end.
    platform::Clock::set(now);
    // The date and time as written ("" for the clock's, "-" for no time named).
    const struct {
        // The cases cover leap years, month and day limits, loose layouts and zones. 2024-02-29 is
        // a real day and is taken, 2023-02-29 is not and gives the clock's date. A zone does not
        // shift the time: 03:11:12Z stays 03:11:12.
        const char* stamp;
        const char* date;
        const char* time;
    } cases[] = {
        {"2024-02-29T10:11:12", "2024-02-29", "10:11:12"},
        {"2023-02-29T10:11:12", "", ""},
        {"2024-13-01T00:00:00", "", ""},
        {"2024-00-10T00:00:00", "", ""},
        {"2024-01-00T00:00:00", "", ""},
        {"0000-01-01T00:00:00", "", ""},
        {"0001-01-01T23:59:59", "0001-01-01", "23:59:59"},
        {"9999-12-31T23:59:59", "9999-12-31", "23:59:59"},
        {"2024-1-05T10:11:12", "", ""},
        {"2024/01/05T10:11:12", "", ""},
        {"2024-01-05", "2024-01-05", "-"},
        {"2024-01-0", "", ""},
        {"+024-01-05T10:11:12", "", ""},
        {" 2024-01-05", "2024-01-05", "-"},
        {"2024-01-05 10:11", "2024-01-05", "10:11:00"},
        {"2024-01-05T10:11", "2024-01-05", "10:11:00"},
        {"2024-01-05T10:11:12.250+07:00", "2024-01-05", "10:11:12"},
        {"2024-01-05T03:11:12Z", "2024-01-05", "03:11:12"},
        {"05/01/2024 10:11:12", "2024-01-05", "10:11:12"},
        {"5/1/2024", "2024-01-05", "-"},
        {"20240105101112", "2024-01-05", "10:11:12"},
        {"", "", ""},
        {"abcd-ef-ghT10:11:12", "", ""},
        {"2024-01-05T", "2024-01-05", "-"},
        {"12024-01-05T10:11:12", "", ""},
    };
    for (const auto& c : cases) {
        const ResponseReader::ReceiveTime t = ResponseReader::ReceiveTimeOf(QString::fromLatin1(c.stamp));
        // An empty expected date stands for the clock's, here 2026-03-04 and 05:06:07.
        if (*c.date == 0) {
            EXPECT_EQ(t.date, now.date()) << c.stamp;
            EXPECT_EQ(t.time, QStringLiteral("05:06:07")) << c.stamp;
        } else {
            EXPECT_EQ(t.date, QDate::fromString(QLatin1String(c.date), Qt::ISODate)) << c.stamp;
            // Removing the dash turns the "-" of the table into the empty text the reader gives
            // for no time. Times such as 10:11:12 hold no dash and are unchanged.
            EXPECT_EQ(t.time, QString::fromLatin1(c.time).remove(QLatin1Char('-'))) << c.stamp;
        }
    }
    // Thai digits are digits to the format, not to the plain reading.
    const QString thai = QString::fromUtf8("๒๐๒๔-๐๑-๐๕T10:11:12");
    // The expected date is worked out with Qt's own format, so the test holds whether or not that
    // format takes Thai digits.
    EXPECT_EQ(ResponseReader::ReceiveTimeOf(thai).date,
              QDate::fromString(thai.left(10), QStringLiteral("yyyy-MM-dd")).isValid()
                  ? QDate::fromString(thai.left(10), QStringLiteral("yyyy-MM-dd"))
                  : now.date());
    platform::Clock::reset();
}

}  // namespace

namespace {

using namespace responses_test;

// The record of recorded files (table response_file) refused on the own or the export database:
// missing and not to be made (a login without the right to create tables, before the structure
// upgrade made it), or its rows refused (no right to insert, a full table space). The reading tells
// the user so in Thai, once a press, naming the table and the right; it records the answers without
// marks, each once, and ends.
struct RecordRefused {
    const char* what;
    // Chooses the database in which response_file is refused: the export database if true, the
    // program's own if false.
    bool exportDb;
    bool insert;  // the rows refused; else the table cannot be made
    // A part of the message that must appear in the box, naming the step or the right that helps
    // in this case.
    const char* told;
    // Lets gtest print the case by its name instead of dumping the bytes of the struct.
    friend void PrintTo(const RecordRefused& c, std::ostream* os) { *os << c.what; }
};

// Runs the reading while one of the two databases refuses response_file, and counts how often an
// insert was tried.
class RecordOfFiles : public ResponseReading, public testing::WithParamInterface<RecordRefused> {
protected:
    // Each insert into response_file asks it whether to refuse; it stops refusing after many asks,
    // so that a reading that keeps trying ends and is seen to have tried too often.
    static void Refuse(sqlite3_context* context, int, sqlite3_value**)
    {
        // SQLite hands back the pointer given at registration, which is the fixture's counter. It
        // is a member and not a local because SQLite keeps that pointer for later calls.
        int& asked = *static_cast<int*>(sqlite3_user_data(context));
        // Answers 1, meaning refuse, for asks 1 to 200 and 0 from ask 201 on.
        sqlite3_result_int(context, ++asked <= kGiveUp ? 1 : 0);
    }
    static constexpr int kGiveUp = 200;
    int refusals = 0;
};

TEST_P(RecordOfFiles, IsToldOnceAPressAndEachAnswerRecordedOnce)
{
    const RecordRefused& c = GetParam();
    platform::Connection& db = c.exportDb ? exportDb() : own();
    if (c.insert) {
        // Qt's driver hands out its handle in a QVariant that holds a sqlite3 pointer, hence the
        // cast to a pointer to a pointer. The function must be registered on this very handle, as
        // SQLite keeps such functions per connection.
        sqlite3* handle = *static_cast<sqlite3* const*>(db.Database().driver()->handle().data());
        ASSERT_EQ(sqlite3_create_function(handle, "refuse_mark", 0, SQLITE_UTF8, &refusals, &Refuse, nullptr, nullptr),
                  SQLITE_OK);
        // The abort undoes the insert and reports the given text as its error. The WHERE clause
        // asks the function at each insert, and that is what counts the tries.
        db.Execute(QStringLiteral("CREATE TRIGGER response_file_refused BEFORE INSERT ON response_file "
                                  "BEGIN SELECT RAISE(ABORT, 'not authorized') WHERE refuse_mark(); END"));
    } else {
        // Tables and indexes share one set of names in SQLite, so the table has to go before an
        // index can take its name.
        db.Execute(QStringLiteral("DROP TABLE response_file"));
        // Something of that name that is no table: the table cannot be created.
        db.Execute(QStringLiteral("CREATE INDEX response_file ON %1")
                       .arg(QLatin1String(c.exportDb ? "hdec (refno)" : "short_hdr (TRANSNO)")));
    }
    const auto sentAnswers = [&](const QString& ref) {
        return ownValue(QStringLiteral("select count(*) from SENT_ANSWER where TRANSNO=?"), {ref}).toInt();
    };
    // Looks only at boxes that name the table, so others do not disturb the count. A failed ASSERT
    // in here leaves the lambda and not the whole test.
    const auto toldOnce = [&] {
        const QStringList told = prompter->texts().filter(QStringLiteral("response_file"));
        ASSERT_EQ(told.size(), 1) << prompter->texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(told.first().startsWith(QStringLiteral(u"ไม่สามารถ"))) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(QString::fromUtf8(c.told))) << told.first().toStdString();
    };
    place("accepted.xml");
    place("rejected.xml");
    run();
    // Tried once: the press went on without marks, and ended.
    EXPECT_EQ(refusals, c.insert ? 1 : 0);
    toldOnce();
    EXPECT_EQ(status(kRef1), QStringLiteral("A"));
    EXPECT_EQ(status(kRef2), QStringLiteral("E"));
    EXPECT_EQ(responses(kRef1), 1);
    EXPECT_EQ(responses(kRef2), 1);
    EXPECT_FALSE(inInbound(QStringLiteral("accepted.xml")));
    EXPECT_FALSE(inInbound(QStringLiteral("rejected.xml")));
    EXPECT_EQ(sentAnswers(kRef1), 1);
    EXPECT_EQ(sentAnswers(kRef2), 1);

    // The next press is told again; the file read again gets its response row as any file does, and
    // the answer is kept once.
    prompter->clear();
    // The counter goes back to 0 so that the second run is also measured by itself.
    refusals = 0;
    place("accepted.xml");
    run();
    EXPECT_EQ(refusals, c.insert ? 1 : 0);
    toldOnce();
    // The same answer has now been read twice without a mark to recognise it by, and SENT_ANSWER
    // must still hold it once.
    EXPECT_EQ(sentAnswers(kRef1), 1);
    EXPECT_EQ(status(kRef1), QStringLiteral("A"));
    EXPECT_FALSE(inInbound(QStringLiteral("accepted.xml")));
}

// Combines both databases with both kinds of refusal. A table that cannot be made points the user
// to the structure update, refused rows to the INSERT right. The names become part of the test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Refused, RecordOfFiles,
                         testing::Values(RecordRefused{"OwnCreate", false, false, "Update database structure"},
                                         RecordRefused{"ExportCreate", true, false, "Update database structure"},
                                         RecordRefused{"OwnInsert", false, true, "สิทธิ์ INSERT"},
                                         RecordRefused{"ExportInsert", true, true, "สิทธิ์ INSERT"}),
                         [](const testing::TestParamInfo<RecordRefused>& info) { return info.param.what; });

}  // namespace
