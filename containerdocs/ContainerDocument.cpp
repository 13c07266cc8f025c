#include "containerdocs/ContainerDocument.h"

#include "platform/TextFit.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "reports/ReportFormat.h"

#include <cmath>

namespace containerdocs {
namespace {

// Line numbers of the steps.
constexpr int kLineHeader = 10005;
constexpr int kLineProbe = 10010;
constexpr int kLineCount = 10015;
constexpr int kLineLines = 10020;
constexpr int kLineExporter = 10025;
constexpr int kLinePacks = 10030;
constexpr int kLineWeight = 10035;
constexpr int kLineAddPacks = 10040;
constexpr int kLineAddWeight = 10045;

constexpr int kRowsPerPage = 7;
constexpr double kRowPitch = 2.0;
constexpr double kPageFoot = 24.5;
constexpr double kTotalsY = 25.1;
const QString kMixed = QStringLiteral("%XX");

QString Str(const QVariant& v) { return MyFunc::dfStr(v); }
QString Trim(const QVariant& v) { return MyFunc::TrimBlanks(MyFunc::dfStr(v)); }

// A number of a field: Null counts as 0; a value that is no number fails (type mismatch).
double Number(const QVariant& v)
{
    if (platform::IsNull(v))
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
    return d;
}

Row RowOf(const platform::Recordset& rs)
{
    Row row;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldName(i).toLower();
        if (!row.contains(name))
            row.insert(name, rs.Field(i));
    }
    return row;
}

// The offset as its decimal value (the offsets are single precision).
double Offset(float f) { return std::round(double(f) * 1e6) / 1e6; }

bool UseExporterTable()
{
    return core::state().mUseExportRU2000.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
}

const QStringList kLineColumns{QStringLiteral("item"),     QStringLiteral("decno"),     QStringLiteral("cmcode"),
                               QStringLiteral("num_pack"), QStringLiteral("unit_pack"), QStringLiteral("weight"),
                               QStringLiteral("weight_u")};

QStringList ReferenceColumns(const QString& table)
{
    if (table == QLatin1String("rfprovince"))
        return {QStringLiteral("province"), QStringLiteral("descr")};
    if (table == QLatin1String("rfars"))
        return {QStringLiteral("ar_code"), QStringLiteral("ar_name")};
    return {QStringLiteral("iso_port"), QStringLiteral("coun_code"), QStringLiteral("port_name")};
}

}  // namespace

// Running totals and units of one composition.
struct ContainerDocument::LineTotals {
    double packs = 0, weight = 0;
    QString packUnit, weightUnit;  // "", a unit, or "%XX" once two units were met
};

ContainerDocument::ContainerDocument(platform::PageCanvas& canvas, FormTexts texts)
    : vp(canvas), mTexts(std::move(texts))
{
}

ContainerDocument::~ContainerDocument() = default;

QString ContainerDocument::procText(const char* sub) const
{
    return QStringLiteral("(Form) %1::Sub %2").arg(formName(), QLatin1String(sub));
}

void ContainerDocument::Report(const char* sub, int line, const platform::Error& e)
{
    if (mReported.contains(line))
        return;
    mReported.insert(line);
    modAutoErrHandler::ProjectErrorHandler(procText(sub), e, line);
}

// ---- loading

ContainerDocument::LoadResult ContainerDocument::Load()
{
    mHdr.clear();
    mAbsent.clear();
    mMissing.clear();
    mReported.clear();
    mCache.clear();
    TPage = 0;
    bool found = false;
    Trap("Form_Activate", kLineHeader, [&] {
        platform::Recordset h =
            core::OwnConn().Query(QStringLiteral("select * from short_hdr where transno=?"), {mTransno});
        if (h.IsEOF())
            return;
        mHdr = RowOf(h);
        found = true;
    });
    if (!found)
        return LoadResult::NotFound;
    probeSchema();
    for (const QString& c : kLineColumns)
        if (!HasColumn(QStringLiteral("short_det"), c))
            return LoadResult::NoLineCount;
    qint64 n = -1;
    Trap("Form_Activate", kLineCount, [&] {
        platform::Recordset r =
            core::OwnConn().Query(QStringLiteral("select count(*) as NoOfItem from short_det where transno=?"),
                                  {hdrStr(QStringLiteral("transno"))});
        if (!r.IsEOF())
            n = qint64(Number(r.Field(QStringLiteral("NoOfItem"))));
    });
    if (n < 0)
        return LoadResult::NoLineCount;
    TPage = qint16((n + kRowsPerPage - 1) / kRowsPerPage);
    CurPage = 1;
    pageOffsetX = 0.8f;
    pageOffsetY = 0;
    return LoadResult::Loaded;
}

