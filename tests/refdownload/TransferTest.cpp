// Transfer of one address into a folder against a local server.
#include "refdownload/HttpServer.h"
#include "refdownload/Inet.h"
#include "refdownload/Module3.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace refdownload;
using testing_support::HttpAnswer;

namespace {

// Lines of a reference file of units, numbered (what compresses as a real file does).
QByteArray unitLines(int count)
{
    QByteArray lines;
    for (int i = 1; i <= count; ++i)
        lines += QByteArray::number(i).rightJustified(5, '0') + " KGMKILOGRAM\r\n";
    return lines;
}

class TransferTest : public testing_support::TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        QDir(folder()).mkpath(QStringLiteral("rf"));
        rf = path(QStringLiteral("rf"));
        inet.TimeoutMs = 3000;
    }
    QStringList files() const { return QDir(rf).entryList(QDir::Files); }
    testing_support::HttpServer server;
    Inet inet;
    QString rf;
};

TEST_F(TransferTest, SavesTheBodyUnderTheAddressName)
{
    server.set(QStringLiteral("/Download/File/RFUNT.TXT"), {200, "KGMKILOGRAM", 0, false});
    writeFile(QStringLiteral("rf/RFUNT.TXT"), "an older and much longer file that must not leave its tail");
    writeFile(QStringLiteral("rf/rfunt.txt"), "the same name in small letters");
    const FileTransfer t = TransferToFolder(inet, server.root() + QStringLiteral("/Download/File/RFUNT.TXT"), rf);
    EXPECT_EQ(t.outcome, FileTransfer::Downloaded) << t.error.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("rf/RFUNT.TXT")), QByteArray("KGMKILOGRAM"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("RFUNT.TXT")});
}

// A compressed answer (the server compresses what it sends) is saved as its text.
TEST_F(TransferTest, ACompressedAnswerIsSavedAsItsText)
{
    server.set(QStringLiteral("/Download/File/RFUNT.TXT"), {200, unitLines(2000), 0, false, 0, false, true});
    const FileTransfer t = TransferToFolder(inet, server.root() + QStringLiteral("/Download/File/RFUNT.TXT"), rf);
    EXPECT_EQ(t.outcome, FileTransfer::Downloaded) << t.error.toStdString();
    EXPECT_EQ(readFile(QStringLiteral("rf/RFUNT.TXT")), unitLines(2000));
}

// A length the server repeats (two fields, or a list in one) is the body's: it is saved.
TEST_F(TransferTest, ALengthAnnouncedTwiceIsNotTakenForACut)
{
    for (const QList<QByteArray>& lengths : {QList<QByteArray>{"11", "11"}, QList<QByteArray>{"11, 11"}}) {
        SCOPED_TRACE(lengths.join(" | ").toStdString());
        server.set(QStringLiteral("/Download/File/RFUNT.TXT"),
                   {200, "KGMKILOGRAM", 0, false, 0, false, false, lengths});
        const FileTransfer t = TransferToFolder(inet, server.root() + QStringLiteral("/Download/File/RFUNT.TXT"), rf);
        EXPECT_EQ(t.outcome, FileTransfer::Downloaded) << t.error.toStdString();
        EXPECT_EQ(readFile(QStringLiteral("rf/RFUNT.TXT")), QByteArray("KGMKILOGRAM"));
    }
}

TEST_F(TransferTest, ListingIsSavedAsIndexHtm)
{
    server.set(QStringLiteral("/Download/File/?M=D"), {200, "<a href=\"RFUNT.TXT\">", 0, false});
    EXPECT_TRUE(Module3::GetInternetFile(inet, server.root() + QStringLiteral("/Download/File/?M=D"), rf));
    EXPECT_EQ(files(), QStringList{QStringLiteral("INDEX.HTM")});
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("/Download/File/?M=D")});
}

