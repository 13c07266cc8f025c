// Appending an activity row to tblActivityResponse.
#include "paperless/ActivityResponse.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "decl/ShortStatus.h"
#include "platform/Clock.h"
#include "platform/Db.h"

#include <QVariantList>

namespace ActivityResponse {
namespace {

// Runs one statement of the procedure; a failure leaves what it was to give at its start value.
template <class F> void Quietly(F&& f)
{
    // Only platform::Error is swallowed; any other exception still leaves the caller. Whatever f
    // assigned before the throw stays assigned.
    try {
        f();
    } catch (const platform::Error&) {
    }
}

}  // namespace

QString CommonUnit(const QStringList& units)
{
    if (units.size() <= 1)
        return units.value(0);
    // Comparing neighbours is enough, since equality carries along the list: KGM, KGM, LBR differs
    // at i = 1 and gives C62.
    for (qsizetype i = 0; i + 1 < units.size(); ++i)
        if (units.at(i) != units.at(i + 1))
            return QStringLiteral("C62");
    return units.first();
}

QString ActivityStatus(const QString& shortStatus, const QString& message, const QString& msgType)
{
    QString status;
    // A letter that gives no status, or one other than Finished or Error, reaches the last branch
    // and returns an empty status.
    const std::optional<shortdecl::Status> stored = shortdecl::FromLetter(shortStatus);
    if (stored == shortdecl::Status::Finished) {
        if (message.isEmpty())
            return QString();
        status = QStringLiteral("NONE");
        if (message == QLatin1String("SHORT DECLARATION ACCEPTED"))
            status = QStringLiteral("9809");
    } else if (stored == shortdecl::Status::Error) {
        if (msgType.isEmpty())
            return QString();
        status = QStringLiteral("NONE");
    } else {
        return QString();
    }
    // Runs after both branches so that the message type has the last word: an accepted message of
    // type SDCR goes from NONE to 9809 to 9801.
    if (msgType == QLatin1String("SDCR"))
        status = QStringLiteral("9801");
    return status;
}

void Insert_tblActivityResponse(const QString& ActRefNo, const QString& ActStatus, int Citem)
{
    Q_UNUSED(Citem);
    Known known;
    // Without a row, or on a failed read, decNo stays empty. exportRefNo is left unset here, which
    // makes the other overload look it up.
    Quietly([&] {
        const platform::Recordset rs =
            core::OwnConn().Query(QStringLiteral("select DECNO from SHORT_HDR where TRANSNO=?"), {ActRefNo});
        if (!rs.IsEOF())
            known.decNo = MyFunc::dfStr(rs.Field(QStringLiteral("DECNO")));
    });
    Insert_tblActivityResponse(ActRefNo, ActStatus, known);
}

void Insert_tblActivityResponse(const QString& ActRefNo, const QString& ActStatus, const Known& known)
{
    const QString& decNo = known.decNo;
    QString key = known.exportRefNo.value_or(QString());
    double qty = 0, weight = 0, pack = 0;
    QString qtyUnit, weightUnit, packUnit;

    // An exportRefNo that is set but empty counts as already looked up, so HDEC is not queried and
    // the items are read with an empty key.
    if (!known.exportRefNo)
        Quietly([&] {
            const platform::Recordset rs =
                core::ExportConn().Query(QStringLiteral("select REFNO from HDEC where DEC_NO=?"), {decNo});
            if (!rs.IsEOF())
                key = MyFunc::dfStr(rs.Field(QStringLiteral("REFNO")));
        });
    // The totals in columns first..first+2 of the current row (a Null total leaves the start
    // value), and the units common to every row in columns first..first+2 (pack, weight, quantity).
    const auto readTotals = [&](const platform::Recordset& rs, int first) {
        // Must follow the order of the sums in both select statements: quantity, weight, pack. The
        // unit columns run the other way round, pack first.
        double* const into[] = {&qty, &weight, &pack};
        for (int i = 0; i < 3; ++i) {
            const QVariant v = rs.Field(first + i);
            if (!platform::IsNull(v))
                *into[i] = v.toDouble();
        }
    };
    // Taken by value because MoveNext needs a recordset it can change, while the callers hold a
    // const or temporary one.
    const auto readUnits = [&](platform::Recordset rs, int first) {
        QStringList packs, weights, qtys;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            packs << MyFunc::dfStr(rs.Field(first));
            weights << MyFunc::dfStr(rs.Field(first + 1));
            qtys << MyFunc::dfStr(rs.Field(first + 2));
        }
        // Assigned only after the loop, so a read that fails midway leaves all three units as they
        // were instead of judging them from part of the items.
        qtyUnit = CommonUnit(qtys);
        weightUnit = CommonUnit(weights);
        packUnit = CommonUnit(packs);
    };
    // The embedded kind reads the items' units and the database's own totals in one statement
    // (the totals repeated on every row); a failed read leaves it to the two statements the other
    // kinds run.
    bool summed = false;
    if (core::ExportConn().Kind() == platform::DbKind::Sqlite)
        Quietly([&] {
            const platform::Recordset rs = core::ExportConn().Query(
                QStringLiteral("select sum(QTY) over (),sum(WEIGHT) over (),sum(NUM_PACK) over (),"
                               "UNIT_PACK,WEIGHT_U,QTY_U from DDEC where REFNO=?"),
                {key});
            // The window sums stand on each row, so the first row is enough for the totals;
            // readUnits then walks all rows from column 3.
            if (!rs.IsEOF())
                readTotals(rs, 0);
            readUnits(rs, 3);
            // Set last, so that an error anywhere above leads to the two separate statements. A
            // declaration without items still counts as read, with totals 0 and empty units.
            summed = true;
        });
    if (!summed) {
        // Totals and units are guarded separately, so a failure of one does not lose the other.
        // With no items the sums come back as one row of Nulls, which readTotals skips.
        Quietly([&] {
            const platform::Recordset rs = core::ExportConn().Query(
                QStringLiteral("select sum(QTY) as sumQty,sum(WEIGHT) as sumWeight,sum(NUM_PACK) as sumNum_pack "
                               "from DDEC where REFNO=?"),
                {key});
            if (!rs.IsEOF())
                readTotals(rs, 0);
        });
        // The items' units, read once for the three of them.
        Quietly([&] {
            readUnits(core::ExportConn().Query(
                          QStringLiteral("select UNIT_PACK,WEIGHT_U,QTY_U from DDEC where REFNO=?"), {key}),
                      0);
        });
    }

