#include "reports/ShortShipmentForm.h"

#include "reports/FieldWarnings.h"

#include "core/MyFunc.h"
#include "core/NewerStructure.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/ShortStatus.h"
#include "reports/ReportFormat.h"
#include "reports/CellText.h"
#include "platform/TextFit.h"

#include <algorithm>

namespace reports {
namespace {

const QString kProcDoc = QStringLiteral("(Form) frmPrnDoc3::Sub DoDocument");
const QString kProcSum = QStringLiteral("(Form) frmPrnDoc3::Sub PrnSum");
const QString kProcHdr = QStringLiteral("(Form) frmPrnDoc3::Sub PrnHdr");

QString Str(const QVariant& v) { return MyFunc::dfStr(v); }
QString Trim(const QVariant& v) { return Str(v).trimmed(); }
QString Money(double v) { return FormatNumber(v, 2, 2); }
// A column copied as text: Null becomes empty text, which the database stores as such (a null
// string would be bound as Null).
QString StoredText(const QVariant& v)
{
    const QString s = Str(v);
    return s.isNull() ? QString(QLatin1String("")) : s;
}

QHash<QString, QVariant> RowOf(const platform::Recordset& rs)
{
    QHash<QString, QVariant> row;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldName(i).toLower();
        if (!row.contains(name))
            row.insert(name, rs.Field(i));
    }
    return row;
}

// The columns of an export declaration line the line table reads.
const QStringList kItemColumns = {QStringLiteral("item"),     QStringLiteral("weight1"), QStringLiteral("weight"),
                                  QStringLiteral("qty1"),     QStringLiteral("qty"),     QStringLiteral("num_pack1"),
                                  QStringLiteral("num_pack"), QStringLiteral("fob_vb1"), QStringLiteral("fob_vb"),
                                  QStringLiteral("fob_vf1"),  QStringLiteral("fob_vf"),  QStringLiteral("free_c"),
                                  QStringLiteral("curr_code")};

// Where the columns of `names` (lower case) stand in the recordset: the first of each name.
QVector<QPair<QString, int>> ColumnsOf(const platform::Recordset& rs, const QStringList& names)
{
    QVector<QPair<QString, int>> at;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldName(i).toLower();
        if (!names.contains(name))
            continue;
        bool seen = false;
        for (const auto& c : at)
            seen = seen || c.first == name;
        if (!seen)
            at.push_back({name, i});
    }
    return at;
}

// The row as RowOf gives it, of those columns only.
QHash<QString, QVariant> RowOf(const platform::Recordset& rs, const QVector<QPair<QString, int>>& columns)
{
    QHash<QString, QVariant> row;
    row.reserve(columns.size());
    for (const auto& [name, i] : columns)
        row.insert(name, rs.Field(i));
    return row;
}

platform::Connection& Own() { return *core::state().mConnOwn; }
platform::Connection& Export() { return *core::state().mConnExport; }

// Line numbers of the composition's steps.
constexpr int kLineInvoices = 10010;
constexpr int kLineUnits = 10015;
constexpr int kLineLines = 10020;
constexpr int kLineRow = 10025;
constexpr int kLineSum = 10030;
constexpr int kLineDeclarant = 10050;
constexpr int kLineRefresh = 10055;
constexpr int kLineLookups = 10060;
constexpr int kLineFob = 10065;
constexpr int kLineFooter = 10070;

// White kept between the lines of one value (cm); the white round letters is CellText's.
constexpr double kLineGap = 0.03;
// The frame's size, the least size a value is drawn at, and the check mark's.
constexpr double kFramePoints = 14;
constexpr double kLeastPoints = 6;
constexpr double kCheckPoints = 5.5;
constexpr double kLeastRowPoints = 9;
// The frame's rows are 0.7 apart; the invoice lists take up to four of them, from 13.5 to 19.8
// (numbers) and from 21.1 to 23.8 (dates).
constexpr double kFrameStep = 0.7;
constexpr int kInvoiceLines = 4;
constexpr double kInvNoX = 13.5, kInvNoRight = 19.8;
constexpr double kInvDateX = 21.1, kInvDateRight = 23.8;
const QString kInvNoCaption = QStringLiteral(u"บัญชีราคาสินค้าเลขที่");
const QString kInvDateCaption = QStringLiteral(u"ลงวันที่");
// The captions of the line table's columns, of its totals row, and of the amount the exchange
// rate's line stands under, as the warnings name them.
const QString kColumnHeads[] = {QStringLiteral(u"น้ำหนัก"), QStringLiteral(u"ปริมาณ"), QStringLiteral(u"จำนวนหีบห่อ"),
                                QStringLiteral(u"ราคา FOB เงินบาท")};
const QString kTotalsCaption = QStringLiteral(u"รวม/ยกไป");
const QString kRateCaption = QStringLiteral(u"รวมเป็นมูลค่าการส่งออกจริง ราคา FOB");
// What the letters of the table's figures reach: digits, commas, unit codes, and brackets round
// a foreign amount.
const QString kFigures = QStringLiteral("0,9KGM");
const QString kBracketedFigures = QStringLiteral("(0,9)KGM");

}  // namespace

// What the frame prints, the same on every page of one composition.
struct ShortShipmentForm::Frame {
    QString name, taxId, address;
    QString province, port, transport;
    bool hdecFound = false;
    QString fobText, foreignText, rateLine;
    bool footer = false;
    QString sendRecord, sendDate;
};

ShortShipmentForm::ShortShipmentForm(platform::PageCanvas& canvas) : vp(canvas) {}

void ShortShipmentForm::rule(double x1, double x2, double y)
{
    vp.line(SetX(x1), SetY(y + 0.6), SetX(x2), SetY(y + 0.6));
}

double ShortShipmentForm::halfPen() const { return platform::TwipsToCm(vp.penWidth()) / 2; }

// The "X" of a check box (1.4, y + 0.1)-(1.7, y + 0.4): centred across the box, small enough to
// keep white between its letter and the box's edges, a wider white under it.
void ShortShipmentForm::checkMark(double y)
{
    const double size = vp.fontSize();
    const int align = vp.textAlign();
    vp.setTextAlign(0);
    const QString x = QStringLiteral("X");
    const double clear = halfPen() + kClearOfRule;
    const double foot = y + 0.4 - halfPen() - kClearOverRule;
    platform::PageFontSpec font = vp.font();
    TextInk ink;
    for (double s = kCheckPoints; s >= 3; s -= 0.5) {
        font.points = s;
        ink = InkOf(font, x);
        if (ink.height() <= foot - (y + 0.1 + clear) && ink.right - ink.left <= 0.3 - 2 * clear)
            break;
    }
    vp.setFontSize(font.points);
    const double ascent = platform::TwipsToCm(vp.measurer().ascent(vp.font()));
    textAt(1.55 - (ink.left + ink.right) / 2, foot - ink.below - ascent, x);
    vp.setTextAlign(align);
    vp.setFontSize(size);
}