TEST_F(TransferTest, FailuresLeaveNoFile)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        FileTransfer::Outcome outcome;
    };
    const QList<Case> cases{
        {"missing", {404, "<h1>404 Not Found</h1>", 0, false}, FileTransfer::NotFound},
        {"errorpage", {200, "<title>jsp error</title>", 0, false}, FileTransfer::NotFound},
        {"notfoundpage", {200, "<h1>404 not FOUND</h1>", 0, false}, FileTransfer::NotFound},
        {"servererror", {500, "oops", 0, false}, FileTransfer::Failed},
        {"empty", {200, "", 0, false}, FileTransfer::Failed},
        {"dropped", {200, QByteArray(20000, 'x'), 0, true}, FileTransfer::Failed},
        {"cut", {200, QByteArray(20000, 'x'), 0, false, 0, true}, FileTransfer::Failed},
        {"cutsmall", {200, "KGMKILOGRAM", 0, false, 0, true}, FileTransfer::Failed},
        // Compressed, no length announced, closed in order halfway: the transfer itself reports
        // nothing wrong, only the stream's missing end tells.
        {"cutgzip", {200, unitLines(2000), 0, false, 0, true, true}, FileTransfer::Failed},
        {"slow", {200, "late", 6000, false}, FileTransfer::Failed},
        // The server gives two lengths and sends a body as long as the first only, closing in
        // order: the transfer reads by the first (or, when they share one field, to the close) and
        // reports nothing wrong; only the lengths announced tell that the body is short.
        {"twolengths", {200, "KGMKILOGRAM", 0, false, 0, false, false, {"11", "20000"}}, FileTransfer::Failed},
        {"lengthlist", {200, "KGMKILOGRAM", 0, false, 0, false, false, {"11, 20000"}}, FileTransfer::Failed},
    };
    // Long enough for the quick answers on a loaded machine, short of the slow one's delay.
    inet.TimeoutMs = 2000;
    for (const Case& c : cases) {
        const QString target = QStringLiteral("/f/") + QLatin1String(c.name) + QStringLiteral(".txt");
        server.set(target, c.answer);
        const FileTransfer t = TransferToFolder(inet, server.root() + target, rf);
        EXPECT_EQ(t.outcome, c.outcome) << c.name << " " << t.error.toStdString();
        EXPECT_TRUE(files().isEmpty()) << c.name;
    }
}

TEST_F(TransferTest, RefusedNamesAndNoServer)
{
    for (const QString& address :
         {server.root() + QStringLiteral("/a/.."), server.root() + QStringLiteral("/a/x:y.txt"),
          server.root() + QStringLiteral("/a/x.txt?x=1")}) {
        const FileTransfer t = TransferToFolder(inet, address, rf);
        EXPECT_EQ(t.outcome, FileTransfer::RefusedName) << address.toStdString();
    }
    EXPECT_TRUE(server.requests.isEmpty());
    // Nothing listens there: reported under the module's procedure, false, no file.
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    prompter->answer(platform::mb::OK);
    EXPECT_FALSE(Module3::GetInternetFile(inet, QStringLiteral("http://127.0.0.1:%1/x.txt").arg(port), rf));
    ASSERT_EQ(prompter->prompts.size(), 1);
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("Module3::Function GetInternetFile")));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(TransferTest, NamedProxyCarriesTheRequest)
{
    server.set(QStringLiteral("/Download/File/RFUNT.TXT"), {200, "via proxy", 0, false});
    inet.AccessType = 2;
    inet.Proxy = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const FileTransfer t = TransferToFolder(inet, QStringLiteral("http://refsite.invalid/Download/File/RFUNT.TXT"), rf);
    EXPECT_EQ(t.outcome, FileTransfer::Downloaded) << t.error.toStdString();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0], QStringLiteral("http://refsite.invalid/Download/File/RFUNT.TXT"));
    EXPECT_EQ(readFile(QStringLiteral("rf/RFUNT.TXT")), QByteArray("via proxy"));
}

}  // namespace
