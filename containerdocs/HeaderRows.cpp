// What the page headers of the container documents have in common: header values, their
// look-ups, the rows, the line table's frame and the signature blocks.
#include "containerdocs/ContainerDocument.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "platform/TextFit.h"

#include <algorithm>

namespace containerdocs {
namespace {

// Line numbers of the look-up steps.
constexpr int kLineProvince = 10100;
// PortName passes this number for the load port and for the new port of a change request alike, so
// errors of both look-ups carry the same line.
constexpr int kLinePort = 10105;
constexpr int kLineDischarge = 10110;
constexpr int kLineChange = 10115;

QString Str(const QVariant& v) { return MyFunc::dfStr(v); }
QString Trim(const QVariant& v) { return MyFunc::TrimBlanks(MyFunc::dfStr(v)); }

}  // namespace

// Blank parts are kept, not skipped: {"A", "", "B"} gives "A", then "A ", then "A  B" with two
// blanks, while {"", "B"} gives just "B". These extra blanks count when the address is measured.
QString ContainerDocument::JoinParts(const QStringList& parts)
{
    QString text;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0 && !text.isEmpty())
            text += QLatin1Char(' ');
        text += parts.at(i);
    }
    return text;
}

double ContainerDocument::DrawTable(double top)
{
    vp.setFillStyle(0);
    vp.setPenStyle(0);
    vp.setFillColor(kWhite);
    // The frame comes first, since its white fill would cover column rules drawn before it.
    vp.rectangle(SetX(0.2), SetY(top), SetX(19.8), SetY(25.8));
    vp.line(SetX(0.2), SetY(top + 1), SetX(19.8), SetY(top + 1));
    // The rules at 1 and 3.7 stop at 25, where the totals row begins, so that row has one wide
    // cell up to 14 for its caption; the rules at 14 and 16.7 run on to 25.8 to part the totals.
    vp.line(SetX(1), SetY(top), SetX(1), SetY(25));
    vp.line(SetX(3.7), SetY(top), SetX(3.7), SetY(25));
    vp.line(SetX(14), SetY(top), SetX(14), SetY(25.8));
    vp.line(SetX(16.7), SetY(top), SetX(16.7), SetY(25.8));
    const double y = top + 0.1;
    vp.setFontSize(12);
    vp.setTextAlign(0);
    textAt(0.3, y, QStringLiteral(u"ลำดับ"));
    vp.setTextAlign(1);
    box(QStringLiteral(u"เลขที่ใบขนสินค้า"), 1, y, QStringLiteral("2.7cm"), QStringLiteral("1cm"));
    box(QStringLiteral(u"ชื่อผู้ส่งออก/ที่อยู่"), 3.7, y, QStringLiteral("9.9cm"), QStringLiteral("1cm"));
    box(QStringLiteral(u"จำนวนหีบห่อ/หน่วย"), 14, y, QStringLiteral("2.7cm"), QStringLiteral("1cm"));
    // The heads keep within their columns (the last one is wider than its column at 12 points).
    const auto head = [&](const QString& text, double x, double w, double column) {
        // Measured against the column less 0.1 cm, so 3.0 cm for the 3.1 cm column, starting at 12
        // points and going no lower than 8.
        const platform::FittedText f = platform::FitText(vp, text, column - 0.1, platform::StepSizes(12, 8));
        vp.setFontSize(f.points);
        box(f.text, x, y, platform::CmText(w), QStringLiteral("1cm"));
        vp.setFontSize(12);
    };
    // The box is 3.2 wide over a column of 3.1, so it starts half the difference to the left, at
    // 16.65; box and column then share the centre 18.25.
    head(QStringLiteral(u"น้ำหนักรวมหีบห่อ/หน่วย"), 16.7 - (3.2 - 3.1) / 2, 3.2, 3.1);
    vp.line(SetX(0.2), SetY(25), SetX(19.8), SetY(25));
    vp.setTextAlign(0);
    // Size 18 and bold are still set on return, so whatever is drawn after the table has to choose
    // its own font, as DrawSignature does.
    vp.setFontSize(18);
    vp.setFontBold(true);
    textAt(11.5, 25.1, QStringLiteral(u"รวม/ยกไป"));
    return y;
}

