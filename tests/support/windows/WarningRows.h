#pragma once
// What a print window shows of its composition's warnings.
#include <QStringList>

class PreviewShell;

namespace testing_support {

// The rows of the window's list of warnings, in order.
QStringList WarningRows(const PreviewShell& w);

// Every warning of `warnings` readable in the print window: one a row, in order, each row as
// long as its warning (none cut short or joined with another); the status line counts them and
// its tooltip holds them all. Shown at 1024x768 and at 1280x800, the rows stand between the
// preview and the status line, inside the window and no wider than it, each row inside the
// list's width (wrapped) and the first six whole without scrolling; the window is left shown.
void ExpectWarningsOneARow(PreviewShell& w, const QStringList& warnings, const QString& status);

}  // namespace testing_support
