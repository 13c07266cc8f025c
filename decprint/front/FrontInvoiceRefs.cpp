// The right-hand column of the front page: Ref. No., privileges, document and declaration type,
// transport document, invoice numbers; then the customs messages, the declaration number and
// its barcode.
#include "core/MyFunc.h"
#include "decprint/front/FrontSections.h"
#include "decprint/front/FrontSupport.h"
#include "decprint/Placement.h"
#include "decprint/clsCode128.h"
#include "platform/PageCanvas.h"

#include <QDate>
#include <algorithm>

using namespace decprint::front;
using MyFunc::dfStr;
using platform::PageLength;

namespace decprint {

namespace {

bool hasCount(const PageContext& w, const QString& sql, const QVariant& refno)
{
    const platform::Recordset r = QExport(w, sql, {refno});
    return !r.IsEOF() && Num(r, QStringLiteral("countitem")) > 0;
}

// How far apart the lines of the right-hand column stand (declaration type, transport document,
// incentive id, invoice list): a little closer than a line, so that with all of them the invoice
// list still ends clear of the rule under the column.
constexpr double kColumnPitch = 0.37;

// The transport-document box (AWB, B/L, factory or air waybill number); returns how far the
// column goes down after it: its lines and then the column's pitch.
double transportBox(const PageContext& w, double curY, const QString& text, const QString& height)
{
    Spacing(w, 50);
    Box(w, text, 12, curY, QStringLiteral("8.8cm"), height, true);
    const double h = BoxHeightCm(w, text, 12, curY, QStringLiteral("8.8cm"), height, true);
    const double line = BoxHeightCm(w, QStringLiteral("X"), 12, curY, QStringLiteral("8.8cm"), height, true);
    Spacing(w, 100);
    return h - line + kColumnPitch;
}

// The invoice list as the box on page 1 holds it when the list goes on in the memo: the longest
// run of whole invoice numbers (cut after a comma) whose box is no higher than `heightCm`, and at
// least the first line's worth.
QString invoiceListInBox(const PageContext& w, double curY, double heightCm)
{
    const QString& list = w.memo.mInvList;
    auto heightOf = [&](qsizetype n) {
        return BoxHeightCm(w, list.left(n), 12, curY, QStringLiteral("8.8cm"), QStringLiteral("0cm"), true);
    };
    if (heightOf(list.size()) <= heightCm + 1e-6)
        return list;
    QList<qsizetype> cuts;  // lengths that end before a comma
    for (qsizetype i = list.indexOf(QLatin1Char(',')); i >= 0; i = list.indexOf(QLatin1Char(','), i + 1))
        cuts << i;
    if (cuts.isEmpty())
        return list;
    const double oneLine = heightOf(cuts.first());
    const double room = std::max(heightCm, oneLine);
    qsizetype lo = 0, hi = cuts.size() - 1;  // cuts[lo] fits; find the last that does
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (heightOf(cuts[mid]) <= room + 1e-6)
            lo = mid;
        else
            hi = mid - 1;
    }
    return list.left(cuts[lo]);
}

}  // namespace

