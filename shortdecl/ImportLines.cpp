#include "shortdecl/ImportLines.h"

#include "core/MyFuncFiles.h"
#include "core/MyFuncFormat.h"
#include "core/MyFuncSql.h"
#include "platform/Db.h"
#include "platform/Prompter.h"
#include "platform/Workbook.h"
#include "shortdecl/FormShortSupport.h"
#include "decl/ShortRecord.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace shortdecl::ImportLines {
namespace {

namespace mb = platform::mb;
namespace ad = MyFunc::adType;
using ImportWorkbook::Layout;

const QString kNew = QStringLiteral("New");

enum class Kind { Text, Number, Date };

Kind kindOf(const QString& column)
{
    static const QStringList numbers = {
        QStringLiteral("DECLINE"), QStringLiteral("QTY"),     QStringLiteral("DECL_QTY"), QStringLiteral("NUM_PACK"),
        QStringLiteral("WEIGHT"),  QStringLiteral("FOB_VF"),  QStringLiteral("FOB_VB"),   QStringLiteral("GROSSD_WGT"),
        QStringLiteral("QTY1"),    QStringLiteral("FOB1_VF"), QStringLiteral("FOB1_VB"),  QStringLiteral("EXCH"),
        QStringLiteral("WEIGHT1"), QStringLiteral("ITEM")};
    const QString c = column.toUpper();
    if (c == QLatin1String("INVDATE"))
        return Kind::Date;
    return numbers.contains(c) ? Kind::Number : Kind::Text;
}

// A line number as a bound value: whole numbers as integers.
QVariant keyValue(double n)
{
    if (n == double(qint64(n)))
        return QVariant::fromValue<qint64>(qint64(n));
    return n;
}

double num(const LineValues& v, const char* column) { return CellValue(v.value(QLatin1String(column))); }

QVariant dateOfText(const QString& text)
{
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s.*)?$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[\\sT].*)?$"));
    QDate d;
    if (const auto m = dayFirst.match(text); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m2 = yearFirst.match(text); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    return d.isValid() ? QVariant(d) : QVariant();
}

// Stores the line: every column but TRANSNO and DECLINE, cleaned, by insert or update.
void storeLine(platform::Connection& own, const QStringList& columns, const LineValues& v, bool isNew,
               const QString& transno, const QVariant& key)
{
    MyFunc::RecordRow row;
    for (const QString& c : columns) {
        const QString name = c.toUpper();
        if (name == QLatin1String("TRANSNO") || name == QLatin1String("DECLINE"))
            continue;
        const Kind k = kindOf(name);
        row.append({c, k == Kind::Number ? ad::Numeric : k == Kind::Date ? ad::DBTimeStamp : ad::VarWChar,
                    v.value(name)});
    }
    MyFunc::ChkSpecialCode(row);
    QStringList names;
    QVariantList values;
    for (const MyFunc::RecordField& f : row) {
        names.append(f.name);
        values.append(f.value);
    }
    if (isNew) {
        QStringList marks(names.size() + 2, QStringLiteral("?"));
        own.Execute(QStringLiteral("insert into short_det (TRANSNO,DECLINE,") + names.join(QLatin1Char(','))
                        + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                    QVariantList{transno, v.value(QStringLiteral("DECLINE"))} + values);
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets.append(n + QStringLiteral("=?"));
        own.Execute(QStringLiteral("update short_det set ") + sets.join(QLatin1Char(','))
                        + QStringLiteral(" where transno=? and decline=?"),
                    values + QVariantList{transno, key});
    }
}

// Starts the record of a declaration number of a several-declaration file.
void startDeclaration(Editor& ed, platform::Connection& exportDb, const platform::Workbook& book, const Layout& layout,
                      int row, const QString& decno, QString& summary)
{
    ed.SetChanged(false);
    ed.NewRecord();
    ed.SetDecno(decno);
    ed.SetTransno(kNew);
    ed.SetRefno(QString());
    const platform::Recordset hdr =
        exportDb.Query(QStringLiteral("select refno,cmcode from hdec where dec_no=?"), {decno});
    if (!hdr.IsEOF())
        ed.SetRefno(MyFunc::dfStr(hdr.Field(QStringLiteral("refno"))));
    if (ed.GetExpData()) {
        ed.SetHeaderTotals(ImportWorkbook::TotalsOfRow(book, layout, row));
        ed.SetChanged(true);
        ed.SaveRecord();
    }
    if (!summary.isEmpty())
        summary += FormShortSupport::kCrLf;
    summary += ImportWorkbook::SummaryLine(ed.Transno(), decno);
    ed.ShowTransno(ed.Transno());
}

