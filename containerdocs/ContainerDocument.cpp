#include "containerdocs/ContainerDocument.h"

#include "platform/TextFit.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "platform/Db.h"
#include "reports/FieldWarnings.h"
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
constexpr double kTotalsRule = 25.0;
// White kept under the foot of a row's lowest line (its descent already holds the letters' tails):
// to the next row and to the totals rule.
constexpr double kRowClear = 0.05;
// What the texts of a row take at the least (one line of its figures).
constexpr double kLeastRowInk = 0.5;
// The exporter's cell: from 3.8, clear of the column rules at 3.7 and 14; a text's next one
// starts 0.5 under its last line at 12 points.
constexpr double kExporterX = 3.8;
constexpr double kExporterWidth = 10.0;
constexpr double kExporterStep = 0.5;
// The least size a value is drawn at, and the white a figure keeps inside its column.
constexpr double kLeastPoints = 6;
constexpr double kFigureMargin = 0.2;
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
    // Pages as the rows are placed (seven to a page when every row keeps its 2 cm).
    QVector<Row> lines;
    if (readLines(lines))
        placeLines(lines);
    else
        TPage = qint16((n + kRowsPerPage - 1) / kRowsPerPage);
    mCache.clear();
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

void ContainerDocument::noteCut(const QString& caption, const QString& shown)
{
    reports::NoteCut(warnings, reports::FieldPlace{reports::PageName(CurPage), caption}, shown);
}

void ContainerDocument::valueAt(const QString& caption, double x, double y, const QString& s, double right)
{
    const double size = vp.fontSize();
    QVector<double> sizes{size};
    for (double k : {12.0, 11.0, 10.0, 9.0, 8.0, 7.0, 6.0})
        if (k < size)
            sizes << k;
    const platform::FittedText f = platform::FitText(vp, s, right - x, sizes);
    if (f.cut && !caption.isEmpty())
        noteCut(caption, f.text);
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
    QVector<Row> lines;
    const bool read = readLines(lines);
    const QVector<PlacedLine> placed = placeLines(lines);
    PrnHdr();
    vp.setFontSize(12);
    LineTotals totals;
    if (read) {
        for (const PlacedLine& line : placed) {
            if (line.page > CurPage) {
                drawTotals(totals);
                vp.newPage();
                ++CurPage;
                PrnHdr();
                vp.setFontSize(12);
            }
            drawLine(line, totals);
        }
    }
    drawTotals(totals);
    vp.setTextAlign(0);
    vp.setLineSpacing(EndSpacing());
    vp.endDoc();
}

bool ContainerDocument::readLines(QVector<Row>& lines)
{
    lines.clear();
    return Trap("DoDocument", kLineLines, [&] {
        platform::Recordset rs =
            core::OwnConn().Query(QStringLiteral("select * from short_det where transno=? order by item"), {mTransno});
        for (; !rs.IsEOF(); rs.MoveNext())
            lines << RowOf(rs);
    });
}

double ContainerDocument::wrappedHeight(const QString& text, double widthCm, double spacing)
{
    vp.setLineSpacing(spacing);
    vp.textBox(text, 0, 0, platform::PageLength(widthCm), QStringLiteral("1cm"), true, true);
    const double h = platform::TwipsToCm(vp.lastTextBoxHeight());
    vp.setLineSpacing(100);
    return h;
}

QVector<ContainerDocument::CellPart> ContainerDocument::exporterParts(const Row& line)
{
    const bool exporterTable = UseExporterTable();
    const QString code = Str(line.value(QStringLiteral("cmcode")));
    const auto row = exporterTable ? LookupRow(&core::ExportConn, QStringLiteral("exporter"), {QStringLiteral("code")},
                                               {code}, "DoDocument", kLineExporter)
                                   : LookupRow(&core::ExportConn, QStringLiteral("company"), {QStringLiteral("cmcode")},
                                               {code}, "DoDocument", kLineExporter);
    if (!row)
        return {};
    const auto f = [&](const char* c) { return Trim(row->value(QLatin1String(c))); };
    if (exporterTable)
        return {{f("tname") + QStringLiteral(" / ") + f("tel")}};
    const QString address = JoinParts(
        {f("addrl1"), f("addrl2"), f("addrl3"), f("city"), f("zipcode"), QStringLiteral(u"โทร. ") + f("tel")});
    CellPart a{address};
    a.spacing = 80;
    a.boxHeight = 3;
    return {{f("prefix_th") + QLatin1Char(' ') + f("thaidescr")}, {f("engdescr")}, a};
}

void ContainerDocument::fitExporter(PlacedLine& placed, double room)
{
    QVector<CellPart>& parts = placed.exporter;
    const double size = vp.fontSize();
    const auto layOut = [&](double points) {
        vp.setFontSize(points);
        const double step = kExporterStep * points / 12;  // from one text's last line to the next text
        const double lineHeight = platform::TwipsToCm(vp.measurer().lineHeight(vp.font()));
        double top = 0, foot = 0;
        for (CellPart& p : parts) {
            p.top = top;
            p.height = wrappedHeight(p.text, kExporterWidth, p.spacing);
            foot = top + p.height;
            top += std::max(step, p.height - lineHeight + step);
        }
        placed.points = points;
        placed.height = foot;
    };
    for (double points : platform::StepSizes(12, kLeastPoints)) {
        layOut(points);
        if (placed.height <= room)
            break;
    }
    if (placed.height > room && !parts.isEmpty()) {
        // Even at the least size: the last text keeps the lines that fit, the last one ending in "…".
        CellPart& last = parts.last();
        vp.setLineSpacing(last.spacing);
        QString kept = last.text;
        while (!kept.isEmpty() && last.top + wrappedHeight(kept + QChar(0x2026), kExporterWidth, last.spacing) > room)
            kept.chop(std::max<qsizetype>(1, kept.size() / 20));
        last.text = kept + QChar(0x2026);
        layOut(placed.points);
        // Named once the page the row stands on is known.
        placed.exporterCut = last.text;
    }
    for (CellPart& p : parts)
        p.boxHeight = std::max(p.boxHeight, std::ceil(p.height * 10 + 0.5) / 10);
    vp.setFontSize(size);
}