// The signature and date lines: the blank line after the caption keeps the number of underscores
// the form asks for (`signerLine`, `dateLine`) where that fits before `right`, fewer where it does not.
void ContainerDocument::DrawSignature(const QString& signer, double x, int signerLine, double dateX, int dateLine,
                                      double right)
{
    // The font is set before fitLine measures, because the underscores are counted against the
    // canvas's current font.
    vp.setFontSize(14);
    vp.setFontBold(false);
    const auto fitLine = [&](const QString& words, int count, double from) {
        QString line = words + QString(count, QLatin1Char('_'));
        // Drops one underscore at a time until the line fits, but keeps at least four, so a very
        // wide caption can still pass `right`. A signer at 0.2 with `right` 9.9 has 9.7 cm for
        // caption and underscores together.
        while (count > 4 && platform::TwipsToCm(vp.measurer().advance(line, vp.font())) > right - from) {
            --count;
            line = words + QString(count, QLatin1Char('_'));
        }
        return line;
    };
    textAt(x, 27.5, fitLine(signer, signerLine, x));
    textAt(dateX, 28.3, fitLine(QStringLiteral(u"วันที่ยื่น "), dateLine, dateX));
}

QString ContainerDocument::HeaderAddress(const QString& phonePrefix) const
{
    const auto t = [&](const char* c) { return Trim(hdr(QLatin1String(c))); };
    // The prefix is glued to the telephone without a blank and stays in the text when the
    // telephone is empty.
    return JoinParts({t("addrl1"), t("addrl2"), t("addrl3"), t("city"), t("zipcode"), phonePrefix + t("cont_tel")});
}

namespace {
// The address row: from 1.1 to the rule's end at 19.6, at the rows' 14 points; two lines stand
// on two rules 0.8 apart.
constexpr double kAddressX = 1.1;
constexpr double kAddressRight = 19.6;
constexpr double kAddressPoints = 14;
constexpr double kRowStep = 0.8;
}  // namespace

double ContainerDocument::AddressGrowth() const
{
    platform::PageFontSpec font = vp.font();
    font.points = kAddressPoints;
    font.bold = false;
    const double width = platform::TwipsToCm(vp.measurer().advance(HeaderAddress(AddressPhonePrefix()), font));
    return width <= kAddressRight - kAddressX ? 0 : kRowStep;
}

