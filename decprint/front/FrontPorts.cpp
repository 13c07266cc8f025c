// Ports, countries, duty amounts and the packages line of the front page; then the exchange-rate
// lines and the job stamp.
#include "core/MyFunc.h"
#include "decprint/front/FrontSections.h"
#include "decprint/front/FrontSupport.h"
#include "decprint/Placement.h"
#include "decprint/ValueFit.h"
#include "platform/Clock.h"
#include "platform/PageCanvas.h"

#include <algorithm>

using namespace decprint::front;
using MyFunc::dfStr;
using MyFunc::TrimBlanks;

namespace decprint {

namespace {
// A port's name on one line left of its code at x 11.1, a word space clear of it.
constexpr double kPortBesideCodeCm = 11.1 - 0.25 - 6.6;
}  // namespace

namespace {
// The room of a port name in the ports' row: one line, or down to the rule under the row.
constexpr double kOneLineCm = 0.46;
constexpr double kPortRoomCm = 0.8;
// A country's name: below the row's caption, down to the rule under the row (where the ports'
// room ends), left of its code.
constexpr double kCountryTopCm = 9.75;
constexpr double kCountryRoomCm = 9.65 + kPortRoomCm - kCountryTopCm;
// The ports of loading and of release one over the other on one line each, on the form (the
// drawn A4 sheet stands 0.4 cm under the values' places): from under the row's caption (its ink
// ends at 9.71) to the rule under the row at 10.6, shared halfway.
constexpr double kPortsTopCm = 9.71 + kInkClearCm;
constexpr double kPortsFootCm = 10.6 - kInkClearUnderCm;
constexpr double kPortsMeetCm = (kPortsTopCm + kPortsFootCm) / 2;
constexpr LineRoom kLoadPortRoom{kPortsTopCm, kPortsMeetCm - kInkClearCm / 2};
constexpr LineRoom kReleasePortRoom{kPortsMeetCm + kInkClearCm / 2, kPortsFootCm};
}  // namespace

namespace {

QString portName(const PageContext& w, const QVariant& code)
{
    if (platform::IsNull(code))
        return QString();
    const platform::Recordset r = QRef(w, QStringLiteral("select * from rfars where ar_code=?"), {code});
    return r.IsEOF() ? QString() : TrimBlanks(Str(r, QStringLiteral("ar_name")));
}

// The release row follows the loading port: the switch is on, or both codes are there and differ.
bool releaseRow(const PageContext& w)
{
    const bool on = ExportSetting(QStringLiteral("RELEPORT_PRN"), QStringLiteral("Y"))
                        .compare(QStringLiteral("Y"), Qt::CaseInsensitive)
                    == 0;
    if (on)
        return true;
    if (IsNullCol(w, QStringLiteral("rele_port")) || IsNullCol(w, QStringLiteral("load_port")))
        return false;
    return Str(w, QStringLiteral("rele_port")).compare(Str(w, QStringLiteral("load_port")), Qt::CaseInsensitive) != 0;
}

void country(const PageContext& w, const QString& col, const QString& caption, double boxX, double codeX)
{
    const QVariant code = Fld(w, col);
    if (platform::IsNull(code))
        return;
    QString name;
    const platform::Recordset r =
        QRef(w, QStringLiteral("select iso_code,coun_name from rficc where iso_code=?"), {code});
    if (!r.IsEOF())
        name = Str(r, QStringLiteral("coun_name"));
    Spacing(w, 50);
    FitBox(w, caption, name, boxX, kCountryTopCm, codeX - kClearOfRuleCm - boxX, kCountryRoomCm);
    Spacing(w, 100);
    Size(w, w.opt.mFontSize);
    At(w, codeX, kCountryTopCm, dfStr(code));
}

}  // namespace

void FrontPorts(const FrontPageContext& w)
{
    const QString P = procDoc();
    const bool customs = w.opt.bCustomsLayout;
    const bool a4 = w.opt.bPaperA4;
    // 2. port of release on the customs layout
    if (customs)
        Trap(w, P, [&] {
            const QString name = portName(w, Fld(w, QStringLiteral("rele_port")));
            Spacing(w, 50);
            FitBox(w, QStringLiteral(u"ท่าหรือที่ตรวจปล่อยของ"), name, 1.5, 9.65, 4.3 - kClearOfRuleCm,
                   kPortRoomCm);  // over the rule under the row
            Spacing(w, 100);
            Size(w, w.opt.mFontSize);
            At(w, 5.8, 9.65, MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("rele_port"))));
        });
    // 3. port of loading
    Trap(w, P, [&] {
        const QString name = portName(w, Fld(w, QStringLiteral("load_port")));
        const QString loadCaption = customs ? QStringLiteral(u"ท่าหรือที่รับบรรทุกของ") : QStringLiteral(u"ท่าหรือที่ส่งของออก");
        if (!customs && releaseRow(w)) {
            w.page.bForceFit = true;
            AdjFont(w, 6.6, 9.65, name, 11, false);
            w.page.bForceFit = false;
            // one line, over the port of release under it
            FitLine(w, loadCaption, 6.6, 9.65, kPortBesideCodeCm, name, kLoadPortRoom);
            Size(w, w.opt.mFontSize);
        } else {
            Spacing(w, 50);
            FitBox(w, loadCaption, name, 6.6, 9.65, 4.4, kPortRoomCm);  // over the rule under the row
            Spacing(w, 100);
        }
        Size(w, w.opt.mFontSize);
        At(w, 11.1, 9.65, MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("load_port"))));
    });
    w.page.bForceFit = false;
    Spacing(w, 100);
    // 4. port of release under the port of loading
    if (!customs)
        Trap(w, P, [&] {
            const QString name = portName(w, Fld(w, QStringLiteral("rele_port")));
            if (!releaseRow(w))
                return;
            AdjFont(w, 6.6, 10, name, 11, false);
            // clear of the port of loading over it and of the rule under the row
            FitLine(w, QStringLiteral(u"ท่าหรือที่ส่งของออก"), 6.6, 10.1, kPortBesideCodeCm, name, kReleasePortRoom);
            Size(w, w.opt.mFontSize);
            At(w, 11.1, 10.05, MyFunc::dfVntToTrimStr(Fld(w, QStringLiteral("rele_port"))));
        });
    Spacing(w, 100);
    // 5-6. countries
    Trap(w, P, [&] { country(w, QStringLiteral("pur_co"), QStringLiteral(u"ขายไปยังประเทศ"), 11.9, 15.5); });
    Trap(w, P, [&] { country(w, QStringLiteral("des_co"), QStringLiteral(u"ประเทศปลายทาง"), 16.1, 20.2); });
    Spacing(w, 100);
    // 7. amounts of the taxes row
    Size(w, w.opt.mFontSize);
    Bold(w, false);
    Align(w, 2);
    Trap(w, P, [&] {
        if (IsNullCol(w, QStringLiteral("duty_amt"))) {
            NoteField(w, QStringLiteral(u"อากรขาออก"), kLeftEmpty);
            return;
        }
        const QString duty = FmtMoney(Num(w, QStringLiteral("duty_amt")));
        Box(w, duty, 11.7, 7.7, QStringLiteral("3.2cm"), QStringLiteral("1cm"), false);
        Box(w, duty, a4 ? 14.7 : 14.45, 7.7, QStringLiteral("3.2cm"), QStringLiteral("1cm"), false);
    });
    Trap(w, P,
         [&] { Box(w, FmtMoney(0), a4 ? 17.5 : 17.4, 7.7, QStringLiteral("3.2cm"), QStringLiteral("1cm"), false); });
    Align(w, 0);
    Size(w, w.opt.mFontSize);
    // 8. packages stated: those declared before a short shipment when that option is on
    double packages = w.data.mTotPack;
    Trap(w, P, [&] {
        if (w.opt.Check2 == 1 && !platform::IsNull(w.data.mTotPack1))
            packages = NumOf(w.data.mTotPack1);
    });
    // package unit name
    QString unit;
    Trap(w, P, [&] {
        const platform::Recordset r =
            QRef(w, QStringLiteral("select g_unitn,g_unitn_s from rfpkg where g_unitc=?"), {w.data.mPackU});
        if (r.IsEOF())
            return;
        const QVariant plural = r.Field(QStringLiteral("g_unitn_s"));
        const QVariant single = r.Field(QStringLiteral("g_unitn"));
        if (packages > 1 && !platform::IsNull(plural) && !dfStr(plural).isEmpty())
            unit = dfStr(plural);
        else if (platform::IsNull(single))
            Warn(w, QStringLiteral(u"ไม่มีชื่อหน่วยหีบห่อของรหัส ") + w.data.mPackU);
        else
            unit = dfStr(single);
    });
    // 9. packages line
    Trap(w, P, [&] {
        QString t = FmtCount(packages) + QLatin1Char(' ') + unit + QStringLiteral("   ");
        if (packages == 0)
            t += QStringLiteral("(ZERO ") + unit + QStringLiteral(" ONLY)");
        else
            t += QLatin1Char('(') + MyFunc::NumToWord(packages, unit, QString()) + QLatin1Char(')');
        Size(w, w.opt.mFontSize);
        Align(w, 6);
        Spacing(w, 50);
        // one line in the middle of the row, clear of the captions over it and the rule under it
        FitBox(w, QStringLiteral(u"จำนวนหีบห่อ"), t, 1.5, (a4 ? 10.8 : 10.4) + 0.5 - kOneLineCm / 2,
               11.3 - kClearOfRuleCm - 1.5,
               kOneLineCm);  // left of the column rule at x 11.3
        w.front.mPackageText = t;
    });
    Align(w, 0);
    Spacing(w, 100);
}

