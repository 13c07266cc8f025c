#pragma once
// The rows of a declaration the goods items and the continuation pages print, read once for all
// its pages instead of once an item or a page: the goods items (ddec), their invoice lines
// (inv_det) grouped by the item they belong to, the item's charge sums, the invoice lines'
// currencies and rates and the invoice header's, and the rows a code names (an invoice, a package
// unit). Each part is read when first asked for and kept until Forget; asked for another
// declaration, a part is read again. A statement that fails throws as Query does and leaves the
// part unread.
#include "platform/Db.h"
#include "platform/DbRow.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace decprint {

// An item's sums of a charge of the invoice lines: the foreign amount and the baht amount, over the
// lines whose foreign amount is not zero (Null when none is).
struct ChargeSum {
    QVariant foreign;
    QVariant baht;
};

// An item's sums of one charge per currency, in the order of the currencies.
struct CurrencySum {
    QVariant currency;
    QVariant foreign;
    QVariant baht;
};

// The sums of a group of rows (what "select sum(...), group ... group by group" gives): the group's
// value and a sum of each expression, Null when the group has no value to add.
struct GroupSums {
    QVariant group;
    QVector<QVariant> sums;
};

class PrintRows {
public:
    // Drops every part read: the next question reads the database as it is then.
    void Forget();

    // The goods items numbered `from` to `to`, in the order of their numbers.
    platform::Recordset Items(platform::Connection& db, const QVariant& refno, int from, int to);

    // The invoice lines of a goods item (inv_det.decl), all their columns, in the order of their
    // invoice items.
    platform::Recordset InvoiceLines(platform::Connection& db, const QVariant& refno, const QVariant& item);

    // An item's sum of the invoice lines' amounts (amtf, amtf1, incrb) by column name, and its sum
    // of an invoice-level charge (PACKCHG, FORINCHG, LANDINGCHG, OTHCHG: the columns' stem).
    QVariant ItemSum(platform::Connection& db, const QVariant& refno, const QVariant& item, const QString& column);
    ChargeSum InvoiceCharge(platform::Connection& db, const QVariant& refno, const QVariant& item, const QString& stem);
    // An item's sums of a charge per currency (freight frif/frib/fricurr and the like), the lines
    // of a foreign amount of zero left out.
    QVector<CurrencySum> CurrencySums(platform::Connection& db, const QVariant& refno, const QVariant& item,
                                      const QString& foreign, const QString& baht, const QString& currency);

    // The invoice lines' currencies and rates (distinct, in order), and the invoice header's rates
    // of the continuation pages.
    platform::Recordset LineRates(platform::Connection& db, const QVariant& refno);
    platform::Recordset HeaderRates(platform::Connection& db, const QVariant& refno);

    // The running sums of a page: the sums of `expressions` over the declaration's rows of `table`
    // (ddec, inv_det) numbered (`numberColumn`: item, decl) up to `last` and kept by `filter` (" and
    // ..." or ""), per value of `groupColumn` without case in the order of the values (Null first),
    // or one of them all when it is "". Each expression is worked out by the database, row by row,
    // and added up in the order of the numbers as the database adds them: one statement for all the
    // pages.
    QVector<GroupSums> SumsUpTo(platform::Connection& db, const QVariant& refno, const QString& table,
                                const QString& numberColumn, const QStringList& expressions, const QString& groupColumn,
                                const QString& filter, double last);

    // The permits of an invoice line (its invoice number, without case, and invoice item), in the
    // order of their numbers.
    platform::Recordset Permits(platform::Connection& db, const QVariant& refno, const QVariant& invno,
                                const QVariant& item);

    // The rows of a statement whose answer is the same for every page (a code's row): read once
    // for the same text and values.
    platform::Recordset Lookup(platform::Connection& db, const QString& sql, const QVariantList& params);

    // The text of a currency's exchange rate (MyFunc::GetExchRateText), worked out once for the same
    // currency, rate, form and day.
    QString ExchangeRateText(platform::Connection& ref, const QString& currency, const QVariant& rate, bool compact,
                             const QVariant& date);

    // The invoice of the declaration of this number; the package unit of this code.
    platform::Recordset Invoice(platform::Connection& db, const QVariant& refno, const QVariant& invno);
    platform::Recordset PackageUnit(platform::Connection& ref, const QString& code);

private:
    // Rows grouped by a key: all of them in their order, and each group's as a recordset of its
    // own, made once and handed out as copies that share its rows.
    struct Grouped {
        bool read = false;
        QStringList names;
        QVector<QVariantList> rows;
        QHash<QString, platform::Recordset> groups;
        platform::Recordset none;  // no row: what a key no group holds gets
        platform::Recordset of(const QString& key) const;
        // Reads the rows of `r` grouped by the key `keyOf` gives a row ("": in no group).
        template <class KeyOf> void fill(platform::Recordset r, const KeyOf& keyOf);
    };
    void forRefno(const QVariant& refno);
    static void readGrouped(Grouped& g, platform::Connection& db, const QString& sql, const QVariantList& params,
                            const QString& keyColumn);

    QString mRefno;
    bool mRefnoSet = false;
    Grouped mItems;
    QVector<QPair<double, int>> mItemNumbers;  // the numbered rows of mItems: number and row, by number
    Grouped mLines;
    Grouped mSums;
    QHash<QString, Grouped> mCurrencySums;  // by the foreign amount's column
    platform::Recordset mLineRates, mHeaderRates;
    bool mLineRatesRead = false, mHeaderRatesRead = false;
    // The rows of SumsUpTo by their statement.
    struct SumRows;
    QHash<QString, std::shared_ptr<const SumRows>> mSumRows;
    Grouped mPermits;
    QHash<QString, platform::Recordset> mLookups;   // by text and values
    QHash<QString, QString> mRateTexts;             // by currency, rate, form and day
    QHash<QString, platform::Recordset> mInvoices;  // by invoice number ("" for Null)
    QHash<QString, platform::Recordset> mUnits;     // by package unit code
};

}  // namespace decprint
