#include "core/MyFuncFiles.h"

#include "core/MyFuncSql.h"
#include "core/modAutoErrHandler.h"
#include "platform/Codec874.h"
#include "platform/Db.h"
#include "platform/Workbook.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <algorithm>

namespace MyFunc {
namespace {

const QString kProcChkSpecialCode = QStringLiteral("(Module) MyFunc::Sub ChkSpecialCode");
constexpr int kLineChkSpecialCode = 10000;

// Error number the database layer gives when a field refuses a value.
constexpr long kFieldRefusedValue = -2147217887;  // DB_E_ERRORSOCCURRED

// Capitals character by character, so that positions in the copy match the text.
QString upperSameLength(const QString& s)
{
    QString u = s;
    for (QChar& c : u)
        c = c.toUpper();
    return u;
}

// Whether a name matches a pattern: "*" any run of characters, "?" any one character,
// everything else itself without regard to case. Matched by hand: a listing is made at every
// reading of a folder, and a pattern compiled for it would cost more than the matching.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    if (pattern == QLatin1String("*.*"))
        pattern = u"*";
    // One character of the name at n: two code units for a pair of surrogates.
    const auto width = [&](qsizetype n) {
        return n + 1 < name.size() && name[n].isHighSurrogate() && name[n + 1].isLowSurrogate() ? 2 : 1;
    };
    qsizetype n = 0, p = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            resume = n;
            continue;
        }
        if (p < pattern.size() && pattern[p] == QLatin1Char('?')) {
            ++p;
            n += width(n);
            continue;
        }
        if (p < pattern.size() && pattern[p].toCaseFolded() == name[n].toCaseFolded()) {
            ++p;
            ++n;
            continue;
        }
        if (star < 0)
            return false;
        // The last "*" takes one more character and the rest is tried again.
        p = star + 1;
        resume += width(resume);
        n = resume;
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// Code of a character in code page 874, or -1 when the code page has no such character.
int ansiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    static const QHash<char16_t, int> table = [] {
        QHash<char16_t, int> t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString s = platform::FromAnsi(QByteArray(1, char(b)));
            if (s.size() == 1 && s.at(0) != QChar(0xFFFD) && s.at(0) != QLatin1Char('?'))
                t.insert(s.at(0).unicode(), b);
        }
        // Bytes the code page leaves undefined stand for the C1 control characters.
        for (char16_t x = 0x80; x <= 0x9F; ++x)
            if (!t.contains(x))
                t.insert(x, x);
        return t;
    }();
    return table.value(u, -1);
}

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'); }

// Type codes whose fields take no text: numbers, dates, Booleans, binary values.
bool takesNoText(int type)
{
    switch (type) {
    case adType::Single:
    case adType::Currency:
    case adType::Date:
    case adType::Boolean:
    case adType::Decimal:
    case 16:
    case 17:
    case 18:
    case 19:
    case adType::BigInt:
    case 21:
    case 64:
    case 72:
    case 128:
    case adType::DBDate:
    case adType::DBTime:
    case 139:
    case 204:
    case 205: return true;
    default: return false;
    }
}

}  // namespace

QStringList ListFiles(const QString& pathPattern)
{
    const qsizetype cut =
        std::max(pathPattern.lastIndexOf(QLatin1Char('\\')), pathPattern.lastIndexOf(QLatin1Char('/')));
    QString folder = cut < 0 ? QStringLiteral(".") : pathPattern.left(cut);
    if (cut == 0)
        folder = QStringLiteral("/");
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringView pattern = QStringView(pathPattern).mid(cut + 1);

    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (wildcardMatch(name, pattern))
            names.append(name);
    }
    if (names.isEmpty())
        names.append(QString());
    return names;
}

QString ReadUntil(QString& text, QString& upperText, const QString& upperDelimiter, int compare)
{
    const Qt::CaseSensitivity cs = compare == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype p = upperText.indexOf(upperDelimiter, 0, cs);
    if (p < 0) {
        const QString piece = text;
        text.clear();
        upperText.clear();
        return piece;
    }
    const QString piece = text.left(p);
    text.remove(0, p + upperDelimiter.size());
    upperText.remove(0, p + upperDelimiter.size());
    return piece;
}