namespace {

class PrintedCurrencies {
public:
    bool has(const QString& code) const { return mList.contains(code, Qt::CaseInsensitive); }
    void add(const QString& code) { mList << code; }

private:
    QStringList mList;
};

// The rate lines of the row under the ports and countries, right of its caption: up to three (two
// on the pre-printed sheet) one over the other from the row's foot up, 0.3 cm apart, at the page's
// size, each printed as it comes. More go in columns side by side on the same lines, each a word space right of the
// widest line of the column before it, printed once all are known: all at one size, smaller down to the least size
// where the row's width runs out, and cut (each named in the warnings) past that; columns of three on the drawn sheets,
// of two on the pre-printed sheet, where a third line reaches into the country names over the row.
class RateColumns {
public:
    RateColumns(const FrontPageContext& page, double foot, int lines)
        : w(page), mRows(w.opt.bPaperA4 ? kMostRows : 2), mColumns(lines > mRows)
    {
        double y = foot;
        for (double& rowY : mRowY) {
            rowY = y;
            y -= 0.3;
        }
    }

    // The next line's place is taken whether its line could be printed or not.
    void next() { ++mSlot; }
    void add(const QString& text)
    {
        while (mLines.size() < mSlot)
            mLines << QString();
        mLines << text;
        if (mColumns || mSlot >= mRows)
            return;
        At(w, kLeftCm, mRowY[mSlot], text);
        platform::PageCanvas::Extent e = w.vp->measureText(text);
        mWidest = std::max(mWidest, platform::TwipsToCm(e.right - e.left));
    }
    // The columns, once every line is known (lines past the count read first beside the column
    // already printed).
    void print()
    {
        const int from = mColumns ? 0 : mRows;
        if (mLines.size() <= from)
            return;
        LineColumns c;
        c.lines = mLines.mid(from);
        for (const QString& line : c.lines)
            c.captions << RateCaption(line);
        c.rowY = QVector<double>(mRowY, mRowY + mRows);
        c.left = mColumns ? kLeftCm : kLeftCm + mWidest + kColumnGapCm;
        c.right = kRightCm;
        c.gapCm = kColumnGapCm;
        // told apart from every rate line of the row, those printed one over the other too
        c.leastKept = RateLinesLeastKept(mLines).mid(from);
        PrintLineColumns(w, c);
    }

private:
    static constexpr int kMostRows = 3;
    static constexpr double kColumnGapCm = 0.3;
    static constexpr double kLeftCm = 13.75;
    // The frame's right edge, a value's white from it kept.
    static constexpr double kRightCm = 20.8 - kClearOfRuleCm;
    const FrontPageContext& w;
    const int mRows;
    const bool mColumns;
    double mRowY[kMostRows] = {};
    QStringList mLines;
    double mWidest = 0;
    int mSlot = 0;
};

// How many rate lines page 1 prints (FrontExchange's currencies, each once): read before the
// first is printed, so that their columns are known. A statement that fails counts nothing here
// (FrontExchange reports it).
int rateLineCount(const FrontPageContext& w, const QVariant& refno)
{
    int n = 0;
    PrintedCurrencies printed;
    const auto quietly = [](auto&& f) {
        try {
            f();
        } catch (const platform::Error&) {
        } catch (const std::exception&) {
        }
    };
    quietly([&] {
        platform::Recordset r = QExport(
            w, QStringLiteral("select distinct invcurr,invexch from inv_det where refno=? order by invcurr,invexch"),
            {refno});
        for (; !r.IsEOF(); r.MoveNext()) {
            printed.add(MyFunc::dfVntToTrimStr(r.Field(QStringLiteral("invcurr"))));
            ++n;
        }
    });
    const auto another = [&](const QVariant& curr, bool rated) {
        if (!rated || dfStr(curr).trimmed().isEmpty() || printed.has(dfStr(curr)))
            return;
        printed.add(dfStr(curr));
        ++n;
    };
    bool haveHdr = false;
    quietly([&] {
        const platform::Recordset h =
            QExport(w, QStringLiteral("select fricurr,friexch,inscurr,insexch from inv_hdr where refno=?"), {refno});
        haveHdr = !h.IsEOF();
        if (!haveHdr)
            return;
        another(h.Field(QStringLiteral("fricurr")), Num(h, QStringLiteral("friexch")) != 0);
        another(h.Field(QStringLiteral("inscurr")), Num(h, QStringLiteral("insexch")) != 0);
    });
    if (!haveHdr)
        return n;
    quietly([&] {
        platform::Recordset r = QExport(
            w, QStringLiteral("select invcurr,fricurr,inscurr from invoice where refno=? order by invno"), {refno});
        for (; !r.IsEOF(); r.MoveNext())
            for (const char* col : {"invcurr", "fricurr", "inscurr"})
                another(r.Field(QLatin1String(col)), true);
    });
    return n;
}

}  // namespace

