/*
 * Upper-cases a combo box's text, then checks its length.
 */
#include "ui/CodeEntry.h"

#include "platform/Prompter.h"

#include <QComboBox>

namespace ui {

bool TakeUpperCaseCode(QComboBox& box, int maxLength, const QString& tooLongText)
{
    const QString upper = box.currentText().toUpper();
    if (upper != box.currentText())
        box.setEditText(upper);
    // A code of exactly maxLength passes; a refused one stays in the box upper-cased.
    if (upper.size() > maxLength) {
        platform::MsgBox(tooLongText, platform::mb::OKOnly | platform::mb::Critical);
        return false;
    }
    return true;
}

}  // namespace ui
