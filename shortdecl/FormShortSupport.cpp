/*
 * Small helpers for the form frmShort: procedure texts for error reports, short names for the
 * program's connections, and column names and error text for its data controls. They hold no
 * state; the connection functions hand on the references core returns.
 */
#include "shortdecl/FormShortSupport.h"

#include "core/ProgramState.h"
#include "platform/Db.h"

namespace FormShortSupport {
QString Proc(const char* name) { return QStringLiteral("(Form) frmShort::Sub ") + QLatin1String(name); }
QString Func(const char* name) { return QStringLiteral("(Form) frmShort::Function ") + QLatin1String(name); }

shortdecl::ShortStore::ReportNames SaveReportNames()
{
    return {Func("SaveRecord"), QStringLiteral("(Form) frmSend::Sub UpdExportDec")};
}

platform::Connection& OwnConn() { return core::OwnConn(); }
platform::Connection& ExportConn() { return core::ExportConn(); }
platform::Connection& RefConn() { return core::RefConn(); }
platform::Connection& GoodsConn() { return core::GoodsConn(); }

// Names are compared with case, and one that matches none of the tests gets the G_UNITC and
// G_UNITN pair.
QStringList ListColumns(const QString& dataControl)
{
    if (dataControl == QLatin1String("TData2"))
        return {QStringLiteral("CMCODE"), QStringLiteral("THAIDESCR")};
    if (dataControl == QLatin1String("adodc8"))
        return {QStringLiteral("VES_NAME"), QStringLiteral("VES_REG")};
    if (dataControl == QLatin1String("TData7"))
        return {QStringLiteral("PROVINCE"), QStringLiteral("DESCR")};
    if (dataControl == QLatin1String("TData3"))
        return {QStringLiteral("AR_CODE"), QStringLiteral("AR_NAME")};
    return {QStringLiteral("G_UNITC"), QStringLiteral("G_UNITN")};
}

// adodc8 appears as ADODC8, while TDataRFPKG keeps its spelling. The connection string has to pass
// through MaskPassword before it joins the text, because the raw connStr may carry a password.
QString DataControlErrorText(const QString& dataControl, const QString& description, const QString& connStr,
                             const QString& recordSource)
{
    QString name = dataControl.toUpper();
    if (dataControl == QLatin1String("TDataRFPKG"))
        name = dataControl;
    return QStringLiteral("Error : ") + name + QLatin1Char(' ') + description + kCrLf + platform::MaskPassword(connStr)
           + kCrLf + recordSource;
}

}  // namespace FormShortSupport
