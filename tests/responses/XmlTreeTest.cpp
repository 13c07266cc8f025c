// The tree the readers walk: keys, pictures, creation order, attribute order, whitespace and
// failed loads.
#include "paperless/XmlTree.h"

#include <gtest/gtest.h>

namespace {

// "key:text:picture" of every node in index order, with the parent's key after "<".
QStringList Shape(const XmlTree& t)
{
    QStringList out;
    // Node indexes start at 1, which leaves parent 0 free to mean that a node has no parent.
    for (int i = 1; i <= t.Count(); ++i) {
        const auto& n = t.At(i);
        out << n.key + QLatin1Char(':') + n.text + QLatin1Char(':') + n.picture
                   + (n.parent ? QStringLiteral("<") + t.Key(n.parent) : QString());
    }
    return out;
}

// Loading builds only the top two levels, so everything is expanded before the tree is returned. A
// failed load is noted with EXPECT because ASSERT cannot be used in a function that returns a
// value; the caller then still gets a tree.
XmlTree Loaded(const QByteArray& xml)
{
    XmlTree t;
    EXPECT_TRUE(t.LoadBytes(xml).ok()) << xml.constData();
    t.cmdExpandAll_Click();
    return t;
}

TEST(XmlTree, EmptyRootIsOneNode)
{
    const XmlTree t = Loaded("<Root/>");
    EXPECT_EQ(Shape(t), QStringList{QStringLiteral("n1:Root:node")});
}

// Each setting becomes an attribute node with its value as a text child. The letters n, a and t
// are counted separately, and the declaration uses up n1, so the root element becomes n2. The line
// break between them makes no node.
TEST(XmlTree, DeclarationIsAProcessingInstructionWithItsSettings)
{
    const XmlTree t = Loaded("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='yes'?>\r\n<Root/>");
    EXPECT_EQ(Shape(t),
              (QStringList{"n1:xml:procinstr", "a1:version:attribute<n1", "t1:1.0:text<a1", "a2:encoding:attribute<n1",
                           "t2:UTF-8:text<a2", "a3:standalone:attribute<n1", "t3:yes:text<a3", "n2:Root:node"}));
}

// An instruction inside an element takes its key from the element counter and keeps only its
// target: "go" stays and "now" is dropped. Comments have their own counter and keep their outer
// blanks.
TEST(XmlTree, CommentsAndInstructions)
{
    const XmlTree t = Loaded("<!-- first --><Root><?go now?><!--in--></Root>");
    EXPECT_EQ(Shape(t), (QStringList{"c1: first :comment", "n1:Root:node", "n2:go:node<n1", "c2:in:comment<n1"}));
}

TEST(XmlTree, AttributesComeFirstInDocumentOrderThenContent)
{
    const XmlTree t = Loaded("<Root xmlns=\"urn:x\" b=\"2\" a=\"1\">text<C/>tail</Root>");
    EXPECT_EQ(Shape(t), (QStringList{"n1:Root:node", "a1:xmlns:attribute<n1", "t1:urn:x:text<a1", "a2:b:attribute<n1",
                                     "t2:2:text<a2", "a3:a:attribute<n1", "t3:1:text<a3", "t4:text:text<n1",
                                     "n2:C:node<n1", "t5:tail:text<n1"}));
    // An element with an attribute gives the attribute's name as its value.
    EXPECT_EQ(t.ValueOf(1), QStringLiteral("xmlns"));
}

// All children of one level get their keys before any grandchild. B is therefore n3 although X,
// which becomes n4, stands earlier in the document.
TEST(XmlTree, ElementsAreNumberedLevelByLevel)
{
    const XmlTree t = Loaded("<R>\n  <A>\n    <X><Deep>v</Deep></X>\n  </A>\n  <B>b</B>\n</R>");
    // Whitespace-only text between elements is not kept.
    EXPECT_EQ(Shape(t), (QStringList{"n1:R:node", "n2:A:node<n1", "n3:B:node<n1", "n4:X:node<n2", "t1:b:text<n3",
                                     "n5:Deep:node<n4", "t2:v:text<n5"}));
    EXPECT_EQ(t.ValueOf(t.IndexOf(QStringLiteral("n5"))), QStringLiteral("v"));
    // The value of a node is the text of its first child, whatever kind that is; for A this is the
    // element name X.
    EXPECT_EQ(t.ValueOf(t.IndexOf(QStringLiteral("n2"))), QStringLiteral("X"));
    for (int i = 1; i <= t.Count(); ++i)
        EXPECT_EQ(t.At(i).expanded, !t.At(i).children.isEmpty()) << i;
}

// Blanks around real text are kept, unlike text that is nothing but whitespace. E has no child, so
// its value is empty.
TEST(XmlTree, TextKeepsEntitiesAndBlanks)
{
    const XmlTree t = Loaded("<R><M> a &amp; b </M><E></E></R>");
    EXPECT_EQ(t.ValueOf(t.IndexOf(QStringLiteral("n2"))), QStringLiteral(" a & b "));
    EXPECT_EQ(t.ValueOf(t.IndexOf(QStringLiteral("n3"))), QString());
}

// Expanding a node creates its grandchildren. The load makes R and A, expanding R adds B below A,
// and C waits until A is expanded.
TEST(XmlTree, LoadOnlyBuildsTwoLevelsAndExpandIsOnce)
{
    XmlTree t;
    ASSERT_TRUE(t.LoadBytes("<R><A><B><C/></B></A></R>").ok());
    EXPECT_EQ(t.Count(), 2);
    t.tvwXMLDoc_Expand(1);
    EXPECT_EQ(t.Count(), 3);
    t.tvwXMLDoc_Expand(1);  // a second expansion adds nothing
    EXPECT_EQ(t.Count(), 3);
}

TEST(XmlTree, AFailedLoadKeepsThePreviousTreeAndANewLoadRestartsTheKeys)
{
    XmlTree t = Loaded("<R><A x=\"1\">t</A></R>");
    const QStringList before = Shape(t);
    const XmlLoadResult bad = t.LoadBytes("<R>\n<A></R>");
    EXPECT_FALSE(bad.ok());
    EXPECT_LT(bad.code, 0);
    // The wrong end tag stands on the second line, so the line count starts at 1.
    EXPECT_EQ(bad.line, 2);
    EXPECT_FALSE(bad.reason.isEmpty());
    EXPECT_EQ(Shape(t), before);

    // Empty input is a failed load too, not an empty tree.
    EXPECT_FALSE(t.LoadBytes("").ok());
    ASSERT_TRUE(t.LoadBytes("<S><T/></S>").ok());
    EXPECT_EQ(t.Key(1), QStringLiteral("n1"));
    EXPECT_EQ(t.Key(2), QStringLiteral("n2"));
    // The counters start again with the new document: S and T make two nodes, and the text nodes
    // of the earlier tree no longer count.
    EXPECT_EQ(t.NodeNumber, 2);
    EXPECT_EQ(t.TextNumber, 0);
}

// The lines end with CR LF, a blank line follows the file name, and the code is printed as a
// signed decimal number.
TEST(XmlTree, ParseErrorText)
{
    XmlLoadResult r;
    r.code = -1072896659;
    r.line = 3;
    r.position = 7;
    r.reason = QStringLiteral("End tag was not expected.");
    EXPECT_EQ(
        XmlTree::ParseErrorText(QStringLiteral("C:\\in\\a.xml"), r),
        QStringLiteral("Error occured when parsing the XML file : C:\\in\\a.xml\r\n\r\nError Code: -1072896659\r\n"
                       "Line Number: 3\r\nLine Position: 7\r\nReason: End tag was not expected.\r\n"));
}

// The byte A1 on its own is not valid UTF-8, so the letter comes out right only if the declared
// encoding is used. The text is the last node, hence Count() as its index.
TEST(XmlTree, ThaiCodePageDocument)
{
    QByteArray bytes("<?xml version=\"1.0\" encoding=\"TIS-620\"?><R>");
    bytes.append(char(0xA1));  // ก
    bytes.append("</R>");
    const XmlTree t = Loaded(bytes);
    EXPECT_EQ(t.Text(t.Count()), QStringLiteral("ก"));
}

// The limit itself still loads and one level more does not: 256 passes and 257 fails. At 200000
// levels the load must still return the same ordinary error.
TEST(XmlTree, NestingDeeperThanTheLimitIsAParseError)
{
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + "v" + QByteArray("</a>").repeated(depth);
    };
    struct Case {
        int depth;
        bool loads;
    };
    for (const Case c :
         {Case{1, true}, Case{XmlTree::kMaxDepth, true}, Case{XmlTree::kMaxDepth + 1, false}, Case{200000, false}}) {
        SCOPED_TRACE(c.depth);
        XmlTree t;
        const XmlLoadResult r = t.LoadBytes(nested(c.depth));
        EXPECT_EQ(r.ok(), c.loads);
        if (c.loads) {
            t.cmdExpandAll_Click();
            EXPECT_EQ(t.Count(), c.depth + 1);  // the elements and the text
        } else {
            EXPECT_EQ(r.reason, QStringLiteral("Elements are nested more than 256 levels deep."));
            EXPECT_EQ(r.line, 1);
            // Nothing had been loaded before, so the tree that a failed load leaves in place is
            // the empty one.
            EXPECT_EQ(t.Count(), 0);
        }
    }
}

}  // namespace
