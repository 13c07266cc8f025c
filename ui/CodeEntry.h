#pragma once
// The code box of a master-file window: what is typed is upper-cased in place, and a code longer
// than the file's key is refused with the window's message (critical icon, OK).
#include <QString>

class QComboBox;

namespace ui {

// False after the message when the upper-cased code is longer than maxLength.
bool TakeUpperCaseCode(QComboBox& box, int maxLength, const QString& tooLongText);

}  // namespace ui
