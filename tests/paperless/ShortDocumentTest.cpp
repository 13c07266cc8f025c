// The short declaration document: byte for byte, its file name and its refusals.
#include "paperless/PaperlessFixture.h"
#include "paperless/SendHandOver.h"
#include "paperless/ShortDocument.h"
#include "core/ProgramState.h"
#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>

namespace {

using paperless_test::PaperlessEnv;
using ShortDocument::Result;

const QString kRef = QStringLiteral("ABCD000000001");

class ShortDocumentTest : public PaperlessEnv {
protected:
    // The awkward declaration: Null and empty values, Thai text, markup characters, several lines.
    void addAwkwardDeclaration()
    {
        addDeclaration(kRef, {{QStringLiteral("DECNO"), QStringLiteral("A0011691200123")},
                              {QStringLiteral("COMPTAX"), QStringLiteral("0105548012345")},
                              {QStringLiteral("COMPBRCH"), QVariant()},
                              {QStringLiteral("BROKERTAX"), QStringLiteral("   ")},
                              {QStringLiteral("BROKERBRCH"), 3},
                              {QStringLiteral("TOTNUMPACK"), 12.5},
                              {QStringLiteral("TOTUNITPACK"), QStringLiteral(" CT ")},
                              {QStringLiteral("TOTNETW"), QVariant()},
                              {QStringLiteral("TOTNETWUNIT"), QStringLiteral("KGM")},
                              {QStringLiteral("GROSSWGT"), 1234.5678},
                              {QStringLiteral("GROWU"), QVariant()},
                              {QStringLiteral("EDI_USERID"), QStringLiteral("OLDUSER")}});
        addLine(kRef, 5,
                {{QStringLiteral("TARCL"), QStringLiteral("8471.30.90")},
                 {QStringLiteral("TARST"), QStringLiteral("000")},
                 {QStringLiteral("NUM_PACK"), 0},
                 {QStringLiteral("WEIGHT"), 10},
                 {QStringLiteral("WEIGHTU"), QStringLiteral("KGM")},
                 {QStringLiteral("GROSSD_WGT"), -1},
                 {QStringLiteral("DECL_QTY"), QVariant()},
                 {QStringLiteral("DECL_QTYU"), QStringLiteral(u"ชิ้น & <ชุด>")},
                 {QStringLiteral("FOB_VF"), 100.005},
                 {QStringLiteral("FOB_VB"), QVariant()}});
        addLine(kRef, 1,
                {{QStringLiteral("TARCL"), QStringLiteral(u"ผ้า \"ไหม\"\r\n'ไทย'")},
                 {QStringLiteral("TARST"), QVariant()},
                 {QStringLiteral("NUM_PACK"), 7},
                 {QStringLiteral("UNIT_PACK"), QVariant()},
                 {QStringLiteral("WEIGHT"), -0.0004},
                 {QStringLiteral("WEIGHTU"), QString()},
                 {QStringLiteral("GROSSD_WGT"), 2.25},
                 {QStringLiteral("DECL_QTY"), 3},
                 {QStringLiteral("DECL_QTYU"), QStringLiteral("PCE")},
                 {QStringLiteral("FOB_VF"), 1500},
                 {QStringLiteral("FOB_VB"), 52500.5}});
        addLine(kRef, 2,
                {{QStringLiteral("TARCL"), QStringLiteral(u"€…“•–")},
                 {QStringLiteral("NUM_PACK"), 1},
                 {QStringLiteral("UNIT_PACK"), QStringLiteral("BX")},
                 {QStringLiteral("WEIGHT"), 0.1235},
                 {QStringLiteral("FOB_VF"), 0},
                 {QStringLiteral("FOB_VB"), -2.5}});
    }
    Result write(const QString& folder, const std::optional<QVariant>& id = QVariant(QStringLiteral(" VANUSER ")),
                 bool trim = false)
    {
        return ShortDocument::Write(own(), folder, kRef, id, trim, platform::Clock::now());
    }
};

TEST(ShortDocumentName, StampAndTrimmedRefNo)
{
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(ShortDocument::DocumentFileName(QStringLiteral(" ABCD000000001  "), at),
              QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20260102030405.xml"));
    EXPECT_EQ(ShortDocument::JoinPath(QStringLiteral("C:\\a\\"), QStringLiteral("f")), QStringLiteral("C:\\a\\f"));
    EXPECT_EQ(ShortDocument::JoinPath(QStringLiteral("/a/"), QStringLiteral("f")), QStringLiteral("/a/f"));
    EXPECT_EQ(ShortDocument::JoinPath(QStringLiteral("/a"), QStringLiteral("f")), QStringLiteral("/a/f"));
}

TEST_F(ShortDocumentTest, AwkwardDeclarationByteForByte)
{
    addAwkwardDeclaration();
    const QString out = makeDir(QStringLiteral("out"));
    const Result r = write(out + QLatin1Char('/'));
    ASSERT_EQ(r.outcome, Result::Written) << r.failure.toStdString();
    EXPECT_EQ(r.fileName, QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212103015.xml"));
    EXPECT_EQ(r.lineCount, 3);
    QFile expected(QStringLiteral(WEXIL_TEST_FIXTURES "/paperless/ebxml_SHORTDCL_awkward.xml"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(readFile(QStringLiteral("out/") + r.fileName).toStdString(), expected.readAll().toStdString());
    // The VAN's EDI user id is stored as it stands; the document carries it trimmed.
    EXPECT_EQ(hdr(kRef, QStringLiteral("EDI_USERID")).toString(), QStringLiteral(" VANUSER "));
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{r.fileName});  // no temporary file left
}

TEST_F(ShortDocumentTest, DecimalsRoundHalvesAwayFromZeroAtEveryMagnitude)
{
    // Weight (3 decimals) and FOB in Baht (2 decimals) of one line each; the large values are
    // those whose binary value ends exactly on a half of the last decimal.
    struct Case {
        double weight, baht;
        const char* weightText;
        const char* bahtText;
    };
    const Case cases[] = {
        {0.0005, 0.005, "0.001", "0.01"},
        {-0.0005, -0.005, "-0.001", "-0.01"},
        {-0.0004, -0.004, "0.000", "0.00"},
        {1234.5675, 1234.565, "1234.568", "1234.57"},
        {999999999.9995, 99999999.995, "1000000000.000", "100000000.00"},
        {27474907199881.5625, 95121077524936.125, "27474907199881.563", "95121077524936.13"},
        {-87278347444767.8125, -93893307387186.125, "-87278347444767.813", "-93893307387186.13"},
        {1e13, 1.5e13, "10000000000000.000", "15000000000000.00"},
    };
    addDeclaration(kRef);
    int line = 1;
    for (const Case& c : cases)
        addLine(kRef, line++, {{QStringLiteral("WEIGHT"), c.weight}, {QStringLiteral("FOB_VB"), c.baht}});
    const Result r = write(makeDir(QStringLiteral("out")));
    ASSERT_EQ(r.outcome, Result::Written) << r.failure.toStdString();
    const QByteArray doc = readFile(QStringLiteral("out/") + r.fileName);
    qsizetype at = 0;
    for (const Case& c : cases) {
        const QByteArray weight = QByteArray("<Weight>") + c.weightText + "</Weight>";
        const QByteArray baht = QByteArray("<Baht>") + c.bahtText + "</Baht>";
        at = doc.indexOf("<GoodsShipment>", at + 1);
        const qsizetype end = doc.indexOf("</GoodsShipment>", at);
        const QByteArray shipment = doc.mid(at, end - at);
        EXPECT_TRUE(shipment.contains(weight)) << c.weightText << "\n" << shipment.toStdString();
        EXPECT_TRUE(shipment.contains(baht)) << c.bahtText << "\n" << shipment.toStdString();
    }
}

TEST_F(ShortDocumentTest, WithoutLinesAndWithoutVanRowKeepsStoredUserId)
{
    addDeclaration(kRef,
                   {{QStringLiteral("BROKERTAX"), QString()}, {QStringLiteral("EDI_USERID"), QStringLiteral(" OLD ")}});
    const Result r = write(makeDir(QStringLiteral("out")), std::nullopt);
    ASSERT_EQ(r.outcome, Result::Written);
    const QByteArray doc = readFile(QStringLiteral("out/") + r.fileName);
    EXPECT_FALSE(doc.contains("GoodsShipment"));
    EXPECT_FALSE(doc.contains("<Agent>"));
    EXPECT_TRUE(doc.contains(
        "\t\t<RegistrationID>OLD</RegistrationID>\r\n\t</DocumentControl>\r\n</CustomsShortDeclaration>\r\n"));
    EXPECT_EQ(hdr(kRef, QStringLiteral("EDI_USERID")).toString(), QStringLiteral(" OLD "));
}

// A VAN EDI user id left to the caller to store: the document carries it, the row keeps its own
// until the caller stores it (as Write would have, trimmed when asked; nothing without one).
TEST_F(ShortDocumentTest, AUserIdLeftToTheCallerIsCarriedAndStoredOnlyByIt)
{
    addDeclaration(kRef, {{QStringLiteral("EDI_USERID"), QStringLiteral("OLD")}});
    const Result r = ShortDocument::Write(own(), makeDir(QStringLiteral("out")), kRef, QVariant(QStringLiteral(" ID ")),
                                          true, platform::Clock::now(), true, ShortDocument::UserIdStore::ByCaller);
    ASSERT_EQ(r.outcome, Result::Written) << r.failure.toStdString();
    EXPECT_TRUE(readFile(QStringLiteral("out/") + r.fileName).contains("<RegistrationID>ID</RegistrationID>"));
    EXPECT_EQ(hdr(kRef, QStringLiteral("EDI_USERID")).toString(), QStringLiteral("OLD"));
    ShortDocument::StoreUserId(own(), kRef, std::nullopt, true);
    EXPECT_EQ(hdr(kRef, QStringLiteral("EDI_USERID")).toString(), QStringLiteral("OLD"));
    ShortDocument::StoreUserId(own(), kRef, QVariant(QStringLiteral(" ID ")), true);
    EXPECT_EQ(hdr(kRef, QStringLiteral("EDI_USERID")).toString(), QStringLiteral("ID"));
}

TEST_F(ShortDocumentTest, TrimmedUserIdAndSecondWriteReplacesTheFile)
{
    addDeclaration(kRef);
    const QString out = makeDir(QStringLiteral("out"));
    ASSERT_EQ(write(out, QVariant(QStringLiteral(" ID "))).outcome, Result::Written);
    const Result again = write(out, QVariant(QStringLiteral(" ID ")), true);
    ASSERT_EQ(again.outcome, Result::Written);
    EXPECT_EQ(hdr(kRef, QStringLiteral("EDI_USERID")).toString(), QStringLiteral("ID"));
    EXPECT_EQ(filesIn(QStringLiteral("out")).size(), 1);
}

TEST_F(ShortDocumentTest, UnitCodesLoseBlanksOnly)
{
    // A unit code loses the blanks at its ends and nothing else: a TAB, CR or LF stops the trim
    // (the blank inside it stays), then the document leaves the control characters out. A writer
    // that trimmed TAB, CR and LF as well would write "KGM" where the table writes " KGM".
    const QString nbsp = QString(QChar(0x00A0));
    struct Case {
        QString stored;
        QByteArray written;
    };
    // clang-format off
    const Case cases[] = {
        {nbsp + QStringLiteral("KGM"),      " KGM"},  // the no-break space is no blank: written as one
        {QStringLiteral("  KGM  "),         "KGM"},
        {QStringLiteral("\tKGM\r\n"),       "KGM"},
        {QStringLiteral("\t KGM"),          " KGM"},
        {QStringLiteral("KGM \t"),          "KGM "},
        {QStringLiteral("\r KGM"),          " KGM"},
        {QStringLiteral("KGM \r\n"),        "KGM "},
        {QStringLiteral("\n KGM \n"),       " KGM "},
        {QStringLiteral(" \r\nKGM\t "),     "KGM"},
    };
    // clang-format on
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        own().Execute(QStringLiteral("delete from short_det where transno=?"), {kRef});
        own().Execute(QStringLiteral("delete from short_hdr where transno=?"), {kRef});
        addDeclaration(kRef, {{QStringLiteral("TOTUNITPACK"), c.stored},
                              {QStringLiteral("TOTNETWUNIT"), c.stored},
                              {QStringLiteral("GROWU"), c.stored}});
        addLine(kRef, 1,
                {{QStringLiteral("NUM_PACK"), 1},
                 {QStringLiteral("UNIT_PACK"), c.stored},
                 {QStringLiteral("WEIGHTU"), c.stored},
                 {QStringLiteral("DECL_QTYU"), c.stored}});
        const QString folder = QStringLiteral("out%1").arg(++round);
        const Result r = write(makeDir(folder), QVariant(QStringLiteral(" ID\t ")), true);
        ASSERT_EQ(r.outcome, Result::Written) << r.failure.toStdString();
        const QByteArray doc = readFile(folder + QLatin1Char('/') + r.fileName);
        const QByteArray unit = "<UnitCode>" + c.written + "</UnitCode>";
        for (const char* block : {"<TotalPackage>\r\n\t\t\t<Amount>0</Amount>\r\n\t\t\t",
                                  "<TotalNetWeight>\r\n\t\t\t<Weight></Weight>\r\n\t\t\t",
                                  "<TotalGrossWeight>\r\n\t\t\t<Weight></Weight>\r\n\t\t\t"})
            EXPECT_TRUE(doc.contains(QByteArray(block) + unit)) << block << "\n" << doc.toStdString();
        // The line's package, weight and quantity units, the same way.
        EXPECT_EQ(doc.count(unit), 6) << doc.toStdString();
        EXPECT_EQ(hdr(kRef, QStringLiteral("EDI_USERID")).toString(), QStringLiteral("ID\t"));
    }
}

TEST_F(ShortDocumentTest, CustomsNamespaceHostComesFromTheSettings)
{
    const QString path = QStringLiteral("/XMLSchema/CustomsShortDeclaration_4_00");
    EXPECT_EQ(ShortDocument::Namespace(), QStringLiteral("http://www.customs.go.th") + path);
    core::state().mCustomsSchemaHost = QStringLiteral("schemas.example.test:8080");
    EXPECT_EQ(ShortDocument::Namespace(), QStringLiteral("http://schemas.example.test:8080") + path);
    EXPECT_TRUE(ShortDocument::RootStartTag().contains(QStringLiteral("xmlns=\"http://schemas.example.test:8080") + path
                                                       + QStringLiteral("\"")));
    for (const char* bad : {"", "a\"b", "host/x", "<x>", " "}) {
        core::state().mCustomsSchemaHost = QString::fromUtf8(bad);
        EXPECT_EQ(ShortDocument::Namespace(), QStringLiteral("http://www.customs.go.th") + path) << bad;
    }
}

TEST_F(ShortDocumentTest, MissingFolderWritesNothing)
{
    addDeclaration(kRef, {{QStringLiteral("EDI_USERID"), QStringLiteral("OLD")}});
    for (const QString& folder : {path(QStringLiteral("nowhere")), QString(), QStringLiteral("  ")}) {
        const Result r = write(folder);
        EXPECT_EQ(r.outcome, Result::FolderMissing);
    }
    EXPECT_EQ(hdr(kRef, QStringLiteral("EDI_USERID")).toString(), QStringLiteral("OLD"));
}

TEST_F(ShortDocumentTest, FailedWritingLeavesNoFile)
{
    addDeclaration(kRef);
    makeDir(QStringLiteral("out"));
    // A folder standing where the document would go: the rename at the end fails.
    const QString name = ShortDocument::DocumentFileName(kRef, platform::Clock::now());
    makeDir(QStringLiteral("out/") + name);
    const Result r = write(path(QStringLiteral("out")));
    EXPECT_EQ(r.outcome, Result::Failed);
    EXPECT_FALSE(r.failure.isEmpty());
    EXPECT_TRUE(filesIn(QStringLiteral("out")).isEmpty());
    // A Ref. No. short_hdr does not hold is no document either.
    EXPECT_EQ(ShortDocument::Write(own(), path(QStringLiteral("out")), QStringLiteral("NONE000000001"), std::nullopt,
                                   false, platform::Clock::now().addSecs(5))
                  .outcome,
              Result::Failed);
    EXPECT_TRUE(filesIn(QStringLiteral("out")).isEmpty());
}

// A document goes in place only under a name no file has: a file already there is not this
// document's to replace (another run put it there); both stay as they are. The removal of partial
// documents follows the same rule for those it puts in place.
TEST_F(ShortDocumentTest, PuttingInPlaceNeverReplacesAFileThatIsThere)
{
    makeDir(QStringLiteral("out"));
    const QString final = path(QStringLiteral("out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml"));
    writeFile(QStringLiteral("out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml"), "theirs");
    writeFile(QStringLiteral("out/ebxml_SHORTDCL_ABCD000000001_20240115093000.xml.part"), "mine");
    EXPECT_FALSE(ShortDocument::Publish(final));
    const QStringList left =
        SendHandOver::RemovePartialDocuments(path(QStringLiteral("out")), {QFileInfo(final).fileName()});
    EXPECT_EQ(left, QStringList{QFileInfo(final).fileName() + QStringLiteral(".part")});
    QFile theirs(final), mine(final + QStringLiteral(".part"));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), QByteArray("theirs"));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    // Under a free name it goes in place.
    theirs.close();
    ASSERT_TRUE(QFile::remove(final));
    EXPECT_TRUE(ShortDocument::Publish(final));
    EXPECT_FALSE(QFile::exists(final + QStringLiteral(".part")));
}

// The judging of a run looks at the out folder once for all its documents: it must tell for each
// name what a look at that name tells (a document there, one that never left), also for a folder
// named like a document and for a folder that cannot be read. The removal of partial documents
// reads the folder's names the same way and matches them as the folder's list did.
TEST_F(ShortDocumentTest, OneLookAtTheOutFolderTellsWhatALookAtEachNameTells)
{
    makeDir(QStringLiteral("out"));
    makeDir(QStringLiteral("out/ebxml_SHORTDCL_DIR.xml"));
    makeDir(QStringLiteral("out/ebxml_SHORTDCL_DIRPART.xml.part"));
    writeFile(QStringLiteral("out/ebxml_SHORTDCL_PLACED.xml"), "<a/>");
    writeFile(QStringLiteral("out/ebxml_SHORTDCL_NEVER.xml.part"), "<a/>");
    writeFile(QStringLiteral("out/ebxml_SHORTDCL_BOTH.xml"), "<a/>");
    writeFile(QStringLiteral("out/ebxml_SHORTDCL_BOTH.xml.part"), "<a/>");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("out/ebxml_SHORTDCL_PLACED.xml")),
                            path(QStringLiteral("out/ebxml_SHORTDCL_LINK.xml"))));
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("out/nowhere")), path(QStringLiteral("out/ebxml_SHORTDCL_BROKEN.xml.part"))));
    SendHandOver::FolderLook look;
    for (const QString& name : {QStringLiteral("ebxml_SHORTDCL_PLACED.xml"), QStringLiteral("ebxml_SHORTDCL_NEVER.xml"),
                                QStringLiteral("ebxml_SHORTDCL_BOTH.xml"), QStringLiteral("ebxml_SHORTDCL_GONE.xml"),
                                QStringLiteral("ebxml_SHORTDCL_DIR.xml"), QStringLiteral("ebxml_SHORTDCL_DIRPART.xml"),
                                QStringLiteral("ebxml_SHORTDCL_LINK.xml"), QStringLiteral("ebxml_SHORTDCL_BROKEN.xml"),
                                QStringLiteral("EBXML_SHORTDCL_PLACED.XML")}) {
        for (const QString& folder : {QStringLiteral("out"), QStringLiteral("missing")}) {
            const QString file = path(folder + QLatin1Char('/') + name);
            SCOPED_TRACE(file.toStdString());
            EXPECT_EQ(look.isFile(file), QFileInfo(file).isFile());
            EXPECT_EQ(look.neverLeft(file), SendHandOver::NeverLeft(file));
        }
    }
    EXPECT_TRUE(look.neverLeft(path(QStringLiteral("out/ebxml_SHORTDCL_NEVER.xml"))));
    EXPECT_TRUE(look.isFile(path(QStringLiteral("out/ebxml_SHORTDCL_PLACED.xml"))));

    // Partial documents of no mark go, whatever the case of their names; folders, other names and
    // a partial document whose name is taken stay.
    writeFile(QStringLiteral("out/EBXML_shortdcl_UPPER.XML.PART"), "<a/>");
    writeFile(QStringLiteral("out/other.xml.part"), "<a/>");
    const QStringList left =
        SendHandOver::RemovePartialDocuments(path(QStringLiteral("out")), {QStringLiteral("ebxml_SHORTDCL_BOTH.xml")});
    EXPECT_EQ(left, QStringList{QStringLiteral("ebxml_SHORTDCL_BOTH.xml.part")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out/EBXML_shortdcl_UPPER.XML.PART"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out/ebxml_SHORTDCL_NEVER.xml.part"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out/other.xml.part"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("out/ebxml_SHORTDCL_DIRPART.xml.part"))).isDir());
}

}  // namespace
