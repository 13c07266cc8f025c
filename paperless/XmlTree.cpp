// Parsing into a small document of our own (QXmlStreamReader keeps attributes in document
// order) and the tree's expansion routines.
#include "paperless/XmlTree.h"

#include "platform/Codec874.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <utility>

namespace {

// Codes of the load failures, in the range a DOM parser reports them.
constexpr qint32 kParseErrorBase = -1072896768;  // 0xC00CE500
constexpr qint32 kFileNotFound = -2146697210;    // 0x800C0006
// Kept 0x100 below the base so that it does not coincide with a reader error, which Parse
// subtracts as a small enum value: a premature end, 4, gives -1072896772.
constexpr qint32 kTooDeep = kParseErrorBase - 0x100;

bool IsXmlSpace(QStringView text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

// The settings of an XML declaration at the start of the bytes, in the order written.
QVector<QPair<QString, QString>> DeclarationSettings(const QByteArray& bytes, bool* present)
{
    QVector<QPair<QString, QString>> settings;
    // A UTF-8 byte order mark is skipped. The white space asked for after "<?xml" keeps
    // "<?xml-stylesheet" from passing as the declaration, and the size test comes before at()
    // reads that byte.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    *present = bytes.mid(start, 5) == "<?xml" && bytes.size() > start + 5
               && QByteArray(" \t\r\n").contains(bytes.at(start + 5));
    if (!*present)
        return settings;
    // For <?xml version="1.0"?> the end is at 19, so 19 - 0 - 5 = 14 characters are taken, from
    // the space to the closing quote. Without "?>" the length is 0 and no settings are found.
    const qsizetype end = bytes.indexOf("?>", start);
    const QString decl = QString::fromLatin1(bytes.mid(start + 5, end < 0 ? 0 : end - start - 5));
    static const QRegularExpression setting(QStringLiteral(R"re(([A-Za-z]+)\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));
    for (auto it = setting.globalMatch(decl); it.hasNext();) {
        const auto m = it.next();
        settings.append({m.captured(1), m.captured(2).isNull() ? m.captured(3) : m.captured(2)});
    }
    return settings;
}

bool IsThaiCodePage(const QString& encoding)
{
    const QString e = encoding.toLower();
    return e == QLatin1String("tis-620") || e == QLatin1String("windows-874") || e == QLatin1String("iso-8859-11")
           || e == QLatin1String("x-cp874") || e == QLatin1String("cp874");
}

// Collects the nodes in one flat vector where a parent lists its children by index, which stays
// right when the vector grows and moves. Entry 0 stands for the document; mStack holds the open
// elements, with entry 0 at the bottom.
class DomBuilder {
public:
    explicit DomBuilder(QVector<XmlTree::DomNode>& dom) : mDom(dom) { mDom.append(XmlTree::DomNode{}); }

    int add(XmlTree::DomNode node)
    {
        // Text read so far precedes this node, so it has to become a child first to keep document
        // order.
        flushText();
        mDom.append(std::move(node));
        const int index = int(mDom.size()) - 1;
        mDom[mStack.last()].children.append(index);
        return index;
    }
    void open(int index) { mStack.append(index); }
    void close()
    {
        // Flushed before the pop, or the element's last text would go to its parent.
        flushText();
        mStack.removeLast();
    }
    // Collected because one run of text can arrive in several pieces, which should give one node.
    void text(QStringView t) { mText += t; }
    int depth() const { return int(mStack.size()) - 1; }
    void flushText()
    {
        if (mText.isEmpty())
            return;
        // The buffer is emptied even when the text is then dropped. White space between elements
        // gives no node, while " a " is kept with its spaces.
        QString t = std::exchange(mText, QString());
        if (IsXmlSpace(t))
            return;
        XmlTree::DomNode node;
        node.kind = XmlTree::DomNode::Text;
        node.name = QStringLiteral("#text");
        node.value = std::move(t);
        mDom.append(std::move(node));
        mDom[mStack.last()].children.append(int(mDom.size()) - 1);
    }

private:
    QVector<XmlTree::DomNode>& mDom;
    QVector<int> mStack = {0};
    QString mText;
};

XmlLoadResult Parse(const QByteArray& bytes, QVector<XmlTree::DomNode>& dom)
{
    bool hasDeclaration = false;
    const auto settings = DeclarationSettings(bytes, &hasDeclaration);
    QString encoding;
    for (const auto& s : settings)
        if (s.first == QLatin1String("encoding"))
            encoding = s.second;

    QXmlStreamReader reader;
    reader.setNamespaceProcessing(false);  // xmlns attributes stay attributes, in their place
    // Thai code pages are decoded by platform::FromAnsi up front, and the reader gets characters
    // in place of bytes. settings was read from the bytes, so the declaration node still shows the
    // encoding.
    if (IsThaiCodePage(encoding)) {
        QString text = platform::FromAnsi(bytes);
        // The decoded text no longer needs (or matches) its encoding setting.
        static const QRegularExpression enc(QStringLiteral(R"re(encoding\s*=\s*("[^"]*"|'[^']*'))re"));
        const qsizetype declEnd = text.indexOf(QStringLiteral("?>"));
        // The cut stops at the first "?>", so an attribute called encoding further down is left
        // alone.
        if (declEnd > 0)
            text.replace(0, declEnd, text.left(declEnd).remove(enc));
        reader.addData(text);
    } else {
        reader.addData(bytes);
    }

    DomBuilder builder(dom);
    bool sawRoot = false;
    bool tooDeep = false;
    while (!reader.atEnd() && !tooDeep) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (hasDeclaration) {
                XmlTree::DomNode node;
                node.kind = XmlTree::DomNode::ProcInstr;
                node.name = QStringLiteral("xml");
                node.attributes = settings;
                node.xmlDeclaration = true;
                builder.add(std::move(node));
            }
            break;
        case QXmlStreamReader::DTD: {
            XmlTree::DomNode node;
            node.kind = XmlTree::DomNode::Other;
            node.name = reader.dtdName().toString();
            builder.add(std::move(node));
            break;
        }
        case QXmlStreamReader::StartElement: {
            sawRoot = true;
            // Tested before the element is opened: kMaxDepth levels are accepted, and a start tag
            // below them ends the loop.
            if (builder.depth() >= XmlTree::kMaxDepth) {
                tooDeep = true;
                break;
            }
            XmlTree::DomNode node;
            node.name = reader.qualifiedName().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& a : attributes)
                node.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            builder.open(builder.add(std::move(node)));
            break;
        }
        case QXmlStreamReader::EndElement: builder.close(); break;
        case QXmlStreamReader::Characters:
            // CDATA becomes a node of its own, even when blank, and splits the text around it in
            // two.
            if (reader.isCDATA()) {
                XmlTree::DomNode node;
                node.kind = XmlTree::DomNode::Other;
                node.name = QStringLiteral("#cdata-section");
                node.value = reader.text().toString();
                builder.add(std::move(node));
            } else {
                builder.text(reader.text());
            }
            break;
        case QXmlStreamReader::Comment: {
            XmlTree::DomNode node;
            node.kind = XmlTree::DomNode::Comment;
            node.name = QStringLiteral("#comment");
            node.value = reader.text().toString();
            builder.add(std::move(node));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            XmlTree::DomNode node;
            node.kind = XmlTree::DomNode::ProcInstr;
            node.name = reader.processingInstructionTarget().toString();
            node.value = reader.processingInstructionData().toString();
            builder.add(std::move(node));
            break;
        }
        default: break;
        }
    }
    XmlLoadResult result;
    // Going too deep stops the loop without a reader error, so it is tested first. columnNumber
    // counts from 0, hence the + 1.
    if (tooDeep) {
        result.code = kTooDeep;
        result.line = reader.lineNumber();
        result.position = reader.columnNumber() + 1;
        result.reason = QStringLiteral("Elements are nested more than %1 levels deep.").arg(XmlTree::kMaxDepth);
    } else if (reader.hasError()) {
        result.code = kParseErrorBase - qint32(reader.error());
        result.line = reader.lineNumber();
        result.position = reader.columnNumber() + 1;
        result.reason = reader.errorString();
    } else if (!sawRoot) {
        result.code = kParseErrorBase - qint32(QXmlStreamReader::PrematureEndOfDocumentError);
        result.line = reader.lineNumber();
        result.position = reader.columnNumber() + 1;
        result.reason = QStringLiteral("XML document must have a top level element.");
    }
    return result;
}

}  // namespace

XmlLoadResult XmlTree::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XmlLoadResult result;
        result.code = kFileNotFound;
        result.reason = QStringLiteral("The system cannot locate the object specified.");
        return result;
    }
    return LoadBytes(file.readAll());
}