// Expects the canvas at the rows' 14 points regular, as DrawTitle leaves it; the caption and a
// one-line address are written in the current font.
double ContainerDocument::DrawAddressRow(double y)
{
    textAt(0.2, y, QStringLiteral(u"ที่อยู่"));
    const QString address = HeaderAddress(AddressPhonePrefix());
    const double width = kAddressRight - kAddressX;
    if (AddressGrowth() == 0) {
        textAt(kAddressX, y, address);
        underline(kAddressX, kAddressRight, y);
        return y + kRowStep;
    }
    // Two lines: at the largest size whose wrapped lines are two at most, standing on the rules.
    const double size = vp.fontSize();
    platform::PageFontSpec font = vp.font();
    // The ascent at the size in use on entry, kept as the reference for the baseline of smaller
    // text.
    const double full = vp.measurer().ascent(font);
    QStringList lines;
    // Stops at the first size that wraps to two lines or fewer. If none does, `font.points` and
    // `lines` keep the values of the last size tried, which the cut below works from.
    for (double points : platform::StepSizes(kAddressPoints, 6)) {
        font.points = points;
        lines = vp.measurer().wrap(address, font, platform::CmToTwips(width));
        if (lines.size() <= 2)
            break;
    }
    QString text = address;
    if (lines.size() > 2) {
        // Not even at 6 points: the second line ends where it must, in "…", and the value is listed.
        QString rest = address;
        // What follows the first wrapped line is found by that line's length; blanks left at the
        // break are trimmed before fitting.
        rest.remove(0, lines.first().size());
        vp.setFontSize(font.points);
        // A single size is offered, so the second line can only be cut, not shrunk below the
        // first.
        const platform::FittedText f = platform::FitText(vp, rest.trimmed(), width, {font.points});
        text = lines.first() + QLatin1Char('\n') + f.text;
        noteCut(QStringLiteral(u"ที่อยู่"), text);
    }
    // Smaller text has a smaller ascent and would stand too high. Moving the box down by the
    // difference keeps the baseline: with ascents of 0.45 and 0.30 cm it drops 0.15.
    const double drop = platform::TwipsToCm(full - vp.measurer().ascent(font));
    vp.setFontSize(font.points);
    // Spacing of one row step puts the second line on the second rule. Spacing and size are both
    // put back after the box, or the rows below would inherit them.
    vp.setLineSpacingLength(platform::PageLength(kRowStep));
    box(text, kAddressX, y + drop, platform::CmText(width), QStringLiteral("2cm"), true);
    vp.setLineSpacing(100);
    vp.setFontSize(size);
    underline(kAddressX, kAddressRight, y);
    underline(kAddressX, kAddressRight, y + kRowStep);
    // 1.6 in all, which is the ordinary step plus the 0.8 that AddressGrowth reports.
    return y + 2 * kRowStep;
}

// ---- header values

QString ContainerDocument::containerKind() const
{
    const QVariant v = MyFunc::dfNumber(hdr(QStringLiteral("conttype")));
    bool ok = false;
    const double kind = v.toDouble(&ok);
    if (!ok)
        return QString();
    if (kind == 1)
        return QStringLiteral("FCL");
    if (kind == 2)
        return QStringLiteral("LCL");
    if (kind == 3)
        return QStringLiteral("MTY");
    return QString();
}

// Any number but 0 marks the box, also one containerKind has no name for: a conttype of 5 gives an
// "X" with a blank kind.
bool ContainerDocument::containerMarked() const
{
    bool ok = false;
    const double kind = MyFunc::dfNumber(hdr(QStringLiteral("conttype"))).toDouble(&ok);
    return ok && kind != 0;
}

// Only type 1 prints a column of the declaration; 2 to 5 print fixed words for train, car,
// aircraft and post, and any other value leaves the place blank.
QString ContainerDocument::vehicleText() const
{
    const QString t = hdrStr(QStringLiteral("trantype"));
    if (t == QLatin1String("1"))
        return hdrStr(QStringLiteral("vessel"));
    if (t == QLatin1String("2"))
        return QStringLiteral(u"รถไฟ");
    if (t == QLatin1String("3"))
        return QStringLiteral(u"รถยนต์");
    if (t == QLatin1String("4"))
        return QStringLiteral(u"เครื่องบิน");
    if (t == QLatin1String("5"))
        return QStringLiteral(u"ไปรษณีย์");
    return QString();
}

// The transport type plays no part: a filled voy wins even for an aircraft.
QString ContainerDocument::voyageText() const
{
    const QString voy = hdrStr(QStringLiteral("voy"));
    return voy.isEmpty() ? hdrStr(QStringLiteral("flightno")) : voy;
}

std::optional<QString> ContainerDocument::ProvinceName()
{
    const auto row = LookupRow(&core::RefConn, QStringLiteral("rfprovince"), {QStringLiteral("province")},
                               {hdrStr(QStringLiteral("carprovince"))}, "PrnHdr", kLineProvince);
    if (!row)
        return std::nullopt;
    return Str(row->value(QStringLiteral("descr")));
}

