#include "decprint/PrintRows.h"

#include "core/MyFuncRef.h"
#include "core/MyFuncSql.h"

#include <algorithm>
#include <numeric>

namespace decprint {
namespace {

// A value as the key of its group: a whole number by its digits (an item number read as 3 or as
// 3.0 is the same item), anything else by its text; "" for Null, which no group holds (a Null
// never equals a value in a statement's condition).
QString keyOf(const QVariant& v)
{
    if (platform::IsNull(v))
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString && d == double(qint64(d)))
        return QString::number(qint64(d));
    if (v.typeId() == QMetaType::QString) {
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok)
            return QString::number(n);
    }
    return v.toString();
}

const QStringList kItemSumColumns{QStringLiteral("amtf"), QStringLiteral("amtf1"), QStringLiteral("incrb")};
const QStringList kChargeStems{QStringLiteral("PACKCHG"), QStringLiteral("FORINCHG"), QStringLiteral("LANDINGCHG"),
                               QStringLiteral("OTHCHG")};

}  // namespace

platform::Recordset PrintRows::Grouped::of(const QString& key) const { return groups.value(key, none); }

template <class KeyOf> void PrintRows::Grouped::fill(platform::Recordset r, const KeyOf& keyOf)
{
    Grouped fresh;
    for (int i = 0; i < r.FieldCount(); ++i)
        fresh.names << r.FieldName(i);
    QHash<QString, QVector<QVariantList>> grouped;
    for (; !r.IsEOF(); r.MoveNext()) {
        QVariantList row;
        row.reserve(fresh.names.size());
        for (int i = 0; i < fresh.names.size(); ++i)
            row << r.Field(i);
        const QString k = keyOf(r);
        if (!k.isEmpty())
            grouped[k] << row;
        fresh.rows << row;
    }
    for (auto g = grouped.begin(); g != grouped.end(); ++g)
        fresh.groups.insert(g.key(), platform::Recordset(fresh.names, std::move(g.value())));
    fresh.none = platform::Recordset(fresh.names, {});
    fresh.read = true;
    *this = std::move(fresh);
}

void PrintRows::readGrouped(Grouped& g, platform::Connection& db, const QString& sql, const QVariantList& params,
                            const QString& keyColumn)
{
    platform::Recordset r = db.Query(sql, params);
    const int key = r.IsEmpty() ? -1 : r.FieldIndex(keyColumn);
    g.fill(std::move(r), [&](const platform::Recordset& at) { return keyOf(at.Field(key)); });
}

void PrintRows::Forget() { *this = PrintRows(); }

void PrintRows::forRefno(const QVariant& refno)
{
    const QString r = refno.toString();
    if (mRefnoSet && r == mRefno)
        return;
    Forget();
    mRefno = r;
    mRefnoSet = true;
}

