#pragma once
// The e-container report's data: short declaration lines whose e-container status is A or U,
// with their headers, in Ref. no. order, optionally within a range of Ref. no. values; the page
// header and footer texts of its printout; and its HTML export.
#include "paperless/RecordsetListModel.h"
#include "platform/Db.h"

#include <QString>
#include <QVariantList>
#include <QVector>

namespace platform {
class PageCanvas;
}

namespace EContainerReport {

struct Query {
    QString sql;
    QVariantList params;
};
// The list at opening: every entry.
Query OpeningQuery();
// The list within the typed bounds (as typed; an empty box is no bound). The bounds are bound
// parameters: "d.refno>=?" and "d.refno<=?".
Query RangeQuery(const QString& from, const QString& to);

// The columns of the list and of the printout.
QVector<RecordsetListModel::Column> Columns();
// A weight as the list shows it: "#,###,##0.000".
QString WeightText(const QVariant& weight);

// Page header and footer of the printout ("\t" separates left, centre and right, "\p" is the page
// number): "User : <edi_userid of the first vorna row, trimmed>\tE-Container report\t" and
// "\tPage: \p".
QString PageHeader(const QString& ediUserId);
QString PageFooter();
// edi_userid of the first row "select * from vorna" returns on conn ("" when Null). Throws
// platform::Error (a missing row included).
QString ReportUserId(platform::Connection& conn);

// Composes the printout of the list on vp: landscape A4 with margins of 700 twips, the page
// header (16 points) at the top of every page, the column headings under it, the rows, and the
// page footer at the bottom. The designed column widths are scaled down together when they do
// not fit across the page. An empty list still gives one page. Returns the page count.
int ComposePages(platform::PageCanvas& vp, const RecordsetListModel& list, const QString& header,
                 const QString& footer);

// The list as one HTML table (headings, then the rows as shown).
QString Html(const RecordsetListModel& list);
// Writes the HTML into path through a temporary file renamed over it. False when it failed.
bool WriteHtml(const RecordsetListModel& list, const QString& path);

}  // namespace EContainerReport
