#include "paperless/ShortDocument.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decl/SentDocuments.h"
#include "paperless/DocumentFile.h"
#include "paperless/ModXml.h"

#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace ShortDocument {
namespace {

using platform::IsNull;
using platform::Recordset;

// The number of a value the database gives as a number, read in place; false for any other.
bool storedNumber(const QVariant& v, double* d)
{
    switch (v.typeId()) {
    case QMetaType::Double: *d = *static_cast<const double*>(v.constData()); return true;
    case QMetaType::LongLong: *d = double(*static_cast<const qint64*>(v.constData())); return true;
    case QMetaType::Int: *d = double(*static_cast<const int*>(v.constData())); return true;
    default: return false;
    }
}

double numberOf(const QVariant& v)
{
    double d = 0;
    if (storedNumber(v, &d))
        return d;
    return IsNull(v) ? 0.0 : v.toDouble();
}

// A number's text, held without allocating: digits, sign and point only.
class Number {
public:
    QStringView view() const { return QStringView(mText, mSize); }
    operator QStringView() const { return view(); }
    void set(const char* begin, const char* end)
    {
        mSize = 0;
        for (const char* c = begin; c != end && mSize < qsizetype(std::size(mText)); ++c)
            mText[mSize++] = char16_t(static_cast<unsigned char>(*c));
    }
    void set(const QString& text)
    {
        mLong = text;
        mSize = -1;
    }
    QStringView text() const { return mSize < 0 ? QStringView(mLong) : view(); }

private:
    char16_t mText[40];
    qsizetype mSize = 0;
    QString mLong;  // a number too long for the buffer
};

// A decimal with a fixed count of decimals ("0.000"); Null gives "" unless nullAsZero.
QString FixedText(const QVariant& v, int decimals, bool nullAsZero = false)
{
    if (IsNull(v) && !nullAsZero)
        return QString();
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(numberOf(v) * scale) / scale;  // halves away from zero
    QString text = QString::number(rounded, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && rounded == 0.0)
        text.remove(0, 1);
    return text;
}

// The same text as FixedText, written into `out`; the common magnitudes without Qt's number
// formatting (both give the exact decimal expansion of the rounded value).
void Fixed(Number& out, const QVariant& v, int decimals, bool nullAsZero = false)
{
    double value = 0;
    if (!storedNumber(v, &value)) {
        if (IsNull(v) && !nullAsZero) {
            out.set(nullptr, nullptr);
            return;
        }
        value = numberOf(v);
    }
    static constexpr double kScales[] = {1.0, 10.0, 100.0, 1000.0};
    const double scale = decimals >= 0 && decimals < 4 ? kScales[decimals] : std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    // Beyond this a value's binary steps reach the last decimal and the two could round a half
    // apart (Qt away from zero, std::to_chars to even).
    if (!(std::fabs(rounded) < 1e15 / scale)) {
        out.set(FixedText(v, decimals, nullAsZero));
        return;
    }
    if (decimals < 0 || decimals > 3) {
        char buffer[40];
        const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0.0 ? 0.0 : rounded,
                                                     std::chars_format::fixed, decimals);
        out.set(buffer, r.ptr);
        return;
    }
    // Below the bound the rounded value's own decimals are those of the whole number of its
    // smallest units: that number's digits with the point put in.
    const long long units = std::llround(value * scale);
    const unsigned long long magnitude = units < 0 ? 0ULL - (unsigned long long)units : (unsigned long long)units;
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, magnitude);
    const qsizetype count = r.ptr - digits;
    char buffer[40];
    char* d = buffer;
    if (units < 0)
        *d++ = '-';
    const char* from = digits;
    if (count > decimals) {
        std::memcpy(d, from, size_t(count - decimals));
        d += count - decimals;
        from += count - decimals;
    } else {
        *d++ = '0';  // a value below one: "0" before the point
    }
    if (decimals > 0) {
        *d++ = '.';
        // Zeros between the point and the first digit of a value below one unit.
        for (qsizetype zeros = decimals - (r.ptr - from); zeros > 0; --zeros)
            *d++ = '0';
        std::memcpy(d, from, size_t(r.ptr - from));
        d += r.ptr - from;
    }
    out.set(buffer, d);
}

// A whole number without separators ("#######0"), Null as 0.
void Whole(Number& out, const QVariant& v)
{
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, std::llround(numberOf(v)));
    out.set(buffer, r.ptr);
}