void ShortShipmentForm::box(const QString& s, double x, double y, const QString& w, const QString& h, bool wrap)
{
    vp.textBox(s, SetX(x), SetY(y), w, h, wrap);
}

bool ShortShipmentForm::foreignCurrency() const
{
    return !mCurrency.trimmed().isEmpty() && mCurrency.compare(QStringLiteral("THB"), Qt::CaseInsensitive) != 0;
}

void ShortShipmentForm::noteCut(const QString& caption, const QString& shown)
{
    NoteCut(warnings, FieldPlace{PageName(vp.currentPage()), caption}, shown);
}

QString ShortShipmentForm::cellCaption(int k)
{
    const QString group = k < 4 ? QStringLiteral(u"รายการสินค้าส่งออกจริง") : QStringLiteral(u"รายการสินค้าไม่ได้ส่งออก");
    return group + QLatin1Char(' ') + kColumnHeads[k % 4];
}

void ShortShipmentForm::rowStart(double above, double ruleBelow)
{
    if (!mRow.texts.isEmpty())
        rowEnd();
    mRow.top = above + halfPen() + kClearOfRule;
    mRow.bottom = ruleBelow - halfPen() - kClearOverRule;
    mRow.texts.clear();
}

void ShortShipmentForm::caption(double x, const QString& s) { mRow.texts.push_back({x, 0, s, false}); }

// A value of the frame from x (or after the text before it) to `right`.
void ShortShipmentForm::value(const QString& s, double x, double right)
{
    if (!s.trimmed().isEmpty())
        mRow.texts.push_back({x, right, s, true});
}

// Draws the row's texts left to right, a word space apart, on one baseline as low as the rule
// under them allows: at the largest size (14 points at most) at which all their letters fit
// between the row's top and that rule. A value keeps to its place: on one line when it fits,
// else on lines broken after commas and at blanks, else smaller.
void ShortShipmentForm::rowEnd()
{
    struct Placed {
        double x = 0;
        CellFit fit;
        TextInk ink;  // of a one-line text
    };
    const double room = mRow.bottom - mRow.top;
    QVector<Placed> placed;
    double baseline = 0;
    for (double size : SizesDownTo(kFramePoints, kLeastPoints)) {
        placed.clear();
        vp.setFontSize(size);
        double cursor = -1e9;
        baseline = mRow.bottom;
        bool fits = true;
        for (const RowText& t : mRow.texts) {
            Placed p;
            p.x = std::max(t.x, cursor);
            if (t.points > 0) {
                p.fit.lines = QStringList{t.text};
                p.fit.points = t.points;
            } else if (t.isValue) {
                p.fit = FitCell(vp, t.text, t.right - p.x, SizesDownTo(size, kLeastPoints), room, kLineGap);
            } else {
                p.fit.lines = QStringList{t.text};
                p.fit.points = size;
            }
            platform::PageFontSpec font = vp.font();
            font.points = p.fit.points;
            double widest = 0;
            for (const QString& l : p.fit.lines)
                widest = std::max(widest, platform::TwipsToCm(vp.measurer().advance(l, font)));
            if (p.fit.lines.size() == 1) {
                p.ink = InkOf(font, p.fit.lines.first());
                baseline = std::min(baseline, mRow.bottom - p.ink.below);
            }
            cursor = p.x + widest + kClearBeside;
            placed << p;
        }
        for (const Placed& p : placed)
            if (p.fit.lines.size() == 1 && baseline - p.ink.above < mRow.top - 1e-9)
                fits = false;
        if (fits)
            break;
    }
    mRow.foot = mRow.top;
    for (int i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (p.fit.cut) {
            // A value is named by the caption before it in its row.
            QString name = kRateCaption;
            for (int j = i - 1; j >= 0; --j)
                if (!mRow.texts[j].isValue) {
                    name = mRow.texts[j].text.trimmed();
                    break;
                }
            noteCut(name, p.fit.lines.join(QLatin1Char(' ')));
        }
        vp.setFontSize(p.fit.points);
        const double ascent = platform::TwipsToCm(vp.measurer().ascent(vp.font()));
        if (p.fit.lines.size() == 1) {
            textAt(p.x, baseline - ascent, p.fit.lines.first());
            mRow.foot = std::max(mRow.foot, baseline + p.ink.below);
        } else {
            vp.setLineSpacingLength(platform::PageLength(p.fit.pitchCm));
            vp.textBox(p.fit.text(), SetX(p.x), SetY(mRow.top + p.fit.ink.above - ascent),
                       platform::CmText(mRow.texts[i].right - p.x), QStringLiteral("2cm"));
            vp.setLineSpacing(100);
            mRow.foot = std::max(mRow.foot, mRow.top + p.fit.heightCm());
        }
    }
    vp.setFontSize(kFramePoints);
    mRow.texts.clear();
}

void ShortShipmentForm::cellText(const QStringList& lines, double points, int k, double top, int firstLine)
{
    const double size = vp.fontSize();
    vp.setFontSize(points);
    const double ascent = platform::TwipsToCm(vp.measurer().ascent(vp.font()));
    const double baseline = top + mCellInk.above + firstLine * mCellPitch;
    if (lines.size() > 1)
        vp.setLineSpacingLength(platform::PageLength(mCellPitch));
    vp.textBox(lines.join(QLatin1Char('\n')), SetX(mColX + k * mColWidth), SetY(baseline - ascent),
               platform::CmText(mColWidth), platform::CmText(1 + double(lines.size()) * mCellPitch));
    if (lines.size() > 1)
        vp.setLineSpacing(100);
    vp.setFontSize(size);
}

void ShortShipmentForm::DispLine(const QVariant& text, double x1, double y, double x2)
{
    DispLine(text, x1, y, x2, x2);
}

// A value on a dotted rule from x1 to x2, kept left of `room` (the next text of the row; x2
// when nothing follows).
void ShortShipmentForm::DispLine(const QVariant& text, double x1, double y, double x2, double room)
{
    vp.setPenStyle(2);
    vp.line(SetX(x1), SetY(y + 0.5), SetX(x2), SetY(y + 0.5));
    if (x2 > x1)
        value(Str(text), x1, room);
}