// Returns the bare name; LoadPortText adds the code in brackets, the port change request prints it
// as it is.
std::optional<QString> ContainerDocument::PortName(const QString& code)
{
    const auto row =
        LookupRow(&core::RefConn, QStringLiteral("rfars"), {QStringLiteral("ar_code")}, {code}, "PrnHdr", kLinePort);
    if (!row)
        return std::nullopt;
    return Str(row->value(QStringLiteral("ar_name")));
}

std::optional<QString> ContainerDocument::LoadPortText()
{
    const QString code = hdrStr(QStringLiteral("load_port"));
    if (code.isEmpty())
        return std::nullopt;
    const auto name = PortName(code);
    if (!name)
        return std::nullopt;
    return *name + QStringLiteral(" (") + code + QLatin1Char(')');
}

std::optional<QString> ContainerDocument::DischargePortText()
{
    const QString code = hdrStr(QStringLiteral("dischargeport"));
    if (code.isEmpty())
        return std::nullopt;
    // The code is split into country (first two characters) and port (the next three): "SGSIN"
    // looks up iso_port "SIN" and coun_code "SG". The values must keep the order of the keys, port
    // first. The full code is printed after the name.
    const auto row =
        LookupRow(&core::RefConn, QStringLiteral("rfipc"), {QStringLiteral("iso_port"), QStringLiteral("coun_code")},
                  {code.mid(2, 3), code.left(2)}, "PrnHdr", kLineDischarge);
    if (!row)
        return std::nullopt;
    return Str(row->value(QStringLiteral("port_name"))) + QStringLiteral(" (") + code + QLatin1Char(')');
}

// Reads through OwnConn, unlike the reference tables, and by mTransno rather than a header column.
std::optional<Row> ContainerDocument::ChangeRow()
{
    return LookupRow(&core::OwnConn, QStringLiteral("cont_chg"), {QStringLiteral("transno")}, {mTransno}, "PrnHdr",
                     kLineChange);
}

// The car columns and the applicant's name column are not listed here; a form that calls
// DrawCarRow or DrawApplicant has to add them in HeaderColumns, or Load will not check for them.
QStringList ContainerDocument::CommonHeaderColumns()
{
    return {QStringLiteral("comptax"),      QStringLiteral("addrl1"),    QStringLiteral("addrl2"),
            QStringLiteral("addrl3"),       QStringLiteral("city"),      QStringLiteral("zipcode"),
            QStringLiteral("cont_tel"),     QStringLiteral("conttype"),  QStringLiteral("contno"),
            QStringLiteral("goodsno"),      QStringLiteral("load_port"), QStringLiteral("trantype"),
            QStringLiteral("vessel"),       QStringLiteral("voy"),       QStringLiteral("flightno"),
            QStringLiteral("dischargeport")};
}

// Call it before the other rows: they set no alignment or weight themselves and count on the state
// left here.
void ContainerDocument::DrawTitle(const QString& title)
{
    vp.setTextAlign(1);
    vp.setFontBold(true);
    vp.setFontSize(18);
    box(title, 0, 1, QStringLiteral("20cm"), QStringLiteral("1cm"));
    vp.setTextAlign(0);
    vp.setFontBold(false);
    vp.setFontSize(14);
}

void ContainerDocument::DrawPageCounter(double y)
{
    textAt(17, y, QStringLiteral(u"แผ่นที่"));
    textAt(18, y, PageCounter(CurPage, TPage));
    underline(18, 19.4, y);
}

void ContainerDocument::DrawApplicant(double y, const QString& nameColumn)
{
    textAt(1.4, y, QStringLiteral(u"ข้าพเจ้า"));
    // Values start a word space after their captions.
    valueAt(QStringLiteral(u"ข้าพเจ้า"), 2.6, y, hdrStr(nameColumn), 13.2);
    underline(2.5, 13.2, y);
    textAt(13.3, y, QStringLiteral(u"เลขประจำตัวผู้เสียภาษี"));
    // The tax id may run 0.1 past its rule, to 19.7, before it is drawn smaller.
    valueAt(QStringLiteral(u"เลขประจำตัวผู้เสียภาษี"), 16.62, y, hdrStr(QStringLiteral("comptax")), 19.7);
    underline(16.5, 19.6, y);
}