// "0000": a whole number padded with zeros to at least four digits (a negative one as it is).
void FourDigits(Number& out, const QVariant& v)
{
    const long long n = std::llround(numberOf(v));
    char buffer[32];
    char* begin = buffer + 8;  // room for the padding before the digits
    const std::to_chars_result r = std::to_chars(begin, buffer + sizeof buffer, n);
    while (n >= 0 && r.ptr - begin < 4)
        *--begin = '0';
    out.set(begin, r.ptr);
}

// The stored text of a value: text values as they are, others as dfStr gives them.
struct Stored {
    explicit Stored(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QString)
            view = *static_cast<const QString*>(v.constData());
        else {
            other = MyFunc::dfStr(v);
            view = other;
        }
    }
    QString other;
    QStringView view;
};
// Without leading and trailing blanks; other white space (no-break space, TAB, line ends) stays.
QStringView TrimmedView(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}
QString Trimmed(const QVariant& v) { return MyFunc::TrimBlanks(MyFunc::dfStr(v)); }
QString ZeroWhenNull(const QVariant& v) { return IsNull(v) ? QStringLiteral("0") : MyFunc::dfStr(v); }

int column(const Recordset& rs, const char* name) { return rs.FieldIndex(QLatin1String(name)); }

void WriteUnit(QLatin1String block, QLatin1String valueTag, QStringView value, const QVariant& unit)
{
    ModXml::OpenTag(block);
    ModXml::WriteTag(valueTag, value);
    const Stored text(unit);
    ModXml::WriteTag(QLatin1String("UnitCode"), TrimmedView(text.view));
    ModXml::CloseTag(block);
}

// The columns of the lines a document reads.
struct LineColumns {
    explicit LineColumns(const Recordset& rs)
        : decline(column(rs, "decline")), tarcl(column(rs, "tarcl")), tarst(column(rs, "tarst")),
          numPack(column(rs, "num_pack")), unitPack(column(rs, "unit_pack")), weight(column(rs, "Weight")),
          weightU(column(rs, "weightu")), gross(column(rs, "grossd_wgt")), qty(column(rs, "decl_qty")),
          qtyU(column(rs, "decl_qtyu")), fobVf(column(rs, "fob_vf")), fobVb(column(rs, "fob_vb"))
    {
    }
    int decline, tarcl, tarst, numPack, unitPack, weight, weightU, gross, qty, qtyU, fobVf, fobVb;
};

void WriteLine(const Recordset& line, const LineColumns& c, int position, int lineCount)
{
    Number number;
    ModXml::OpenTag(QLatin1String("GoodsShipment"));
    FourDigits(number, line.Field(c.decline));
    ModXml::WriteTag(QLatin1String("DeclarationLineNumber"), number.text());
    ModXml::WriteTag(QLatin1String("TariffCode"), Stored(line.Field(c.tarcl)).view);
    ModXml::WriteTag(QLatin1String("Statistical"), Stored(line.Field(c.tarst)).view);
    const QVariant packs = line.Field(c.numPack);
    if (numberOf(packs) > 0) {
        Whole(number, packs);
        WriteUnit(QLatin1String("Package"), QLatin1String("Amount"), number.text(), line.Field(c.unitPack));
    }
    Fixed(number, line.Field(c.weight), 3);
    WriteUnit(QLatin1String("NetWeight"), QLatin1String("Weight"), number.text(), line.Field(c.weightU));
    const QVariant gross = line.Field(c.gross);
    if (numberOf(gross) > 0) {
        Fixed(number, gross, 3);
        ModXml::WriteTag(QLatin1String("GrossWeight"), number.text());
    }
    Fixed(number, line.Field(c.qty), 3, true);
    WriteUnit(QLatin1String("Quantity"), QLatin1String("Quantity"), number.text(), line.Field(c.qtyU));
    ModXml::OpenTag(QLatin1String("FOBValue"));
    Fixed(number, line.Field(c.fobVf), 2);
    ModXml::WriteTag(QLatin1String("Foreign"), number.text());
    Fixed(number, line.Field(c.fobVb), 2);
    ModXml::WriteTag(QLatin1String("Baht"), number.text());
    ModXml::CloseTag(QLatin1String("FOBValue"));
    ModXml::WriteTag(QLatin1String("LastEntry"), position == lineCount ? QStringView(u"Y") : QStringView(u"N"));
    ModXml::CloseTag(QLatin1String("GoodsShipment"));
}

