#pragma once
// An XML document as the tree its readers walk: every element, attribute, attribute value, text
// and comment is a node with a key ("n", "t", "a" or "c" and a running number), a text, a picture
// key and parent/child links. Nodes are indexed 1..Count() in the order of their creation, which
// the expansion routines fix: level by level, document order within a level, an element's
// attributes before its content. Whitespace-only text is not kept; the XML declaration is a node
// "xml" with its settings as attributes, in the order written.
//
// The tree needs no window: the response reader and the schema-error recording read it directly,
// and a tree widget only mirrors it (XmlTreeWidget).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Outcome of loading a file. code is 0 after a successful load; otherwise a negative number and
// the parser's line, position in the line and reason.
struct XmlLoadResult {
    qint32 code = 0;
    qint64 line = 0;
    qint64 position = 0;
    QString reason;
    bool ok() const { return code == 0; }
};

class XmlTree {
public:
    // Pictures of the nodes, in the order of the window's picture list.
    static inline const QStringList kPictures = {QStringLiteral("attribute"), QStringLiteral("comment"),
                                                 QStringLiteral("node"), QStringLiteral("text"),
                                                 QStringLiteral("procinstr")};

    struct Node {
        QString key;
        QString text;
        QString picture;
        QString tag;  // "Expanded" after the node's first expansion
        bool expanded = false;
        int parent = 0;         // index, 0 for a root node
        QVector<int> children;  // indexes, in order
    };

    // The deepest nesting of elements a document may have; a deeper one is refused as a parse
    // error (no reader of responses needs more, and nothing is built for absurd depths).
    static constexpr int kMaxDepth = 256;

    // Loads a file. On a parse error nothing of the tree changes and the result says why;
    // otherwise the tree is replaced by the document's top level and one level below it, and
    // the four counters start again from 0.
    XmlLoadResult Load(const QString& path);
    // The same from bytes in memory (a file's content).
    XmlLoadResult LoadBytes(const QByteArray& bytes);

    // Adds the attribute entries of the element under the "n" key below its tree node.
    void AddAttributes(const QString& key);
    // Adds one tree node per child of the element under the "n" key below its tree node.
    void AddChildren(const QString& key);
    // The expand event of tree node `index`: on its first expansion the next level below its
    // "n" children is added.
    void tvwXMLDoc_Expand(int index);
    // Expands every node until the whole document is in the tree.
    void cmdExpandAll_Click();
    // Empties the tree (the document stays loaded).
    void Clear();

    int Count() const { return int(mTree.size()); }
    const Node& At(int index) const { return mTree[index - 1]; }  // 1-based
    QString Text(int index) const { return At(index).text; }
    QString Key(int index) const { return At(index).key; }
    int Parent(int index) const { return At(index).parent; }
    int FirstChild(int index) const { return At(index).children.isEmpty() ? 0 : At(index).children.first(); }
    int ChildCount(int index) const { return int(At(index).children.size()); }
    // Index of the node with this key, 0 when none.
    int IndexOf(const QString& key) const { return mByKey.value(key, 0); }
    // The value a reader takes for an element node: the text of its first child, "" without one.
    QString ValueOf(int index) const;

    // Counters of the last number used per kind of key.
    qint32 NodeNumber = 0;
    qint32 TextNumber = 0;
    qint32 AttributeNumber = 0;
    qint32 CommentNumber = 0;

    // The message text shown when a file does not parse.
    static QString ParseErrorText(const QString& path, const XmlLoadResult& result);

    // The document as parsed (public for the loader; readers use the tree).
    struct DomNode {
        enum Kind { Element, Text, Comment, ProcInstr, Other } kind = Element;
        QString name;   // element or instruction name; "#text", "#comment", "#cdata-section", ...
        QString value;  // text, comment or instruction data
        QVector<QPair<QString, QString>> attributes;
        QVector<int> children;  // indexes into the document's node list
        bool xmlDeclaration = false;
    };

private:
    int addNode(int parent, const QString& key, const QString& text, const QString& picture);
    QVector<DomNode> mDom;       // [0] is the document
    QHash<QString, int> mNodes;  // "n" key -> document node
    QVector<Node> mTree;
    QHash<QString, int> mByKey;
};
