/*
 * Builds one control XML file for a short declaration document. SaveCtrlFile finishes its database
 * reads before it opens the file, so a failed query leaves nothing half written. The tags then go
 * through ModXml, whose output is shared state: it must point at the open file before the first
 * tag and be detached before the file is committed. The two helpers derive the file name and the
 * padded branch codes.
 */
#include "paperless/ControlDocument.h"

#include "core/MyFuncSql.h"
#include "paperless/DocumentFile.h"
#include "paperless/ModXml.h"
#include "paperless/ShortDocument.h"

#include <cmath>

namespace ControlDocument {

QString ControlFileName(const QString& documentName)
{
    // "A1.XML" gives "A1_CTRL.xml", while "A1.txt" gives "A1.txt_CTRL.xml".
    QString base = documentName;
    if (base.right(4).compare(QLatin1String(".xml"), Qt::CaseInsensitive) == 0)
        base.chop(4);
    return base + QStringLiteral("_CTRL.xml");
}

QString SixDigits(const QVariant& value)
{
    // Null is settled before the text conversion, because an empty text must come back empty and
    // not as zeros.
    if (platform::IsNull(value))
        return QStringLiteral("000000");
    const QString text = MyFunc::dfStr(value);
    if (text.isEmpty())
        return text;
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok)
        return text;
    // Six is a minimum width: 12 gives "000012", 1234567 keeps its seven digits, and 12.5 rounds
    // to "000013".
    return QStringLiteral("%1").arg(std::llround(n), 6, 10, QLatin1Char('0'));
}

void SaveCtrlFile(platform::Connection& own, platform::Connection& exportDb, const QString& controlFolder,
                  const QString& documentName, const QString& refNo)
{
    QString division, code3pl;
    const platform::Recordset hdr =
        own.Query(QStringLiteral("select division,M3PL_CODE,COMPTAX,COMPBRCH from short_hdr where transno=?"), {refNo});
    if (!hdr.IsEOF()) {
        division = MyFunc::dfStr(hdr.Field(QStringLiteral("division")));
        code3pl = MyFunc::dfStr(hdr.Field(QStringLiteral("M3PL_CODE")));
    }
    // Stays unqueried without a provider code, which is why the code is tested again before the
    // provider's fields are read.
    platform::Recordset provider;
    if (!code3pl.isEmpty())
        provider = exportDb.Query(QStringLiteral("select * from M3PL where M3PL_CODE=?"), {code3pl});

    QString path = ShortDocument::JoinPath(controlFolder, ControlFileName(documentName));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    DocumentFile file(path);
    if (!file.open())
        throw platform::Error(platform::err::PermissionDenied, file.errorString());
    ModXml::SetOutput(file.device());
    ModXml::StartXml();
    ModXml::OpenTag(QStringLiteral("Control"));
    ModXml::WriteTag(QStringLiteral("ReferenceNumber"), refNo);
    ModXml::OpenTag(QStringLiteral("Company"));
    // A Ref. No. without a header row still gets its document: Null goes in as the tax number and
    // the branch becomes "000000".
    ModXml::WriteTag(QStringLiteral("TaxNumber"), hdr.IsEOF() ? QVariant() : hdr.Field(QStringLiteral("COMPTAX")));
    ModXml::WriteTag(QStringLiteral("BranchCode"),
                     SixDigits(hdr.IsEOF() ? QVariant() : hdr.Field(QStringLiteral("COMPBRCH"))));
    ModXml::WriteTag(QStringLiteral("Division"), division);
    ModXml::CloseTag(QStringLiteral("Company"));
    if (!code3pl.isEmpty() && !provider.IsEOF()) {
        ModXml::OpenTag(QStringLiteral("ThirdPartyL"));
        ModXml::WriteTag(QStringLiteral("TaxNumber"), provider.Field(QStringLiteral("M3PL_TAXID")));
        ModXml::WriteTag(QStringLiteral("BranchCode"), SixDigits(provider.Field(QStringLiteral("M3PL_BRANCH"))));
        ModXml::WriteTag(QStringLiteral("Name"), provider.Field(QStringLiteral("M3PL_NAME")));
        ModXml::CloseTag(QStringLiteral("ThirdPartyL"));
    }
    ModXml::WriteTag(QStringLiteral("Filename"), documentName);
    ModXml::WriteTag(QStringLiteral("DocumentType"), QStringLiteral("SHORTDCL"));
    ModXml::CloseTag(QStringLiteral("Control"));
    // Asked while the output is still attached. A failed write skips the commit, so the incomplete
    // file does not take the final name.
    const bool failed = ModXml::WriteFailed();
    ModXml::SetOutput(nullptr);
    if (failed || !file.commit())
        throw platform::Error(platform::err::DiskFull,
                              QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace ControlDocument
