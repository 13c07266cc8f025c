// The XML error viewer: recording schema errors against their declarations and moving the file.
#include "responses/ResponseFixture.h"

#include "paperless/windows/frmViewError.h"

#include <QFileInfo>
#include <QListWidget>
#include <QTreeWidget>

namespace {

using namespace responses_test;
namespace mb = platform::mb;

// Builds a file with one DocumentDetails block per pair, all with the same date. The order of the
// pairs matters, because items are numbered in that order. The texts go in without escaping, so
// they must not contain markup characters such as & or <.
QByteArray SchemaFile(const QList<std::pair<QString, QString>>& blocks,
                      const QString& date = QStringLiteral("2024-03-05 14:07:09.5"))
{
    QByteArray xml = "<?xml version=\"1.0\"?>\r\n<Errors>\r\n";
    for (const auto& [ref, description] : blocks)
        xml += "\t<DocumentDetails><ReferenceNo>" + ref.toUtf8() + "</ReferenceNo><ErrorDescription>"
               + description.toUtf8() + "</ErrorDescription><ErrorDate>" + date.toUtf8()
               + "</ErrorDate></DocumentDetails>\r\n";
    return xml + "</Errors>\r\n";
}

// Fixture for the way a user works: open puts a file into the inbound folder and selects it, move
// clicks the button and answers the question. Nothing is recorded until move.
class ErrorViewer : public ResponseDb {
protected:
    void open(const QByteArray& content, const QString& name = QStringLiteral("err.txt"))
    {
        // The file has to exist before the folder is set and the name clicked, or there would be
        // nothing to list or load.
        writeFile(QStringLiteral("in/") + name, content);
        viewer.SetFolder(inbound());
        viewer.File1_Click(name);
    }
    void move(int answer = mb::Yes)
    {
        // The question comes up during the click, so its answer must be waiting beforehand.
        prompter->answer(answer);
        viewer.Command1_Click();
    }
    QVariant response(const QString& ref, int item, const char* column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the two values
        // are bound.
        return ownValue(QStringLiteral("select %1 from response where REFNO=? and ITEM=?").arg(QLatin1String(column)),
                        {ref, item});
    }
    frmViewError viewer;
};

TEST_F(ErrorViewer, ADeclarationAwaitingItsAnswerIsRecordedAndTheFileMoved)
{
    open(SchemaFile({{kRef1, QString(300, QLatin1Char('d'))}}));
    EXPECT_EQ(viewer.File1->count(), 1);
    EXPECT_GT(viewer.tvwXMLDoc->topLevelItemCount(), 0);
    move();
    EXPECT_EQ(prompter->prompts[0].text, QStringLiteral("ย้าย file schema error ไปไว้ที่ error directory ?"));
    EXPECT_EQ(prompter->prompts[0].buttons(), mb::YesNo);
    // The question is the only prompt, so a successful move ends without a further message.
    EXPECT_EQ(prompter->prompts.size(), 1);
    EXPECT_EQ(status(kRef1), QStringLiteral("E"));
    // ErrorDate is split in two: the day goes to RCVDATE and the time to RCVTIME as text, without
    // the half second.
    EXPECT_EQ(ownValue(QStringLiteral("select RCVTIME from short_hdr where TRANSNO=?"), {kRef1}).toString(),
              QStringLiteral("14:07:09"));
    EXPECT_EQ(ownValue(QStringLiteral("select RCVDATE from short_hdr where TRANSNO=?"), {kRef1}).toDateTime().date(),
              QDate(2024, 3, 5));
    // The description of 300 characters goes through the same cut to 255 as other response
    // messages.
    EXPECT_EQ(response(kRef1, 1, "MESSAGE").toString(), QString(255, QLatin1Char('d')));
    EXPECT_EQ(response(kRef1, 1, "SENDTIME").toString(), QStringLiteral("14:07:09"));
    EXPECT_TRUE(platform::IsNull(response(kRef1, 1, "MSGTYPE")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("in/error/err.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("in/err.txt"))));
    // After the move both the list and the tree are empty, so the same errors cannot be recorded
    // twice.
    EXPECT_EQ(viewer.File1->count(), 0);
    EXPECT_EQ(viewer.tvwXMLDoc->topLevelItemCount(), 0);
    // Move again without a new selection: nothing is left to record.
    move();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ไม่ใช่ Error schema ของ WEXIL"));
    EXPECT_EQ(responses(kRef1), 1);
}

// A file in which no declaration can be recorded stays where it is. One that can is enough to move
// the whole file.
TEST_F(ErrorViewer, OnlyDeclarationsOutsideAAndUAreRecorded)
{
    own().Execute(QStringLiteral("update short_hdr set STATUS='A' where TRANSNO=?"), {kRef1});
    open(SchemaFile({{kRef1, QStringLiteral("x")}}));
    move();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ไม่ใช่ Error schema ของ WEXIL"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("in/err.txt"))));
    EXPECT_EQ(responses(kRef1), 0);

    own().Execute(QStringLiteral("update short_hdr set STATUS='E' where TRANSNO=?"), {kRef2});
    // The status is checked block by block. kRef1 has status A and is skipped, while both blocks
    // of kRef2 are stored as items 1 and 2. Recording the first leaves the declaration open for
    // the second.
    open(SchemaFile(
             {{kRef2, QStringLiteral("one")}, {kRef1, QStringLiteral("accepted")}, {kRef2, QStringLiteral("two")}}),
         QStringLiteral("both.txt"));
    move();
    EXPECT_EQ(status(kRef1), QStringLiteral("A"));
    EXPECT_EQ(responses(kRef1), 0);
    EXPECT_EQ(response(kRef2, 1, "MESSAGE").toString(), QStringLiteral("one"));
    EXPECT_EQ(response(kRef2, 2, "MESSAGE").toString(), QStringLiteral("two"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("in/error/both.txt"))));
}

// Without a selection there is nothing to record, and the answer No leaves both the declaration
// and the file untouched.
TEST_F(ErrorViewer, NoAndNoSelectionChangeNothing)
{
    move();  // nothing selected yet
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ไม่ใช่ Error schema ของ WEXIL"));
    open(SchemaFile({{kRef1, QStringLiteral("x")}}));
    move(mb::No);
    EXPECT_EQ(status(kRef1), QStringLiteral("W"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("in/err.txt"))));
}

// An error folder that already exists is no failure. When the name is taken there, a number goes
// before the extension, so err.txt arrives as err_1.txt.
TEST_F(ErrorViewer, TheErrorFolderIsReusedAndAFileThereKept)
{
    QDir(inbound()).mkdir(QStringLiteral("error"));
    writeFile(QStringLiteral("in/error/err.txt"), "old");
    open(SchemaFile({{kRef1, QStringLiteral("x")}}));
    move();
    EXPECT_EQ(readFile(QStringLiteral("in/error/err.txt")), QByteArray("old"));
    EXPECT_FALSE(readFile(QStringLiteral("in/error/err_1.txt")).isEmpty());
}

// A plain file named error blocks the folder, so the copy cannot succeed. The copy has to come
// before the recording; otherwise the declaration would be marked E while its file still waits in
// the inbound folder.
TEST_F(ErrorViewer, AFailedCopyKeepsTheFileAndRecordsNothing)
{
    writeFile(QStringLiteral("in/error"), "a file where the folder should be");
    open(SchemaFile({{kRef1, QStringLiteral("x")}}));
    move();
    EXPECT_TRUE(prompter->lastText().startsWith(QStringLiteral("มีปัญหา ไม่สามารถคัดลอกไฟล์ ")));
    EXPECT_EQ(status(kRef1), QStringLiteral("W"));
    EXPECT_EQ(responses(kRef1), 0);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("in/err.txt"))));
}