QVector<ContainerDocument::PlacedLine> ContainerDocument::placeLines(const QVector<Row>& lines)
{
    QVector<PlacedLine> out;
    const double size = vp.fontSize();
    vp.setFontSize(12);
    const double first = FirstLineY();
    // A row's letters end clear of the totals rule; a row of the least height is 2 cm.
    const double foot = kTotalsRule - kRowClear;
    int page = 1;
    double y = first;
    for (const Row& line : lines) {
        PlacedLine p;
        p.line = line;
        p.exporter = exporterParts(line);
        fitExporter(p, foot - first);
        if (!out.isEmpty() && (y > kPageFoot || y + std::max(p.height, kLeastRowInk) > foot)) {
            ++page;
            y = first;
        }
        p.page = page;
        p.y = y;
        y += std::max(kRowPitch, p.height + kRowClear);
        out << p;
    }
    vp.setFontSize(size);
    TPage = qint16(lines.isEmpty() ? 0 : page);
    return out;
}

void ContainerDocument::drawLine(const PlacedLine& placed, LineTotals& totals)
{
    const Row& line = placed.line;
    const double y = placed.y;
    const auto field = [&](const char* c) { return line.value(QLatin1String(c)); };
    vp.setTextAlign(1);
    box(Str(field("item")), 0.2, y, QStringLiteral("0.8cm"), QStringLiteral("1cm"));
    vp.setTextAlign(0);
    box(Str(field("decno")), 1.1, y, QStringLiteral("2.9cm"), QStringLiteral("1cm"));
    drawExporter(placed);
    vp.setTextAlign(1);
    Trap("DoDocument", kLinePacks, [&] {
        figureBox(QStringLiteral(u"ลำดับ %1 จำนวนหีบห่อ/หน่วย").arg(Str(field("item"))),
                  reports::FormatNumber(Number(field("num_pack")), 0, 0) + QLatin1Char(' ') + Trim(field("unit_pack")),
                  14, y, 2.7);
    });
    vp.setTextAlign(2);
    const QString weightUnit = Str(field("weight_u"));
    Trap("DoDocument", kLineWeight, [&] {
        figureBox(QStringLiteral(u"ลำดับ %1 น้ำหนักรวมหีบห่อ/หน่วย").arg(Str(field("item"))),
                  reports::FormatNumber(Number(field("weight")), 3, 3) + QLatin1Char(' ')
                      + (weightUnit.isEmpty() ? QStringLiteral("KGM") : weightUnit),
                  16.7, y, 3);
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

void ContainerDocument::drawExporter(const PlacedLine& placed)
{
    if (placed.exporter.isEmpty())
        return;
    if (!placed.exporterCut.isEmpty())
        noteCut(QStringLiteral(u"ลำดับ %1 ชื่อผู้ส่งออก/ที่อยู่").arg(Str(placed.line.value(QStringLiteral("item")))),
                placed.exporterCut);
    const double size = vp.fontSize();
    vp.setFontSize(placed.points);
    if (placed.exporter.size() == 1) {
        // The exporter table's name and telephone.
        const CellPart& p = placed.exporter.first();
        box(p.text, 3.9, placed.y, platform::CmText(kExporterWidth - 0.1), platform::CmText(p.boxHeight), true);
    } else {
        for (const CellPart& p : placed.exporter) {
            vp.setLineSpacing(p.spacing);
            box(p.text, kExporterX, placed.y + p.top, platform::CmText(kExporterWidth), platform::CmText(p.boxHeight),
                true);
        }
        vp.setLineSpacing(100);
    }
    vp.setFontSize(size);
}

// A figure of the packages or weight column: at the row's size when it fits its column, else
// smaller (down to 6 points), cut and listed when not even so.
void ContainerDocument::figureBox(const QString& caption, const QString& s, double x, double y, double width)
{
    const double size = vp.fontSize();
    const platform::FittedText f =
        platform::FitText(vp, s, width - kFigureMargin, platform::StepSizes(size, kLeastPoints));
    if (f.cut)
        noteCut(caption, f.text);
    vp.setFontSize(f.points);
    box(f.text, x, y, platform::CmText(width), QStringLiteral("1cm"));
    vp.setFontSize(size);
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
    figureBox(QStringLiteral(u"รวม/ยกไป จำนวนหีบห่อ/หน่วย"),
              reports::FormatNumber(totals.packs, 0, 0) + QLatin1Char(' ') + packUnit, 14, kTotalsY, 2.7);
    vp.setTextAlign(2);
    figureBox(QStringLiteral(u"รวม/ยกไป น้ำหนักรวมหีบห่อ/หน่วย"),
              reports::FormatNumber(totals.weight, 3, 3) + QLatin1Char(' ') + weightUnit, 16.7, kTotalsY, 3);
}

}  // namespace containerdocs