InvoiceRefs FrontInvoiceRefs(const FrontPageContext& w)
{
    InvoiceRefs refs;
    QString invDocType;
    const QString P = procDoc();
    const bool customs = w.opt.bCustomsLayout;
    QVariant refno;
    Trap(w, P, [&] { refno = Fld(w, QStringLiteral("refno")); });
    // 1. privileges
    bool privilege = false;
    Trap(w, P, [&] {
        privilege =
            hasCount(w,
                     QStringLiteral("select count(item) as countitem from ddec where refno=? and "
                                    "(compen='Y' or boif='Y' or bondf='Y' or reimp='Y' or m19='Y' or reexp='Y')"),
                     refno);
    });
    if (!privilege)
        Trap(w, P, [&] {
            privilege =
                hasCount(w,
                         QStringLiteral("select count(item) as countitem from inv_det where refno=? and "
                                        "((epz=-1 and epz is not null) or (freezone=-1 and freezone is not null))"),
                         refno);
        });
    // 2. Ref. No.
    Bold(w, true);
    Size(w, 16);
    Trap(w, P, [&] { At(w, 13.42, 1.6, Str(w, QStringLiteral("refno"))); });
    Size(w, w.opt.mFontSize);
    Bold(w, false);
    // 3. privilege line
    Trap(w, P,
         [&] { At(w, 12, 2.1, privilege ? QStringLiteral(u"ใช้สิทธิประโยชน์") : QStringLiteral(u"ไม่ใช้สิทธิประโยชน์")); });
    Size(w, w.opt.mFontSize);
    // 4. invoices present
    Trap(w, P, [&] {
        w.front.bHasInvoice = !QExport(w, QStringLiteral("select refno from invoice where refno=?"), {refno}).IsEOF();
    });
    // 5. invoice header
    Trap(w, P, [&] {
        const platform::Recordset h = QExport(
            w,
            QStringLiteral("select doctype,usesignnet,forinchgcurr,packchgcurr,landingchgcurr,othchgcurr,soldcode,"
                           "deliterm,deli_port from inv_hdr where refno=?"),
            {refno});
        if (h.IsEOF())
            return;
        if (!w.front.bHasInvoice) {
            w.front.mForInChgCurr = Str(h, QStringLiteral("forinchgcurr"));
            w.front.mPackChgCurr = Str(h, QStringLiteral("packchgcurr"));
            w.front.mLandingChgCurr = Str(h, QStringLiteral("landingchgcurr"));
            w.front.mOthChgCurr = Str(h, QStringLiteral("othchgcurr"));
        }
        invDocType = Str(h, QStringLiteral("doctype"));
        if (!customs) {
            Trap(w, P, [&] {
                const platform::Recordset d =
                    QExport(w, QStringLiteral("select * from dectype where dectypecode=?"), {invDocType});
                if (!d.IsEOF())
                    At(w, 12, 2.5,
                       w.opt.optDocType ? invDocType + QLatin1Char(' ') + Str(d, QStringLiteral("descr"))
                                        : Str(d, QStringLiteral("descr")));
            });
        }
        const double sign = Num(h, QStringLiteral("usesignnet"));
        refs.usesignnet = sign != 0 ? int(sign) : 0;
        refs.deliTerm = Str(h, QStringLiteral("deliterm"));
        refs.deliPort = Str(h, QStringLiteral("deli_port"));
    });
    // 6. start of the column
    double curY = ((!w.data.mCcCode.isEmpty() || !w.data.mImpCode.isEmpty()) && !customs) ? 3.3 : 2.9;
    // 7. declaration type
    Trap(w, P, [&] {
        const QString decl = Str(w, QStringLiteral("decl"));
        if (decl.isEmpty() || customs || decl.compare(QStringLiteral("EXP"), Qt::CaseInsensitive) == 0)
            return;
        Size(w, w.opt.mFontSize);
        Trap(w, P, [&] {
            const platform::Recordset r = QRef(w, QStringLiteral("select * from rfdct where dec_type=?"), {decl});
            if (r.IsEOF()) {
                Warn(w, QStringLiteral(u"ไม่พบรหัสประเภทใบขน ") + QStringLiteral(u"กรุณาใส่รหัสที่ถูกต้องด้วย"));
                return;
            }
            const QString t = decl + QStringLiteral(" : ") + MyFunc::TrimBlanks(Str(r, QStringLiteral("descrip")));
            AdjFont(w, 12, curY, t, 20.8, false);
            Box(w, t, 12, curY, QStringLiteral("8.8cm"), QStringLiteral("1cm"), true);
        });
        curY += kColumnPitch;
    });
    // 8. transport document
    if (!customs) {
        Trap(w, P, [&] {
            const auto present = [](const QString& s) {
                return !s.isEmpty() && s.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) != 0;
            };
            if (present(w.data.mMawb)) {
                const QString t =
                    QStringLiteral("AWB: ") + w.data.mMawb + QStringLiteral(" (") + w.data.mFblN + QStringLiteral(")");
                curY = MyFunc::SRound(curY + transportBox(w, curY, t, QStringLiteral("0cm")), 2);
            } else if (present(w.data.mFblN)) {
                QString label = invDocType.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("FACTORY NO.")
                                    : QStringLiteral("B/L NO.");
                if (Str(w, QStringLiteral("tran_mode")) == QLatin1String("4"))
                    label = QStringLiteral("AIRWAY BILL No.");
                curY = MyFunc::SRound(curY + transportBox(w, curY, label + w.data.mFblN, QStringLiteral("1cm")), 2);
            }
        });
    }
    // 9. export tax incentive id
    Trap(w, P, [&] {
        const QString id = Str(w, QStringLiteral("EXP_TAX_INCEN_ID"));
        if (!MyFunc::TrimBlanks(id).isEmpty()) {
            At(w, 12, curY, QStringLiteral("Export Tax Incentives ID : ") + id);
            curY += kColumnPitch;
        }
    });
    // 10. invoice list heading
    if (customs) {
        Trap(w, P, [&] { At(w, 12, curY, QStringLiteral(u"บัญชีราคาสินค้า")); });
        curY += 0.4;
    }
    // 11. invoice-number box (never less than one line high)
    Trap(w, P, [&] {
        const bool centre = ExportSetting(QStringLiteral("INVNOCENTER_PRN"), QStringLiteral("N"))
                                    .compare(QStringLiteral("Y"), Qt::CaseInsensitive)
                                == 0
                            && !customs;
        Align(w, centre ? 1 : 0);
    });
    Spacing(w, 50);
    Size(w, w.opt.mFontSize);
    w.front.mInvListTop = curY;
    Trap(w, P, [&] {
        const double height = std::max(4.7 - curY, 0.4);
        // A list that goes on in the memo is cut to what its box holds.
        Box(w, w.front.bInvListToMemo ? invoiceListInBox(w, curY, height) : w.memo.mInvList, 12, curY,
            QStringLiteral("8.8cm"), Cm(height), true);
    });
    refs.y = curY;
    return refs;
}