platform::Recordset PrintRows::Items(platform::Connection& db, const QVariant& refno, int from, int to)
{
    forRefno(refno);
    if (!mItems.read) {
        readGrouped(mItems, db, QStringLiteral("select * from ddec where refno=? order by item"), {refno},
                    QStringLiteral("item"));
        int item = -1;
        for (int i = 0; i < mItems.names.size() && item < 0; ++i)
            if (mItems.names.at(i).compare(QLatin1String("item"), Qt::CaseInsensitive) == 0)
                item = i;
        for (int i = 0; i < mItems.rows.size() && item >= 0; ++i)
            if (!platform::IsNull(mItems.rows.at(i).at(item)))
                mItemNumbers.push_back({MyFunc::dfNumber(mItems.rows.at(i).at(item)).toDouble(), i});
        std::stable_sort(mItemNumbers.begin(), mItemNumbers.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    QVector<QVariantList> out;
    auto at = std::lower_bound(mItemNumbers.cbegin(), mItemNumbers.cend(), double(from),
                               [](const auto& n, double v) { return n.first < v; });
    for (; at != mItemNumbers.cend() && at->first <= to; ++at)
        out << mItems.rows.at(at->second);
    return platform::Recordset(mItems.names, out);
}

platform::Recordset PrintRows::InvoiceLines(platform::Connection& db, const QVariant& refno, const QVariant& item)
{
    forRefno(refno);
    // In the order of the invoice items, as the declaration's index on them gives the lines.
    if (!mLines.read)
        readGrouped(mLines, db, QStringLiteral("select * from inv_det where refno=? order by item"), {refno},
                    QStringLiteral("decl"));
    return mLines.of(keyOf(item));
}

QVariant PrintRows::ItemSum(platform::Connection& db, const QVariant& refno, const QVariant& item,
                            const QString& column)
{
    forRefno(refno);
    if (!mSums.read) {
        QString sql = QStringLiteral("select decl");
        for (const QString& c : kItemSumColumns)
            sql += QStringLiteral(",sum(%1) as sum_%1").arg(c);
        for (const QString& s : kChargeStems)
            sql += QStringLiteral(",sum(case when %1_F<>0 then %1_F end) as sum_%1_f,"
                                  "sum(case when %1_F<>0 then %1_B end) as sum_%1_b")
                       .arg(s);
        readGrouped(mSums, db, sql + QStringLiteral(" from inv_det where refno=? group by decl"), {refno},
                    QStringLiteral("decl"));
    }
    const platform::Recordset s = mSums.of(keyOf(item));
    return s.IsEOF() ? QVariant() : s.Field(QStringLiteral("sum_") + column);
}

ChargeSum PrintRows::InvoiceCharge(platform::Connection& db, const QVariant& refno, const QVariant& item,
                                   const QString& stem)
{
    return {ItemSum(db, refno, item, stem + QStringLiteral("_f")),
            ItemSum(db, refno, item, stem + QStringLiteral("_b"))};
}

QVector<CurrencySum> PrintRows::CurrencySums(platform::Connection& db, const QVariant& refno, const QVariant& item,
                                             const QString& foreign, const QString& baht, const QString& currency)
{
    forRefno(refno);
    Grouped& g = mCurrencySums[foreign];
    if (!g.read)
        readGrouped(g, db,
                    QStringLiteral("select decl,sum(%1) as sumf,sum(%2) as sumb,%3 from inv_det where refno=? and %1<>0"
                                   " group by decl,%3 order by decl,%3")
                        .arg(foreign, baht, currency),
                    {refno}, QStringLiteral("decl"));
    QVector<CurrencySum> out;
    for (platform::Recordset r = g.of(keyOf(item)); !r.IsEOF(); r.MoveNext())
        out.push_back({r.Field(currency), r.Field(QStringLiteral("sumf")), r.Field(QStringLiteral("sumb"))});
    return out;
}

platform::Recordset PrintRows::LineRates(platform::Connection& db, const QVariant& refno)
{
    forRefno(refno);
    if (!mLineRatesRead) {
        mLineRates = db.Query(
            QStringLiteral("select distinct invcurr,invexch from inv_det where refno=? order by invcurr,invexch"),
            {refno});
        mLineRatesRead = true;
    }
    platform::Recordset r = mLineRates;
    r.MoveFirst();
    return r;
}

platform::Recordset PrintRows::HeaderRates(platform::Connection& db, const QVariant& refno)
{
    forRefno(refno);
    if (!mHeaderRatesRead) {
        mHeaderRates = db.Query(
            QStringLiteral("select invexch,frich,fricurr,friexch,forch,forcurr,forexch,insch,inscurr,insexch,fri_diff"
                           " from inv_hdr where refno=?"),
            {refno});
        mHeaderRatesRead = true;
    }
    platform::Recordset r = mHeaderRates;
    r.MoveFirst();
    return r;
}

namespace {

// A value to add up: Null, a whole number or a floating-point one.
struct Addend {
    enum Kind : char { Null, Whole, Real } kind = Null;
    qint64 whole = 0;
    double real = 0;
};

Addend addendOf(const QVariant& v)
{
    Addend a;
    if (platform::IsNull(v))
        return a;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        a.kind = Addend::Whole;
        a.whole = v.toLongLong();
        a.real = double(a.whole);
    } else {
        a.kind = Addend::Real;
        a.real = MyFunc::dfNumber(v).toDouble();
    }
    return a;
}

// A sum as the database's sum() makes it: Null over no value; whole numbers added exactly while
// all are whole, else every value added as a floating-point number in the order given.
class DbSum {
public:
    void add(const Addend& a)
    {
        if (a.kind == Addend::Null)
            return;
        ++mCount;
        mReal += a.real;
        if (a.kind == Addend::Real)
            mApprox = true;
        else if (!mApprox && __builtin_add_overflow(mWhole, a.whole, &mWhole))
            mApprox = true;
    }
    QVariant value() const
    {
        if (mCount == 0)
            return QVariant();
        return mApprox ? QVariant(mReal) : QVariant(qint64(mWhole));
    }

private:
    qint64 mCount = 0;
    qint64 mWhole = 0;
    double mReal = 0;
    bool mApprox = false;
};

// Where a group's value stands among the others, as the database orders a text column without
// case: Null first, then numbers, then texts by their letters with A to Z as a to z (so that "_"
// comes before the letters, as there).
struct GroupKey {
    int rank = 0;
    double number = 0;
    QString text;
    bool operator<(const GroupKey& o) const
    {
        if (rank != o.rank)
            return rank < o.rank;
        return rank == 1 ? number < o.number : text < o.text;
    }
    QString name() const
    {
        return QString::number(rank) + QLatin1Char(':') + (rank == 1 ? QString::number(number) : text);
    }
};

GroupKey groupKeyOf(const QVariant& v)
{
    GroupKey k;
    if (platform::IsNull(v))
        return k;
    const int type = v.typeId();
    if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double) {
        k.rank = 1;
        k.number = v.toDouble();
        return k;
    }
    k.rank = 2;
    k.text = v.toString();
    for (QChar& c : k.text)
        if (c.unicode() < 128)
            c = c.toLower();
    return k;
}

}  // namespace

