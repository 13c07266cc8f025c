// The middle rows of the front page's header: clearance card, establishment, permits or broker,
// vessel and departure date; then the fee notice, payments, duty exemption and mode of transport.
#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "decprint/front/FrontSections.h"
#include "decprint/front/FrontSupport.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "platform/PageCanvas.h"

#include <algorithm>

using namespace decprint::front;
using MyFunc::dfStr;
using MyFunc::FormatDateBud2;
using MyFunc::TrimBlanks;

namespace decprint {

namespace {
// The duty exemption's place on the customs layout.
constexpr double kExemptionXCm = 18.6;
constexpr double kExemptionYCm = 8.25;
// The clearance card's line ends left of the column rule beside it.
constexpr double kCardRightCm = 11.6;
// The permits' box: 1.2 cm high, up to the column rule at x 11.3.
constexpr double kPermitBoxWidthCm = 9.8 - kClearOfRuleCm;
constexpr double kPermitBoxHeightCm = 1.2;
// One-line rows, on the form (the drawn A4 sheet stands 0.4 cm under the values' places): the
// clearance card's row from under its caption (its ink ends at 5.21) to the rule at 5.7; the
// vessel's row from under its caption (8.71) to the rule at 9.3, on the customs layout between
// the rules at 7.6 and 8.3 with the caption beside it.
constexpr LineRoom kCardRoom{5.21 + kInkClearCm, 5.7 - kInkClearUnderCm};
constexpr LineRoom kVesselRoom{8.71 + kInkClearCm, 9.3 - kInkClearUnderCm};
constexpr LineRoom kCustomsVesselRoom{7.6 + kInkClearCm, 8.3 - kInkClearUnderCm};
constexpr double kCustomsVesselRuleCm = 11.8;  // the sheet's 11.3 (drawn 0.5 cm left)
// The customs broker's tax number and name end a rule's white left of the column rule at 11.8.
constexpr double kCustomsBrokerWidthCm = 10 - kClearOfRuleCm;
bool isNA(const QString& s) { return s.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) == 0; }
}  // namespace