XmlLoadResult XmlTree::LoadBytes(const QByteArray& bytes)
{
    // Parsed into a local vector, so a failed load leaves the tree and the nodes of the document
    // before as they were.
    QVector<DomNode> dom;
    const XmlLoadResult result = Parse(bytes, dom);
    if (!result.ok())
        return result;

    mDom = std::move(dom);
    mTree.clear();
    mByKey.clear();
    mNodes.clear();
    // Counting restarts with the emptied maps. For <?xml version="1.0"?><a><b/></a> the tree gets
    // n1 xml, a1 version, t1 1.0, n2 a and n3 b; what b holds waits until a is expanded.
    NodeNumber = TextNumber = AttributeNumber = CommentNumber = 0;
    for (int child : mDom[0].children) {
        const DomNode& node = mDom[child];
        if (node.kind == DomNode::ProcInstr) {
            const QString key = QStringLiteral("n") + QString::number(++NodeNumber);
            // The key must be in mNodes before AddAttributes and AddChildren run, as they return
            // at once for one they cannot find. Comments get no entry, having nothing below them.
            mNodes.insert(key, child);
            addNode(0, key, node.name, QStringLiteral("procinstr"));
            AddAttributes(key);
            AddChildren(key);
        } else if (node.kind == DomNode::Comment) {
            addNode(0, QStringLiteral("c") + QString::number(++CommentNumber), node.value, QStringLiteral("comment"));
        } else {
            const QString key = QStringLiteral("n") + QString::number(++NodeNumber);
            mNodes.insert(key, child);
            addNode(0, key, node.name, QStringLiteral("node"));
            AddAttributes(key);
            AddChildren(key);
        }
    }
    return result;
}