// The rows of a statement of running sums, ready to be added up: each row's number, its group
// (an index into the groups, which stand in their order) and the values to add. Where the numbers
// never fall from one row to the next (the statement orders by them), the rows up to a page's last
// number are the first rows, and the sums are carried forward once: after each row, its group's
// sums of the rows so far.
struct PrintRows::SumRows {
    QVector<double> numbers;
    QVector<int> groupOf;
    QVector<QVector<Addend>> values;  // kept where the numbers do not ascend
    QVector<QVariant> groups;         // each group's value as its first row holds it, in the groups' order
    bool ascending = true;
    QVector<QVector<int>> rowsOf;       // by group: its rows, in their order
    QVector<QVector<DbSum>> carriedOf;  // by group: after each of its rows, a sum an expression
};

QVector<GroupSums> PrintRows::SumsUpTo(platform::Connection& db, const QVariant& refno, const QString& table,
                                       const QString& numberColumn, const QStringList& expressions,
                                       const QString& groupColumn, const QString& filter, double last)
{
    forRefno(refno);
    QString sql = QStringLiteral("select ") + numberColumn + QStringLiteral(",")
                  + (groupColumn.isEmpty() ? QStringLiteral("null") : groupColumn);
    for (const QString& e : expressions)
        sql += QStringLiteral(",") + e;
    sql += QStringLiteral(" from ") + table + QStringLiteral(" where refno=?") + filter + QStringLiteral(" order by ")
           + numberColumn;
    auto it = mSumRows.find(sql);
    if (it == mSumRows.end()) {
        platform::Recordset r = db.Query(sql, {refno});
        auto rows = std::make_shared<SumRows>();
        QVector<QPair<GroupKey, QVariant>> found;  // in the order met
        QHash<QString, int> foundAt;
        QVector<int> metOf;  // each row's group in the order met
        for (; !r.IsEOF(); r.MoveNext()) {
            const QVariant number = r.Field(0);
            if (platform::IsNull(number))
                continue;  // a Null number is never up to a page's last
            const QVariant group = r.Field(1);
            const GroupKey key = groupKeyOf(group);
            const QString name = key.name();
            auto g = foundAt.find(name);
            if (g == foundAt.end()) {
                g = foundAt.insert(name, int(found.size()));
                found.push_back({key, group});
            }
            rows->numbers << MyFunc::dfNumber(number).toDouble();
            metOf << *g;
            QVector<Addend> values;
            for (int i = 0; i < expressions.size(); ++i)
                values << addendOf(r.Field(2 + i));
            rows->values << values;
        }
        QVector<int> order(found.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return found[a].first < found[b].first; });
        QVector<int> placeOf(found.size());
        for (int i = 0; i < order.size(); ++i) {
            placeOf[order[i]] = i;
            rows->groups << found[order[i]].second;
        }
        for (int m : std::as_const(metOf))
            rows->groupOf << placeOf[m];
        for (int i = 1; i < rows->numbers.size() && rows->ascending; ++i)
            rows->ascending = rows->numbers[i - 1] <= rows->numbers[i];
        if (rows->ascending) {
            rows->rowsOf.resize(rows->groups.size());
            rows->carriedOf.resize(rows->groups.size());
            QVector<QVector<DbSum>> sums(rows->groups.size(), QVector<DbSum>(expressions.size()));
            for (int i = 0; i < rows->numbers.size(); ++i) {
                const int g = rows->groupOf[i];
                for (int e = 0; e < expressions.size(); ++e)
                    sums[g][e].add(rows->values[i][e]);
                rows->rowsOf[g] << i;
                rows->carriedOf[g] += sums[g];
            }
            rows->values.clear();  // added up already
        }
        it = mSumRows.insert(sql, rows);
    }
    const SumRows& rows = **it;
    const int count = int(expressions.size());
    QVector<QVector<DbSum>> sums(rows.groups.size());
    QVector<bool> seen(rows.groups.size(), false);
    if (rows.ascending) {
        // the rows before the first whose number is past the page's last
        const int upTo =
            int(std::upper_bound(rows.numbers.cbegin(), rows.numbers.cend(), last) - rows.numbers.cbegin());
        for (int g = 0; g < rows.groups.size(); ++g) {
            const QVector<int>& own = rows.rowsOf[g];
            const int n = int(std::lower_bound(own.cbegin(), own.cend(), upTo) - own.cbegin());
            if (n == 0)
                continue;
            seen[g] = true;
            sums[g] = rows.carriedOf[g].mid(qsizetype(n - 1) * count, count);
        }
    } else {
        for (int i = 0; i < rows.numbers.size(); ++i) {
            if (rows.numbers[i] > last)
                continue;
            const int g = rows.groupOf[i];
            if (!seen[g]) {
                seen[g] = true;
                sums[g].resize(count);
            }
            for (int e = 0; e < count; ++e)
                sums[g][e].add(rows.values[i][e]);
        }
    }
    QVector<GroupSums> out;
    for (int g = 0; g < rows.groups.size(); ++g) {
        if (!seen[g])
            continue;
        GroupSums s{rows.groups[g], {}};
        for (const DbSum& sum : std::as_const(sums[g]))
            s.sums << sum.value();
        out << s;
    }
    // without a group: one row of sums, Null over no row
    if (groupColumn.isEmpty() && out.isEmpty())
        out.push_back({QVariant(), QVector<QVariant>(expressions.size())});
    return out;
}

