/*
 * Finds the export declaration behind a declaration number and warns about lines whose quantities
 * still equal the declared ones. GetInvDec first has GetRef set the reference, then builds the
 * text with WarningText and shows it in one box. Both run their database reads inside Step, and an
 * empty reference or a failed read ends the run without a warning.
 */
#include "shortdecl/UnchangedLines.h"

#include "core/MyFuncSql.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "platform/Prompter.h"

#include <QHash>

namespace UnchangedLines {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

platform::Connection& exportConn() { return core::ExportConn(); }

}  // namespace

QString RefSql(const QString& decno)
{
    // Rows with a Null cancel need their own test, as cancel=0 is not true for Null.
    return QStringLiteral("select refno from hdec where dec_no=") + MyFunc::MakeStr(decno)
           + QStringLiteral(" and (cancel=0 or cancel is null)");
}

QString LineSql(const QString& refno, double item)
{
    // Fifteen significant digits write item 1200 as 1200 and 2.5 as 2.5, with no trailing zeros.
    return QStringLiteral("select d.* from ddec d where d.refno=") + MyFunc::MakeStr(refno)
           + QStringLiteral(" and d.item=") + QString::number(item, 'g', 15);
}

QString FindRef(platform::Connection& exportDb, const QString& decno)
{
    const platform::Recordset rs = exportDb.Query(RefSql(decno));
    return rs.IsEOF() ? QString() : MyFunc::dfStr(rs.Field(QStringLiteral("refno")));
}

QString WarningText(platform::Connection& exportDb, const QString& refno, const QVector<shortdecl::ShortLine>& lines)
{
    QString text;
    auto add = [&](const QString& line) {
        if (!text.isEmpty())
            text += kCrLf;
        text += line;
    };
    // The declared quantities of every line of the declaration, read once.
    QHash<double, std::pair<double, double>> declared;  // item -> invqty, qty
    // insert replaces, so of two rows with the same item the one read last counts.
    for (platform::Recordset d =
             exportDb.Query(QStringLiteral("select item,invqty,qty from ddec where refno=?"), {refno});
         !d.IsEOF(); d.MoveNext())
        declared.insert(shortdecl::CellValue(d.Field(0)),
                        {shortdecl::CellValue(d.Field(1)), shortdecl::CellValue(d.Field(2))});
    for (const shortdecl::ShortLine& line : lines) {
        const QVariant item = line.value(shortdecl::kDecline);
        double itemNo = 0;
        if (!shortdecl::ReadCellNumber(item, &itemNo))
            continue;
        const auto d = declared.constFind(itemNo);
        if (d == declared.constEnd())
            continue;  // no declared figures to compare with
        const QString head = QStringLiteral(u"ลำดับที่ใบขน ") + MyFunc::dfStr(item);
        // The two tests are independent: with declared figures 100 and 50, a line holding 100 and
        // 40 gets the Invoice warning alone, and one holding 100 and 50 gets both.
        if (shortdecl::CellValue(line.value(shortdecl::kQty)) == d->first)
            add(head + QStringLiteral(u" ยังไม่มีการแก้ไขค่าปริมาณตาม Invoice"));
        if (shortdecl::CellValue(line.value(shortdecl::kDeclQty)) == d->second)
            add(head + QStringLiteral(u" ยังไม่มีการแก้ไขค่าปริมาณตาม ใบขนฯ"));
    }
    return text;
}

bool GetRef(const QString& decno, QString& expRefno, const QString& proc)
{
    QString refno;
    const bool read = Step(proc, 10000, [&] { refno = FindRef(exportConn(), decno); });
    expRefno = refno;  // "" also when it could not be read: no stale reference stays
    return read;
}

void GetInvDec(const QString& decno, QString& expRefno, const QVector<shortdecl::ShortLine>& lines, const Procs& procs)
{
    // An empty number returns before GetRef, so expRefno keeps its old value here.
    if (decno.isEmpty())
        return;
    // The result can be ignored, because a failed read leaves expRefno empty and the next test
    // ends the run.
    GetRef(decno, expRefno, procs.getRef);
    if (expRefno.isEmpty())
        return;
    QString text;
    if (!Step(procs.getInvDec, 10005, [&] { text = WarningText(exportConn(), expRefno, lines); }))
        return;
    if (!text.isEmpty())
        platform::MsgBox(text, platform::mb::OKOnly | platform::mb::Exclamation);
}

}  // namespace UnchangedLines