namespace {

// The declaration number under its barcode (bars from 0.2 to 0.835 cm): its letters' tops a white
// under the bars, their feet a white above the form's number at 1.45 cm.
constexpr double kBarcodeNumberPt = 12;
constexpr double kBarcodeNumberTopCm = 0.73;

// "dd-mm-<Buddhist year> hh:mm:ss " of a message row.
QString messageStamp(const platform::Recordset& r)
{
    const QString code = Str(r, QStringLiteral("doctype"));
    const QString audit = Str(r, QStringLiteral("audittime"));
    const bool xdca = code.compare(QStringLiteral("XDCA"), Qt::CaseInsensitive) == 0
                      || code.compare(QStringLiteral("XCDA"), Qt::CaseInsensitive) == 0;
    if (xdca || audit.isEmpty())
        return MyFunc::FormatDateBud2(r.Field(QStringLiteral("date_tran"))) + QLatin1Char(' ')
               + Str(r, QStringLiteral("time_tran")) + QLatin1Char(' ');
    const QString dd = audit.mid(8, 2), mm = audit.mid(5, 2), yyyy = audit.left(4);
    const QString t = MyFunc::TrimBlanks(audit.mid(11)).left(8);
    const QDate d(yyyy.toInt(), mm.toInt(), dd.toInt());
    bool okY = false, okM = false, okD = false;
    yyyy.toInt(&okY);
    mm.toInt(&okM);
    dd.toInt(&okD);
    if (okY && okM && okD && d.isValid())
        return MyFunc::FormatDateBud2(QVariant(d)) + QLatin1Char(' ') + t + QLatin1Char(' ');
    return dd + QLatin1Char('-') + mm + QLatin1Char('-') + yyyy + QLatin1Char(' ') + t + QLatin1Char(' ');
}

}  // namespace

