// Response files as anyone who can write into the inbound folder may leave them: odd names, entity
// tricks, cut or wrongly encoded XML, a Ref. No. with path characters. Nothing is recorded that the
// file does not say, nothing is written outside the inbound folder and the customer's folders, and
// what cannot be done is told.
#include "responses/ResponseFixture.h"

#include "paperless/ResponseFiles.h"
#include "paperless/ResponseReader.h"
#include "support/ScriptedPrompter.h"

#include <QDir>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace responses_test;

// An acceptance of a Ref. No., with what stands before its root.
QByteArray Accepted(const QByteArray& refNo = "ABCD000000001", const QByteArray& prolog = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog
           + "<ShortDeclarationResponse>"
             "<DocumentControl><ReferenceNumber>"
           + refNo
           + "</ReferenceNumber><MessageType>SDCA</MessageType>"
             "<Timestamp>2024-01-15T09:30:00</Timestamp></DocumentControl>"
             "<ShortDeclarationAccept><DeclarationNumber>A0011690000123</DeclarationNumber>"
             "<Message>OK</Message></ShortDeclarationAccept></ShortDeclarationResponse>\n";
}

class HostileResponses : public ReadingWithBackups {
protected:
    void put(const QString& name, const QByteArray& bytes)
    {
        QFile f(ResponseFiles::JoinPath(inbound(), name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
    }
    QStringList everyFile() const
    {
        QStringList out;
        for (QDirIterator it(folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            out << it.next().mid(folder().size());
        out.sort();
        for (const char* db : {"/CUST_REF.db", "/GOODSCTL.db", "/WEXIL.db", "/ZIZEDUVIV.db", "/mirkav.ini"})
            out.removeAll(QLatin1String(db));
        return out;
    }
    ResponseReader reader;
    ResponseReport host;
};

// Each file alone in the inbound folder: one the reader cannot read as XML (an entity expanding a
// billion times, a file cut short, bytes not of the encoding it declares, an encoding no one knows,
// a byte order mark of another encoding, nothing, zeros) is told and put into the folder's "error"
// folder; one whose Ref. No. is no declaration's (path characters in it, an external entity that is
// never fetched) waits in the folder; a name with Thai, control characters or 200 letters is
// recorded and copied under its name cleaned, and so is a name with backslashes and dots, also where it
// is put aside. Nothing is written outside the test's folders.
TEST_F(HostileResponses, OddFilesRecordNothingTheyDoNotSayAndWriteNothingOutside)
{
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 \"%2\">")
                      .arg(i)
                      .arg(QString(QStringLiteral("&l%1;").arg(i - 1)).repeated(10))
                      .toLatin1();
    laughs += "]>\n<ShortDeclarationResponse><DocumentControl><ReferenceNumber>&l9;</ReferenceNumber>"
              "<MessageType>SDCA</MessageType></DocumentControl></ShortDeclarationResponse>";
    QByteArray notUtf8 = Accepted();
    notUtf8.replace("<Message>OK", "<Message>\xCA\xD3\xE0\xC3\xE7\xA8");  // Thai in code page 874
    enum Outcome { PutAside, Waits, Recorded };
    const struct {
        QString name;
        QByteArray bytes;
        Outcome outcome;
    } cases[] = {
        {QStringLiteral("laughs.xml"), laughs, PutAside},
        {QStringLiteral("cut.xml"), Accepted().left(150), PutAside},
        {QStringLiteral("notutf8.xml"), notUtf8, PutAside},
        {QStringLiteral("unknown.xml"), Accepted().replace("UTF-8", "x-unheard-of"), PutAside},
        {QStringLiteral("bom.xml"), "\xFF\xFE" + Accepted(), PutAside},
        {QStringLiteral("empty.xml"), QByteArray(), PutAside},
        {QStringLiteral("zeros.xml"), QByteArray(100, '\0'), PutAside},
        {QStringLiteral("path.xml"), Accepted("../../ABCD000000001"), Waits},
        {QStringLiteral("absolute.xml"), Accepted("/tmp/ABCD000000001"), Waits},
        {QStringLiteral("external.xml"),
         Accepted("&x;", "<!DOCTYPE ShortDeclarationResponse [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>\n"), Waits},
        {QString::fromUtf8("ผลตอบรับ\x01\t\x1b.xml"), Accepted(), Recorded},
        {QString(200, QLatin1Char('L')) + QStringLiteral(".xml"), Accepted(), Recorded},
        {QString(80, QChar(0x0E01)) + QStringLiteral(".xml"), Accepted(), Recorded},
        {QStringLiteral("..\\..\\x:y*.xml"), Accepted(), Recorded},
        {QStringLiteral("..\\..\\cut.xml"), Accepted().left(150), PutAside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case a first answer: what an earlier case kept goes.
        for (const char* table : {"response", "SENT_ANSWER", "SENT_SETTLED"})
            own().Execute(QStringLiteral("delete from ") + QLatin1String(table));
        own().Execute(QStringLiteral("update short_hdr set STATUS='W'"));
        QDir(path(QStringLiteral("backup"))).removeRecursively();
        QDir(ResponseFiles::JoinPath(inbound(), QStringLiteral("error"))).removeRecursively();
        prompter->clear();
        put(c.name, c.bytes);
        reader.RecvCusres_Short(1, QString(), host);
        EXPECT_EQ(status(kRef1), QLatin1String(c.outcome == Recorded ? "A" : "W"));
        EXPECT_EQ(responses(kRef1) + responses(kRef2), c.outcome == Recorded ? 1 : 0);
        const QString clean = ResponseFiles::CleanFileName(c.name);
        QStringList expected;
        if (c.outcome == PutAside)
            expected << QStringLiteral("/in/error/") + clean;
        else if (c.outcome == Waits)
            expected << QStringLiteral("/in/") + c.name;
        else
            expected << QStringLiteral("/backup/") + ResponseFiles::BackupName(clean, QStringLiteral("bak"));
        EXPECT_EQ(everyFile(), expected);
        const QStringList texts = prompter->texts();
        ASSERT_EQ(texts.size(), c.outcome == Recorded ? 0 : 1) << texts.join(QStringLiteral("\n---\n")).toStdString();
        if (c.outcome == PutAside) {
            EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Error occured when parsing")))
                << texts.first().toStdString();
        } else if (c.outcome == Waits) {
            EXPECT_TRUE(texts.first().contains(QStringLiteral(u"รออยู่ใน Inbound"))) << texts.first().toStdString();
        }
        for (const QString& name : QDir(inbound()).entryList(QDir::Files))
            QFile::remove(ResponseFiles::JoinPath(inbound(), name));
    }
}

// A file the reader cannot read as XML and cannot put aside either (a file named "error" stands where
// the folder would be made): the user is told in Thai which file, why it stays and what to do, and
// nothing is removed.
TEST_F(HostileResponses, AFileThatCannotBePutAsideIsTold)
{
    put(QStringLiteral("error"), "not a folder");
    put(QStringLiteral("cut.xml"), Accepted().left(150));
    reader.RecvCusres_Short(1, QString(), host);
    EXPECT_EQ(readFile(QStringLiteral("in/cut.xml")), Accepted().left(150));
    EXPECT_EQ(readFile(QStringLiteral("in/error")), QByteArray("not a folder"));
    const QStringList texts = prompter->texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("Error occured when parsing")));
    const QString told = texts.at(1);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path(QStringLiteral("in/cut.xml"))))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path(QStringLiteral("in/error"))))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(u"ยังอยู่ที่เดิม"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(u"โปรดตรวจสิทธิ์การเขียน"))) << told.toStdString();
}

}  // namespace
