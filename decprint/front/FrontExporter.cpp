// The exporter block and the broker heading of the declaration's front page.
#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "decprint/front/FrontSections.h"
#include "decprint/front/FrontSupport.h"
#include "decprint/items/ItemBlock.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "platform/PageCanvas.h"
#include "platform/TextFit.h"

using namespace decprint::front;
using MyFunc::dfStr;

namespace decprint {

namespace {

// Room of the branch number between its position and the column rule on its right.
constexpr double kBranchWidthCm = 1.4;
// Where the branch's caption starts, and the white a text keeps beside another on its line.
constexpr double kBranchCaptionXCm = 10;
constexpr double kClearBesideCm = 0.15;
// Room of the tax number with its branch on the customs layout, up to the same rule.
constexpr double kTaxBranchWidthCm = 5.3;
// The broker heading's first line on the pre-printed sheet (top of its line, cm on the form),
// and the pitch of its lines there when the counter service's line comes first.
constexpr double kPreprintedHeadTopCm = 0.5;
constexpr double kHeadPitchCm = 0.5;

// The lines of the exporter's names and address, on the form. Each line's ink keeps to its own
// band: the bands meet midway between the foot of one line's ink and the top of the next one's
// (a line whose marks stack over and under its letters, at the full size), each keeping half the
// white between texts; the first band starts under the rule that closes the tax number's cell
// over the names (2.5 on the form).
const double kExporterLines[] = {2.44, 2.84, 3.2, 3.65, 4.05};
constexpr double kBandMeetCm = 0.287;  // under a line's y, where its band meets the band over it
constexpr double kFirstBandTopCm = 2.5 + kInkClearCm;

LineRoom exporterBand(double y)
{
    const int n = int(std::size(kExporterLines));
    int k = 0;
    while (k + 1 < n && kExporterLines[k] < y - 1e-9)
        ++k;
    const double next = k + 1 < n ? kExporterLines[k + 1] : y + 0.4;
    const double top = k == 0 ? kFirstBandTopCm : (kExporterLines[k - 1] + y) / 2 + kBandMeetCm + kInkClearCm / 2;
    return {top, (y + next) / 2 + kBandMeetCm - kInkClearCm / 2};
}

void fitAndPrint(const PageContext& w, double y, const QString& text)
{
    AdjFont(w, 1.5, y, text, 11.75, false);
    FitLine(w, QStringLiteral(u"ผู้ส่งของออก (ชื่อ ที่อยู่ โทรศัพท์)"), 1.5, y, 11.75 - kClearOfRuleCm - 1.5, text,
            exporterBand(y));  // a rule's white left of the column rule at 11.8
}

}  // namespace

void FrontExporter(const FrontPageContext& w)
{
    const QString P = procDoc();
    const bool customs = w.opt.bCustomsLayout;
    QString cm;
    Trap(w, P, [&] { cm = MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("cmcode"))); });
    // 1. product ids
    Trap(w, P, [&] {
        const platform::Recordset r =
            QExport(w, QStringLiteral("select caserial,print_product_idx,CPNY_TYPE from company where cmcode=?"), {cm});
        if (!r.IsEOF() && Num(r, QStringLiteral("print_product_idx")) == 0)
            w.front.bPrintProductIdx = false;
    });
    Size(w, w.opt.mFontSize);
    // 4. compensation and section codes
    if (w.opt.Check7 == 1) {
        Trap(w, P, [&] {
            if (Num(w, QStringLiteral("usecompen")) == 1 && !Str(w, QStringLiteral("cc_code")).isEmpty())
                At(w, 12, customs ? 2.54 : 2.9, QStringLiteral(u"รหัสผู้ขอชดเชย ") + Str(w, QStringLiteral("cc_code")));
        });
        Trap(w, P, [&] {
            if (Num(w, QStringLiteral("Use19")) == 1 && !Str(w, QStringLiteral("imp_code")).isEmpty())
                At(w, 17.2, 2.9,
                   (w.opt.bM19New ? QStringLiteral(u"รหัสมาตรา 29 ") : QStringLiteral(u"รหัส 19 ทวิ "))
                       + Str(w, QStringLiteral("imp_code")));
        });
    }
    Size(w, 16);
    Bold(w, true);
    // 6. cancelled
    Trap(w, P, [&] {
        if (Num(w, QStringLiteral("Cancel")) == -1
            && Str(w, QStringLiteral("rec_stat")).compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0)
            At(w, 15.7, 0.8, QStringLiteral("CANCEL"));
    });
    // 7. tax number and branch
    Trap(w, P, [&] {
        const QString branch = ZeroPad(Fld(w, QStringLiteral("comp_branc")), 6);
        const QString tax = Str(w, QStringLiteral("comp_tax"));
        if (customs) {
            const platform::FittedText f =
                platform::FitText(*w.vp, tax + QStringLiteral(u" สาขา ") + branch, kTaxBranchWidthCm,
                                  platform::StepSizes(w.vp->fontSize(), 8));
            const double size = w.vp->fontSize();
            Size(w, f.points);
            At(w, 6.4, 1.87, f.text);
            Size(w, size);
        } else {
            // The number keeps to its cell, left of the branch's caption: smaller when the face
            // drawn is wider than the form's.
            const double x = w.opt.bPaperA4 ? 6.4 : 7;
            const platform::FittedText t =
                platform::FitText(*w.vp, tax, kBranchCaptionXCm - kClearBesideCm - x, platform::StepSizes(16, 6));
            if (t.cut)
                NoteCut(w, QStringLiteral(u"เลขประจำตัวผู้เสียภาษีอากร"), t.text);
            Size(w, t.points);
            At(w, x, 1.87, t.text);
            Size(w, 12);
            At(w, kBranchCaptionXCm, 1.7, QStringLiteral(u"ลำดับที่สาขา"));
            // The branch number keeps to its place before the column rule: smaller when the
            // face drawn is wider than the form's.
            const platform::FittedText f = platform::FitText(*w.vp, branch, kBranchWidthCm, platform::StepSizes(16, 8));
            Size(w, f.points);
            At(w, 10.4, 1.97, f.text);
        }
    });
    Size(w, w.opt.mFontSize);
    Bold(w, false);
    // 9. customer code
    if (w.opt.bPrintCmcode)
        Trap(w, P, [&] {
            At(w, 1.5, 2, QStringLiteral(u"(รหัสบริษัท ") + Str(w, QStringLiteral("cmcode")) + QStringLiteral(")"));
        });
    // 10. names and address; the names clear of the rule closing the tax-number cell over them
    Trap(w, P, [&] { fitAndPrint(w, 2.44, Str(w, QStringLiteral("engdescr"))); });
    Trap(w, P, [&] {
        const QString prefix = Str(w, QStringLiteral("prefix_th"));
        const QString thai = Str(w, QStringLiteral("thaidescr"));
        fitAndPrint(w, 2.84, prefix.isEmpty() ? thai : prefix + QLatin1Char(' ') + thai);
    });
    Size(w, w.opt.mFontSize);
    Trap(w, P, [&] { fitAndPrint(w, 3.2, Str(w, QStringLiteral("addrl1"))); });
    Size(w, w.opt.mFontSize);
    Trap(w, P, [&] {
        QString tel = MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("TEL")));
        tel = tel.isEmpty() ? QString() : QStringLiteral(u" โทร. ") + tel;
        QString fax = Str(w, QStringLiteral("fax"));
        fax = fax.isEmpty() ? QString() : QStringLiteral(u" โทรสาร : ") + fax;
        const QString addr2 = Str(w, QStringLiteral("addrl2"));
        const QString addr3 = Str(w, QStringLiteral("addrl3"));
        const QString cityZip = Str(w, QStringLiteral("city")) + QLatin1Char(' ') + Str(w, QStringLiteral("zipcode"));
        if (addr3.isEmpty()) {
            const QString line = MyFunc::TrimBlanks((addr2.isEmpty() ? QString() : addr2 + QLatin1Char(' ')) + cityZip);
            fitAndPrint(w, 3.65, line + tel + fax);  // clear of the letters hanging from the line above
        } else {
            fitAndPrint(w, 3.65, addr2);
            const QString line = MyFunc::TrimBlanks(MyFunc::TrimBlanks(addr3) + QLatin1Char(' ') + cityZip);
            fitAndPrint(w, 4.05, line + tel + fax);  // clear of the letters hanging from the line above
        }
    });
    // 11. exporter's AEO reference
    Trap(w, P, [&] {
        const QString aeo = Str(w, QStringLiteral("aeo_refno"));
        if (!aeo.isEmpty() && w.data.mAeoRefnoOption == 1 && w.opt.optPrnAeoRefExporter && w.opt.mPrintAEORefno) {
            w.page.bForceFit = true;
            DispTextBox(w, QStringLiteral(u"ผู้ส่งของออก (ชื่อ ที่อยู่ โทรศัพท์)"),
                        QStringLiteral("AEO Ref.no. ") + MyFunc::TrimBlanks(aeo), 1.5, 4.4, 10.2, 1);
        }
    });
    w.page.bForceFit = false;
    Bold(w, false);
}

