#pragma once
// Ties the windows of the feature folders together: the openers the editor and the paperless
// windows call, and the master-file notices that refresh the editor's lists. The main window
// wires them when it is made; doing it again changes nothing.
namespace shell {

void WireWindows();

}  // namespace shell
