#include "reports/ShortShipmentForm.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "core/modAutoErrHandler.h"
#include "decl/ShortStatus.h"
#include "reports/ReportFormat.h"
#include "platform/TextFit.h"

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

// The "X" of a check box (1.4, y + 0.1)-(1.7, y + 0.4): centred in the box at a size whose
// letter stays inside its edges.
void ShortShipmentForm::checkMark(double y) { platform::DrawCheckMark(vp, SetX(1.4), SetY(y + 0.1)); }

void ShortShipmentForm::box(const QString& s, double x, double y, const QString& w, const QString& h, bool wrap)
{
    vp.textBox(s, SetX(x), SetY(y), w, h, wrap);
}

bool ShortShipmentForm::foreignCurrency() const
{
    return !mCurrency.trimmed().isEmpty() && mCurrency.compare(QStringLiteral("THB"), Qt::CaseInsensitive) != 0;
}

// The sizes a value steps down through when it is wider than its place: those of the windows'
// fitting function (14, 12, 11, 10, 9 and 8 points) below the size in use.
QVector<double> ShortShipmentForm::fitSizes() const
{
    QVector<double> out{vp.fontSize()};
    for (double s : {12.0, 11.0, 10.0, 9.0, 8.0})
        if (s < vp.fontSize())
            out << s;
    return out;
}

QString ShortShipmentForm::fitted(const QString& text, double widthCm, double& points)
{
    const platform::FittedText f = platform::FitText(vp, text, widthCm, fitSizes());
    points = f.points;
    if (f.cut && !warnings.contains(text))
        warnings << QStringLiteral("value cut to fit its place: ") + text;
    return f.text;
}

// How far a line drawn at `points` moves down to stand on the baseline of the size in use.
double ShortShipmentForm::baselineDrop(double points) const
{
    platform::PageFontSpec font = vp.font();
    const double full = vp.measurer().ascent(font);
    font.points = points;
    return platform::TwipsToCm(full - vp.measurer().ascent(font));
}

void ShortShipmentForm::fitAt(double x, double y, const QString& s, double right)
{
    const double size = vp.fontSize();
    double points = size;
    const QString t = fitted(s, right - x, points);
    const double drop = baselineDrop(points);
    vp.setFontSize(points);
    textAt(x, y + drop, t);
    vp.setFontSize(size);
}

void ShortShipmentForm::fitBox(const QString& s, double x, double y, double widthCm, const QString& h, double room)
{
    const double size = vp.fontSize();
    double points = size;
    const QString t = fitted(s, room > 0 ? room : widthCm, points);
    const double drop = baselineDrop(points);
    vp.setFontSize(points);
    vp.textBox(t, SetX(x), SetY(y + drop), platform::CmText(widthCm), h);
    vp.setFontSize(size);
}

void ShortShipmentForm::DispLine(const QVariant& text, double x1, double y, double x2)
{
    DispLine(text, x1, y, x2, x2);
}