void FrontClearance(const PageContext& w)
{
    const QString P = procDoc();
    const bool customs = w.opt.bCustomsLayout;
    // 1-2. clearance card
    if (customs) {
        Trap(w, P, [&] {
            if (!isNA(Str(w, QStringLiteral("ccardid"))) && w.opt.optCustCardID)
                At(w, 4.5, 4.9, MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("ccardid"))));
        });
        Trap(w, P, [&] {
            const bool show = !isNA(Str(w, QStringLiteral("ccardname"))) || w.opt.mPrnCCard == 1;
            Size(w, w.opt.mFontSize);
            // left of the column rule beside it, as on the other layouts
            // under the card's number where it stands beside the caption
            LineRoom room = kCardRoom;
            if (!isNA(Str(w, QStringLiteral("ccardid"))) && w.opt.optCustCardID)
                room.top =
                    std::max(room.top, InkFootCm(w, 4.9, MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("ccardid"))))
                                           + kInkClearCm);
            FitLine(w, kCardCaption, 1.5, 5.2, kCardRightCm - 1.5,
                    show ? MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("ccardname"))) : QStringLiteral(" -"), room);
        });
    } else {
        Trap(w, P, [&] {
            const QString id = Str(w, QStringLiteral("ccardid"));
            QString s = TrimBlanks(Str(w, QStringLiteral("ccardname")));
            if (w.data.bUseBroker2) {
                if (!isNA(id) && w.opt.optCustCardID)
                    s += QLatin1Char(' ') + MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("ccardid")));
            } else if (!(isNA(s) && isNA(id))) {
                if (w.opt.optCustCardID) {
                    s += QLatin1Char(' ') + MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("ccardid")));
                    if (!IsNullCol(w, QStringLiteral("ccardexpire")))
                        s += QLatin1Char('/') + FormatDateBud2(Fld(w, QStringLiteral("ccardexpire")));
                }
            } else {
                s = w.opt.mPrnCCard == 1 ? QStringLiteral("N/A") : QStringLiteral("  -");
            }
            Size(w, w.opt.mFontSize);
            FitLine(w, kCardCaption, 1.5, 5.2, kCardRightCm - 1.5, s, kCardRoom);
        });
    }
    double vesselY = 8.75;
    if (!customs) {
        // 3. establishment
        Trap(w, P, [&] {
            const double est = Num(w, QStringLiteral("ESTABLIS_N"));
            if (est == 0)
                return;
            const QString code = ZeroPad(Fld(w, QStringLiteral("ESTABLIS_N")), 4);
            QString name;
            Trap(w, P, [&] {
                const platform::Recordset r =
                    QRef(w, QStringLiteral("select ar_name from rfars where ar_code=?"), {code});
                if (!r.IsEOF())
                    name = TrimBlanks(Str(r, QStringLiteral("ar_name")));
            });
            w.page.bForceFit = true;
            DispTextBox(w, QStringLiteral(u"สถานประกอบการ"), code + QStringLiteral(" : ") + name, 5.2, 5.65,
                        6.6 - kClearOfRuleCm, 1);
            w.page.bForceFit = false;
        });
        // 4. permits
        Trap(w, P, [&] {
            switch (w.opt.optPrintPermitControl) {
            case 1:
                DispTextBox(w, kPermitCaption, Str(w, QStringLiteral("permit1_c")), 1.8, 6.25, 10, 1);
                DispTextBox(w, kPermitCaption, Str(w, QStringLiteral("permit2_c")), 1.8, 6.65, 10, 1);
                break;
            case 2: {
                QString s;
                Trap(w, P, [&] {
                    platform::Recordset r = QExport(
                        w,
                        QStringLiteral("select distinct permitno,permitissue,permitdate from permit where refno=? "
                                       "order by permitno,permitissue,permitdate"),
                        {Fld(w, QStringLiteral("refno"))});
                    for (; !r.IsEOF(); r.MoveNext()) {
                        if (!s.isEmpty())
                            s += QLatin1Char(',');
                        s += QStringLiteral("  ") + TrimBlanks(Str(r, QStringLiteral("permitno"))) + QLatin1Char(' ')
                             + Str(r, QStringLiteral("permitissue"));
                        if (!platform::IsNull(r.Field(QStringLiteral("PERMITDATE"))))
                            s += QLatin1Char(' ') + FormatDateBud2(r.Field(QStringLiteral("PERMITDATE")));
                    }
                });
                // wrapped in its box left of the column rule, smaller and cut past that
                Size(w, w.opt.mFontSize);
                FitBox(w, kPermitCaption, s.trimmed(), 1.5, w.opt.bPaperA4 ? 6.15 : 6.2, kPermitBoxWidthCm,
                       kPermitBoxHeightCm);
                break;
            }
            default: break;
            }
        });
    } else {
        // 5. customs broker
        Trap(w, P, [&] {
            if (Str(w, QStringLiteral("broker_tax")).isEmpty())
                return;
            DispTextBox(w, QStringLiteral(u"ตัวแทนออกของ"),
                        Str(w, QStringLiteral("broker_tax")) + QStringLiteral(u" สาขา ")
                            + ZeroPad(MyFunc::dfNumber(Fld(w, QStringLiteral("broker_brh"))), 6),
                        1.8, 6.15, kCustomsBrokerWidthCm, 1);
            DispTextBox(w, QStringLiteral(u"ตัวแทนออกของ"), Str(w, QStringLiteral("broker_name")), 1.8, 6.6,
                        kCustomsBrokerWidthCm, 1);
        });
        vesselY = 7.7;
    }
    // 6. vessel
    Trap(w, P, [&] {
        QString s = TrimBlanks(MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("ves_name"))));
        if (!customs && !Str(w, QStringLiteral("voy")).isEmpty())
            s += QLatin1Char(' ') + TrimBlanks(Str(w, QStringLiteral("voy")));
        // left of the column's rule: on the customs layout the vessel has its row to the rule at
        // kCustomsVesselRuleCm, elsewhere the departure date's column begins at 6.3
        const double x = customs ? 3.3 : 1.5;
        const double right = (customs ? kCustomsVesselRuleCm : 6.3) - kClearOfRuleCm;
        AdjFont(w, x, vesselY, s, right, false);
        FitLine(w, QStringLiteral(u"ชื่อยานพาหนะ"), x, vesselY, right - x, s, customs ? kCustomsVesselRoom : kVesselRoom);
    });
    Size(w, w.opt.mFontSize);
    // 7. departure date
    Trap(w, P, [&] { At(w, 7.6, 8.75, FormatDateBud2(Fld(w, QStringLiteral("depar_date")))); });
}