QStringList Split(const QString& text, const QString& delimiter, int limit, int compare)
{
    if (delimiter.isEmpty())
        return {text};
    QString work = text;
    QString upper = upperSameLength(text);
    const QString upperDelimiter = upperSameLength(delimiter);

    QStringList pieces;
    pieces.append(ReadUntil(work, upper, upperDelimiter, compare));
    for (;;) {
        if (limit != -1 && pieces.size() >= limit)
            break;
        const QString piece = ReadUntil(work, upper, upperDelimiter, compare);
        if (piece.isEmpty())
            break;
        pieces.append(piece);
    }
    if (!work.isEmpty())
        pieces.append(work);
    return pieces;
}

QString ExtractFilename(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path.at(i)))
            return path.mid(i + 1);
    return path;
}

QString ExtractPathName(const QString& path)
{
    qsizetype i = path.size() - 1;
    while (i >= 0 && !isSeparator(path.at(i)))
        --i;
    if (i < 0)
        return QString();
    QString cut = path.left(i + 1);
    const QChar last = cut.back();
    if (last == QLatin1Char('\\') || last == QLatin1Char('/')) {
        cut.chop(1);
        // A drive root ("C:\") and the file-system root ("/") stay roots.
        if (cut.isEmpty() || cut.endsWith(QLatin1Char(':')))
            cut += last;
    }
    return cut;
}

QString RemoveControlCode(const QVariant& value)
{
    const QString text = dfVntToTrimStr(value);
    auto removed = [](QChar c) {
        const int code = ansiCode(c);
        return (code >= 0 && code <= 31) || (code >= 129 && code <= 159);
    };
    // Most texts hold none: they are kept as they are, without a copy.
    if (std::none_of(text.cbegin(), text.cend(), removed))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!removed(c))
            kept += c;
    return kept;
}

void ChkSpecialCode(RecordRow& row)
{
    for (RecordField& field : row) {
        switch (field.type) {
        case adType::SmallInt:
        case adType::Integer:
        case adType::Double:
        case adType::Numeric:
        case adType::DBTimeStamp: break;
        case adType::VarChar:
        case adType::VarWChar: field.value = TrimBlanks(RemoveControlCode(field.value)); break;
        default:
            if (!takesNoText(field.type)) {
                field.value = RemoveControlCode(field.value);
            } else if (platform::IsNull(field.value)) {
                // The cleaned value of a Null is an empty text, which such a field refuses.
                modAutoErrHandler::ProjectErrorHandler(
                    kProcChkSpecialCode, kFieldRefusedValue,
                    QStringLiteral("The field %1 does not accept an empty text.").arg(field.name), kLineChkSpecialCode);
            }
            // A value of the field's own type comes back unchanged from its text.
            break;
        }
    }
}

ExcelHeaderMap SetFieldExcel(const platform::Workbook& book)
{
    ExcelHeaderMap map;
    for (int col = 1; col <= 256; ++col) {
        const QString header = TrimBlanks(book.TextRC(1, col));
        if (header.isEmpty())
            break;
        map.append({header.toUpper(), col});
    }
    return map;
}

ExcelHeaderMap SetFieldExcel(const platform::Workbook& book, const QStringList& knownColumns)
{
    ExcelHeaderMap map;
    for (const ExcelField& f : SetFieldExcel(book)) {
        for (const QString& known : knownColumns) {
            if (TrimBlanks(known).toUpper() == f.name) {
                map.append(f);
                break;
            }
        }
    }
    return map;
}

int FindExcelField(const ExcelHeaderMap& map, const QString& fieldName)
{
    const QString name = TrimBlanks(fieldName).toUpper();
    for (const ExcelField& f : map)
        if (f.name == name)
            return f.column;
    return 0;
}

}  // namespace MyFunc