// The columns of the header and lines a document is written from.
const QString kHeaderSql = QStringLiteral(
    "select TRANSNO,DECNO,CMCODE,COMPTAX,COMPBRCH,BROKERTAX,BROKERBRCH,TOTNUMPACK,TOTUNITPACK,TOTNETW,TOTNETWUNIT,"
    "GROSSWGT,GROWU,EDI_USERID from short_hdr where transno=?");
const QString kLinesSql = QStringLiteral(
    "select DECLINE,TARCL,TARST,NUM_PACK,UNIT_PACK,WEIGHT,WEIGHTU,GROSSD_WGT,DECL_QTY,DECL_QTYU,FOB_VF,FOB_VB "
    "from short_det where transno=? order by decline");

// The columns of a kept document (SentDocuments::Lines) the document carries, by their index there,
// with the column of the header or line read for the document that each one replaces.
struct KeptColumn {
    int kept;
    const char* name;
};
constexpr KeptColumn kKeptLine[] = {{1, "FOB_VB"},    {2, "FOB_VF"},     {3, "NUM_PACK"},
                                    {4, "UNIT_PACK"}, {5, "WEIGHT"},     {6, "WEIGHTU"},
                                    {9, "DECL_QTY"},  {10, "DECL_QTYU"}, {11, "GROSSD_WGT"}};
constexpr KeptColumn kKeptHeader[] = {{12, "DECNO"}, {13, "GROSSWGT"}, {14, "TOTNETW"}, {15, "TOTNUMPACK"}};

// A recordset's column names and the values of its current row.
QStringList namesOf(const Recordset& rs)
{
    QStringList names;
    for (int c = 0; c < rs.FieldCount(); ++c)
        names << rs.FieldName(c).toUpper();
    return names;
}
QVariantList rowOf(const Recordset& rs)
{
    QVariantList row;
    for (int c = 0; c < rs.FieldCount(); ++c)
        row << rs.Field(c);
    return row;
}

// The header and lines read for the document, with the figures the kept document `seq` carried
// instead of those stored now: its lines (a line's tariff, which is not kept, as stored now) and its
// header's totals. Nothing changes when that document kept no figures.
void asKept(platform::Connection& own, const QString& refNo, int seq, Recordset& header, Recordset& lines)
{
    platform::Recordset kept = SentDocuments::Lines(own, refNo, seq);
    if (kept.RecordCount() == 0 || header.IsEOF())
        return;
    const QStringList lineNames = namesOf(lines);
    QHash<int, QVariantList> stored;
    for (lines.MoveFirst(); !lines.IsEOF(); lines.MoveNext())
        stored.insert(lines.Field(0).toInt(), rowOf(lines));
    QVector<QVariantList> rows;
    for (kept.MoveFirst(); !kept.IsEOF(); kept.MoveNext()) {
        QVariantList row = stored.value(kept.Field(0).toInt());
        if (row.isEmpty())
            row = QVariantList(lineNames.size());
        row[0] = kept.Field(0);
        for (const KeptColumn& c : kKeptLine)
            row[lineNames.indexOf(QLatin1String(c.name))] = kept.Field(c.kept);
        rows << row;
    }
    kept.MoveFirst();
    const QStringList headerNames = namesOf(header);
    QVariantList top = rowOf(header);
    for (const KeptColumn& c : kKeptHeader)
        top[headerNames.indexOf(QLatin1String(c.name))] = kept.Field(c.kept);
    header = Recordset(headerNames, {top});
    lines = Recordset(lineNames, rows);
}

}  // namespace

QString DocumentFileName(const QString& refNo, const QDateTime& now)
{
    const QDate day = now.date();
    const QTime time = now.time();
    if (!day.isValid() || !time.isValid() || day.year() < 1000 || day.year() > 9999)
        return QStringLiteral("ebxml_SHORTDCL_") + MyFunc::TrimBlanks(refNo) + QLatin1Char('_')
               + day.toString(QStringLiteral("yyyyMMdd")) + time.toString(QStringLiteral("hhmmss"))
               + QStringLiteral(".xml");
    // The digits put down one by one: a name is made for every document, and more than once.
    const int fields[] = {day.year() / 100, day.year() % 100, day.month(),  day.day(),
                          time.hour(),      time.minute(),    time.second()};
    char16_t digits[14];
    for (int i = 0; i < 7; ++i) {
        digits[2 * i] = char16_t(u'0' + fields[i] / 10);
        digits[2 * i + 1] = char16_t(u'0' + fields[i] % 10);
    }
    const QString ref = MyFunc::TrimBlanks(refNo);
    QString name;
    name.reserve(15 + ref.size() + 1 + 14 + 4);
    name += QLatin1String("ebxml_SHORTDCL_");
    name += ref;
    name += QLatin1Char('_');
    name += QStringView(digits, 14);
    name += QLatin1String(".xml");
    return name;
}

