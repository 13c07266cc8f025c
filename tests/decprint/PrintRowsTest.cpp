// The rows a declaration's pages read once: the running sums of a page made in memory are the
// database's own sums over the same rows, group by group in the database's order.
#include "DeclPrintFixture.h"

#include "decprint/PrintRows.h"

using namespace decprint;
using namespace decprint_test;

namespace {

class PrintRowsTest : public DeclPrintDb {};

// A sum as the database gives it: its kind (whole or not) and its value, or Null.
std::string Shown(const QVariant& v)
{
    if (platform::IsNull(v))
        return "Null";
    const bool whole = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    return (whole ? "whole " : "real ") + QString::number(v.toDouble(), 'g', 17).toStdString();
}

TEST_F(PrintRowsTest, RunningSumsAreTheDatabasesSumsOfTheItemsUpToThePage)
{
    const QString ref = QStringLiteral("EX1");
    addDeclaration(ref, 0);
    struct Row {
        QVariant unit;
        QVariant weight;
        QVariant fob;
    } rows[] = {
        {QStringLiteral("KGM"), 25, 0.1},
        {QStringLiteral("kgm"), 0.7, 0.2},
        {QStringLiteral("K_G"), 3, 10},
        {QStringLiteral("KAG"), QVariant(), 0.3},
        {QVariant(), 4, 1e16},
        {QStringLiteral("KGM"), 1.1, 1},
        {QStringLiteral("Kgm"), 9007199254740993LL, QVariant()},
        {QStringLiteral("KAG"), 7, 0.1},
        {QStringLiteral("PCE"), QVariant(), QVariant()},
    };
    int item = 0;
    for (const Row& r : rows)
        Insert(exportDb(), "ddec",
               {{"refno", ref}, {"item", ++item}, {"weight_u", r.unit}, {"weight", r.weight}, {"fob_vf", r.fob}});
    // Both values in one statement, as a page asks for a value and its baht amount: each keeps its
    // own sums.
    const QStringList values{QStringLiteral("weight"), QStringLiteral("round(fob_vf,2)")};
    PrintRows printRows;
    for (int last = 0; last <= item; ++last) {
        SCOPED_TRACE(last);
        platform::Recordset db = exportDb().Query(
            QStringLiteral("select sum(%1) as total0,sum(%2) as total1,weight_u from ddec where refno=? and item<=?"
                           " group by weight_u order by weight_u")
                .arg(values[0], values[1]),
            {ref, last});
        const QVector<GroupSums> made =
            printRows.SumsUpTo(exportDb(), ref, QStringLiteral("ddec"), QStringLiteral("item"), values,
                               QStringLiteral("weight_u"), QString(), last);
        ASSERT_EQ(made.size(), db.RecordCount());
        for (const GroupSums& g : made) {
            const QVariant unit = db.Field(QStringLiteral("weight_u"));
            EXPECT_EQ(platform::IsNull(g.group), platform::IsNull(unit));
            EXPECT_EQ(g.group.toString().toLower(), unit.toString().toLower());
            ASSERT_EQ(g.sums.size(), values.size());
            for (int v = 0; v < values.size(); ++v)
                EXPECT_EQ(Shown(g.sums.value(v)), Shown(db.Field(QStringLiteral("total%1").arg(v))))
                    << values[v].toStdString();
            db.MoveNext();
        }
        // without a group: one row, Null over no value
        for (const QString& value : values) {
            SCOPED_TRACE(value.toStdString());
            const QVector<GroupSums> all =
                printRows.SumsUpTo(exportDb(), ref, QStringLiteral("ddec"), QStringLiteral("item"), {value}, QString(),
                                   QStringLiteral(" and weight_u is not null"), last);
            const platform::Recordset whole = exportDb().Query(
                QStringLiteral("select sum(%1) as total from ddec where refno=? and item<=? and weight_u is not null")
                    .arg(value),
                {ref, last});
            ASSERT_EQ(all.size(), 1);
            EXPECT_EQ(Shown(all[0].sums.value(0)), Shown(whole.Field(QStringLiteral("total"))));
        }
    }
}

}  // namespace
