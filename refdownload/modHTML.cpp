/*
 * Cuts link targets out of a page's text. Parse_Str finds the occurrences of a tag, takes the text
 * from one to the next, and passes it through Str_RmvFront and then Str_RmvBack; Arr_AddToArray
 * joins the pieces of one tag to the result. Nothing is kept between calls.
 */
#include "refdownload/modHTML.h"

#include "core/MyFuncFiles.h"

namespace modHTML {

namespace {

QStringList items(const QString& list) { return MyFunc::Split(list, QStringLiteral(","), -1, MyFunc::vbTextCompare); }

}  // namespace

QString Str_RmvFront(const QString& text, const QString& separators, bool keepCase)
{
    QString copy = keepCase ? text : text.toLower();
    const QStringList seps = items(keepCase ? separators : separators.toLower());
    for (bool again = true; again;) {
        again = false;
        for (const QString& s : seps) {
            if (!s.isEmpty() && copy.startsWith(s)) {
                copy.remove(0, s.size());
                // Removing one item can bring another to the front, so the list is tried again:
                // with the items quote, = and / the text ="/a loses all three and leaves a. A list
                // of one item is removed once at most.
                again = seps.size() > 1;
                break;
            }
        }
    }
    return copy;
}

QString Str_RmvBack(const QString& text, const QString& separators, bool keepCase)
{
    const QString copy = keepCase ? text : text.toLower();
    qsizetype earliest = -1;
    for (const QString& s : items(keepCase ? separators : separators.toLower())) {
        if (s.isEmpty())
            continue;
        const qsizetype at = copy.indexOf(s);
        // The position decides, not the order of the list: with the items > and quote, a.txt">b
        // gives a.txt.
        if (at >= 0 && (earliest < 0 || at < earliest))
            earliest = at;
    }
    return earliest < 0 ? QString() : copy.left(earliest);
}

QStringList& Arr_AddToArray(QStringList& a, const QStringList& b)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        a.append(QString());
    // An array ("", x) grown by ("", y) becomes ("", "", y).
    a.removeLast();
    a += b;
    return a;
}

QStringList Parse_Str(const QString& text, const QString& tags, const QString& frontSeparators,
                      const QString& backSeparators, bool keepCase)
{
    QStringList result{QString()};
    const QString work = keepCase ? text : text.toLower();
    for (const QString& tag : items(tags)) {
        if (tag.isEmpty())
            continue;
        // Every occurrence of the tag, found without regard to case; the piece before the
        // first one is dropped.
        QStringList pieces{QString()};
        const QString upper = work.toUpper();
        const QString upperTag = tag.toUpper();
        qsizetype at = upper.indexOf(upperTag);
        while (at >= 0) {
            const qsizetype from = at + upperTag.size();
            const qsizetype next = upper.indexOf(upperTag, from);
            const QString piece = work.mid(from, next < 0 ? -1 : next - from);
            pieces.append(Str_RmvBack(Str_RmvFront(piece, frontSeparators, keepCase), backSeparators, keepCase));
            at = next;
        }
        Arr_AddToArray(result, pieces);
    }
    return result;
}

}  // namespace modHTML
