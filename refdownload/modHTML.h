#pragma once
// Text routines that pull link targets out of a listing page: the pieces of a text that follow
// each occurrence of a tag, trimmed at the front and at the back by separator lists.
//
// A tag or separator list is a text of items separated by ","; it is cut with MyFunc::Split.
// With keepCase false the text and the separator lists are lower-cased before comparing, so the
// pieces come back in lower case.
#include <QString>
#include <QStringList>

namespace modHTML {

// One empty element, then for each tag in order one trimmed piece per occurrence of the tag; the
// emptied text before a further tag's first occurrence takes the place of the last piece of the
// tag before it. A text without any tag gives one empty element.
QStringList Parse_Str(const QString& text, const QString& tags, const QString& frontSeparators,
                      const QString& backSeparators, bool keepCase);
// The text with leading separators removed: the items are tried in list order, and each time one
// of them begins the text it is removed and the trial starts again from the first item.
QString Str_RmvFront(const QString& text, const QString& separators, bool keepCase);
// The text up to the earliest occurrence of any separator; empty when none occurs.
QString Str_RmvBack(const QString& text, const QString& separators, bool keepCase);
// A grown by B: B's first element takes the place of A's last one. A is changed and returned.
QStringList& Arr_AddToArray(QStringList& a, const QStringList& b);

}  // namespace modHTML