QString ContainerDocument::LineCountMessage() const
{
    return QStringLiteral(u"ไม่พบข้อมูลใบกำกับการขนย้าย Ref. no. :  ") + hdrStr(QStringLiteral("transno"));
}

void ContainerDocument::probeSchema()
{
    struct Need {
        ConnectionOf conn;
        QString table;
        QStringList columns;
    };
    QStringList header = HeaderColumns();
    header.prepend(QStringLiteral("transno"));
    QVector<Need> needs{{&core::OwnConn, QStringLiteral("short_hdr"), header},
                        {&core::OwnConn, QStringLiteral("short_det"), kLineColumns}};
    if (!ChangeColumns().isEmpty())
        needs.push_back(
            {&core::OwnConn, QStringLiteral("cont_chg"), QStringList{QStringLiteral("transno")} + ChangeColumns()});
    if (UseExporterTable())
        needs.push_back({&core::ExportConn,
                         QStringLiteral("exporter"),
                         {QStringLiteral("code"), QStringLiteral("tname"), QStringLiteral("tel")}});
    else
        needs.push_back(
            {&core::ExportConn,
             QStringLiteral("company"),
             {QStringLiteral("cmcode"), QStringLiteral("prefix_th"), QStringLiteral("thaidescr"),
              QStringLiteral("engdescr"), QStringLiteral("addrl1"), QStringLiteral("addrl2"), QStringLiteral("addrl3"),
              QStringLiteral("city"), QStringLiteral("zipcode"), QStringLiteral("tel")}});
    for (const QString& t : ReferenceTables())
        needs.push_back({&core::RefConn, t, ReferenceColumns(t)});

    for (const Need& need : needs) {
        QStringList present;
        Trap("Form_Activate", kLineProbe, [&] { present = need.conn().Columns(need.table); });
        QSet<QString> have;
        for (const QString& c : present)
            have.insert(c.toLower());
        if (have.isEmpty()) {
            mAbsent.insert(need.table);
            mMissing << need.table;
            continue;
        }
        for (const QString& c : need.columns) {
            if (!have.contains(c.toLower())) {
                const QString item = need.table + QLatin1Char('.') + c;
                mAbsent.insert(item.toLower());
                mMissing << item;
            }
        }
    }
    if (!mMissing.isEmpty())
        Report("Form_Activate", kLineProbe,
               platform::Error(3265, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                    "requested name or ordinal: ")
                                         + mMissing.join(QStringLiteral(", "))));
}

bool ContainerDocument::HasTable(const QString& table) const { return !mAbsent.contains(table.toLower()); }

bool ContainerDocument::HasColumn(const QString& table, const QString& column) const
{
    return HasTable(table) && !mAbsent.contains(table.toLower() + QLatin1Char('.') + column.toLower());
}

QVariant ContainerDocument::hdr(const QString& column) const { return mHdr.value(column.toLower()); }

QString ContainerDocument::hdrStr(const QString& column) const { return Str(hdr(column)); }

// ---- positions and drawing helpers

double ContainerDocument::OffsetX() const { return Offset(mPrinter && mPrintPreForm ? formOffsetX : pageOffsetX); }

QString ContainerDocument::SetX(double x) const { return platform::CmText(x + OffsetX()); }

QString ContainerDocument::SetY(double y) const
{
    return platform::CmText(y + Offset(mPrinter && mPrintPreForm ? formOffsetY : pageOffsetY));
}

void ContainerDocument::textAt(double x, double y, const QString& s)
{
    vp.setCurrentX(SetX(x));
    vp.setCurrentY(SetY(y));
    vp.text(s);
}

void ContainerDocument::box(const QString& s, double x, double y, const QString& width, const QString& height,
                            bool wrap)
{
    vp.textBox(s, SetX(x), SetY(y), width, height, wrap);
}

// The mark keeps a gap of white inside its box, a wider one over the box's foot.
void ContainerDocument::checkMark(double y) { platform::DrawCheckMark(vp, SetX(1.4), SetY(y + 0.085), 0.3, 6.5); }

