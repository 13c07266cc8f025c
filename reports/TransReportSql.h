#pragma once
// The queries of the transaction report over the send log tblLogSent, per database kind. The
// exporter code and the Ref. No. are bound parameters ("?"); the day bounds are literals formed
// from date values in each kind's form.
#include "platform/Dialect.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace reports {

struct SqlText {
    QString text;
    QVariantList params;
};

// Kind of filing: 1 all, 2 paperless, any other value manual.
enum TransOption : qint16 { AllSends = 1, PaperlessSends = 2, ManualSends = 3 };

// Bounds as the options window hands them to the report window (Date_From, Date_To):
//   MS SQL    'yyyy-mm-dd 00:00:00' / 'yyyy-mm-dd 23:59:59'
//   MS ACCESS 'dd/mm/yyyy'
//   ORACLE    'yyyy, mm, dd'
//   SQLITE    'yyyy-mm-dd'
QString DateBound(platform::DbKind kind, const QDate& day, bool upper);

// The report's selection (preview and print).
SqlText ReportSelection(platform::DbKind kind, const QString& exporter, qint16 option, const QDate& from,
                        const QDate& to);
// The number of sends of one Ref. No. on one day (preview and print).
SqlText ReportSendCount(platform::DbKind kind, const QString& transno, const QString& exporter, const QDate& day);
// The workbook's selection and count; "" text for an unknown kind.
SqlText WorkbookSelection(platform::DbKind kind, const QString& exporter, qint16 option, const QDate& from,
                          const QDate& to);
SqlText WorkbookSendCount(platform::DbKind kind, const QString& transno, const QString& exporter, const QDate& day);

}  // namespace reports