QString TransportModeText(const QString& code)
{
    static const char16_t* const texts[] = {u"เรือ",
                                            u"รถไฟ",
                                            u"รถยนต์, คนเดินทางบก",
                                            u"เครื่องบิน",
                                            u"ไปรษณีย์",
                                            nullptr,
                                            u"ทางท่อขนส่งทางบก, ทางสายส่งไฟฟ้า",
                                            u"ทางเรือที่เข้าออกด่านศุลกากรทางบก, เรือเล็กทางทะเล, ทางสายส่งไฟฟ้า",
                                            u"ทางผู้โดยสารนำพาขึ้นอากาศยาน"};
    if (code.size() == 1 && code[0] >= QLatin1Char('1') && code[0] <= QLatin1Char('9')) {
        const char16_t* t = texts[code[0].unicode() - '1'];
        if (t)
            return QString::fromUtf16(t);
    }
    return QStringLiteral(u"ส่งออกทาง ไม่ถูกต้อง");
}

namespace {

// "number / date[ time]" of a payment, or "" when nothing of it is printed.
QString paymentText(const PageContext& w, const QString& noCol, const QString& dateCol, const QString& timeCol)
{
    const bool customs = w.opt.bCustomsLayout;
    const QString no = Str(w, noCol);
    if (!no.isEmpty()) {
        QString t = TrimBlanks(no) + QStringLiteral(" / ") + FormatDateBud2(Fld(w, dateCol));
        if (!customs)
            t += QLatin1Char(' ') + Str(w, timeCol);
        return t;
    }
    if (customs)
        return QString();
    return FormatDateBud2(Fld(w, dateCol)) + QLatin1Char(' ') + Str(w, timeCol);
}

}  // namespace

void FrontPayment(const PageContext& w)
{
    const QString P = procDoc();
    const bool customs = w.opt.bCustomsLayout;
    // 1. fee notice
    Trap(w, P, [&] {
        if (Num(w, QStringLiteral("total_tax")) + Num(w, QStringLiteral("deposit")) == 0
            || Num(w, QStringLiteral("PAYFEE1")) == 0)
            return;
        Align(w, 0);
        Spacing(w, 60);
        const QString t = QStringLiteral(u"ใบขนสินค้าฉบับนี้ส่งชำระค่าธรรมเนียมการผ่านพิธีการศุลกากร ")
                          + PlainNumber(Num(w, QStringLiteral("PayFee1Amnt"))) + QStringLiteral(u" บาท ทางอิเล็กทรอนิกส์");
        Box(w, t, 14.8, w.opt.mFontSize > 11 ? 8.1 : 8.2, Cm(5.7), QStringLiteral("1cm"), true);
        Spacing(w, 100);
        Align(w, 0);
    });
    Spacing(w, 100);
    // 2. payments or the declaration date
    Trap(w, P, [&] {
        const bool first =
            !Str(w, QStringLiteral("payment_no")).isEmpty() || !IsNullCol(w, QStringLiteral("payment_d"));
        if (first) {
            const QString t1 = paymentText(w, QStringLiteral("payment_no"), QStringLiteral("payment_d"),
                                           QStringLiteral("payment_time"));
            if (!(customs && t1.isEmpty()))
                At(w, 11.9, 8.75, t1);
            Trap(w, P, [&] {
                if (Str(w, QStringLiteral("payment_no2")).isEmpty() && IsNullCol(w, QStringLiteral("payment_d2")))
                    return;
                const QString t2 = paymentText(w, QStringLiteral("payment_no2"), QStringLiteral("payment_d2"),
                                               QStringLiteral("payment_time2"));
                if (!(customs && t2.isEmpty()))
                    At(w, 16.3, 8.75, t2);
            });
        } else if (core::state().bPrintDeclareDate && !customs && !IsNullCol(w, QStringLiteral("date_t"))) {
            At(w, 12, 8.75, FormatDateBud2(Fld(w, QStringLiteral("date_t"))));
        }
    });
    // 3. duty exemption: in the payments' row, on the line of its caption, at the row's right end
    // (the payment numbers take the line under it)
    if (customs)
        Trap(w, P, [&] {
            if (Num(w, QStringLiteral("duty_amt")) == 0)
                At(w, kExemptionXCm, kExemptionYCm, QStringLiteral(u"ยกเว้นอากร"));
        });
    // 4. mode of transport
    Trap(w, P, [&] {
        const QString t = TransportModeText(Str(w, QStringLiteral("tran_mode")));
        Align(w, 0);
        DispTextBox(w, QStringLiteral(u"ส่งออกโดยทาง"), t, 1.5, customs ? 8.7 : 9.8, 4.8, 2);
    });
    Size(w, w.opt.mFontSize);
}

}  // namespace decprint