void FrontExchange(const FrontPageContext& w)
{
    const QString P = procDoc();
    const bool compact = w.opt.bCustomsLayout;
    QVariant refno;
    Trap(w, P, [&] { refno = Fld(w, QStringLiteral("refno")); });
    RateColumns rates(w, w.opt.bPaperA4 ? 11.2 : 10.8, rateLineCount(w, refno));
    const auto line = [&](const QVariant& curr, const QVariant& rate) {
        if (!w.db.mConnRef)
            throw platform::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        rates.add(MyFunc::GetExchRateText(*w.db.mConnRef, dfStr(curr), rate, compact, w.data.mEximDate));
    };
    PrintedCurrencies printed;
    Size(w, w.opt.mFontSize);
    // 1. invoice lines
    Trap(w, P, [&] {
        platform::Recordset r = QExport(
            w, QStringLiteral("select distinct invcurr,invexch from inv_det where refno=? order by invcurr,invexch"),
            {refno});
        for (; !r.IsEOF(); r.MoveNext()) {
            Trap(w, P, [&] { line(r.Field(QStringLiteral("invcurr")), r.Field(QStringLiteral("invexch"))); });
            printed.add(MyFunc::dfVntToTrimStr(r.Field(QStringLiteral("invcurr"))));
            rates.next();
        }
    });
    Size(w, w.opt.mFontSize);
    // 2. invoice header
    platform::Recordset h;
    bool haveHdr = false;
    Trap(w, P, [&] {
        h = QExport(w,
                    QStringLiteral("select brk_branch,jobcode,username,invexch,frich,fricurr,friexch,forch,forcurr,"
                                   "forexch,insch,inscurr,insexch,fri_diff from inv_hdr where refno=?"),
                    {refno});
        haveHdr = !h.IsEOF();
    });
    if (!haveHdr) {
        rates.print();
        return;
    }
    // 3. job stamp
    w.vp->setTextAngle(900);
    Size(w, 10);
    Trap(w, P, [&] {
        const QDateTime now = platform::Clock::now();
        const QString stamp = MyFunc::dfVntToTrimStr(h.Field(QStringLiteral("jobcode"))) + QStringLiteral("      ")
                              + now.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ')
                              + now.toString(QStringLiteral("hh:mm")) + QLatin1Char(' ')
                              + Str(h, QStringLiteral("username"));
        Box(w, stamp, 0.96, 25, QStringLiteral("20cm"), QStringLiteral("1cm"), false);
        w.front.mJobCode = Str(h, QStringLiteral("jobcode"));
        w.front.mJobUser = Str(h, QStringLiteral("username"));
    });
    w.vp->setTextAngle(0);
    Size(w, w.opt.mFontSize);
    // 4-5. freight and insurance of the invoice header
    const auto headerCurrency = [&](const QString& currCol, const QString& rateCol) {
        Trap(w, P, [&] {
            const QVariant curr = h.Field(currCol);
            // A rate line is printed for a currency code only (Null, empty and blanks are none).
            if (Num(h, rateCol) == 0 || dfStr(curr).trimmed().isEmpty() || printed.has(dfStr(curr)))
                return;
            line(curr, h.Field(rateCol));
            rates.next();
            printed.add(dfStr(curr));
        });
    };
    headerCurrency(QStringLiteral("fricurr"), QStringLiteral("friexch"));
    headerCurrency(QStringLiteral("inscurr"), QStringLiteral("insexch"));
    // 6. currencies of the invoices
    Trap(w, P, [&] {
        platform::Recordset r =
            QExport(w, QStringLiteral("select * from invoice where refno=? order by invno"), {refno});
        for (; !r.IsEOF(); r.MoveNext()) {
            const QString pairs[][2] = {{QStringLiteral("invcurr"), QStringLiteral("invexch")},
                                        {QStringLiteral("fricurr"), QStringLiteral("friexch")},
                                        {QStringLiteral("inscurr"), QStringLiteral("insexch")}};
            for (const auto& p : pairs) {
                Trap(w, P, [&] {
                    const QVariant curr = r.Field(p[0]);
                    if (dfStr(curr).trimmed().isEmpty() || printed.has(dfStr(curr)))
                        return;
                    line(curr, r.Field(p[1]));
                    rates.next();
                    printed.add(dfStr(curr));
                });
            }
        }
    });
    Size(w, w.opt.mFontSize);
    rates.print();
    Size(w, w.opt.mFontSize);
}

}  // namespace decprint
