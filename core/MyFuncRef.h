#pragma once
// Reference lookups: the exchange-rate line of a currency for the declaration pages, and the
// 3PL switch of a database's settings row.
#include <QString>
#include <QVariant>

namespace platform {
class Connection;
}

namespace MyFunc {

// The exchange-rate line of a currency: the quotation unit, " ", the code, then "=" (or " " when
// compact), unit x rate as "#,##0.0000###", then " THB" (nothing when compact):
// "1 USD=32.5000 THB", "100 JPY 25.67891". The unit is the `factor` of the rfecu row of the
// currency valid on the date (latest start first) on core::state().mConnRef when it is above 0;
// otherwise 100 for JPY, LAK and KHR, 1000 for IDR, else 1 (the code compared exactly). A Null
// date makes no query; a Null rate leaves the number part empty. Failures (a closed reference
// connection, a failing query, a rate that is no number) throw platform::Error to the caller.
QString GetExchRateText(const QString& currCode, const QVariant& rate, bool compact, const QVariant& date);
// The same on a given connection to the reference database.
QString GetExchRateText(platform::Connection& ref, const QString& currCode, const QVariant& rate, bool compact,
                        const QVariant& date);

// The query of GetExchRateText for the database kind in core::state().mDBFormat.
QString ExchRateSql(const QString& currCode, const QVariant& date);

// "#,##0.0000###": digit grouping, four to seven decimals, halves away from zero; the number is
// taken at its 15 significant digits first.
QString FormatExchRateNumber(double value);

// The 3PL switch: SENDCONTROL of the first row of consedi on the connection, as a 16-bit
// integer (Null gives 0). Any failure (no table, column or row, a closed connection, a value
// out of range) gives 0 without a message.
qint16 GetSendControl(platform::Connection& conn);

}  // namespace MyFunc
