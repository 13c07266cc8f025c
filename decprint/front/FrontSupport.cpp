/*
 * Gives the page sections one way to read fields, place output and run queries. Declaration fields
 * come through Fld, which Str, Num and IsNullCol convert or test; At and Box pass form positions
 * through SetPosX and SetPosY before the canvas sees them. Size, Bold, Align and Spacing change
 * the shared canvas *w.vp and the setting stays, so a caller that needs the old value must save
 * and restore it. Failed number conversions and unusable connections are thrown as platform::Error
 * for the caller to trap.
 */
#include "decprint/front/FrontSupport.h"

#include "core/MyFunc.h"
#include "core/ProgramState.h"
#include "core/mdINIBas.h"
#include "decprint/Placement.h"
#include "platform/PageCanvas.h"
#include "reports/ReportFormat.h"

#include <cmath>

using platform::PageLength;

namespace decprint::front {

QString procDoc() { return QStringLiteral("(Form) frmPrintDec1::Sub DoDocument"); }

QVariant Fld(const PageContext& w, const QString& col) { return w.data.hdec.Field(col); }

QString Str(const PageContext& w, const QString& col) { return MyFunc::dfStr(Fld(w, col)); }
double Num(const PageContext& w, const QString& col) { return NumOf(Fld(w, col)); }
bool IsNullCol(const PageContext& w, const QString& col) { return platform::IsNull(Fld(w, col)); }
QString Str(const platform::Recordset& r, const QString& col) { return MyFunc::dfStr(r.Field(col)); }
double Num(const platform::Recordset& r, const QString& col) { return NumOf(r.Field(col)); }

double NumOf(const QVariant& v)
{
    if (platform::IsNull(v))
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text of blanks only counts as 0, like Null, while "12a" throws, so a bad value cannot slip
    // into a sum as 0.
    if (!ok) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Type mismatch"));
    }
    return d;
}

void At(const PageContext& w, double x, double y, const QString& text)
{
    // text() takes no position, so both coordinates must be set before it.
    w.vp->setCurrentX(PageLength::parse(SetPosX(w, x)));
    w.vp->setCurrentY(PageLength::parse(SetPosY(w, y)));
    w.vp->text(text);
}

void Box(const PageContext& w, const QString& text, double x, double y, const QString& width, const QString& height,
         bool wrap)
{
    // Only the corner goes through the calibration; width and height are parsed as given and need
    // their unit, such as "0cm".
    w.vp->textBox(text, PageLength::parse(SetPosX(w, x)), PageLength::parse(SetPosY(w, y)), PageLength::parse(width),
                  PageLength::parse(height), wrap);
}

double BoxHeightCm(const PageContext& w, const QString& text, double x, double y, const QString& width,
                   const QString& height, bool wrap)
{
    w.vp->textBox(text, PageLength::parse(SetPosX(w, x)), PageLength::parse(SetPosY(w, y)), PageLength::parse(width),
                  PageLength::parse(height), wrap, true);
    // The canvas keeps the height of its last box in twips, 1440 to the inch, so it is read before
    // another box is laid out: 720 twips give 1.27 cm.
    return w.vp->lastTextBoxHeight() / 1440.0 * 2.54;
}

void Size(const PageContext& w, double points) { w.vp->setFontSize(points); }
void Bold(const PageContext& w, bool on) { w.vp->setFontBold(on); }
void Align(const PageContext& w, int code) { w.vp->setTextAlign(code); }
void Spacing(const PageContext& w, double percent) { w.vp->setLineSpacing(percent); }

namespace {
platform::Recordset run(platform::Connection* c, const QString& sql, const QVariantList& params)
{
    if (!c || !c->IsOpen())
        throw platform::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return c->Query(sql, params);
}
}  // namespace

platform::Recordset QExport(const PageContext& w, const QString& sql, const QVariantList& params)
{
    return run(w.db.mConnData, sql, params);
}
platform::Recordset QOwn(const PageContext& w, const QString& sql, const QVariantList& params)
{
    return run(w.db.mConnOwnDb, sql, params);
}
platform::Recordset QRef(const PageContext& w, const QString& sql, const QVariantList& params)
{
    return run(w.db.mConnRef, sql, params);
}

QString ExportSetting(const QString& key, const QString& def)
{
    // The file name is joined on directly, so mAppPath must end with a separator.
    return mdINIBas::GetPrivateProfileString(QStringLiteral("EXPORT"), key, def,
                                             core::state().mAppPath + QStringLiteral("mirkav.ini"));
}

void Warn(const PageContext& w, const QString& text) { w.log.warnings.add(text); }

QString FmtMoney(double v) { return reports::FormatNumber(v, 2, 2); }
QString FmtWeight(double v) { return reports::FormatNumber(v, 3, 5); }
QString FmtCount(double v) { return reports::FormatNumber(v, 0, 0); }

QString PlainNumber(double v) { return MyFunc::dfStr(QVariant(v)); }

QString ZeroPad(const QVariant& v, int digits)
{
    const QVariant n = MyFunc::dfNumber(v);
    bool ok = false;
    const double d = n.toDouble(&ok);
    if (!ok)
        return MyFunc::dfStr(v);
    const qlonglong whole = qRound64(d);
    // The sign is added after padding and does not count towards the digits: -42 at 6 gives
    // "-000042". A longer number is not cut, and halves round away from zero, 12.5 to 13.
    QString s = QString::number(std::llabs(whole)).rightJustified(digits, QLatin1Char('0'));
    return whole < 0 ? QStringLiteral("-") + s : s;
}

}  // namespace decprint::front
