#include "paperless/ShortDocument.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "paperless/DocumentFile.h"
#include "paperless/ModXml.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace ShortDocument {
namespace {

using platform::IsNull;
using platform::Recordset;

QVariant field(const Recordset& rs, const char* name) { return rs.Field(QLatin1String(name)); }

double numberOf(const QVariant& v) { return IsNull(v) ? 0.0 : v.toDouble(); }

// A decimal with a fixed count of decimals ("0.000"); Null gives "" unless nullAsZero.
QString Fixed(const QVariant& v, int decimals, bool nullAsZero = false)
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

// A whole number without separators ("#######0"), Null as 0.
QString Whole(const QVariant& v) { return QString::number(std::llround(numberOf(v))); }

// "0000": a whole number padded with zeros to at least four digits.
QString FourDigits(const QVariant& v)
{
    const long long n = std::llround(numberOf(v));
    return n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString AsStored(const QVariant& v) { return MyFunc::dfStr(v); }
// Without leading and trailing blanks; other white space (no-break space, TAB, line ends) stays.
QString Trimmed(const QVariant& v) { return MyFunc::TrimBlanks(MyFunc::dfStr(v)); }
QString ZeroWhenNull(const QVariant& v) { return IsNull(v) ? QStringLiteral("0") : MyFunc::dfStr(v); }

void WriteUnit(const char* block, const char* valueTag, const QString& value, const QVariant& unit)
{
    ModXml::OpenTag(QLatin1String(block));
    ModXml::WriteTag(QLatin1String(valueTag), value);
    ModXml::WriteTag(QStringLiteral("UnitCode"), Trimmed(unit));
    ModXml::CloseTag(QLatin1String(block));
}

void WriteLine(const Recordset& line, int position, int lineCount)
{
    ModXml::OpenTag(QStringLiteral("GoodsShipment"));
    ModXml::WriteTag(QStringLiteral("DeclarationLineNumber"), FourDigits(field(line, "decline")));
    ModXml::WriteTag(QStringLiteral("TariffCode"), AsStored(field(line, "tarcl")));
    ModXml::WriteTag(QStringLiteral("Statistical"), AsStored(field(line, "tarst")));
    const QVariant packs = field(line, "num_pack");
    if (numberOf(packs) > 0)
        WriteUnit("Package", "Amount", Whole(packs), field(line, "unit_pack"));
    WriteUnit("NetWeight", "Weight", Fixed(field(line, "Weight"), 3), field(line, "weightu"));
    const QVariant gross = field(line, "grossd_wgt");
    if (numberOf(gross) > 0)
        ModXml::WriteTag(QStringLiteral("GrossWeight"), Fixed(gross, 3));
    WriteUnit("Quantity", "Quantity", Fixed(field(line, "decl_qty"), 3, true), field(line, "decl_qtyu"));
    ModXml::OpenTag(QStringLiteral("FOBValue"));
    ModXml::WriteTag(QStringLiteral("Foreign"), Fixed(field(line, "fob_vf"), 2));
    ModXml::WriteTag(QStringLiteral("Baht"), Fixed(field(line, "fob_vb"), 2));
    ModXml::CloseTag(QStringLiteral("FOBValue"));
    ModXml::WriteTag(QStringLiteral("LastEntry"), position == lineCount ? QStringLiteral("Y") : QStringLiteral("N"));
    ModXml::CloseTag(QStringLiteral("GoodsShipment"));
}

}  // namespace

QString DocumentFileName(const QString& refNo, const QDateTime& now)
{
    return QStringLiteral("ebxml_SHORTDCL_") + MyFunc::TrimBlanks(refNo) + QLatin1Char('_')
           + now.date().toString(QStringLiteral("yyyyMMdd")) + now.time().toString(QStringLiteral("hhmmss"))
           + QStringLiteral(".xml");
}

QString Namespace()
{
    QString host = core::state().mCustomsSchemaHost.trimmed();
    // A host name (with a port at most): anything else would break the document's markup.
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    if (!hostName.match(host).hasMatch())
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
    const int lineCount = lines.RecordCount();
    ModXml::StartXml();
    ModXml::OpenTag(RootStartTag());
    ModXml::OpenTag(QStringLiteral("DocumentControl"));
    ModXml::WriteTag(QStringLiteral("ReferenceNumber"), AsStored(field(header, "transno")));
    ModXml::WriteTag(QStringLiteral("DeclarationType"), QStringLiteral("export"));
    ModXml::WriteTag(QStringLiteral("DeclarationNumber"), AsStored(field(header, "decno")));
    ModXml::OpenTag(QStringLiteral("CompanyInfo"));
    ModXml::WriteTag(QStringLiteral("TaxNumber"), AsStored(field(header, "comptax")));
    ModXml::WriteTag(QStringLiteral("Branch"), ZeroWhenNull(field(header, "compbrch")));
    ModXml::CloseTag(QStringLiteral("CompanyInfo"));
    const QVariant broker = field(header, "brokertax");
    if (!IsNull(broker) && !broker.toString().isEmpty()) {
        ModXml::OpenTag(QStringLiteral("Agent"));
        ModXml::WriteTag(QStringLiteral("TaxNumber"), AsStored(broker));
        ModXml::WriteTag(QStringLiteral("Branch"), ZeroWhenNull(field(header, "brokerbrch")));
        ModXml::CloseTag(QStringLiteral("Agent"));
    }
    WriteUnit("TotalPackage", "Amount", Whole(field(header, "totnumpack")), field(header, "totunitpack"));
    WriteUnit("TotalNetWeight", "Weight", Fixed(field(header, "totnetw"), 3), field(header, "totnetwunit"));
    WriteUnit("TotalGrossWeight", "Weight", Fixed(field(header, "GROSSWGT"), 3), field(header, "growu"));
    ModXml::WriteTag(QStringLiteral("RegistrationID"), Trimmed(registrationId));
    ModXml::CloseTag(QStringLiteral("DocumentControl"));
    int position = 1;
    for (lines.MoveFirst(); !lines.IsEOF(); lines.MoveNext(), ++position)
        WriteLine(lines, position, lineCount);
    ModXml::CloseTag(QStringLiteral("CustomsShortDeclaration"));
}

Result Write(platform::Connection& own, const QString& folder, const QString& refNo,
             const std::optional<QVariant>& vanEdiUserId, bool trimUserId, const QDateTime& now)
{
    Result r;
    if (!FolderExists(folder)) {
        r.outcome = Result::FolderMissing;
        return r;
    }
    r.fileName = DocumentFileName(refNo, now);
    r.path = JoinPath(folder, r.fileName);
    QString nativePath = r.path;
    nativePath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    try {
        const Recordset header = own.Query(QStringLiteral("select * from short_hdr where transno=?"), {refNo});
        if (header.IsEOF())
            throw platform::Error(platform::err::DbGenericError, QStringLiteral("short_hdr has no row %1").arg(refNo));
        Recordset lines =
            own.Query(QStringLiteral("select * from short_det where transno=? order by decline"), {refNo});
        r.lineCount = lines.RecordCount();
        r.decNo = header.Field(QStringLiteral("DECNO"));
        r.cmCode = header.Field(QStringLiteral("CMCODE"));
        QVariant userId = header.Field(QStringLiteral("edi_userid"));
        if (vanEdiUserId)
            userId = trimUserId ? QVariant(Trimmed(*vanEdiUserId)) : *vanEdiUserId;

        DocumentFile file(nativePath);
        if (!file.open())
            throw platform::Error(platform::err::PermissionDenied, file.errorString());
        ModXml::SetOutput(file.device());
        WriteDocument(header, lines, userId);
        const bool failed = ModXml::WriteFailed();
        ModXml::SetOutput(nullptr);
        // The header row is stored after its lines were written, before the file is put in place.
        if (vanEdiUserId)
            own.Execute(QStringLiteral("update short_hdr set edi_userid=? where transno=?"), {userId, refNo});
        if (failed || !file.commit()) {
            throw platform::Error(platform::err::DiskFull, file.errorString());
        }
    } catch (const platform::Error& e) {
        ModXml::SetOutput(nullptr);
        r.outcome = Result::Failed;
        r.failure = e.description();
        return r;
    }
    r.outcome = Result::Written;
    return r;
}

}  // namespace ShortDocument