// XmlTree keeps its old nodes after a failed load, but the viewer must clear what it shows.
// Otherwise the next move would record the errors of the file selected before under the name of
// the bad one.
TEST_F(ErrorViewer, AFileThatDoesNotParseClearsTheTree)
{
    open(SchemaFile({{kRef1, QStringLiteral("x")}}));
    writeFile(QStringLiteral("in/bad.txt"), "<Errors><DocumentDetails>");
    viewer.File1_Click(QStringLiteral("bad.txt"));
    // The first 41 characters are the fixed start of the message, up to and including the colon;
    // the file name follows.
    EXPECT_EQ(prompter->lastText().left(41), QStringLiteral("Error occured when parsing the XML file :"));
    EXPECT_EQ(viewer.tvwXMLDoc->topLevelItemCount(), 0);
    move();
    EXPECT_EQ(prompter->lastText(), QStringLiteral("ไม่ใช่ Error schema ของ WEXIL"));
    EXPECT_EQ(status(kRef1), QStringLiteral("W"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("in/bad.txt"))));
}

// The text "yesterday" cannot be turned into a date. The failure is reported under the name
// UpdateStat and the status stays W.
TEST_F(ErrorViewer, AnErrorDateThatIsNoDateIsReportedAndSkipped)
{
    open(SchemaFile({{kRef1, QStringLiteral("x")}}, QStringLiteral("yesterday")));
    move();
    // All prompts are searched, not just the last, so the check does not depend on where the
    // report comes among them.
    EXPECT_TRUE(
        prompter->texts().join(QLatin1Char('\n')).contains(QStringLiteral("(Form) frmViewError::Function UpdateStat")));
    EXPECT_EQ(status(kRef1), QStringLiteral("W"));
}

}  // namespace