namespace {

bool asciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// A host name with a port at most: letters, digits, points and hyphens, beginning and ending with
// a letter or digit, then ":" and one to five digits.
bool isHostName(QStringView host)
{
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    const QStringView name = colon < 0 ? host : host.left(colon);
    if (name.isEmpty() || !asciiLetterOrDigit(name.front()) || !asciiLetterOrDigit(name.back()))
        return false;
    for (const QChar c : name)
        if (!asciiLetterOrDigit(c) && c != QLatin1Char('.') && c != QLatin1Char('-'))
            return false;
    if (colon < 0)
        return true;
    const QStringView port = host.mid(colon + 1);
    if (port.isEmpty() || port.size() > 5)
        return false;
    for (const QChar c : port)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

QString Namespace()
{
    QString host = core::state().mCustomsSchemaHost.trimmed();
    // A host name (with a port at most): anything else would break the document's markup.
    if (!isHostName(host))
        host = kDefaultSchemaHost;
    return QStringLiteral("http://") + host + QStringLiteral("/XMLSchema/CustomsShortDeclaration_4_00");
}

QString RootStartTag()
{
    return QStringLiteral("CustomsShortDeclaration xsi:schemaLocation=\"%1 %2\" xmlns=\"%1\" "
                          "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"")
        .arg(Namespace(), kSchemaFile);
}

QString JoinPath(const QString& folder, const QString& fileName)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

bool FolderExists(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(path).isDir();
}

void WriteDocument(const Recordset& header, Recordset lines, const QVariant& registrationId)
{
    const auto field = [&](const char* name) { return header.Field(column(header, name)); };
    Number number;
    const int lineCount = lines.RecordCount();
    ModXml::StartXml();
    ModXml::OpenTag(RootStartTag());
    ModXml::OpenTag(QLatin1String("DocumentControl"));
    ModXml::WriteTag(QLatin1String("ReferenceNumber"), Stored(field("transno")).view);
    ModXml::WriteTag(QLatin1String("DeclarationType"), u"export");
    ModXml::WriteTag(QLatin1String("DeclarationNumber"), Stored(field("decno")).view);
    ModXml::OpenTag(QLatin1String("CompanyInfo"));
    ModXml::WriteTag(QLatin1String("TaxNumber"), Stored(field("comptax")).view);
    ModXml::WriteTag(QLatin1String("Branch"), ZeroWhenNull(field("compbrch")));
    ModXml::CloseTag(QLatin1String("CompanyInfo"));
    const QVariant broker = field("brokertax");
    if (!IsNull(broker) && !broker.toString().isEmpty()) {
        ModXml::OpenTag(QLatin1String("Agent"));
        ModXml::WriteTag(QLatin1String("TaxNumber"), Stored(broker).view);
        ModXml::WriteTag(QLatin1String("Branch"), ZeroWhenNull(field("brokerbrch")));
        ModXml::CloseTag(QLatin1String("Agent"));
    }
    Whole(number, field("totnumpack"));
    WriteUnit(QLatin1String("TotalPackage"), QLatin1String("Amount"), number.text(), field("totunitpack"));
    Fixed(number, field("totnetw"), 3);
    WriteUnit(QLatin1String("TotalNetWeight"), QLatin1String("Weight"), number.text(), field("totnetwunit"));
    Fixed(number, field("GROSSWGT"), 3);
    WriteUnit(QLatin1String("TotalGrossWeight"), QLatin1String("Weight"), number.text(), field("growu"));
    ModXml::WriteTag(QLatin1String("RegistrationID"), Trimmed(registrationId));
    ModXml::CloseTag(QLatin1String("DocumentControl"));
    if (lineCount > 0) {
        const LineColumns c(lines);
        int position = 1;
        for (lines.MoveFirst(); !lines.IsEOF(); lines.MoveNext(), ++position)
            WriteLine(lines, c, position, lineCount);
    }
    ModXml::CloseTag(QLatin1String("CustomsShortDeclaration"));
}

namespace {

QVariant userIdOf(const QVariant& vanEdiUserId, bool trimUserId)
{
    return trimUserId ? QVariant(Trimmed(vanEdiUserId)) : vanEdiUserId;
}

void storeUserId(platform::Connection& own, const QString& refNo, const QVariant& userId)
{
    own.Execute(QStringLiteral("update short_hdr set edi_userid=? where transno=?"), {userId, refNo});
}

}  // namespace

void StoreUserId(platform::Connection& own, const QString& refNo, const std::optional<QVariant>& vanEdiUserId,
                 bool trimUserId)
{
    if (vanEdiUserId)
        storeUserId(own, refNo, userIdOf(*vanEdiUserId, trimUserId));
}

Result Write(platform::Connection& own, const QString& folder, const QString& refNo,
             const std::optional<QVariant>& vanEdiUserId, bool trimUserId, const QDateTime& now, bool publish,
             UserIdStore store, int keptSeq)
{
    Result r;
    if (folder.trimmed().isEmpty()) {
        r.outcome = Result::FolderMissing;
        return r;
    }
    r.fileName = DocumentFileName(refNo, now);
    r.path = JoinPath(folder, r.fileName);
    QString nativePath = r.path;
    nativePath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The document is made in memory and written at once; the buffer keeps its memory between
    // documents.
    static QByteArray bytes;
    bytes.resize(0);
    // The header and lines are read into recordsets kept between documents, refilled in place.
    static Recordset storedHeader, storedLines;
    Recordset keptHeader, keptLines;  // a copy's kept figures
    Recordset* headerRows = &storedHeader;
    Recordset* lineRows = &storedLines;
    try {
        own.QueryInto(storedHeader, kHeaderSql, {refNo});
        if (storedHeader.IsEOF())
            throw platform::Error(platform::err::DbGenericError, QStringLiteral("short_hdr has no row %1").arg(refNo));
        own.QueryInto(storedLines, kLinesSql, {refNo});
        // A copy of the document customs accepted carries its kept figures.
        if (keptSeq != 0) {
            keptHeader = storedHeader;
            keptLines = storedLines;
            asKept(own, refNo, keptSeq, keptHeader, keptLines);
            headerRows = &keptHeader;
            lineRows = &keptLines;
        }
        const Recordset& header = *headerRows;
        Recordset& lines = *lineRows;
        r.lineCount = lines.RecordCount();
        r.decNo = header.Field(QStringLiteral("DECNO"));
        r.cmCode = header.Field(QStringLiteral("CMCODE"));
        QVariant userId = header.Field(QStringLiteral("edi_userid"));
        if (vanEdiUserId)
            userId = userIdOf(*vanEdiUserId, trimUserId);

        ModXml::SetOutputBuffer(&bytes);
        WriteDocument(header, lines, userId);
        ModXml::SetOutput(nullptr);
        DocumentFile file(nativePath);
        if (!file.writeWhole(bytes))
            throw platform::Error(platform::err::PermissionDenied, file.errorString());
        // The header row is stored after its lines were written, before the file is put in place.
        if (vanEdiUserId && store == UserIdStore::WithDocument)
            storeUserId(own, refNo, userId);
        if (publish ? !file.commit() : !file.keep())
            throw platform::Error(platform::err::DiskFull, file.errorString());
    } catch (const platform::Error& e) {
        ModXml::SetOutput(nullptr);
        // A database another workstation keeps busy is no failure of the document: the caller's
        // step tells it (and stores nothing of it).
        if (e.busy())
            throw;
        // The folder is looked at only when something failed: a folder that is not there (nothing
        // was stored then) is told apart from a document that could not be written.
        if (!FolderExists(folder)) {
            r.outcome = Result::FolderMissing;
            return r;
        }
        r.outcome = Result::Failed;
        r.failure = e.description();
        return r;
    }
    r.outcome = Result::Written;
    return r;
}

bool Publish(const QString& path, QString* why)
{
    // A file already under the final name is not this document's to replace: both stay.
    return DocumentFile::RenameNoReplace(path + QStringLiteral(".part"), path, why);
}

}  // namespace ShortDocument