void DisplayHeadBroker(const PageContext& w, const QString& text, double x, double y)
{
    const QString P = QStringLiteral("(Form) frmPrintDec1::Sub DisplayHeadBroker");
    double width = 20.3 - x;
    Align(w, 0);
    w.page.bForceFit = true;
    Trap(w, P, [&] {
        if (!w.opt.optBarCode) {
            AdjFont(w, x, y, text, 20.3, false);
            Align(w, 1);
            width = 20.3 - x;
        } else {
            const int s = AdjFont(w, x + 3.3, y, text, 17, true);
            if (s < w.opt.mFontSize) {
                Size(w, w.opt.mFontSize);
                AdjFont(w, x, y, text, 17, false);
                Align(w, 2);
                width = 17 - x;
            } else {
                Align(w, 1);
                width = 20.3 - x;
            }
        }
    });
    w.page.bForceFit = false;
    // One line inside the sheet: smaller down to the least size, cut past that (and named).
    Trap(w, P, [&] {
        const platform::FittedText f = platform::FitText(
            *w.vp, text, width, platform::StepSizes(w.vp->fontSize(), std::min(w.vp->fontSize(), kFitFloorPt)));
        if (f.cut)
            NoteCut(w, QStringLiteral(u"ตัวแทนออกของ"), f.text);
        Size(w, f.points);
        Box(w, f.text, x, y, Cm(width), QStringLiteral("1cm"), false);
    });
    Align(w, 0);
}

