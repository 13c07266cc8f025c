// The control document of the 3PL feature.
#include "paperless/PaperlessFixture.h"
#include "paperless/ControlDocument.h"

namespace {

using paperless_test::PaperlessEnv;

// The tests check the control document that accompanies a sent declaration: first the helpers for
// its file name and branch code on their own, then the whole file written by SaveCtrlFile. The
// file tests put a declaration in the program's own database and, where needed, a provider in the
// export one, then read the result back as bytes. The expected text therefore fixes the encoding,
// line ends, tabs and element order too.
const QString kRef = QStringLiteral("ABCD000000001");
const QString kDoc = QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212103015.xml");

TEST(ControlDocumentName, EndingReplacedInAnyCase)
{
    // An ending .xml is replaced in upper, lower or mixed case. Without it the suffix is appended,
    // so "a.txt" keeps its ending and "xml", which has no dot, counts as a plain name.
    const std::pair<QString, QString> cases[] = {
        {kDoc, QStringLiteral("ebxml_SHORTDCL_ABCD000000001_20261212103015_CTRL.xml")},
        {QStringLiteral("a.XML"), QStringLiteral("a_CTRL.xml")},
        {QStringLiteral("a.Xml"), QStringLiteral("a_CTRL.xml")},
        {QStringLiteral("a.txt"), QStringLiteral("a.txt_CTRL.xml")},
        {QStringLiteral("xml"), QStringLiteral("xml_CTRL.xml")},
    };
    for (const auto& [name, control] : cases)
        EXPECT_EQ(ControlDocument::ControlFileName(name), control) << name.toStdString();
}

TEST(ControlDocumentName, SixDigitBranch)
{
    // Null and empty text differ: null becomes six zeros, an empty string stays empty. Numbers are
    // padded on the left, while text that is no number and numbers of more than six digits pass
    // unchanged rather than being cut.
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(), QStringLiteral("000000")},
        {0, QStringLiteral("000000")},
        {1, QStringLiteral("000001")},
        {QStringLiteral("00123"), QStringLiteral("000123")},
        {QString(), QString()},
        {QStringLiteral("HQ"), QStringLiteral("HQ")},
        {1234567, QStringLiteral("1234567")},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ControlDocument::SixDigits(value), text) << value.toString().toStdString();
}

class ControlDocumentTest : public PaperlessEnv {};

TEST_F(ControlDocumentTest, WithProvider)
{
    // The ampersand here and the angle brackets in the provider's name have to come out escaped.
    addDeclaration(kRef, {{QStringLiteral("COMPTAX"), QStringLiteral("0105548012345")},
                          {QStringLiteral("COMPBRCH"), 1},
                          {QStringLiteral("DIVISION"), QStringLiteral(u"ฝ่าย & ขาย")},
                          {QStringLiteral("M3PL_CODE"), QStringLiteral("TPL01")}});
    exportDb().Execute(QStringLiteral("insert into M3PL (M3PL_CODE, M3PL_NAME, M3PL_TAXID, M3PL_BRANCH) values "
                                      "('TPL01', 'Siam <Logistics>', '0105500000001', 2)"));
    const QString folder = makeDir(QStringLiteral("control"));
    ControlDocument::SaveCtrlFile(own(), exportDb(), folder, kDoc, kRef);
    // Branches 1 and 2 appear as 000001 and 000002. Filename names the declaration's document, not
    // the control file that contains it.
    EXPECT_EQ(readFile(QStringLiteral("control/ebxml_SHORTDCL_ABCD000000001_20261212103015_CTRL.xml")),
              QStringLiteral(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<Control>\r\n"
                             "\t<ReferenceNumber>ABCD000000001</ReferenceNumber>\r\n"
                             "\t<Company>\r\n"
                             "\t\t<TaxNumber>0105548012345</TaxNumber>\r\n"
                             "\t\t<BranchCode>000001</BranchCode>\r\n"
                             "\t\t<Division>ฝ่าย &amp; ขาย</Division>\r\n"
                             "\t</Company>\r\n"
                             "\t<ThirdPartyL>\r\n"
                             "\t\t<TaxNumber>0105500000001</TaxNumber>\r\n"
                             "\t\t<BranchCode>000002</BranchCode>\r\n"
                             "\t\t<Name>Siam &lt;Logistics&gt;</Name>\r\n"
                             "\t</ThirdPartyL>\r\n"
                             "\t<Filename>ebxml_SHORTDCL_ABCD000000001_20261212103015.xml</Filename>\r\n"
                             "\t<DocumentType>SHORTDCL</DocumentType>\r\n"
                             "</Control>\r\n")
                  .toUtf8());
}

TEST_F(ControlDocumentTest, WithoutProviderOrUnknownProvider)
{
    // The first declaration has no provider code, the second has one without a row in M3PL. Both
    // must leave out the ThirdPartyL block and still write the file.
    addDeclaration(kRef, {{QStringLiteral("COMPTAX"), QStringLiteral("0105548012345")}});
    addDeclaration(QStringLiteral("ABCD000000002"), {{QStringLiteral("M3PL_CODE"), QStringLiteral("NOPE")}});
    const QString folder = makeDir(QStringLiteral("control"));
    // This folder ends in a slash and the next one does not; both must lead to the same place.
    ControlDocument::SaveCtrlFile(own(), exportDb(), folder + QLatin1Char('/'), QStringLiteral("one.XML"), kRef);
    ControlDocument::SaveCtrlFile(own(), exportDb(), folder, QStringLiteral("two.xml"),
                                  QStringLiteral("ABCD000000002"));
    const QByteArray one = readFile(QStringLiteral("control/one_CTRL.xml"));
    // Company is followed directly by Filename, so no provider block lies between them. The
    // missing branch gives zeros and the missing division an empty element, and Filename keeps the
    // upper-case ending of "one.XML".
    EXPECT_TRUE(one.contains(
        "\t\t<BranchCode>000000</BranchCode>\r\n\t\t<Division></Division>\r\n\t</Company>\r\n\t<Filename>one.XML</Filename>"));
    const QByteArray two = readFile(QStringLiteral("control/two_CTRL.xml"));
    EXPECT_FALSE(two.contains("ThirdPartyL"));
    // A missing tax number leaves its element in place, but empty.
    EXPECT_TRUE(two.contains("<TaxNumber></TaxNumber>"));
}

TEST_F(ControlDocumentTest, FailureThrowsAndLeavesNothing)
{
    addDeclaration(kRef);
    // The folder does not exist. The call must throw rather than create it, and the next check
    // makes sure that no folder was left behind.
    EXPECT_THROW(ControlDocument::SaveCtrlFile(own(), exportDb(), path(QStringLiteral("missing")), kDoc, kRef),
                 platform::Error);
    EXPECT_FALSE(QDir(path(QStringLiteral("missing"))).exists());
}

}  // namespace
