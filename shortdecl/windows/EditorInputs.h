#pragma once
// The number and date inputs of the editor's header: line edits that hold a value of their kind.
// A number input shows its value in its display format and may be empty; a date input shows
// the empty mask "__/__/____" for no date.
#include "shortdecl/GroupedNumber.h"

#include <QLineEdit>
#include <QVariant>

namespace shortdecl {

class NumberBox : public QLineEdit {
public:
    // decimals: the places of the display format ("##,###,##0.000" has 3, "#,###,##0" has 0).
    explicit NumberBox(int decimals, QWidget* parent = nullptr);
    // The value: Null when the box is empty, else the number typed (grouping ignored); a text
    // that is no number reads as 0.
    QVariant value() const;
    // Shows a number in the display format; Null empties the box.
    void setValue(const QVariant& v);

private:
    int mDecimals;
};

class DateBox : public QLineEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);
    // The date shown (dd/mm/yyyy) as a QDate, or Null when the mask is empty or holds no date.
    QVariant value() const;
    // Shows a date (QDate, QDateTime or a date text); Null shows the empty mask.
    void setValue(const QVariant& v);
};

}  // namespace shortdecl