DeclNumber FrontDeclNo(const FrontPageContext& w)
{
    const QString P = procDoc();
    // 1. message lines
    QString resp;
    Trap(w, P, [&] {
        const platform::Recordset r =
            QExport(w,
                    QStringLiteral("select doctype,mess1,date_tran,time_tran,audittime from response where refno=? and "
                                   "(doctype='XDCA' or doctype='XCDA' or doctype='PMTA' or doctype='GCLD') and "
                                   "dec_no>='0' order by date_tran,time_tran"),
                    {Fld(w, QStringLiteral("refno"))});
        const int n = r.RecordCount();
        int i = 0;
        platform::Recordset rows = r;
        while (i < n) {
            rows.Move(i);
            const QString mess = Str(rows, QStringLiteral("mess1"));
            if (mess.isEmpty()) {
                ++i;
                continue;
            }
            if (!resp.isEmpty())
                resp += QStringLiteral("\r\n");
            resp += messageStamp(rows) + MyFunc::TrimBlanks(mess);
            ++i;
            while (i < n) {
                rows.Move(i);
                if (Str(rows, QStringLiteral("mess1")).compare(mess, Qt::CaseInsensitive) != 0)
                    break;
                ++i;
            }
        }
    });
    // 2. message box: at half the line height the marks above a line met the letters of the line
    // before it; at 70 % four messages still fit the box
    Spacing(w, 70);
    Trap(w, P, [&] { Box(w, resp, 12, 5.2, QStringLiteral("8.8cm"), QStringLiteral("1.75cm"), true); });
    Spacing(w, 100);
    Align(w, 0);
    // 3. declaration number
    Size(w, 18);
    w.front.mDeclNo.clear();
    DeclNumber result;
    Trap(w, P, [&] {
        const QVariant v = Fld(w, QStringLiteral("dec_no"));
        const QString no = dfStr(v);
        if (platform::IsNull(v) || no.isEmpty() || no == QLatin1String("0"))
            return;
        Bold(w, true);
        w.front.mDeclNo = no;
        At(w, 16.5, 1.91, w.front.mDeclNo);
        Bold(w, false);
        if (!w.opt.optBarCode)
            return;
        // 4. barcode: vector bars, 75 % of the picture's natural size
        const platform::PagePicture pic = clsCode128::BarcodePicture(w.front.mDeclNo, 32);
        if (pic.isNull()) {
            Warn(w, QStringLiteral(u"ไม่พิมพ์บาร์โค้ดเลขที่ใบขน ") + w.front.mDeclNo
                        + QStringLiteral(u" (มีอักษรที่ Code 128 พิมพ์ไม่ได้)"));
        } else {
            w.vp->picture(pic, PageLength::parse(SetPosX(w, 17)), PageLength::parse(SetPosY(w, 0.2)),
                          PageLength::percent(75), PageLength::percent(75));
            result.barcodeDrawn = true;
            // The number centred under the bars, in the white between them and the form's number
            // ("กศก. 101/1") and sheet counter under them.
            const double barsCm = pic.naturalWidthPx() * 0.75 * 15 / 1440.0 * 2.54;
            Size(w, kBarcodeNumberPt);
            Align(w, 1);
            Box(w, w.front.mDeclNo.left(4) + QLatin1Char(' ') + w.front.mDeclNo.mid(4), 17, kBarcodeNumberTopCm,
                Cm(barsCm), QStringLiteral("0.6cm"), false);
            Align(w, 0);
        }
        Size(w, 18);
    });
    Bold(w, false);
    Size(w, w.opt.mFontSize);
    return result;
}

}  // namespace decprint