// The run from the header index on; returns at the first refusal. Throws platform::Error.
void run(Editor& ed, platform::Workbook& book, const QString& path, QString& summary)
{
    platform::Connection& own = FormShortSupport::OwnConn();
    platform::Connection& exportDb = FormShortSupport::ExportConn();
    book.SetSheet(1);
    const QStringList columns = own.Columns(QStringLiteral("short_det"));
    const Layout layout = ImportWorkbook::ReadLayout(book, columns);

    const ImportWorkbook::Check check = ImportWorkbook::CheckFile(book, layout, path, own);
    if (check.kind == ImportWorkbook::Check::NoData)
        return;
    if (check.kind != ImportWorkbook::Check::Ok) {
        platform::MsgBox(check.message, mb::OKOnly | mb::Critical);
        return;
    }
    const QVector<int> order = ImportWorkbook::RowOrder(book, layout, check.lastRow);

    if (ed.Changed() && !ed.SaveRecord())
        return;
    if (!layout.several()) {
        if (ed.ExportRef().isEmpty() || ed.DecnoText().isEmpty()) {
            platform::MsgBox(ImportWorkbook::NeedDecnoText(), mb::OKOnly | mb::Critical);
            return;
        }
        if (ed.Transno().isEmpty() || ed.Transno() == kNew) {
            platform::MsgBox(ImportWorkbook::NoRefNoText(), mb::OKOnly | mb::Information);
            return;
        }
    }

    QString curDecno = ed.DecnoText();
    if (!layout.several())
        summary = ImportWorkbook::SummaryLine(ed.Transno(), ed.DecnoText());
    for (int i = 0; i < order.size(); ++i) {
        const int row = order.at(i);
        ed.ShowProgress(ImportWorkbook::ProgressText(path, i + 2));
        if (layout.several()) {
            const QString decno = ImportWorkbook::DecnoOf(book, layout, row);
            if (decno != curDecno) {
                curDecno = decno;
                startDeclaration(ed, exportDb, book, layout, row, decno, summary);
            }
        }
        if (ed.Transno() == kNew)
            continue;
        WriteLine(own, exportDb, book, layout, row, columns, ed.Transno(), ed.ExportRef());
    }
    ed.ShowLines();
}

}  // namespace

std::optional<QVariant> CellForColumn(const platform::Workbook& book, int row, int col, const QString& column)
{
    const QString text = book.TextRC(row, col);
    switch (kindOf(column)) {
    case Kind::Text:
        return QVariant(text);
    case Kind::Number: {
        QString t = text.trimmed();
        t.remove(u',');
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (t.isEmpty() || !ok || !std::isfinite(d))
            return std::nullopt;
        return QVariant(d);
    }
    case Kind::Date: {
        const QVariant cell = book.Cell(row, col);
        if (cell.typeId() == QMetaType::Double) {
            const double serial = cell.toDouble();
            if (!(serial >= 1 && serial < 2958466))  // 1 January 1900 to 31 December 9999
                return std::nullopt;
            return QVariant(QDate(1899, 12, 30).addDays(qint64(std::floor(serial))));
        }
        const QVariant d = dateOfText(text.trimmed());
        if (platform::IsNull(d))
            return std::nullopt;
        return d;
    }
    }
    return std::nullopt;
}

void ComputeShipped(LineValues& v)
{
    const QString FOB_VF = QStringLiteral("FOB_VF"), FOB_VB = QStringLiteral("FOB_VB"),
                  WEIGHT = QStringLiteral("WEIGHT");
    if (num(v, "FOB_VF") == 0) {
        if (num(v, "QTY1") == num(v, "QTY") && num(v, "FOB1_VF") != 0)
            v[FOB_VF] = v.value(QStringLiteral("FOB1_VF"));
        else if (num(v, "QTY1") != 0 && num(v, "FOB1_VF") != 0 && num(v, "QTY") != 0)
            v[FOB_VF] = MyFunc::SRound(num(v, "FOB1_VF") / num(v, "QTY1") * num(v, "QTY"), 2);
        else
            v[FOB_VF] = 0.0;
    }
    if (num(v, "FOB_VB") == 0) {
        if (num(v, "QTY1") == num(v, "QTY") && num(v, "FOB1_VB") != 0 && num(v, "FOB1_VF") == num(v, "FOB_VF"))
            v[FOB_VB] = v.value(QStringLiteral("FOB1_VB"));
        else
            v[FOB_VB] = MyFunc::SRound(num(v, "FOB_VF") * num(v, "EXCH"), 2);
    } else if (num(v, "FOB_VF") == 0 && num(v, "EXCH") != 0) {
        v[FOB_VF] = MyFunc::SRound(num(v, "FOB_VB") / num(v, "EXCH"), 2);
    }
    if (num(v, "QTY1") == num(v, "QTY") && platform::IsNull(v.value(WEIGHT)))
        v[WEIGHT] = v.value(QStringLiteral("WEIGHT1"));
    if (num(v, "WEIGHT") == 0 && num(v, "WEIGHT1") != 0 && num(v, "QTY1") != 0)
        v[WEIGHT] = MyFunc::SRound(num(v, "WEIGHT1") / num(v, "QTY1") * num(v, "QTY"), 3);
}

