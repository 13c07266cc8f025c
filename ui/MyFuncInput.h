#pragma once
// The one-line input box of the module MyFunc.
#include <QString>
#include <optional>

namespace MyFunc {

// Asks for one line of text in the window frmAddText, shown modally with the prompt as its
// caption and label and the default text in its box. Returns the text as typed after OK, none
// after Cancel, the default text when the window was closed otherwise.
std::optional<QString> MyInputBox(const QString& prompt, const QString& defaultText);

}  // namespace MyFunc