void ContainerDocument::valueAt(double x, double y, const QString& s, double right, bool listCut)
{
    const double size = vp.fontSize();
    QVector<double> sizes{size};
    for (double k : {12.0, 11.0, 10.0, 9.0, 8.0})
        if (k < size)
            sizes << k;
    const platform::FittedText f = platform::FitText(vp, s, right - x, sizes);
    if (listCut && f.cut && !warnings.contains(QStringLiteral("value cut to fit its place: ") + s))
        warnings << QStringLiteral("value cut to fit its place: ") + s;
    platform::PageFontSpec font = vp.font();
    const double full = vp.measurer().ascent(font);
    font.points = f.points;
    const double drop = platform::TwipsToCm(full - vp.measurer().ascent(font));
    vp.setFontSize(f.points);
    textAt(x, y + drop, f.text);
    vp.setFontSize(size);
}

// The line a value of the row at `y` is written on, a millimetre under the foot of its letters.
void ContainerDocument::underline(double a, double b, double y)
{
    vp.line(SetX(a), SetY(y + 0.64), SetX(b), SetY(y + 0.64));
}

void ContainerDocument::checkBox(double y) { vp.rectangle(SetX(1.4), SetY(y + 0.1), SetX(1.7), SetY(y + 0.4)); }

int ContainerDocument::AdjFont(double x, double y, QVariant& text, double right)
{
    if (platform::IsNull(text))
        text = QString();
    const QString s = Str(text);
    int size = 14;
    for (;;) {
        vp.setFontSize(size);
        if (size == 8)
            break;
        vp.setCurrentX(SetX(x));
        vp.setCurrentY(SetY(y));
        if (vp.measureText(s).right / 1440.0 * 2.5 < right + Offset(pageOffsetX))
            break;
        size = size == 14 ? 12 : size - 1;
    }
    return size;
}

int ContainerDocument::DispTextBox(const QVariant& text, double x, double y, double width, double height)
{
    if (platform::IsNull(text))
        return 1;
    const double remembered = std::nearbyint(vp.fontSize());  // halves to the even neighbour
    QVariant t = text;
    AdjFont(x, y, t, x + width);
    vp.textBox(Str(t), SetX(x - 0.3), SetY(y), platform::CmText(width + 0.3), platform::CmText(height), false);
    vp.setFontSize(remembered);
    return 1;
}

// ---- look-ups

std::optional<Row> ContainerDocument::LookupRow(ConnectionOf conn, const QString& table, const QStringList& keys,
                                                const QVariantList& values, const char* sub, int line)
{
    if (!HasTable(table))
        return std::nullopt;
    for (const QString& k : keys)
        if (!HasColumn(table, k))
            return std::nullopt;
    QString cacheKey = table;
    for (const QVariant& v : values)
        cacheKey += QLatin1Char('\x1f') + v.toString();
    const auto cached = mCache.constFind(cacheKey);
    if (cached != mCache.constEnd())
        return *cached;
    // Null texts are bound as empty texts: an empty code looks up the empty key.
    QVariantList bound;
    for (const QVariant& v : values)
        bound << (v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant(QStringLiteral("")) : v);
    QStringList where;
    for (const QString& k : keys)
        where << k + QStringLiteral("=?");
    std::optional<Row> row;
    const bool ok = Trap(sub, line, [&] {
        platform::Recordset rs = conn().Query(
            QStringLiteral("select * from %1 where %2").arg(table, where.join(QStringLiteral(" and "))), bound);
        if (!rs.IsEOF())
            row = RowOf(rs);
    });
    if (ok)
        mCache.insert(cacheKey, row);
    return row;
}

// ---- composition

void ContainerDocument::DoDocument()
{
    warnings.clear();
    mCache.clear();
    vp.setPaper(platform::paper::A4);
    vp.setOrientation(platform::Orientation::Portrait);
    vp.setMargins(0, 0, 0, 0);
    vp.startDoc();
    CurPage = 1;
    PrnHdr();
    vp.setFontSize(12);
    double y = FirstLineY();
    LineTotals totals;
    platform::Recordset lines;
    const bool read = Trap("DoDocument", kLineLines, [&] {
        lines =
            core::OwnConn().Query(QStringLiteral("select * from short_det where transno=? order by item"), {mTransno});
    });
    if (read) {
        for (lines.MoveFirst(); !lines.IsEOF(); lines.MoveNext()) {
            if (y > kPageFoot) {
                drawTotals(totals);
                vp.newPage();
                ++CurPage;
                PrnHdr();
                vp.setFontSize(12);
                y = FirstLineY();
            }
            drawLine(RowOf(lines), y, totals);
            y += kRowPitch;
        }
    }
    drawTotals(totals);
    vp.setTextAlign(0);
    vp.setLineSpacing(EndSpacing());
    vp.endDoc();
}

