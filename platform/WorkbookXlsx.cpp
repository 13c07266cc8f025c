// Reader of Office Open XML workbooks (.xlsx): the package is a zip archive; the workbook part
// lists the sheets, its relationships name their parts, and one shared-string table holds the
// texts that cells refer to by number.
#include "platform/Workbook.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <zip.h>

namespace platform::workbook_detail {
namespace {

// Compared with the unpacked size that the archive states, before memory is taken: 256 * 1024 *
// 1024 = 268,435,456 bytes.
constexpr qint64 kMaxPartSize = 256LL * 1024 * 1024;  // refuse parts that would not fit sensibly

// Owns the open archive and hands out whole parts by name. Both has() and read() go through
// locate(), so a part that has() finds is the one read() returns.
class Package {
public:
    explicit Package(const QString& path) : mPath(path)
    {
        int code = 0;
        mZip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (!mZip) {
            // zip_open gives only a number on failure; the zip_error_t turns it into text. The
            // text belongs to that structure, so it is copied before zip_error_fini.
            zip_error_t ze;
            zip_error_init_with_code(&ze, code);
            const QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            Fail(Workbook::InvalidFileFormat, path, QStringLiteral("not a readable .xlsx package (%1)").arg(why));
        }
    }
    // The archive is only read, so it is discarded, not closed with a write.
    ~Package() { zip_discard(mZip); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool has(const QString& name) const { return locate(name) >= 0; }

    QByteArray read(const QString& name) const
    {
        const zip_int64_t index = locate(name);
        if (index < 0)
            Fail(Workbook::InvalidFileFormat, mPath, QStringLiteral("the part %1 is missing").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip fills in only the fields whose flag is set in `valid`; without the size flag
        // st.size means nothing.
        if (zip_stat_index(mZip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            Fail(Workbook::InvalidFileFormat, mPath, QStringLiteral("the part %1 cannot be read").arg(name));
        if (st.size > zip_uint64_t(kMaxPartSize))
            Fail(Workbook::InvalidFileFormat, mPath, QStringLiteral("the part %1 is too large").arg(name));
        zip_file_t* zf = zip_fopen_index(mZip, zip_uint64_t(index), 0);
        if (!zf)
            Fail(Workbook::InvalidFileFormat, mPath, QStringLiteral("the part %1 cannot be opened").arg(name));
        // The buffer starts uninitialised because the read must fill it completely: a shorter
        // result is refused below and its bytes are not handed on.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(zf, data.data(), st.size);
        zip_fclose(zf);
        if (got < 0 || zip_uint64_t(got) != st.size)
            Fail(Workbook::InvalidFileFormat, mPath, QStringLiteral("the part %1 is damaged").arg(name));
        return data;
    }

private:
    // The exact name wins; only when there is none is case ignored. The result is negative when
    // neither search finds the part.
    zip_int64_t locate(const QString& name) const
    {
        const QByteArray n = name.toUtf8();
        zip_int64_t i = zip_name_locate(mZip, n.constData(), 0);
        if (i < 0)
            i = zip_name_locate(mZip, n.constData(), ZIP_FL_NOCASE);
        return i;
    }
    QString mPath;
    zip_t* mZip = nullptr;
};

// The relationship's id is not held here: it is the key of the hash that readRels returns.
struct Relationship {
    QString type;
    QString target;  // resolved to a part name inside the package
};

void failXml(const QString& path, const QString& part, const QXmlStreamReader& xml)
{
    Fail(Workbook::InvalidFileFormat, path,
         QStringLiteral("the part %1 is not well-formed XML (%2, line %3)")
             .arg(part, xml.errorString())
             .arg(xml.lineNumber()));
}

// "xl/workbook.xml" gives "xl"; a part at the root of the package gives an empty string.
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// A target with a leading slash counts from the package root, others from the folder of the part
// that refers to them. With base "xl", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml"
// and "/xl/styles.xml" gives "xl/styles.xml". cleanPath folds "..", since entry names in the
// archive are compared as plain texts.
QString resolve(const QString& baseFolder, const QString& target)
{
    QString t = target;
    if (t.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(t.mid(1));
    return QDir::cleanPath(baseFolder.isEmpty() ? t : baseFolder + QLatin1Char('/') + t);
}

// Relationships of a part ("<folder>/_rels/<name>.rels"); empty when the package has none.
QHash<QString, Relationship> readRels(const Package& pkg, const QString& path, const QString& part)
{
    // For "xl/workbook.xml" the folder is "xl", the name "workbook.xml" and the result
    // "xl/_rels/workbook.xml.rels". An empty part gives "_rels/.rels", the relationships of the
    // package itself.
    const QString folder = folderOf(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    const QString relsPart = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
                             + name + QStringLiteral(".rels");
    QHash<QString, Relationship> rels;
    if (!pkg.has(relsPart))
        return rels;
    QXmlStreamReader xml(pkg.read(relsPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const auto a = xml.attributes();
        // An external target lies outside the archive, so resolving it to a part name would make
        // no sense.
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        // When an id occurs twice, the later relationship replaces the earlier one.
        rels.insert(
            a.value(QLatin1String("Id")).toString(),
            {a.value(QLatin1String("Type")).toString(), resolve(folder, a.value(QLatin1String("Target")).toString())});
    }
    // atEnd() also becomes true on a parse error, so the loop ends the same way for a complete and
    // a broken part; only this check tells them apart.
    if (xml.hasError())
        failXml(path, relsPart, xml);
    return rels;
}

// Only the tail is compared because the start of the type URI differs between the strict and the
// transitional form of the format.
bool typeEndsWith(const Relationship& r, QLatin1String suffix) { return r.type.endsWith(suffix); }

// Texts of the file escape characters that XML cannot carry as _xHHHH_.
QString unescapeXString(QString s)
{
    // Most texts hold no escape and skip the regular expression.
    if (!s.contains(QLatin1String("_x")))
        return s;
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(s).mid(last, m.capturedStart() - last);
        // Each escape is one UTF-16 unit: "_x000D_" becomes a carriage return. A match takes its
        // closing underscore with it, so "_x005F_x000D_" gives "_" followed by the untouched
        // "x000D_", which is the literal text "_x000D_".
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(s).mid(last);
    return out;
}

// The text of a string item (<si> or <is>): its <t> elements, runs included, phonetic
// readings left out. The reader stands on the item's start element.
QString readStringItem(QXmlStreamReader& xml)
{
    QString text;
    const QString itemName = xml.name().toString();
    // Depth counts the open elements, the item included. skipCurrentElement and readElementText
    // consume the end tag too, so <rPh> and <t> leave it unchanged. In <si><r><t>a</t></r></si> it
    // goes 1, 2, 1, 0, and the reader stops on </si>. Broken XML ends the loop through atEnd();
    // the caller looks at hasError().
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return unescapeXString(text);
}

// A string's position in the list is the number by which cells refer to it, so empty items are
// appended as well.
QStringList readSharedStrings(const Package& pkg, const QString& path, const QString& part)
{
    QStringList strings;
    QXmlStreamReader xml(pkg.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(readStringItem(xml));
    }
    if (xml.hasError())
        failXml(path, part, xml);
    return strings;
}

// "AB12" -> row 12, column 28. False when the reference is malformed or outside the limits.
bool parseCellRef(QStringView ref, int& row, int& col)
{
    qsizetype i = 0;
    // The results go to `row` and `col` only at the end: a refused reference leaves the caller's
    // values as they were.
    qint64 c = 0, r = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Letters are digits from 1 to 26 without a zero: for "AB", A gives 1, then 1 * 26 + 2 =
        // 28. The limit is checked after each letter, so a long run of letters cannot overflow.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > Workbook::MaxCols)
            return false;
        ++i;
    }
    // Refuses a reference without letters ("12") or without digits ("AB").
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        // isDigit() also accepts the digits of other scripts, for which subtracting '0' would give
        // a wrong number.
        if (!ref[i].isDigit() || ref[i].unicode() >= 128)
            return false;
        r = r * 10 + (ref[i].unicode() - '0');
        if (r > Workbook::MaxRows)
            return false;
    }
    // Rows count from 1, so "A0" is refused.
    if (r < 1)
        return false;
    row = int(r);
    col = int(c);
    return true;
}

// `type` is the cell's t attribute and decides how the text `v` is read. `hasValue` tells a cell
// without <v> from one whose <v> is empty.
QVariant cellValue(const QString& path, const QString& type, const QString& v, const QString& inlineText, bool hasValue,
                   const QStringList& shared)
{
    // Must come before the hasValue test: an inline string stands in <is> and has no <v>.
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (!hasValue)
        return QVariant();
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = v.trimmed().toInt(&ok);
        // With three shared strings, 0 to 2 are accepted. A wrong number stops the whole read
        // instead of leaving a blank cell.
        if (!ok || index < 0 || index >= shared.size())
            Fail(Workbook::InvalidFileFormat, path,
                 QStringLiteral("a cell refers to shared string %1, which does not exist").arg(v));
        return shared.at(index);
    }
    // The text result of a formula, or an error such as #DIV/0!; both are kept as text.
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return unescapeXString(v);
    if (type == QLatin1String("b"))
        return QVariant(v.trimmed() == QLatin1String("1")
                        || v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    // An ISO date text becomes a day number, or stays text when it cannot be converted.
    if (type == QLatin1String("d")) {
        const auto serial = SerialOfDateText(v);
        return serial ? QVariant(*serial) : QVariant(v);
    }
    if (v.trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    if (!ok)
        Fail(Workbook::InvalidFileFormat, path, QStringLiteral("a number cell holds \"%1\"").arg(v));
    return d;
}

void readSheet(const Package& pkg, const QString& path, const QString& part, const QStringList& shared,
               WorkbookSheet& sheet)
{
    QXmlStreamReader xml(pkg.read(part));
    // The position last read. Rows and cells may leave out their r attribute, and their place then
    // follows from these two.
    int row = 0, col = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const auto r = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            // A row without a number follows the one before: after row 5 comes row 6.
            row = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if (!ok || row < 1 || row > Workbook::MaxRows)
                Fail(Workbook::InvalidFileFormat, path, QStringLiteral("a row number is invalid (%1)").arg(r));
            // The first cell without a reference in this row then gets column 1.
            col = 0;
        } else if (xml.name() == QLatin1String("c")) {
            const auto a = xml.attributes();
            const auto ref = a.value(QLatin1String("r"));
            // A reference sets both row and column, so a cell without one goes on from it: after
            // "C5" it lands in row 5, column 4.
            if (ref.isEmpty()) {
                ++col;
                if (row < 1)
                    row = 1;
                if (col > Workbook::MaxCols)
                    Fail(Workbook::InvalidFileFormat, path, QStringLiteral("a row holds too many cells"));
            } else if (!parseCellRef(ref, row, col)) {
                Fail(Workbook::InvalidFileFormat, path, QStringLiteral("the cell reference %1 is invalid").arg(ref));
            }
            const QString type = a.value(QLatin1String("t")).toString();
            QString v, inlineText;
            bool hasValue = false;
            // Reads up to the cell's end tag. Children other than <v> and <is>, such as a formula
            // in <f>, are skipped whole, so their text is not taken for the value.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    v = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = readStringItem(xml);
                } else {
                    xml.skipCurrentElement();
                }
            }
            // The cell is incomplete when the XML breaks off inside it. Leaving here lets failXml
            // name the real cause before cellValue complains about half a value.
            if (xml.hasError())
                break;
            sheet.set(row, col, cellValue(path, type, v, inlineText, hasValue, shared));
        }
    }
    if (xml.hasError())
        failXml(path, part, xml);
}

}  // namespace

QVector<WorkbookSheet> ReadXlsx(const QString& path)
{
    const Package pkg(path);

    // The usual name, kept when the package's own relationships are absent or name no office
    // document.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship& r : readRels(pkg, path, QString()))
        if (typeEndsWith(r, QLatin1String("/officeDocument")))
            workbookPart = r.target;
    if (!pkg.has(workbookPart))
        Fail(Workbook::InvalidFileFormat, path, QStringLiteral("the package holds no workbook"));

    const QHash<QString, Relationship> rels = readRels(pkg, path, workbookPart);
    // Filled before any sheet is read, since cells are resolved at once. It stays empty when the
    // workbook has no string table; a cell that refers to one is then refused.
    QStringList shared;
    for (const Relationship& r : rels)
        if (typeEndsWith(r, QLatin1String("/sharedStrings")))
            shared = readSharedStrings(pkg, path, r.target);

    struct SheetEntry {
        QString name;
        QString relId;
    };
    // Keeps the sheets in the order of the workbook part; the hash of relationships has no order
    // of its own.
    QList<SheetEntry> entries;
    {
        QXmlStreamReader xml(pkg.read(workbookPart));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
                continue;
            SheetEntry e;
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                // The relationship id is told by its namespace, not by its prefix, which a file
                // may choose freely; the plain name attribute has no namespace.
                if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                    e.name = a.value().toString();
                else if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                    e.relId = a.value().toString();
            }
            entries.append(e);
        }
        if (xml.hasError())
            failXml(path, workbookPart, xml);
    }

    QVector<WorkbookSheet> sheets;
    for (const SheetEntry& e : entries) {
        WorkbookSheet sheet;
        sheet.name = e.name;
        const auto rel = rels.constFind(e.relId);
        // The id must lead to a relationship even for a sheet without cells, because its type
        // decides below whether the part is read.
        if (rel == rels.constEnd())
            Fail(Workbook::InvalidFileFormat, path, QStringLiteral("the sheet %1 has no part").arg(e.name));
        // Chart sheets and other kinds of sheet hold no cells; they keep their place in the order.
        if (typeEndsWith(*rel, QLatin1String("/worksheet")))
            readSheet(pkg, path, rel->target, shared, sheet);
        sheets.append(std::move(sheet));
    }
    return sheets;
}

}  // namespace platform::workbook_detail
