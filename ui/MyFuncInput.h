#pragma once
// The one-line input box of the module MyFunc.
#include <QString>

namespace MyFunc {

// Asks for one line of text in the window frmAddText, shown modally with the prompt as its
// caption and label and the default text in its box. Returns core::state().mInputText: the text
// as typed after OK, "" after Cancel, the default text when the window was closed otherwise.
QString MyInputBox(const QString& prompt, const QString& defaultText);

}  // namespace MyFunc