void ContainerDocument::DrawContainerRow(double y)
{
    checkBox(y);
    if (containerMarked())
        checkMark(y);
    textAt(1.9, y, QStringLiteral(u"คอนเทนเนอร์ ชนิด"));
    textAt(4.65, y, containerKind());
    underline(4.5, 9.8, y);
    textAt(10.2, y, QStringLiteral(u"หมายเลข"));
    valueAt(QStringLiteral(u"หมายเลข"), 11.7, y, hdrStr(QStringLiteral("contno")), 19.6);
    underline(11.7, 19.6, y);
}

void ContainerDocument::DrawCarRow(double y)
{
    checkBox(y);
    // The licence alone decides the mark; a car type without a licence leaves the box empty. The
    // container's box is judged separately, so both can be marked.
    if (!hdrStr(QStringLiteral("carlicense")).isEmpty())
        checkMark(y);
    textAt(1.9, y, QStringLiteral(u"รถยนต์"));
    textAt(3.05, y, QStringLiteral(u"ประเภท"));
    valueAt(QStringLiteral(u"ประเภท"), 4.3, y, hdrStr(QStringLiteral("cartype")), 10.1);
    underline(4.3, 10.1, y);
    textAt(10.2, y, QStringLiteral(u"เลขทะเบียน"));
    valueAt(QStringLiteral(u"เลขทะเบียน"), 12.05, y, hdrStr(QStringLiteral("carlicense")), 14);
    underline(11.9, 14, y);
    textAt(14.1, y, QStringLiteral(u"จังหวัด"));
    if (const auto province = ProvinceName())
        valueAt(QStringLiteral(u"จังหวัด"), 15.2, y, *province, 19.6);
    underline(15.2, 19.6, y);
}

void ContainerDocument::DrawSlipAndPortRow(double y)
{
    textAt(0.2, y, QStringLiteral(u"ตามใบกำกับการขนย้ายสินค้าเลขที่"));
    valueAt(QStringLiteral(u"ตามใบกำกับการขนย้ายสินค้าเลขที่"), 5.1, y, hdrStr(QStringLiteral("goodsno")), 8.2);
    underline(5.1, 8.2, y);
    textAt(8.4, y, QStringLiteral(u"เพื่อส่งออกทางท่า"));
    if (const auto port = LoadPortText())
        valueAt(QStringLiteral(u"เพื่อส่งออกทางท่า"), 11, y, *port, 19.6);
    underline(11, 19.6, y);
}

void ContainerDocument::DrawVehicleRow(double y, double vehicleEnd, const QString& voyageCaption, double captionX,
                                       double voyageX)
{
    textAt(0.2, y, QStringLiteral(u"โดยยานพาหนะ"));
    // The vehicle ends at its rule or at the voyage caption, whichever comes first, so it can't
    // run into the caption when a form draws the rule further.
    valueAt(QStringLiteral(u"โดยยานพาหนะ"), 2.6, y, vehicleText(), std::min(vehicleEnd, captionX));
    underline(2.6, vehicleEnd, y);
    // The caption ends before the voyage written at voyageX.
    valueAt(QString(), captionX, y, voyageCaption, voyageX - 0.05);
    valueAt(voyageCaption, voyageX, y, voyageText(), 19.6);
    underline(voyageX, 19.6, y);
}

void ContainerDocument::DrawDischargeRow(double y)
{
    textAt(0.2, y, QStringLiteral(u"ท่าขนถ่ายสินค้า"));
    // Without a code or a matching row only the caption and the empty rule are drawn.
    if (const auto port = DischargePortText())
        valueAt(QStringLiteral(u"ท่าขนถ่ายสินค้า"), 2.6, y, *port, 19.6);
    underline(2.6, 19.6, y);
}

}  // namespace containerdocs
