#pragma once
// The warnings a composed page gives of its fields, one line each, in the words every printed
// document uses: the page, the field's caption on the form and what is wrong with it
// ("หน้า 2 ช่อง "ที่อยู่" ข้อความยาวเกินช่อง พิมพ์ได้เพียง "…"").
#include <QSet>
#include <QString>
#include <QStringList>

namespace reports {

// Where a value stands, for the warning that names it: the page ("หน้า 1") and the caption of
// its field on the form.
struct FieldPlace {
    QString page;
    QString caption;
};
// A page as a warning names it.
QString PageName(int page);
// The warning of a value cut to fit its place: one line, naming the page, the field's caption and
// what was printed of the value, or that nothing of it was (no room for even an ellipsis).
QString CutWarning(const FieldPlace& place, const QString& shown);
// What was printed of a cut value, as a warning names it ("" when it names none).
QString CutShown(const QString& warning);
// Names a value cut to fit its place in `warnings` (each once): the field and what was printed.
void NoteCut(QStringList& warnings, const FieldPlace& place, const QString& shown);

// The warnings of a composition, each once, in the order they were first told. Looked up by a set
// beside the list: a long document's thousands of warnings cost no more a warning than a few.
class WarningList {
public:
    // Adds `text` unless it was told already; true when it was added.
    bool add(const QString& text);
    void clear();
    const QStringList& list() const { return mList; }
    qsizetype size() const { return mList.size(); }
    bool isEmpty() const { return mList.isEmpty(); }
    QString value(qsizetype i) const { return mList.value(i); }
    bool contains(const QString& text) const { return mTold.contains(text); }
    QStringList::const_iterator begin() const { return mList.cbegin(); }
    QStringList::const_iterator end() const { return mList.cend(); }

private:
    QStringList mList;
    QSet<QString> mTold;
};
void NoteCut(WarningList& warnings, const FieldPlace& place, const QString& shown);
// A warning naming a field: the page, the field's caption and what is wrong with it
// ("หน้า 2 ช่อง "รายการที่ 4 ราคาของ FOB" ไม่มีข้อมูล เว้นว่างไว้").
QString FieldWarning(const FieldPlace& place, const QString& what);

}  // namespace reports
