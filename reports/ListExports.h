#pragma once
// The two list exports of short declarations, without windows:
//  - the declaration list workbook WEXIL.xlsx: one sheet per declaration, named by its Ref. No.,
//    with the header and the lines as rows of sequence number, label and values;
//  - the goods-control-list text file <Ref. No.>.txt: tab-separated, code page 874, CR LF.
// Both write through a temporary file and a rename. Failures throw platform::Error.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace reports {

// One row of a list: the six columns the window shows (the last is the tick).
using ListRow = QVector<QVariant>;

// Declarations in status A or U, Ref. No. descending: Ref. No., declaration no., company code,
// total packages, send date (dd/mm/yy), tick.
QVector<ListRow> DeclListRows();
// The workbook's path in a folder.
QString DeclListPath(const QString& folder);
// Writes the workbook of the Ref. Nos. (in order) into the folder; returns the Ref. Nos. whose
// header row is missing (their sheets stay empty).
QStringList WriteDeclListWorkbook(const QString& folder, const QStringList& refNos);

// Every declaration, Ref. No. descending: Ref. No., container no., vessel, send date
// (dd/mm/yy), goods no., tick.
QVector<ListRow> GoodsListRows();
// The text file of one declaration; nothing when its header row is missing.
std::optional<QByteArray> GoodsControlText(const QString& refNo);
// Writes <folder>/<Ref. No.>.txt; false when the header row is missing. A Ref. No. holding a
// path separator or ".." is refused (Error 75).
bool WriteGoodsControlText(const QString& folder, const QString& refNo);

// Whether a folder box text names an existing folder.
bool IsFolder(const QString& path);

}  // namespace reports