// A value on a dotted rule from x1 to x2. The value keeps to one line left of `room` (the next
// text of the row; x2 when nothing follows): a wider one is drawn smaller, and cut at the
// smallest size.
void ShortShipmentForm::DispLine(const QVariant& text, double x1, double y, double x2, double room)
{
    vp.setPenStyle(2);
    vp.line(SetX(x1), SetY(y + 0.5), SetX(x2), SetY(y + 0.5));
    vp.setLineSpacing(50);
    const double size = vp.fontSize();
    double points = size;
    const QString t = x2 > x1 ? fitted(Str(text), room - x1, points) : Str(text);
    const double drop = baselineDrop(points);
    vp.setFontSize(points);
    vp.textBox(t, SetX(x1), SetY(y + drop), platform::CmText(x2 - x1), "2cm", true);
    vp.setFontSize(size);
    vp.setLineSpacing(100);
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
    box(QStringLiteral(u"แบบแสดงรายการสินค้าที่ส่งออกไม่ครบตามจำนวนที่แสดงไว้ในใบขนสินค้า"), 0, 2.5, QStringLiteral("27cm"),
        QStringLiteral("1cm"));
    vp.setTextAlign(0);
    vp.setFontBold(false);
    vp.setFontSize(14);
    box(QStringLiteral(u"แผ่นที่"), 23, 3.5, QStringLiteral("4cm"), QStringLiteral("1cm"));
    DispLine(QStringLiteral("%1 / %2").arg(vp.currentPage()).arg(TPage), 24, 3.5, 27);

    double y = 4.2;
    textAt(1, y, QStringLiteral(u"ข้าพเจ้า"));
    DispLine(f.name, 2.4, y, 17);
    textAt(17.2, y, QStringLiteral(u"เลขประจำตัวผู้เสียภาษีอากร"));
    DispLine(f.taxId, 21.2, y, 27);
    y = 4.9;
    textAt(0, y, QStringLiteral(u"ที่อยู่"));
    DispLine(f.address, 1, y, 27);
    y = 5.6;
    textAt(0, y, QStringLiteral(u"ขอรับรองว่า สินค้าตามใบขนสินค้าขาออกเลขที่"));
    DispLine(hdr(QStringLiteral("decno")), 6.6, y, 10);
    textAt(10.2, y, QStringLiteral(u"บัญชีราคาสินค้าเลขที่"));
    DispLine(mInvNoList, 13.5, y, 19.8);
    textAt(20, y, QStringLiteral(u"ลงวันที่"));
    DispLine(mInvDateList, 21.1, y, 23.8);
    textAt(24, y, QStringLiteral(u"ซึ่งได้รับการบรรจุเข้า"));

    y = 6.3;
    vp.rectangle(SetX(1.4), SetY(y + 0.1), SetX(1.7), SetY(y + 0.4));
    const qint64 conttype = qint64(Num(hdr(QStringLiteral("conttype"))));
    if (conttype != 0)
        checkMark(y);
    textAt(1.9, y, QStringLiteral(u"คอนเทนเนอร์ ชนิด"));
    if (conttype == 1)
        textAt(4.5, y, QStringLiteral("FCL"));
    else if (conttype == 2)
        textAt(4.5, y, QStringLiteral("LCL"));
    else if (conttype == 3)
        textAt(4.5, y, QStringLiteral("MTY"));
    rule(4.5, 9.8, y);
    textAt(10.2, y, QStringLiteral(u"หมายเลข"));
    fitAt(11.7, y, Str(hdr(QStringLiteral("contno"))), 18);
    rule(11.7, 18, y);
    textAt(18.2, y, QStringLiteral(u"ตามใบกำกับการขนย้ายสินค้า เลขที่"));
    DispLine(hdr(QStringLiteral("goodsno")), 23.2, y, 27);

    y = 7.0;
    vp.rectangle(SetX(1.4), SetY(y + 0.1), SetX(1.7), SetY(y + 0.4));
    if (!Str(hdr(QStringLiteral("carlicense"))).isEmpty() || Str(hdr(QStringLiteral("carflag"))) == QLatin1String("1"))
        checkMark(y);
    textAt(1.9, y, QStringLiteral(u"รถยนต์"));
    textAt(3, y, QStringLiteral(u"ประเภท"));
    fitAt(4.3, y, Str(hdr(QStringLiteral("cartype"))), 10.1);
    rule(4.3, 10.1, y);
    textAt(10.2, y, QStringLiteral(u"เลขทะเบียน"));
    fitAt(11.9, y, Str(hdr(QStringLiteral("carlicense"))), 15);
    rule(11.9, 15, y);
    textAt(15.1, y, QStringLiteral(u"จังหวัด"));
    if (!f.province.isEmpty())
        fitAt(16.2, y, f.province, 20.6);
    rule(16.2, 20.6, y);

    y = 7.7;
    textAt(0, y, QStringLiteral(u"เพื่อส่งออกทางท่า"));
    if (!f.port.isEmpty())
        fitAt(2.6, y, f.port, 12.5);
    rule(2.6, 12.5, y);
    textAt(12.7, y, QStringLiteral(u"โดยยานพาหนะ"));
    if (!f.transport.isEmpty())
        fitAt(15.1, y, f.transport, 22.3);
    rule(15.1, 22.3, y);
    textAt(22.5, y, QStringLiteral(u"เที่ยวเรือ/บิน"));
    const QString voy = Str(hdr(QStringLiteral("voy")));
    fitAt(24.3, y, voy.isEmpty() ? Str(hdr(QStringLiteral("flightno"))) : voy, 27);
    rule(24.3, 27, y);

    y = 8.4;
    textAt(0, y, QStringLiteral(u"ได้ส่งออกจริง เพียงจำนวนหีบห่อ"));
    DispLine(FormatNumber(Num(hdr(QStringLiteral("totnumpack"))), 0, 0) + QLatin1Char(' ')
                 + Str(hdr(QStringLiteral("totunitpack"))),
             4.6, y, 10);
    textAt(10.2, y, QStringLiteral(u"รวมเป็นมูลค่าการส่งออกจริง ราคา FOB"));
    if (f.hdecFound) {
        // The foreign amount stands at 18.5 on the same rule and the next caption at 22.
        DispLine(f.fobText, 15.9, y, 22, f.foreignText.isEmpty() ? 22 : 18.5);
        if (!f.foreignText.isEmpty())
            fitBox(f.foreignText, 18.5, y, 4, QStringLiteral("1cm"), 22 - 18.5);
        box(QStringLiteral(u"บาท  โดยมีรายการดังต่อไปนี้"), 22, y, QStringLiteral("4 cm"), QStringLiteral("1cm"));
    }
    if (!f.rateLine.isEmpty())
        textAt(22, y + 0.4, f.rateLine);

    // Grid of the line table.
    vp.rectangle(SetX(0), SetY(9.4), SetX(27.2), SetY(17.5));
    vp.line(SetX(1.7), SetY(10.2), SetX(27.2), SetY(10.2));
    vp.line(SetX(0), SetY(11.0), SetX(27.2), SetY(11.0));
    vp.line(SetX(1.7), SetY(9.4), SetX(1.7), SetY(17.5));
    for (int k : {1, 2, 3, 5, 6, 7})
        vp.line(SetX(1.7 + k * 3.19), SetY(10.2), SetX(1.7 + k * 3.19), SetY(17.5));
    vp.line(SetX(1.7 + 4 * 3.19), SetY(9.4), SetX(1.7 + 4 * 3.19), SetY(17.5));
    vp.setTextAlign(1);
    const QString group = platform::CmText(4 * 3.19);
    box(QStringLiteral(u"รายการสินค้าส่งออกจริง"), 1.7, 9.6, group, QStringLiteral("1cm"));
    box(QStringLiteral(u"รายการสินค้าไม่ได้ส่งออก"), 1.7 + 4 * 3.19, 9.6, group, QStringLiteral("1cm"));
    box(QStringLiteral(u"ลำดับที่"), 0, 9.9, QStringLiteral("1.7cm"), QStringLiteral("1cm"));
    const QString heads[] = {QStringLiteral(u"น้ำหนัก"), QStringLiteral(u"ปริมาณ"), QStringLiteral(u"จำนวนหีบห่อ"),
                             QStringLiteral(u"ราคา FOB เงินบาท")};
    for (int k = 0; k < 8; ++k)
        box(heads[k % 4], 1.7 + k * 3.19, 10.3, platform::CmText(3.19), QStringLiteral("1cm"));
    vp.line(SetX(0), SetY(16.2), SetX(27.2), SetY(16.2));
    box(QStringLiteral(u"รวม/ยกไป"), 0, 16.3, platform::CmText(1.7), QStringLiteral("1cm"));
    vp.setTextAlign(0);

    // Signature block and send record.
    textAt(14, 18.4, QStringLiteral(u"(ลายมือชื่อผู้ส่งของออก/ตัวแทนออกของ) ") + QString(67, QLatin1Char('.')));
    textAt(14, 19, QStringLiteral(u"วันที่ยื่น ") + QString(37, QLatin1Char('.')));
    if (f.footer) {
        box(f.sendRecord, 0.3, 18.4, QStringLiteral("10.5cm"), QStringLiteral("2cm"), true);
        box(f.sendDate, 16, 18.9, QStringLiteral("10.5cm"), QStringLiteral("2cm"), true);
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

void ShortShipmentForm::PrnSum()
{
    Step(kProcSum, kLineSum, [&] {
        vp.setTextAlign(2);
        const QString w = platform::CmText(mColWidth);
        auto col = [&](int k) { return mColX + k * mColWidth; };
        const QVector<UnitTotal>* lists[] = {&mWeightUnits, &mQtyUnits, &mPackUnits};
        for (int k = 0; k < 3; ++k) {
            vp.setLineSpacing(50);
            box(unitText(*lists[k], true, k == 2 ? 0 : 3), col(k), 16.3, w, QStringLiteral("3cm"), true);
            vp.setLineSpacing(100);
        }
        fitBox(Money(mFobExp), col(3), 16.3, mColWidth, QStringLiteral("1cm"));
        if (foreignCurrency() && mExchRate != 0 && mFobExp != 0)
            fitBox(QStringLiteral("(") + mCurrency + QLatin1Char(' ') + Money(mFobExpF) + QLatin1Char(')'), col(3),
                   16.8, mColWidth, QStringLiteral("1cm"));
        for (int k = 0; k < 3; ++k) {
            vp.setLineSpacing(50);
            box(unitText(*lists[k], false, k == 2 ? 0 : 3), col(4 + k), 16.3, w, QStringLiteral("3cm"), k != 2);
            vp.setLineSpacing(100);
        }
        if (chkfob_vf)
            fitBox(mLineCurr + QStringLiteral("  ") + Money(mFobNotExpF), col(7), 16.3 - 0.15, mColWidth,
                   QStringLiteral("3cm"));
        fitBox(Money(mFobNotExp), col(7), 16.3 + mFobShift, mColWidth, QStringLiteral("1cm"));
    });
}

void ShortShipmentForm::DoDocument()
{
    mFobShift = chkfob_vf ? 0.15 : 0;
    vp.setOrientation(platform::Orientation::Landscape);
    vp.setPaper(platform::paper::A4);
    vp.setMargins(0, 0, 0, 0);
    vp.startDoc(mCountedPages == 0 && !keepCountingPass ? platform::PageCanvas::CountOnly
                                                        : platform::PageCanvas::Mode::Normal);
    mFrame.reset();
    warnings.clear();
    const bool counting = mCountedPages == 0;
    // The lines and their export declaration lines, read once per composition.
    mLines = platform::Recordset();
    mItems.clear();
    Step(kProcDoc, kLineLines, [&] {
        mLines = Own().Query(QStringLiteral("select * from short_det where transno=? order by decline"), {mTransno});
        platform::Recordset d =
            Export().Query(QStringLiteral("select d.* from ddec d, hdec h where h.refno=d.refno and h.dec_no=?"),
                           {Str(hdr(QStringLiteral("decno")))});
        for (; !d.IsEOF(); d.MoveNext()) {
            const qint64 item = qint64(Num(d.Field(QStringLiteral("item"))));
            if (!mItems.contains(item))
                mItems.insert(item, RowOf(d));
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
    PrnHdr();
    vp.setFontSize(12);
    mColX = 1.5;
    mColWidth = 3.19;
    mRowY = 11.0;
    mFobExp = mFobExpF = mFobNotExp = mFobNotExpF = 0;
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
    const QString w = platform::CmText(mColWidth);
    auto col = [&](int k) { return mColX + k * mColWidth; };
    for (mLines.MoveFirst(); !mLines.IsEOF(); mLines.MoveNext()) {
        Step(kProcDoc, kLineRow, [&] {
            if (mRowY >= 16.0) {
                PrnSum();
                vp.newPage();
                PrnHdr();
                vp.setFontSize(12);
                mRowY = 11.0;
            }
            const auto L = [&](const char* c) { return mLines.Field(QLatin1String(c)); };
            vp.setTextAlign(1);
            box(QString::number(qint64(Num(L("decline")))), 0, mRowY, QStringLiteral("1.7cm"), QStringLiteral("1cm"));
            vp.setTextAlign(2);
            const double wt = Num(L("weight")), qty = Num(L("decl_qty")), pk = Num(L("num_pack"));
            const double fb = Num(L("fob_vb")), ff = Num(L("fob_vf"));
            const QString wu = Str(L("weightu")), qu = Trim(L("decl_qtyu")), pu = Trim(L("unit_pack"));
            fitBox(WeightText(wt) + QLatin1Char(' ') + wu, col(0), mRowY, mColWidth, QStringLiteral("1cm"));
            fitBox(WeightText(qty) + QLatin1Char(' ') + qu, col(1), mRowY, mColWidth, QStringLiteral("1cm"));
            fitBox(FormatNumber(pk, 0, 0) + QLatin1Char(' ') + pu, col(2), mRowY, mColWidth, QStringLiteral("1cm"));
            fitBox(Money(fb), col(3), mRowY, mColWidth, QStringLiteral("1cm"));
            const bool foreign = foreignCurrency();
            if (foreign)
                fitBox(QStringLiteral("(") + mCurrency + QLatin1Char(' ') + Money(ff) + QLatin1Char(')'), col(3),
                       mRowY + 0.5, mColWidth, QStringLiteral("1cm"));
            int freeFlag = 0;
            const auto it = mItems.constFind(qint64(Num(L("decline"))));
            if (it != mItems.constEnd()) {
                const auto& d = *it;
                auto declared = [&](const char* one, const char* plain) {
                    const QVariant v = d.value(QLatin1String(one));
                    return platform::IsNull(v) ? Num(d.value(QLatin1String(plain))) : Num(v);
                };
                freeFlag = int(Num(d.value(QStringLiteral("free_c"))));
                const bool fobOne = !platform::IsNull(d.value(QStringLiteral("fob_vb1")));
                const double nW = declared("weight1", "weight") - wt;
                const double nQ = declared("qty1", "qty") - qty;
                const double nP = declared("num_pack1", "num_pack") - pk;
                const double nB = declared("fob_vb1", "fob_vb") - fb;
                const double nF = Num(d.value(fobOne ? QStringLiteral("fob_vf1") : QStringLiteral("fob_vf"))) - ff;
                fitBox(WeightText(nW) + QLatin1Char(' ') + wu, col(4), mRowY, mColWidth, QStringLiteral("1cm"));
                fitBox(WeightText(nQ) + QLatin1Char(' ') + qu, col(5), mRowY, mColWidth, QStringLiteral("1cm"));
                fitBox(FormatNumber(nP, 0, 0) + QLatin1Char(' ') + pu, col(6), mRowY, mColWidth, QStringLiteral("1cm"));
                if (counting) {
                    addUnit(mWeightUnits, Str(L("weightu")), wt, nW);
                    addUnit(mQtyUnits, Str(L("decl_qtyu")), qty, nQ);
                    addUnit(mPackUnits, Str(L("unit_pack")), pk, nP);
                }
                if (chkfob_vf) {
                    mLineCurr = Str(d.value(QStringLiteral("curr_code")));
                    fitBox(mLineCurr + QStringLiteral("  ") + Money(nF), col(7), mRowY - mFobShift, mColWidth,
                           QStringLiteral("3cm"));
                }
                fitBox(Money(nB), col(7), mRowY + mFobShift, mColWidth, QStringLiteral("1cm"));
                mFobNotExp += nB;
                mFobNotExpF += nF;
            }
            if (Check1 || freeFlag == 0) {
                mFobExp += fb;
                mFobExpF += ff;
            }
            mRowY += MyFunc::SRound(chkfob_vf ? 0.7 : 0.5, 1);
            if (foreign) {
                DispLine(QStringLiteral(" "), 27.2, mRowY, 0);
                mRowY += 0.5;
            } else {
                DispLine(QStringLiteral(" "), 27.2, mRowY - 0.5, 0);
            }
        });
    }
    PrnSum();
    vp.endDoc();
}

}  // namespace reports
