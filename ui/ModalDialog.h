#pragma once
// Every modal window of our own is run through here, so tests can stand in for the user
// (drive the window by its public procedures) instead of blocking in a nested event loop.
#include <functional>

class QDialog;

namespace ui {

using ModalHook = std::function<int(QDialog&)>;

// Runs the dialog modally, centred on its parent's window and no larger than the screen
// (ui::PlaceOnParent), and returns its result (QDialog::Accepted / Rejected or done()'s code).
int ExecDialog(QDialog& dialog);
// Installs a stand-in for exec(); returns the previous one. An empty hook restores exec().
ModalHook SetModalHook(ModalHook hook);

}  // namespace ui