bool WriteLine(platform::Connection& own, platform::Connection& exportDb, const platform::Workbook& book,
               const Layout& layout, int row, const QStringList& columns, const QString& transno,
               const QString& exportRef)
{
    const QVariant key = keyValue(book.NumberRC(row, layout.decline));
    const platform::Recordset d =
        exportDb.Query(QStringLiteral("select d.* from ddec d where d.refno=? and d.item=?"), {exportRef, key});
    if (d.IsEOF())
        return false;
    const platform::Recordset s =
        own.Query(QStringLiteral("select * from short_det where transno=? and decline=?"), {transno, key});
    const bool isNew = s.IsEOF();

    LineValues v;
    for (const QString& c : columns)
        v.insert(c.toUpper(), isNew ? QVariant() : s.Field(c));
    v.insert(QStringLiteral("TRANSNO"), transno);
    for (const QString& c : columns) {
        if (c.compare(QLatin1String("TRANSNO"), Qt::CaseInsensitive) == 0)
            continue;
        const int col = MyFunc::FindExcelField(layout.header, c);
        if (col == 0)
            continue;
        if (const std::optional<QVariant> value = CellForColumn(book, row, col, c))
            v.insert(c.toUpper(), *value);
    }
    // The line is stored under the number it was looked up by.
    v.insert(QStringLiteral("DECLINE"), key);

    auto text = [&](const char* name) { return QVariant(MyFunc::dfStr(d.Field(QLatin1String(name)))); };
    auto number = [&](const char* name) { return MyFunc::dfNumber(d.Field(QLatin1String(name))); };
    v.insert(QStringLiteral("TARCL"), text("tar_cl"));
    v.insert(QStringLiteral("TARST"), text("tar_st"));
    v.insert(QStringLiteral("FOB1_VF"), number("fob_vf"));
    v.insert(QStringLiteral("FOB1_VB"), number("fob_vb"));
    v.insert(QStringLiteral("QTY1"), number("invqty"));
    v.insert(QStringLiteral("EXCH"), number("exch_r"));
    v.insert(QStringLiteral("WEIGHT1"), number("Weight"));
    ComputeShipped(v);

    const platform::Recordset inv = exportDb.Query(
        QStringLiteral("select invno,invdate from inv_det where refno=? and decl=? order by invno,invdate"),
        {exportRef, key});
    if (!inv.IsEOF()) {
        v.insert(QStringLiteral("INVNO"), inv.Field(QStringLiteral("invno")));
        v.insert(QStringLiteral("INVDATE"), inv.Field(QStringLiteral("invdate")));
    }
    storeLine(own, columns, v, isNew, transno, key);
    return true;
}

QString GetFile(Editor& ed, const QString& path)
{
    if (path.isEmpty())
        return QString();
    ed.SetBusy(true);
    QString summary;
    platform::Workbook book;
    bool readable = true;
    try {
        book.Read(path);
    } catch (const platform::Error&) {
        readable = false;
        platform::MsgBox(ImportWorkbook::FormatText(path), mb::OKOnly);
    }
    if (readable) {
        try {
            run(ed, book, path, summary);
        } catch (const platform::Error&) {
            platform::MsgBox(ImportWorkbook::ErrorFileText(path), mb::OKOnly);
        }
    }
    ed.HideProgress();
    ed.SetBusy(false);
    platform::MsgBox(ImportWorkbook::CompletionText(summary), mb::OKOnly);
    return summary;
}

}  // namespace shortdecl::ImportLines