bool ShortShipmentForm::LoadDeclaration()
{
    mHdr.clear();
    mRefreshDone = false;
    mInvNoList.clear();
    mInvDateList.clear();
    mWeightUnits.clear();
    mQtyUnits.clear();
    mPackUnits.clear();
    try {
        platform::Recordset h = Own().Query(QStringLiteral("select * from short_hdr where transno=?"), {mTransno});
        if (h.IsEOF())
            return false;
        platform::Recordset n =
            Own().Query(QStringLiteral("select count(*) as n from short_det where transno=?"), {mTransno});
        if (n.IsEOF() || Num(n.Field(0)) == 0)
            return false;
        mHdr = RowOf(h);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

void ShortShipmentForm::ComposeBothPasses()
{
    TPage = 1;
    mCountedPages = 0;
    vp.setVisible(false);
    vp.setDocumentName(title());
    DoDocument();
    TPage = qint16(vp.pageCount());
    mCountedPages = TPage;
    vp.setVisible(true);
    vp.setDocumentName(title());
    DoDocument();
}

// ---- frame data

void ShortShipmentForm::refreshTransport()
{
    if (mRefreshDone)
        return;
    mRefreshDone = true;
    const auto& st = core::state();
    if (Trim(hdr(QStringLiteral("goodsno"))).isEmpty())
        return;
    if (!Trim(hdr(QStringLiteral("trantype"))).isEmpty() && !Trim(hdr(QStringLiteral("load_port"))).isEmpty())
        return;
    if (st.mDatabaseContainer.isEmpty() || !st.mConnGoods || !st.mConnGoods->IsOpen())
        return;
    Step(kProcHdr, kLineRefresh, [&] {
        platform::Recordset g = st.mConnGoods->Query(QStringLiteral("select * from cont_hdr where goodsno=?"),
                                                     {Str(hdr(QStringLiteral("goodsno")))});
        if (g.IsEOF())
            return;
        const QVariant conttype = g.Field(QStringLiteral("conttype"));
        mHdr[QStringLiteral("conttype")] = platform::IsNull(conttype) ? QVariant(0) : conttype;
        for (const char* c : {"contno", "contcode", "trantype", "flightno", "carlicense", "carprovince", "cartype",
                              "vessel", "voy", "load_port"})
            mHdr[QLatin1String(c)] = StoredText(g.Field(QLatin1String(c)));
        mHdr[QStringLiteral("carflag")] = g.Field(QStringLiteral("carflag"));
        // The stored row changes only while the declaration is not yet sent.
        const QString status = Trim(hdr(QStringLiteral("status")));
        if (!status.isEmpty() && !shortdecl::IsStatus(status, shortdecl::Status::NotSent))
            return;
        // The form prints the refreshed values; a database a later program updated keeps its row.
        if (core::NewerStructure())
            return;
        platform::Transaction tx(Own());
        Own().Execute(QStringLiteral("update short_hdr set conttype=?, contno=?, contcode=?, TRANTYPE=?, flightno=?, "
                                     "carlicense=?, carprovince=?, CARFLAG=?, cartype=?, vessel=?, voy=?, load_port=? "
                                     "where transno=?"),
                      {hdr(QStringLiteral("conttype")), hdr(QStringLiteral("contno")), hdr(QStringLiteral("contcode")),
                       hdr(QStringLiteral("trantype")), hdr(QStringLiteral("flightno")),
                       hdr(QStringLiteral("carlicense")), hdr(QStringLiteral("carprovince")),
                       hdr(QStringLiteral("carflag")), hdr(QStringLiteral("cartype")), hdr(QStringLiteral("vessel")),
                       hdr(QStringLiteral("voy")), hdr(QStringLiteral("load_port")), mTransno});
        tx.Commit();
    });
}

void ShortShipmentForm::loadFrame()
{
    auto f = std::make_shared<Frame>();
    const auto& st = core::state();
    // Declarant.
    Step(kProcHdr, kLineDeclarant, [&] {
        const bool ru2000 = st.mUseExportRU2000.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
        platform::Recordset d = Export().Query(ru2000 ? QStringLiteral("select * from exporter where code=?")
                                                      : QStringLiteral("select * from company where cmcode=?"),
                                               {Str(hdr(QStringLiteral("cmcode")))});
        if (!d.IsEOF()) {
            f->name = ru2000 ? Trim(d.Field(QStringLiteral("tname")))
                             : Trim(d.Field(QStringLiteral("prefix_th"))) + QLatin1Char(' ')
                                   + Trim(d.Field(QStringLiteral("thaidescr")));
            f->address = Trim(d.Field(QStringLiteral("addrl1")));
            for (const char* part : {"addrl2", "addrl3", "city", "zipcode"}) {
                if (!f->address.isEmpty())
                    f->address += QLatin1Char(' ');
                f->address += Trim(d.Field(QLatin1String(part)));
            }
            if (!Trim(d.Field(QStringLiteral("tel"))).isEmpty())
                f->address += QStringLiteral(u" โทร. ") + Trim(d.Field(QStringLiteral("tel")));
        }
        f->taxId = Str(hdr(QStringLiteral("comptax")));
        if (f->taxId.isEmpty() && !d.IsEOF())
            f->taxId = Str(d.Field(QStringLiteral("tax_id")));
    });
    refreshTransport();
    // Province, port and means of transport.
    Step(kProcHdr, kLineLookups, [&] {
        platform::Recordset p = core::state().mConnRef->Query(
            QStringLiteral("select * from rfprovince where province=?"), {Str(hdr(QStringLiteral("carprovince")))});
        if (!p.IsEOF())
            f->province = Str(p.Field(QStringLiteral("descr")));
    });
    Step(kProcHdr, kLineLookups, [&] {
        const QString port = Str(hdr(QStringLiteral("load_port")));
        if (port.isEmpty())
            return;
        platform::Recordset r =
            core::state().mConnRef->Query(QStringLiteral("select * from rfars where ar_code=?"), {port});
        if (!r.IsEOF())
            f->port = Trim(r.Field(QStringLiteral("ar_name"))) + QStringLiteral(" (") + port + QLatin1Char(')');
    });
    const QString tt = Str(hdr(QStringLiteral("trantype")));
    if (tt == QLatin1String("1"))
        f->transport = Str(hdr(QStringLiteral("vessel")));
    else if (tt == QLatin1String("2"))
        f->transport = QStringLiteral(u"รถไฟ");
    else if (tt == QLatin1String("3"))
        f->transport = QStringLiteral(u"รถยนต์");
    else if (tt == QLatin1String("4"))
        f->transport = QStringLiteral(u"เครื่องบิน");
    else if (tt == QLatin1String("5"))
        f->transport = QStringLiteral(u"ไปรษณีย์");
    // FOB figures.
    double notB = 0, notF = 0;
    for (mLines.MoveFirst(); !mLines.IsEOF(); mLines.MoveNext()) {
        const auto it = mItems.constFind(qint64(Num(mLines.Field(QStringLiteral("decline")))));
        if (it == mItems.constEnd())
            continue;
        if (Num(it->value(QStringLiteral("free_c"))) != 0 && !Check1)
            continue;
        notB = MyFunc::SRound(
            notB + Num(it->value(QStringLiteral("fob_vb"))) - Num(mLines.Field(QStringLiteral("fob_vb"))), 2);
        notF = MyFunc::SRound(
            notF + Num(it->value(QStringLiteral("fob_vf"))) - Num(mLines.Field(QStringLiteral("fob_vf"))), 2);
    }
    mCurrency.clear();
    Step(kProcHdr, kLineFob, [&] {
        platform::Recordset h =
            Export().Query(QStringLiteral("select refno,fob_vb,fob_vf,CURR_CODE,EXCH_R from hdec where dec_no=?"),
                           {Str(hdr(QStringLiteral("decno")))});
        if (h.IsEOF())
            return;
        f->hdecFound = true;
        const QString refno = Str(h.Field(QStringLiteral("refno")));
        double focB = 0;
        if (!Check1) {
            platform::Recordset s = Export().Query(
                QStringLiteral(
                    "select sum(round(fob_vb,2)) as total_foc from ddec where refno=? and free_c <> 0 and free_c is not null"),
                {refno});
            if (!s.IsEOF())
                focB = Num(s.Field(QStringLiteral("total_foc")));
        }
        f->fobText = Money(Num(h.Field(QStringLiteral("fob_vb"))) - focB - notB);
        const double rate = Num(h.Field(QStringLiteral("exch_r")));
        mExchRate = rate != 0 ? rate : 1;
        mCurrency = Str(h.Field(QStringLiteral("curr_code")));
        if (!foreignCurrency())
            return;
        platform::Recordset c = Export().Query(
            Check1
                ? QStringLiteral(
                    "select sum(round(fob_vf,2)) as sumamtf,curr_code from ddec where refno=? group by curr_code")
                : QStringLiteral(
                    "select sum(round(fob_vf,2)) as sumamtf,curr_code from ddec where refno=? and free_c =0 group by curr_code"),
            {refno});
        double amount = 0;
        if (c.RecordCount() == 1) {
            double focF = 0;
            if (!Check1) {
                platform::Recordset s = Export().Query(
                    QStringLiteral(
                        "select sum(round(fob_vf,2)) as total_foc_vf from ddec where refno=? and free_c <> 0 and free_c is not null"),
                    {refno});
                if (!s.IsEOF())
                    focF = Num(s.Field(QStringLiteral("total_foc_vf")));
            }
            amount = Num(h.Field(QStringLiteral("fob_vf"))) - focF - notF;
        } else {
            amount = Num(h.Field(QStringLiteral("fob_vf"))) - focB / mExchRate - notB / mExchRate;
        }
        f->foreignText = QStringLiteral(" (") + mCurrency + QLatin1Char(' ') + Money(amount) + QLatin1Char(')');
    });
    if (foreignCurrency()) {
        int unit = 1;
        if (mCurrency.compare(QLatin1String("JPY"), Qt::CaseInsensitive) == 0)
            unit = 100;
        else if (mCurrency.compare(QLatin1String("IDR"), Qt::CaseInsensitive) == 0)
            unit = 1000;
        f->rateLine = QStringLiteral("(%1 %2=%3 THB)").arg(unit).arg(mCurrency, FormatNumber(mExchRate * unit, 4, 6));
    }
    // Send record.
    Step(kProcHdr, kLineFooter, [&] {
        platform::Recordset s = Own().Query(
            QStringLiteral("select senddate,sendtime,rcvdate,rcvtime,status,usemanual from short_hdr where transno=?"),
            {mTransno});
        if (s.IsEOF())
            return;
        // Status letters are read case-blind: "o" is the Outbox letter too.
        const std::optional<shortdecl::Status> status = shortdecl::FromLetter(Str(s.Field(QStringLiteral("status"))));
        if (status == shortdecl::Status::NotSent || status == shortdecl::Status::Outbox
            || status == shortdecl::Status::Cancelled)
            return;
        if (Num(s.Field(QStringLiteral("usemanual"))) == -1)
            return;
        const QVariant sd = s.Field(QStringLiteral("senddate")), rd = s.Field(QStringLiteral("rcvdate"));
        if (platform::IsNull(sd) && platform::IsNull(rd))
            return;
        const QString fmt = QStringLiteral("dd/MM/yyyy");
        f->footer = true;
        f->sendRecord = QStringLiteral("Send Time ") + DayText(sd, fmt) + QLatin1Char(' ')
                        + Str(s.Field(QStringLiteral("sendtime"))) + QStringLiteral(" Receive Time ") + DayText(rd, fmt)
                        + QLatin1Char(' ') + Str(s.Field(QStringLiteral("rcvtime")));
        f->sendDate = DayText(sd, fmt);
    });
    mFrame = f;
}

// ---- the frame of one page

// The invoice numbers and dates in lines of their places at the frame's size, broken after
// their commas; smaller (down to 6 points) when they need more than kInvoiceLines lines, and
// cut in the last line, listed, when not even so.
const ShortShipmentForm::InvoiceLines& ShortShipmentForm::invoiceLines()
{
    if (mInvoiceLines)
        return *mInvoiceLines;
    auto inv = std::make_shared<InvoiceLines>();
    platform::PageFontSpec font = vp.font();
    font.bold = false;
    font.points = kFramePoints;
    // Each list starts at its place, or a word space after its caption where that reaches further.
    const auto after = [&](double x, const QString& caption, double place) {
        return std::max(place, x + platform::TwipsToCm(vp.measurer().advance(caption, font)) + kClearBeside);
    };
    inv->numbersX = after(10.2, kInvNoCaption, kInvNoX);
    inv->datesX = after(20, kInvDateCaption, kInvDateX);
    const double numbersWidth = platform::CmToTwips(kInvNoRight - inv->numbersX);
    const double datesWidth = platform::CmToTwips(kInvDateRight - inv->datesX);
    const auto wrap = [&](const QString& list, double width) {
        return list.isEmpty() ? QStringList{QString()} : WrapAtBreaks(vp.measurer(), font, list, width);
    };
    bool fits = false;
    for (double points : SizesDownTo(kFramePoints, kLeastPoints)) {
        font.points = points;
        inv->numbers = wrap(mInvNoList, numbersWidth);
        inv->dates = wrap(mInvDateList, datesWidth);
        fits = !inv->numbers.isEmpty() && !inv->dates.isEmpty() && inv->numbers.size() <= kInvoiceLines
               && inv->dates.size() <= kInvoiceLines;
        inv->points = points;
        if (fits)
            break;
    }
    if (!fits) {
        // At the least size: the lines that fit, the last one ending where it must in "…".
        const double size = vp.fontSize();
        vp.setFontSize(kLeastPoints);
        const auto keep = [&](QStringList& lines, const QString& list, double width, const QString& caption) {
            if (lines.isEmpty()) {
                // An item wider than its place: one line, cut.
                lines = QStringList{platform::FitText(vp, list, platform::TwipsToCm(width), {kLeastPoints}).text};
                noteCut(caption, lines.first());
                return;
            }
            if (lines.size() <= kInvoiceLines)
                return;
            QString rest = list;
            for (int i = 0; i < kInvoiceLines - 1; ++i)
                rest.remove(0, rest.indexOf(lines[i]) + lines[i].size());
            lines = lines.mid(0, kInvoiceLines - 1);
            lines << platform::FitText(vp, rest.trimmed(), platform::TwipsToCm(width), {kLeastPoints}).text;
            noteCut(caption, lines.join(QLatin1Char(' ')));
        };
        keep(inv->numbers, mInvNoList, numbersWidth, kInvNoCaption);
        keep(inv->dates, mInvDateList, datesWidth, kInvDateCaption);
        vp.setFontSize(size);
    }
    inv->count = int(std::max(inv->numbers.size(), inv->dates.size()));
    mInvoiceLines = inv;
    return *inv;
}

// What the frame of a page decides for the rows under it, drawing nothing else: the frame's
// values and the rows' place below the invoice lines. The page comes to exist as a drawn frame
// makes it (a counting document keeps no operation).
void ShortShipmentForm::frameOnly()
{
    if (!mFrame)
        loadFrame();
    mGrowth = (invoiceLines().count - 1) * kFrameStep;
    vp.rectangle(SetX(0), SetY(9.4 + mGrowth), SetX(27.2), SetY(17.5));
}

void ShortShipmentForm::PrnHdr()
{
    if (!mFrame)
        loadFrame();
    const Frame& f = *mFrame;
    vp.setFillStyle(0);
    vp.setFillColor(16777215);
    vp.setFontSize(14);
    vp.setTextAlign(0);
    textAt(0, 1.5, QStringLiteral("Ref. no. : ") + mTransno);
    vp.setTextAlign(2);
    box(QStringLiteral(u"แบบแสดงรายการสินค้าที่ส่งออกไม่ครบจำนวน  "), 17, 1.5, QStringLiteral("10cm"), QStringLiteral("1cm"));
    box(QStringLiteral(u"ประกาศกรมศุลกากร ที่ 116/2549   "), 17, 2, QStringLiteral("10cm"), QStringLiteral("1cm"));
    vp.setTextAlign(1);
    vp.setFontBold(true);
    vp.setFontSize(18);
    // The rows of the certification, each below the letters or rules over it.
    const QString heading = QStringLiteral(u"แบบแสดงรายการสินค้าที่ส่งออกไม่ครบตามจำนวนที่แสดงไว้ในใบขนสินค้า");
    const double headingFoot =
        2.5 + platform::TwipsToCm(vp.measurer().ascent(vp.font())) + InkOf(vp.font(), heading).below;
    box(heading, 0, 2.5, QStringLiteral("27cm"), QStringLiteral("1cm"));
    vp.setTextAlign(0);
    vp.setFontBold(false);
    vp.setFontSize(14);
    rowStart(headingFoot, 4.0);
    caption(23, QStringLiteral(u"แผ่นที่"));
    DispLine(QStringLiteral("%1 / %2").arg(vp.currentPage()).arg(TPage), 24, 3.5, 27);

    double y = 4.2;
    rowStart(4.0, y + 0.5);
    caption(1, QStringLiteral(u"ข้าพเจ้า"));
    DispLine(f.name, 2.4, y, 17);
    caption(17.2, QStringLiteral(u"เลขประจำตัวผู้เสียภาษีอากร"));
    DispLine(f.taxId, 21.2, y, 27);
    y = 4.9;
    rowStart(y - 0.2, y + 0.5);
    caption(0, QStringLiteral(u"ที่อยู่"));
    DispLine(f.address, 1, y, 27);
    y = 5.6;
    rowStart(y - 0.2, y + 0.5);
    caption(0, QStringLiteral(u"ขอรับรองว่า สินค้าตามใบขนสินค้าขาออกเลขที่"));
    DispLine(hdr(QStringLiteral("decno")), 6.6, y, 10);
    caption(10.2, kInvNoCaption);
    const InvoiceLines& inv = invoiceLines();
    // The lists as they were broken into lines, at their size.
    const auto invoiceLine = [&](const QStringList& lines, int k, double x, double right) {
        if (!lines.value(k).trimmed().isEmpty())
            mRow.texts.push_back({x, right, lines.value(k), true, inv.points});
    };
    DispLine(QString(), kInvNoX, y, kInvNoRight);
    invoiceLine(inv.numbers, 0, inv.numbersX, kInvNoRight);
    caption(20, kInvDateCaption);
    DispLine(QString(), kInvDateX, y, kInvDateRight);
    invoiceLine(inv.dates, 0, inv.datesX, kInvDateRight);
    caption(24, QStringLiteral(u"ซึ่งได้รับการบรรจุเข้า"));
    // Lists longer than a line go on under their first line, each line on its own rule.
    for (int k = 1; k < inv.count; ++k) {
        const double yk = y + k * kFrameStep;
        rowStart(yk - 0.2, yk + 0.5);
        DispLine(QString(), kInvNoX, yk, kInvNoRight);
        invoiceLine(inv.numbers, k, inv.numbersX, kInvNoRight);
        DispLine(QString(), kInvDateX, yk, kInvDateRight);
        invoiceLine(inv.dates, k, inv.datesX, kInvDateRight);
    }
    // The rows under them stand lower by the lines added.
    const double g = mGrowth = (inv.count - 1) * kFrameStep;

    y = 6.3 + g;
    rowStart(y - 0.2, y + 0.5);
    vp.rectangle(SetX(1.4), SetY(y + 0.1), SetX(1.7), SetY(y + 0.4));
    const qint64 conttype = qint64(Num(hdr(QStringLiteral("conttype"))));
    if (conttype != 0)
        checkMark(y);
    caption(1.9, QStringLiteral(u"คอนเทนเนอร์ ชนิด"));
    if (conttype == 1)
        value(QStringLiteral("FCL"), 4.5, 9.8);
    else if (conttype == 2)
        value(QStringLiteral("LCL"), 4.5, 9.8);
    else if (conttype == 3)
        value(QStringLiteral("MTY"), 4.5, 9.8);
    rule(4.5, 9.8, y);
    caption(10.2, QStringLiteral(u"หมายเลข"));
    value(Str(hdr(QStringLiteral("contno"))), 11.7, 18);
    rule(11.7, 18, y);
    caption(18.2, QStringLiteral(u"ตามใบกำกับการขนย้ายสินค้า เลขที่"));
    DispLine(hdr(QStringLiteral("goodsno")), 23.2, y, 27);

    y = 7.0 + g;
    rowStart(y - 0.1, y + 0.6);
    vp.rectangle(SetX(1.4), SetY(y + 0.1), SetX(1.7), SetY(y + 0.4));
    if (!Str(hdr(QStringLiteral("carlicense"))).isEmpty() || Str(hdr(QStringLiteral("carflag"))) == QLatin1String("1"))
        checkMark(y);
    caption(1.9, QStringLiteral(u"รถยนต์"));
    caption(3, QStringLiteral(u"ประเภท"));
    value(Str(hdr(QStringLiteral("cartype"))), 4.3, 10.1);
    rule(4.3, 10.1, y);
    caption(10.2, QStringLiteral(u"เลขทะเบียน"));
    value(Str(hdr(QStringLiteral("carlicense"))), 11.9, 15);
    rule(11.9, 15, y);
    caption(15.1, QStringLiteral(u"จังหวัด"));
    value(f.province, 16.2, 20.6);
    rule(16.2, 20.6, y);

    y = 7.7 + g;
    rowStart(y - 0.1, y + 0.6);
    caption(0, QStringLiteral(u"เพื่อส่งออกทางท่า"));
    value(f.port, 2.6, 12.5);
    rule(2.6, 12.5, y);
    caption(12.7, QStringLiteral(u"โดยยานพาหนะ"));
    value(f.transport, 15.1, 22.3);
    rule(15.1, 22.3, y);
    caption(22.5, QStringLiteral(u"เที่ยวเรือ/บิน"));
    const QString voy = Str(hdr(QStringLiteral("voy")));
    value(voy.isEmpty() ? Str(hdr(QStringLiteral("flightno"))) : voy, 24.3, 27);
    rule(24.3, 27, y);

    y = 8.4 + g;
    rowStart(y - 0.1, y + 0.5);
    caption(0, QStringLiteral(u"ได้ส่งออกจริง เพียงจำนวนหีบห่อ"));
    DispLine(FormatNumber(Num(hdr(QStringLiteral("totnumpack"))), 0, 0) + QLatin1Char(' ')
                 + Str(hdr(QStringLiteral("totunitpack"))),
             4.6, y, 10);
    caption(10.2, QStringLiteral(u"รวมเป็นมูลค่าการส่งออกจริง ราคา FOB"));
    if (f.hdecFound) {
        // The foreign amount stands at 18.5 on the same rule and the next caption at 22.
        DispLine(f.fobText, 15.9, y, 22, f.foreignText.isEmpty() ? 22 : 18.5);
        value(f.foreignText, 18.5, 22);
        caption(22, QStringLiteral(u"บาท  โดยมีรายการดังต่อไปนี้"));
    }
    rowEnd();
    if (!f.rateLine.isEmpty()) {
        // Under the row, above the table's frame, clear of the end of the amount's rule.
        rowStart(mRow.foot, 9.4 + g);
        value(f.rateLine, 22 + halfPen() + kClearOfRule, 27.2);
        rowEnd();
    }
    vp.setFontSize(14);

    // Grid of the line table.
    vp.rectangle(SetX(0), SetY(9.4 + g), SetX(27.2), SetY(17.5));
    vp.line(SetX(1.7), SetY(10.2 + g), SetX(27.2), SetY(10.2 + g));
    vp.line(SetX(0), SetY(11.0 + g), SetX(27.2), SetY(11.0 + g));
    vp.line(SetX(1.7), SetY(9.4 + g), SetX(1.7), SetY(17.5));
    for (int k : {1, 2, 3, 5, 6, 7})
        vp.line(SetX(1.7 + k * 3.19), SetY(10.2 + g), SetX(1.7 + k * 3.19), SetY(17.5));
    vp.line(SetX(1.7 + 4 * 3.19), SetY(9.4 + g), SetX(1.7 + 4 * 3.19), SetY(17.5));
    vp.setTextAlign(1);
    const QString group = platform::CmText(4 * 3.19);
    box(QStringLiteral(u"รายการสินค้าส่งออกจริง"), 1.7, 9.6 + g, group, QStringLiteral("1cm"));
    box(QStringLiteral(u"รายการสินค้าไม่ได้ส่งออก"), 1.7 + 4 * 3.19, 9.6 + g, group, QStringLiteral("1cm"));
    box(QStringLiteral(u"ลำดับที่"), 0, 9.9 + g, QStringLiteral("1.7cm"), QStringLiteral("1cm"));
    for (int k = 0; k < 8; ++k)
        box(kColumnHeads[k % 4], 1.7 + k * 3.19, 10.3 + g, platform::CmText(3.19), QStringLiteral("1cm"));
    vp.line(SetX(0), SetY(16.2), SetX(27.2), SetY(16.2));
    box(kTotalsCaption, 0, 16.3, platform::CmText(1.7), QStringLiteral("1cm"));
    vp.setTextAlign(0);

    // Signature block and send record.
    textAt(14, 18.4, QStringLiteral(u"(ลายมือชื่อผู้ส่งของออก/ตัวแทนออกของ) ") + QString(67, QLatin1Char('.')));
    // The date caption and its dots are two texts, so that the date written over the dots is
    // measured against the dots alone.
    const QString dateCaption = QStringLiteral(u"วันที่ยื่น ");
    const platform::PageCanvas::Extent captionExtent = vp.measureText(dateCaption);
    textAt(14, 19, dateCaption);
    textAt(14 + platform::TwipsToCm(captionExtent.right - captionExtent.left), 19, QString(37, QLatin1Char('.')));
    if (f.footer) {
        box(f.sendRecord, 0.3, 18.4, QStringLiteral("10.5cm"), QStringLiteral("2cm"), true);
        // Written over the dots after "วันที่ยื่น", its feet clear of them.
        box(f.sendDate, 16, 18.8, QStringLiteral("10.5cm"), QStringLiteral("2cm"), true);
    }
}

// ---- the line table

QString ShortShipmentForm::unitText(const QVector<UnitTotal>& list, bool exported, int decimals) const
{
    QStringList parts;
    for (const UnitTotal& u : list)
        parts << FormatNumber(exported ? u.exported : u.notExported, decimals, decimals) + QLatin1Char(' ') + u.unit;
    return parts.join(QLatin1Char(','));
}

// The totals row, between the rule at 16.2 and the table's foot at 17.5: the per-unit lists
// broken after their commas (smaller when their lines do not fit), the FOB totals stacked.
void ShortShipmentForm::PrnSum()
{
    Step(kProcSum, kLineSum, [&] {
        vp.setTextAlign(2);
        const double top = 16.2 + halfPen() + kClearOfRule;
        const double room = 17.5 - halfPen() - kClearOverRule - top;
        const double width = mColWidth - 0.2 - halfPen() - kClearOfRule;
        const QVector<double> sizes = SizesDownTo(mCellPoints, kLeastPoints);
        const QVector<UnitTotal>* lists[] = {&mWeightUnits, &mQtyUnits, &mPackUnits};
        auto units = [&](int k, bool exported) {
            vp.setFontSize(mCellPoints);
            // Outside a counting pass the lists keep their totals: their texts, fitted once, are
            // the same on every page.
            QString text;
            CellFit f;
            if (const auto it = mSumFits.constFind(k); it != mSumFits.constEnd() && mCountedPages != 0) {
                text = it->first;
                f = it->second;
            } else {
                text = unitText(*lists[k % 4], exported, k % 4 == 2 ? 0 : 3);
                f = FitCell(vp, text, width, sizes, room, kLineGap, kFigures);
                if (mCountedPages != 0)
                    mSumFits.insert(k, {text, f});
            }
            if (f.cut)
                noteCut(kTotalsCaption + QLatin1Char(' ') + cellCaption(k), f.lines.join(QLatin1Char(' ')));
            // The lines of a list keep closer than the row's texts, at their own size.
            const double pitch = mCellPitch;
            const TextInk ink = mCellInk;
            mCellInk = f.ink;
            mCellPitch = f.pitchCm;
            cellText(f.lines, f.points, k, top, 0);
            mCellInk = ink;
            mCellPitch = pitch;
        };
        auto stacked = [&](int k, const QStringList& texts) {
            vp.setFontSize(mCellPoints);
            int line = 0;
            for (const QString& t : texts) {
                const CellFit f = FitCell(vp, t, width, sizes);
                if (f.cut)
                    noteCut(kTotalsCaption + QLatin1Char(' ') + cellCaption(k), f.lines.join(QLatin1Char(' ')));
                cellText(f.lines, f.points, k, top, line);
                line += int(f.lines.size());
            }
        };
        for (int k = 0; k < 3; ++k)
            units(k, true);
        QStringList fob{Money(mFobExp)};
        if (foreignCurrency() && mExchRate != 0 && mFobExp != 0)
            fob << QStringLiteral("(") + mCurrency + QLatin1Char(' ') + Money(mFobExpF) + QLatin1Char(')');
        stacked(3, fob);
        for (int k = 4; k < 7; ++k)
            units(k, false);
        QStringList notFob;
        if (chkfob_vf)
            notFob << mLineCurr + QStringLiteral("  ") + Money(mFobNotExpF);
        notFob << Money(mFobNotExp);
        stacked(7, notFob);
        vp.setFontSize(mCellPoints);
    });
}

void ShortShipmentForm::DoDocument()
{
    vp.setOrientation(platform::Orientation::Landscape);
    vp.setPaper(platform::paper::A4);
    vp.setMargins(0, 0, 0, 0);
    vp.startDoc(mCountedPages == 0 && !keepCountingPass ? platform::PageCanvas::CountOnly
                                                        : platform::PageCanvas::Mode::Normal);
    const bool counting = mCountedPages == 0;
    // The visible pass right after a counting pass that drew nothing shows the frame and the
    // lines that pass read (the same declaration and option); any other composition reads them
    // again.
    const bool afterCount = !counting && mFrameCounted == std::make_pair(mTransno, Check1);
    if (!afterCount)
        mFrame.reset();
    mFrameCounted = {};
    mInvoiceLines.reset();
    mSumFits.clear();
    warnings.clear();
    // A counting pass that keeps nothing draws nothing either: it only takes the steps that decide
    // where pages break (the frame's invoice lines, each row's height) and what the visible pass
    // reads from it (the invoice lists, the per-unit totals).
    const bool measuring = counting && !keepCountingPass;
    // The lines and their export declaration lines, read once per composition.
    if (!afterCount) {
        mLines = platform::Recordset();
        mItems.clear();
    }
    Step(kProcDoc, kLineLines, [&] {
        if (afterCount)
            return;
        mLines = Own().Query(QStringLiteral("select * from short_det where transno=? order by decline"), {mTransno});
        platform::Recordset d =
            Export().Query(QStringLiteral("select d.* from ddec d, hdec h where h.refno=d.refno and h.dec_no=?"),
                           {Str(hdr(QStringLiteral("decno")))});
        // Only the columns the table reads are kept of a line (the table has many more).
        const QVector<QPair<QString, int>> columns = ColumnsOf(d, kItemColumns);
        for (; !d.IsEOF(); d.MoveNext()) {
            const qint64 item = qint64(Num(d.Field(QStringLiteral("item"))));
            if (!mItems.contains(item))
                mItems.insert(item, RowOf(d, columns));
        }
    });
    if (counting) {
        Step(kProcDoc, kLineInvoices, [&] {
            mInvNoList.clear();
            mInvDateList.clear();
            platform::Recordset r = Own().Query(
                QStringLiteral("select distinct invno,invdate from short_det where transno=? order by invno"),
                {mTransno});
            for (; !r.IsEOF(); r.MoveNext()) {
                const QString inv = Str(r.Field(QStringLiteral("invno")));
                if (!inv.isEmpty())
                    mInvNoList += (mInvNoList.isEmpty() ? QString() : QStringLiteral(",")) + inv;
                const QVariant d = r.Field(QStringLiteral("invdate"));
                if (!platform::IsNull(d))
                    mInvDateList += (mInvDateList.isEmpty() ? QString() : QStringLiteral(","))
                                    + DayText(d, QStringLiteral("dd/MM/yy"));
            }
        });
    }
    if (measuring)
        frameOnly();
    else
        PrnHdr();
    vp.setFontSize(12);
    mColX = 1.5;
    mColWidth = 3.19;
    mRowY = 11.0 + mGrowth;
    mFobExp = mFobExpF = mFobNotExp = mFobNotExpF = 0;
    // A row runs from its top to the rule under it: one line of figures, two where an amount
    // has its foreign-currency line. Its texts take the largest size (12 points at most, 9 at
    // least) whose lines fit there clear of both rules; a row whose lines need more grows.
    const bool foreignRows = foreignCurrency();
    const double rowPitch = MyFunc::SRound(chkfob_vf ? 0.7 : 0.5, 1);
    const double rowStep = rowPitch + (foreignRows ? 0.5 : 0);
    const int rowLines = foreignRows || chkfob_vf ? 2 : 1;
    const double rowMargins = halfPen() * 2 + kClearOfRule + kClearOverRule;
    {
        platform::PageFontSpec font = vp.font();
        for (double s : SizesDownTo(12, kLeastRowPoints)) {
            font.points = s;
            mCellPoints = s;
            mCellInk = InkOf(font, foreignRows ? kBracketedFigures : kFigures);
            mCellPitch = mCellInk.height() + kClearOfRule;
            if (rowMargins + rowLines * mCellInk.height() + (rowLines - 1) * kClearOfRule <= rowStep)
                break;
        }
    }
    auto rowHeight = [&](int lines) {
        return std::max(rowStep, rowMargins + lines * mCellInk.height() + (lines - 1) * kClearOfRule);
    };
    const double cellWidth = mColWidth - 0.2 - halfPen() - kClearOfRule;
    const QVector<double> cellSizes = SizesDownTo(mCellPoints, kLeastPoints);
    if (counting) {
        Step(kProcDoc, kLineUnits, [&] {
            auto load = [&](const char* column, QVector<UnitTotal>& list) {
                list.clear();
                platform::Recordset r =
                    Own().Query(QStringLiteral("select distinct %1 from short_det where transno=? order by %1")
                                    .arg(QLatin1String(column)),
                                {mTransno});
                for (; !r.IsEOF(); r.MoveNext())
                    list.push_back({Str(r.Field(0)), 0, 0});
            };
            load("decl_qtyu", mQtyUnits);
            load("weightu", mWeightUnits);
            load("unit_pack", mPackUnits);
        });
    }
    auto addUnit = [](QVector<UnitTotal>& list, const QString& unit, double exp, double notExp) {
        for (UnitTotal& u : list)
            if (u.unit == unit) {
                u.exported += exp;
                u.notExported += notExp;
                return;
            }
    };
    // The rows the counting pass measured, for the visible pass that follows it: the same lines
    // read from the same tables, their texts fitted in the same cells.
    const MeasuredKey key{mTransno, chkfob_vf, mCurrency, mCellPoints, cellWidth, vp.font().face};
    std::vector<MeasuredRow> kept;
    if (!counting && mMeasuredKey == key)
        kept = std::move(mMeasured);
    mMeasured.clear();
    mMeasuredKey = {};
    size_t index = 0;
    for (mLines.MoveFirst(); !mLines.IsEOF(); mLines.MoveNext(), ++index) {
        Step(kProcDoc, kLineRow, [&] {
            const auto L = [&](const char* c) { return mLines.Field(QLatin1String(c)); };
            const qint64 decline = qint64(Num(L("decline")));
            const bool foreign = foreignCurrency();
            MeasuredRow fresh;
            const bool reuse = index < kept.size() && kept[index].decline == decline;
            if (!reuse) {
                MeasuredRow& m = fresh;
                m.decline = decline;
                m.wt = Num(L("weight"));
                m.qty = Num(L("decl_qty"));
                m.pk = Num(L("num_pack"));
                m.fb = Num(L("fob_vb"));
                m.ff = Num(L("fob_vf"));
                const QString wu = Str(L("weightu")), qu = Trim(L("decl_qtyu")), pu = Trim(L("unit_pack"));
                m.weightUnit = wu;
                m.qtyUnit = Str(L("decl_qtyu"));
                m.packUnit = Str(L("unit_pack"));
                // The texts of the eight columns, top to bottom.
                QStringList cells[8];
                cells[0] << WeightText(m.wt) + QLatin1Char(' ') + wu;
                cells[1] << WeightText(m.qty) + QLatin1Char(' ') + qu;
                cells[2] << FormatNumber(m.pk, 0, 0) + QLatin1Char(' ') + pu;
                cells[3] << Money(m.fb);
                if (foreign)
                    cells[3] << QStringLiteral("(") + mCurrency + QLatin1Char(' ') + Money(m.ff) + QLatin1Char(')');
                const auto it = mItems.constFind(decline);
                m.found = it != mItems.constEnd();
                if (m.found) {
                    const auto& d = *it;
                    auto declared = [&](const char* one, const char* plain) {
                        const QVariant v = d.value(QLatin1String(one));
                        return platform::IsNull(v) ? Num(d.value(QLatin1String(plain))) : Num(v);
                    };
                    m.freeFlag = int(Num(d.value(QStringLiteral("free_c"))));
                    const bool fobOne = !platform::IsNull(d.value(QStringLiteral("fob_vb1")));
                    m.nW = declared("weight1", "weight") - m.wt;
                    m.nQ = declared("qty1", "qty") - m.qty;
                    m.nP = declared("num_pack1", "num_pack") - m.pk;
                    m.nB = declared("fob_vb1", "fob_vb") - m.fb;
                    m.nF = Num(d.value(fobOne ? QStringLiteral("fob_vf1") : QStringLiteral("fob_vf"))) - m.ff;
                    cells[4] << WeightText(m.nW) + QLatin1Char(' ') + wu;
                    cells[5] << WeightText(m.nQ) + QLatin1Char(' ') + qu;
                    cells[6] << FormatNumber(m.nP, 0, 0) + QLatin1Char(' ') + pu;
                    if (chkfob_vf) {
                        m.lineCurr = Str(d.value(QStringLiteral("curr_code")));
                        cells[7] << m.lineCurr + QStringLiteral("  ") + Money(m.nF);
                    }
                    cells[7] << Money(m.nB);
                }
                // Each text on one line of the row's size, or broken into more (the row grows).
                vp.setFontSize(mCellPoints);
                m.tallest = rowLines;
                for (int k = 0; k < 8; ++k) {
                    int lines = 0;
                    for (const QString& t : cells[k]) {
                        m.fits[k] << FitCell(vp, t, cellWidth, cellSizes);
                        if (m.fits[k].last().cut)
                            m.cut.push_back({k, m.fits[k].last().lines.join(QLatin1Char(' '))});
                        lines += int(m.fits[k].last().lines.size());
                    }
                    m.tallest = std::max(m.tallest, lines);
                }
            }
            const MeasuredRow& r = reuse ? kept[index] : fresh;
            vp.setFontSize(mCellPoints);
            if (r.found && chkfob_vf)
                mLineCurr = r.lineCurr;
            const double wt = r.wt, qty = r.qty, pk = r.pk, fb = r.fb, ff = r.ff;
            const double nW = r.nW, nQ = r.nQ, nP = r.nP, nB = r.nB, nF = r.nF;
            const int freeFlag = r.freeFlag;
            const bool found = r.found;
            const auto& fits = r.fits;
            const double extra = rowHeight(r.tallest) - rowStep;
            // A new page when the row would pass the totals row's rule.
            if (mRowY >= 16.0 || (mRowY > 11.0 + mGrowth && mRowY + rowStep + extra > 16.2 + 1e-9)) {
                if (measuring) {
                    vp.newPage();
                    frameOnly();
                } else {
                    PrnSum();
                    vp.newPage();
                    PrnHdr();
                }
                vp.setFontSize(mCellPoints);
                mRowY = 11.0 + mGrowth;
            }
            // Named on the page the row is drawn on.
            for (const auto& [k, shown] : r.cut)
                noteCut(QStringLiteral(u"ลำดับที่ %1 ").arg(r.decline) + cellCaption(k), shown);
            if (!measuring) {
                const double top = mRowY + halfPen() + kClearOfRule;
                vp.setTextAlign(1);
                vp.setFontSize(mCellPoints);
                const double ascent = platform::TwipsToCm(vp.measurer().ascent(vp.font()));
                box(QString::number(r.decline), 0, top + mCellInk.above - ascent, QStringLiteral("1.7cm"),
                    QStringLiteral("1cm"));
                vp.setTextAlign(2);
                for (int k = 0; k < 8; ++k) {
                    int line = 0;
                    for (const CellFit& f : fits[k]) {
                        cellText(f.lines, f.points, k, top, line);
                        line += int(f.lines.size());
                    }
                }
            }
            if (found && counting) {
                addUnit(mWeightUnits, r.weightUnit, wt, nW);
                addUnit(mQtyUnits, r.qtyUnit, qty, nQ);
                addUnit(mPackUnits, r.packUnit, pk, nP);
            }
            if (found) {
                mFobNotExp += nB;
                mFobNotExpF += nF;
            }
            if (Check1 || freeFlag == 0) {
                mFobExp += fb;
                mFobExpF += ff;
            }
            mRowY += rowPitch + extra;
            if (foreign) {
                if (!measuring)
                    DispLine(QStringLiteral(" "), 27.2, mRowY, 0);
                mRowY += 0.5;
            } else if (!measuring) {
                DispLine(QStringLiteral(" "), 27.2, mRowY - 0.5, 0);
            }
            if (measuring && !reuse)
                mMeasured.push_back(std::move(fresh));
        });
    }
    if (measuring) {
        mMeasuredKey = key;
        if (mFrame)
            mFrameCounted = std::make_pair(mTransno, Check1);
    }
    if (measuring) {
        // The canvas as a counting pass that drew would leave it for the next pass.
        vp.setFontBold(false);
        vp.setFillStyle(0);
        vp.setFillColor(16777215);
        vp.setPenStyle(2);
        vp.setTextAlign(2);
        vp.setFontSize(mCellPoints);
    } else {
        PrnSum();
    }
    vp.endDoc();
}

}  // namespace reports
