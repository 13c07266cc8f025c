#pragma once
// The transaction report composed on a PageCanvas without a window: the sends of the send log
// per Ref. No. and day over a range of send dates, 26 rows to an A4 portrait page, and totals.
#include "platform/Dialect.h"
#include "platform/PageCanvas.h"
#include "reports/DocumentPositions.h"

#include <QDate>

namespace reports {

class TransactionReport : public DocumentPositions {
public:
    static QString title() { return QStringLiteral("Transaction Short Report"); }
    static constexpr int kRowsPerPage = 26;
    static constexpr int kUnitPrice = 10;

    explicit TransactionReport(platform::PageCanvas& vp);

    // ---- inputs
    QString Export_Code;
    qint16 SelOpt = 1;
    QDate DateFrom, DateTo;
    platform::DbKind kind = platform::DbKind::Sqlite;

    // ---- print-window members
    qint16 TPage = 0;
    // Values cut to fit their cells in the last composition, each named once in Thai by its page,
    // its column's heading and what was printed of it.
    QStringList warnings;
    qint16 CurPage = 0;
    qint16 mFontSize = 8;
    double mTableY = 3.5;

    // First activation: counts the selection and sets TPage (0 for an empty selection).
    void Activate();
    qint32 RecordCount() const { return mRecordCount; }
    void DoDocument();
    void PrnHdr();

    // What the last composition counted.
    qint64 totalAmount = 0;
    qint32 paperlessRows = 0;
    qint32 manualRows = 0;

private:
    void textAt(double x, double y, const QString& s) { DocumentPositions::textAt(vp, x, y, s); }
    platform::PageCanvas& vp;
    qint32 mRecordCount = 0;
};

}  // namespace reports