void ContainerDocument::drawLine(const Row& line, double y, LineTotals& totals)
{
    const auto field = [&](const char* c) { return line.value(QLatin1String(c)); };
    vp.setTextAlign(1);
    box(Str(field("item")), 0.2, y, QStringLiteral("0.8cm"), QStringLiteral("1cm"));
    vp.setTextAlign(0);
    box(Str(field("decno")), 1.1, y, QStringLiteral("2.9cm"), QStringLiteral("1cm"));
    drawExporter(line, y);
    vp.setTextAlign(1);
    Trap("DoDocument", kLinePacks, [&] {
        box(reports::FormatNumber(Number(field("num_pack")), 0, 0) + QLatin1Char(' ') + Trim(field("unit_pack")), 14, y,
            QStringLiteral("2.7cm"), QStringLiteral("1cm"));
    });
    vp.setTextAlign(2);
    const QString weightUnit = Str(field("weight_u"));
    Trap("DoDocument", kLineWeight, [&] {
        box(reports::FormatNumber(Number(field("weight")), 3, 3) + QLatin1Char(' ')
                + (weightUnit.isEmpty() ? QStringLiteral("KGM") : weightUnit),
            16.7, y, QStringLiteral("3cm"), QStringLiteral("1cm"));
    });
    Trap("DoDocument", kLineAddPacks, [&] { totals.packs += Number(field("num_pack")); });
    Trap("DoDocument", kLineAddWeight, [&] { totals.weight += Number(field("weight")); });
    const auto follow = [](QString& running, const QString& unit) {
        if (running == kMixed || running.compare(unit, Qt::CaseInsensitive) == 0)
            return;
        running = running.isEmpty() ? unit : kMixed;
    };
    follow(totals.packUnit, Str(field("unit_pack")));
    follow(totals.weightUnit, weightUnit);
}

void ContainerDocument::drawExporter(const Row& line, double y)
{
    const bool exporterTable = UseExporterTable();
    const QString code = Str(line.value(QStringLiteral("cmcode")));
    const auto row = exporterTable ? LookupRow(&core::ExportConn, QStringLiteral("exporter"), {QStringLiteral("code")},
                                               {code}, "DoDocument", kLineExporter)
                                   : LookupRow(&core::ExportConn, QStringLiteral("company"), {QStringLiteral("cmcode")},
                                               {code}, "DoDocument", kLineExporter);
    if (!row)
        return;
    const auto f = [&](const char* c) { return Trim(row->value(QLatin1String(c))); };
    if (exporterTable) {
        box(f("tname") + QStringLiteral(" / ") + f("tel"), 3.9, y, QStringLiteral("10cm"), QStringLiteral("1cm"));
        return;
    }
    box(f("prefix_th") + QLatin1Char(' ') + f("thaidescr"), 3.8, y, QStringLiteral("10.2cm"), QStringLiteral("1cm"));
    box(f("engdescr"), 3.8, y + 0.5, QStringLiteral("10.2cm"), QStringLiteral("1cm"));
    const QString address = JoinParts(
        {f("addrl1"), f("addrl2"), f("addrl3"), f("city"), f("zipcode"), QStringLiteral(u"โทร. ") + f("tel")});
    vp.setLineSpacing(80);
    box(address, 3.8, y + 1, QStringLiteral("10.2cm"), QStringLiteral("3cm"), true);
    vp.setLineSpacing(100);
}

void ContainerDocument::drawTotals(const LineTotals& totals)
{
    const QString packUnit = totals.packUnit == kMixed ? QString() : totals.packUnit;
    QString weightUnit = totals.weightUnit;
    if (weightUnit == kMixed)
        weightUnit.clear();
    else if (weightUnit.isEmpty())
        weightUnit = QStringLiteral("KGM");
    vp.setTextAlign(1);
    box(reports::FormatNumber(totals.packs, 0, 0) + QLatin1Char(' ') + packUnit, 14, kTotalsY, QStringLiteral("2.7cm"),
        QStringLiteral("1cm"));
    vp.setTextAlign(2);
    box(reports::FormatNumber(totals.weight, 3, 3) + QLatin1Char(' ') + weightUnit, 16.7, kTotalsY,
        QStringLiteral("3cm"), QStringLiteral("1cm"));
}

}  // namespace containerdocs
