#pragma once
// The keys of a record window (a dialog whose edits are kept until they are saved): Enter goes to
// the window's own key handler (which moves on to the next field), and Escape is swallowed, so
// that a stray key never closes the window and drops a pending change.
#include <functional>

class QKeyEvent;

namespace ui {

// True when the key was handled here; otherwise the dialog's own key handling goes on.
// enterKey: the window's Form_KeyPress for KeyAscii 13 (true when it took the key); may be empty.
bool HandleRecordWindowKey(QKeyEvent* event, const std::function<bool(int)>& enterKey);

}  // namespace ui