int XmlTree::addNode(int parent, const QString& key, const QString& text, const QString& picture)
{
    Node node;
    node.key = key;
    node.text = text;
    node.picture = picture;
    node.parent = parent;
    mTree.append(std::move(node));
    // Taken after the append, so tree indexes count from 1 and 0 is left to mean no parent. A
    // child always has a higher index than its parent.
    const int index = int(mTree.size());
    mByKey.insert(key, index);
    if (parent > 0)
        mTree[parent - 1].children.append(index);
    return index;
}

void XmlTree::AddAttributes(const QString& key)
{
    const auto dom = mNodes.constFind(key);
    const int at = IndexOf(key);
    if (dom == mNodes.constEnd() || at == 0)
        return;
    const DomNode& node = mDom[*dom];
    if (node.kind == DomNode::ProcInstr && !node.xmlDeclaration)
        return;
    for (const auto& [name, value] : node.attributes) {
        const int a =
            addNode(at, QStringLiteral("a") + QString::number(++AttributeNumber), name, QStringLiteral("attribute"));
        addNode(a, QStringLiteral("t") + QString::number(++TextNumber), value, QStringLiteral("text"));
    }
}

void XmlTree::AddChildren(const QString& key)
{
    const auto dom = mNodes.constFind(key);
    const int at = IndexOf(key);
    if (dom == mNodes.constEnd() || at == 0)
        return;
    // Taken out before the loop, because inserting into mNodes can invalidate the iterator dom.
    const QVector<int> children = mDom[*dom].children;
    for (int child : children) {
        const DomNode& node = mDom[child];
        if (node.kind == DomNode::Text) {
            addNode(at, QStringLiteral("t") + QString::number(++TextNumber), node.value, QStringLiteral("text"));
        } else if (node.kind == DomNode::Comment) {
            addNode(at, QStringLiteral("c") + QString::number(++CommentNumber), node.value, QStringLiteral("comment"));
        } else {
            const QString childKey = QStringLiteral("n") + QString::number(++NodeNumber);
            mNodes.insert(childKey, child);
            addNode(at, childKey, node.name, QStringLiteral("node"));
        }
    }
}

void XmlTree::tvwXMLDoc_Expand(int index)
{
    // The tag marks that the children have been filled; a second expansion would otherwise add the
    // grandchildren twice.
    if (At(index).tag == QLatin1String("Expanded"))
        return;
    // A copy, as AddAttributes and AddChildren append to mTree and may move the entry it came
    // from.
    const QVector<int> children = At(index).children;
    for (int child : children) {
        const QString key = At(child).key;
        // Only n keys have an entry in mNodes. Filling one level ahead lets a child show whether
        // it has anything below it before it is opened.
        if (key.startsWith(QLatin1Char('n'))) {
            AddAttributes(key);
            AddChildren(key);
        }
    }
    mTree[index - 1].tag = QStringLiteral("Expanded");
}

void XmlTree::cmdExpandAll_Click()
{
    // One pass in index order: the nodes an expansion adds come after it and are reached in the
    // same pass, in the order level-by-level passes would reach them, and every node is visited
    // once (its parent, of a lower index, has already added its children).
    for (int i = 1; i <= Count(); ++i) {
        // An entry without children is left closed. Count() is read anew in each round, which is
        // how the entries added by tvwXMLDoc_Expand are reached.
        if (!mTree[i - 1].expanded && !mTree[i - 1].children.isEmpty()) {
            mTree[i - 1].expanded = true;
            tvwXMLDoc_Expand(i);
        }
    }
}

void XmlTree::Clear()
{
    // mNodes, mDom and the counters stay until the next successful LoadBytes; the keys in mNodes
    // no longer lead to a tree entry.
    mTree.clear();
    mByKey.clear();
}

QString XmlTree::ValueOf(int index) const
{
    // An attribute's first child is its value. Attributes are added before child nodes, so for an
    // element that has one, the text returned is the attribute's name.
    const int first = FirstChild(index);
    return first == 0 ? QString() : Text(first);
}

QString XmlTree::ParseErrorText(const QString& path, const XmlLoadResult& r)
{
    // The codes print as signed decimals, a missing file as -2146697210, and the line break after
    // the reason is part of the text.
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Error occured when parsing the XML file : ") + path + crlf + crlf
           + QStringLiteral("Error Code: ") + QString::number(r.code) + crlf + QStringLiteral("Line Number: ")
           + QString::number(r.line) + crlf + QStringLiteral("Line Position: ") + QString::number(r.position) + crlf
           + QStringLiteral("Reason: ") + r.reason + crlf;
}
