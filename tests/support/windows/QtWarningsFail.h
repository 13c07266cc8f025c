#pragma once
// Qt warnings that mean a fault of our own code: while a window test runs, a warning of this list
// fails the running test (it is still printed). Installed once by the window tests' entry.
#include <QString>
#include <QStringList>

namespace testing_support {

// Parts of the warning texts that fail a test: an item view told to commit or close a cell
// editor it does not own (a delegate that works on an editor after the view let it go).
const QStringList& FailingQtWarnings();
// True when a message text contains one of them.
bool IsFailingQtWarning(const QString& message);
// Installs the message handler (the previous handler still prints every message).
void InstallQtWarningsFail();

}  // namespace testing_support
