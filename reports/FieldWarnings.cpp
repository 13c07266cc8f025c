/*
 * Words the warnings about form fields and collects each one once. CutWarning builds its text on
 * FieldWarning, and both NoteCut forms store the result. CutShown reads the printed value back out
 * of the finished text, so the marker and the closing quote are a format the two share.
 */
#include "reports/FieldWarnings.h"

namespace reports {

namespace {
const QString kShownMark = QStringLiteral(u" พิมพ์ได้เพียง \"");
const QString kNothingShown = QStringLiteral(u"ข้อความยาวเกินช่อง ไม่มีที่พิมพ์ จึงไม่ได้พิมพ์");
}  // namespace

QString PageName(int page) { return QStringLiteral(u"หน้า %1").arg(page); }

QString CutWarning(const FieldPlace& place, const QString& shown)
{
    // One line: the value's own line breaks become blanks.
    const QString printed = shown.simplified();
    // A place with no room for even the ellipsis shows nothing of the value.
    if (printed.isEmpty() || printed == QStringLiteral(u"\u2026"))
        return FieldWarning(place, kNothingShown);
    return FieldWarning(place, QStringLiteral(u"ข้อความยาวเกินช่อง")) + kShownMark + printed + QLatin1Char('"');
}

QString CutShown(const QString& warning)
{
    const qsizetype at = warning.lastIndexOf(kShownMark);
    if (at < 0 || !warning.endsWith(QLatin1Char('"')))
        return QString();
    const qsizetype from = at + kShownMark.size();
    // Leaves out the closing quote: a value starting at 40 in a warning of 46 characters has 46 -
    // 1 - 40 = 5.
    return warning.mid(from, warning.size() - 1 - from);
}

void NoteCut(QStringList& warnings, const FieldPlace& place, const QString& shown)
{
    const QString warning = CutWarning(place, shown);
    if (!warnings.contains(warning))
        warnings << warning;
}

bool WarningList::add(const QString& text)
{
    if (mTold.contains(text))
        return false;
    mTold.insert(text);
    mList << text;
    return true;
}

void WarningList::clear()
{
    // Both go together: a text left in the set would be refused by add though the list no longer
    // holds it.
    mList.clear();
    mTold.clear();
}

void NoteCut(WarningList& warnings, const FieldPlace& place, const QString& shown)
{
    warnings.add(CutWarning(place, shown));
}

QString FieldWarning(const FieldPlace& place, const QString& what)
{
    // The three-argument arg fills all places in one pass, so a "%1" inside a caption stays as it
    // is.
    return QStringLiteral(u"%1 ช่อง \"%2\" %3").arg(place.page, place.caption, what);
}

}  // namespace reports