void FrontBroker(const FrontPageContext& w)
{
    const QString P = procDoc();
    platform::Recordset cons;
    bool haveCons = false;
    Trap(w, P, [&] {
        cons = QExport(w, QStringLiteral("select * from consedi"));
        haveCons = !cons.IsEOF();
    });
    w.front.mBrokerHead.clear();
    QString brokerTax;
    Trap(w, P, [&] { brokerTax = MyFunc::TrimBlanks(Str(w, QStringLiteral("broker_tax"))); });
    double x = 1.3;
    // 2. gold card
    Trap(w, P, [&] {
        const QVariant level = Fld(w, QStringLiteral("cpny_level"));
        const QString lv = platform::IsNull(level) ? QStringLiteral("N") : MyFunc::dfStr(level);
        if (lv.compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0) {
            Size(w, 16);
            DispTextBox(w, QStringLiteral("GOLD CARD"),
                        QStringLiteral(u"GOLD CARD เลขที่ ") + ZeroPad(Fld(w, QStringLiteral("EXTRA_NO")), 3), 1.3, 0.3,
                        5, 1);
            x = 4.5;
        }
    });
    // On the pre-printed sheet the heading's first line stands inside what a printer prints at
    // the sheet's top (5 mm, as on the later sheets); on plain paper the sheet is drawn lower.
    const bool preprinted = !w.opt.bPaperA4;
    const double counterY = preprinted ? kPreprintedHeadTopCm : 0.3;
    double brokerY = preprinted ? kPreprintedHeadTopCm : 0.2;
    // 4. counter service
    if (core::state().bCounterService && haveCons) {
        Trap(w, P, [&] {
            const QString t = QStringLiteral(u"ชื่อเคาน์เตอร์บริการ ")
                              + MyFunc::TrimBlanks(Str(cons, QStringLiteral("COUNTERSERVICE_NAME")))
                              + QStringLiteral(u" ใบอนุญาตเลขที่ ")
                              + MyFunc::TrimBlanks(Str(cons, QStringLiteral("COUNTERSERVICE_AUTH_NO")))
                              + QStringLiteral(u" เลขประจำตัวผู้เสียภาษีอากร ")
                              + MyFunc::TrimBlanks(Str(cons, QStringLiteral("TAX_NO")));
            Size(w, w.opt.mFontSize);
            Align(w, 0);
            DisplayHeadBroker(w, t, x, counterY);
            // the broker's line under it
            brokerY = preprinted ? counterY + kHeadPitchCm : 0.6;
        });
    }
    // 5. broker
    Trap(w, P, [&] {
        if (w.opt.optPrnBroker
            && (!Str(w, QStringLiteral("broker_tax")).isEmpty() || !Str(w, QStringLiteral("broker_name")).isEmpty())
            && !w.opt.bCustomsLayout) {
            w.front.mBrokerHead = MyFunc::TrimBlanks(Str(w, QStringLiteral("broker_name"))) + QStringLiteral(" (")
                                  + brokerTax + QStringLiteral(")") + QStringLiteral(" Tel. ")
                                  + MyFunc::TrimBlanks(Str(w, QStringLiteral("broker_tel")));
            if (Num(w, QStringLiteral("broker_seq")) != 0 && Str(w, QStringLiteral("aeo_refno")).isEmpty())
                w.front.mBrokerHead += QStringLiteral(u" ตัวแทนออกของลำดับที่ ")
                                       + PlainNumber(Num(w, QStringLiteral("broker_seq")))
                                       + QStringLiteral(u"/ ลูกค้าลำดับที่ ") + PlainNumber(Num(w, QStringLiteral("seq")));
        }
    });
    // 6. shipping company
    if (w.opt.Check3 == 1) {
        Trap(w, P, [&] {
            if (!haveCons)
                throw platform::Error(
                    3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
            w.front.mBrokerHead = MyFunc::TrimBlanks(Str(cons, QStringLiteral("Name"))) + QStringLiteral(" (")
                                  + Str(cons, QStringLiteral("TAX_NO")) + QStringLiteral(")") + QStringLiteral(" Tel. ")
                                  + MyFunc::TrimBlanks(Str(cons, QStringLiteral("TEL")));
        });
    }
    // 7. AEO level
    Trap(w, P, [&] {
        const QString aeo = Str(w, QStringLiteral("aeo_refno"));
        if (!aeo.isEmpty() && w.opt.mPrintAEORefno) {
            if (w.data.mAeoRefnoOption == 1) {
                if (!w.opt.optPrnAeoRefExporter)
                    w.front.mBrokerHead += QStringLiteral(u" ผู้นำของเข้า ผู้ส่งของออก ระดับมาตรฐานเออีโอ");
            } else {
                w.front.mBrokerHead += QStringLiteral(u" ตัวแทนออกของ ระดับมาตรฐานเออีโอ เลขที่ ") + aeo;
            }
        }
    });
    // 8. the broker line
    if (!w.front.mBrokerHead.isEmpty()) {
        Size(w, w.opt.mFontSize);
        Align(w, 0);
        DisplayHeadBroker(w, w.front.mBrokerHead, x, brokerY);
    }
    Size(w, w.opt.mFontSize);
}

}  // namespace decprint
