#pragma once
// Small helpers shared by the editor's source files: its procedure texts for the error reporter,
// the program-wide connections (a missing one fails as "Object required"), the columns its data
// controls read and the message of a data control that cannot read its list.
#include "decl/ShortStore.h"

#include <QString>
#include <QStringList>

namespace platform {
class Connection;
}

namespace FormShortSupport {

// "(Form) frmShort::Sub " + name and "(Form) frmShort::Function " + name.
QString Proc(const char* name);
QString Func(const char* name);
// The save reports under its own procedure and the write-back under the send window's.
shortdecl::ShortStore::ReportNames SaveReportNames();

platform::Connection& OwnConn();
platform::Connection& ExportConn();
platform::Connection& RefConn();
platform::Connection& GoodsConn();

// The columns a data control of the editor reads, by its name.
QStringList ListColumns(const QString& dataControl);
// "Error : <NAME> " + description, a line break, the connection string (its password masked),
// a line break and the record source. NAME: ADODC1, TDATA2, TDataRFPKG, ADODC8, TDATA7, TDATA3.
QString DataControlErrorText(const QString& dataControl, const QString& description, const QString& connStr,
                             const QString& recordSource);

inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace FormShortSupport
