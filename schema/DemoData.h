#pragma once
// A ready-to-use demo program folder on the embedded databases: "mirkav.ini" with FORMAT=SQLITE
// and SERVERNAME pointing at the folder, the four databases, and a few realistic rows (customers,
// export declarations with lines and invoices, 3PL providers, code lists, exchange rates, a
// goods-control-list document and one short declaration) to walk the main road with.
#include <QString>

namespace DemoData {

// Database names of the demo (and of the test fixtures).
inline const QString kOwnName = QStringLiteral("WEXIL");
inline const QString kExportName = QStringLiteral("ZIZEDUVIV");
inline const QString kGoodsName = QStringLiteral("GOODSCTL");

// Writes <folder>/mirkav.ini (code page 874, CR LF, one empty line before each section header) with
// section DATABASE: SERVERNAME=<folder>, FORMAT=SQLITE and the three database names above.
// Throws platform::Error when the file cannot be written or the folder's name cannot be written
// in code page 874.
void WriteSettingsFile(const QString& folder);

// Creates the folder when needed, the four databases with the demo rows, the VAN and backup
// folders the rows name, and mirkav.ini last. Refuses (platform::Error) a folder that already holds
// mirkav.ini or one of the database files; a failed creation removes the databases it created.
// With a VAN client program (the stand-in built beside the program), a copy of it is installed in
// <folder>/van/client with its settings and row 1 of vorna names it as the VAN's send/receive
// program.
void CreateDemoFolder(const QString& folder, const QString& vanClientProgram = QString());

// Copies the stand-in VAN client program into <folder>/van/client and writes its "van-client.ini"
// for the demo's VAN folders (responses: acceptances). Returns the installed program's path.
// Throws platform::Error when it cannot be installed.
QString InstallVanClient(const QString& folder, const QString& program);

}  // namespace DemoData