namespace {
// An invoice line's key among the permits: its invoice number without case and its item.
QString permitKey(const QVariant& invno, const QVariant& item)
{
    if (platform::IsNull(invno) || keyOf(item).isEmpty())
        return QString();
    QString number = invno.toString();
    for (QChar& c : number)
        if (c.unicode() < 128)
            c = c.toUpper();
    return number + QChar(0) + keyOf(item);
}
}  // namespace

platform::Recordset PrintRows::Permits(platform::Connection& db, const QVariant& refno, const QVariant& invno,
                                       const QVariant& item)
{
    forRefno(refno);
    if (!mPermits.read) {
        platform::Recordset r =
            db.Query(QStringLiteral("select * from permit where refno=? order by permitno"), {refno});
        const int inv = r.IsEmpty() ? -1 : r.FieldIndex(QStringLiteral("invno"));
        const int it = r.IsEmpty() ? -1 : r.FieldIndex(QStringLiteral("item"));
        mPermits.fill(std::move(r),
                      [&](const platform::Recordset& at) { return permitKey(at.Field(inv), at.Field(it)); });
    }
    return mPermits.of(permitKey(invno, item));
}

platform::Recordset PrintRows::Lookup(platform::Connection& db, const QString& sql, const QVariantList& params)
{
    QString key = sql;
    for (const QVariant& p : params)
        key += QChar(0) + QString::number(p.typeId()) + QLatin1Char(':') + p.toString();
    auto it = mLookups.find(key);
    if (it == mLookups.end())
        it = mLookups.insert(key, db.Query(sql, params));
    platform::Recordset r = *it;
    r.MoveFirst();
    return r;
}

QString PrintRows::ExchangeRateText(platform::Connection& ref, const QString& currency, const QVariant& rate,
                                    bool compact, const QVariant& date)
{
    const QString key = currency + QChar(0) + QString::number(rate.typeId()) + QLatin1Char(':') + rate.toString()
                        + QChar(0) + (compact ? QLatin1Char('1') : QLatin1Char('0')) + QChar(0)
                        + QString::number(date.typeId()) + QLatin1Char(':') + date.toString();
    auto it = mRateTexts.find(key);
    if (it == mRateTexts.end())
        it = mRateTexts.insert(key, MyFunc::GetExchRateText(ref, currency, rate, compact, date));
    return *it;
}

platform::Recordset PrintRows::Invoice(platform::Connection& db, const QVariant& refno, const QVariant& invno)
{
    forRefno(refno);
    const QString key = platform::IsNull(invno) ? QString() : QStringLiteral("=") + invno.toString();
    auto it = mInvoices.find(key);
    if (it == mInvoices.end())
        it = mInvoices.insert(
            key, db.Query(QStringLiteral("select * from invoice where refno=? and invno=?"), {refno, invno}));
    platform::Recordset r = *it;
    r.MoveFirst();
    return r;
}

platform::Recordset PrintRows::PackageUnit(platform::Connection& ref, const QString& code)
{
    auto it = mUnits.find(code);
    if (it == mUnits.end())
        it = mUnits.insert(code,
                           ref.Query(QStringLiteral("select g_unitn,g_unitn_s from rfpkg where g_unitc=?"), {code}));
    platform::Recordset r = *it;
    r.MoveFirst();
    return r;
}

}  // namespace decprint
