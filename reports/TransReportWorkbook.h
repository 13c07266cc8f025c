#pragma once
// The transaction report as a workbook: one row per send-log entry (Ref. No., declaration,
// exporter, send date, number of sends, unit price, amount, remark) under a heading row. The
// workbook is written where the user chooses (the folder chosen last is offered, the program
// folder at first) and opened with the desktop's handler.
#include "platform/Dialect.h"

#include <QDate>
#include <QStringList>
#include <QVector>
#include <functional>

namespace reports {

// The rows of the report (8 texts each). Throws platform::Error on a database failure.
QVector<QStringList> TransWorkbookRows(platform::DbKind kind, const QString& exporter, qint16 option, const QDate& from,
                                       const QDate& to);
QStringList TransWorkbookHeadings();
// Writes the headings and the rows to path (.xlsx). Throws platform::Error.
void WriteTransWorkbook(const QVector<QStringList>& rows, const QString& path);
// A new file name for the workbook in the temporary folder.
QString TransWorkbookTempPath();
// A new file name for the workbook ("WEXIL-Transaction-<date-time>.xlsx"), without a folder.
QString TransWorkbookFileName();
// Opens a file with the program the desktop gives its kind, through the desktop's opener
// (`opener`, xdg-open, where the desktop has no call that says whether a program was found). The
// opener runs on its own; `failed` is called, then or later from the event loop, when it could
// not be started or found no program.
void OpenWithDesktop(const QString& path, const std::function<void()>& failed,
                     const QString& opener = QStringLiteral("xdg-open"));
// Opens a written workbook (OpenWithDesktop unless replaced by tests); `failed` as there.
extern std::function<void(const QString& path, const std::function<void()>& failed)> OpenWorkbookFile;

}  // namespace reports