    Quietly([&] {
        QStringList names{QStringLiteral("ReferenceNo")};
        QVariantList values{ActRefNo};
        // Names and values must grow together, as they are matched by position in the insert.
        // Empty texts are left out of the statement, while the three totals are written even when
        // 0.
        auto add = [&](const char* name, const QVariant& value) {
            names << QLatin1String(name);
            values << value;
        };
        if (!ActStatus.isEmpty())
            add("Status", ActStatus);
        if (!decNo.isEmpty())
            add("EntryNo", decNo);
        add("Qty", qty);
        if (!qtyUnit.isEmpty())
            add("QtyUnit", qtyUnit);
        add("Weight", weight);
        if (!weightUnit.isEmpty())
            add("WeightUnit", weightUnit);
        add("Pack", pack);
        if (!packUnit.isEmpty())
            add("PackUnit", packUnit);
        const QDateTime now = platform::Clock::now();
        // Rebuilt from whole seconds to drop the milliseconds: 10:15:30.250 is stored as 10:15:30.
        add("StatDatetime", QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
        // ReferenceNo is there from the start, so the repeat count cannot go negative. With no
        // status, entry number or units there are five names, giving one ? and four more after
        // commas.
        core::ExportConn().Execute(
            QStringLiteral("insert into tblActivityResponse (%1) values (?%2)")
                .arg(names.join(QLatin1Char(',')), QStringLiteral(",?").repeated(names.size() - 1)),
            values);
    });
}

}  // namespace ActivityResponse
