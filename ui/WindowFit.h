#pragma once
// How the program's windows sit on the screen: a window opens centred on the window it belongs
// to and no larger than the screen's usable area, read-only fields look read-only, and every
// window carries the program's own icon.
#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QRect>

class QApplication;
class QScrollArea;
class QTableView;
class QWidget;

namespace ui {

// The program's icon (the picture in the resource :/wexil/icons, in 32 and 64 pixels).
QIcon ProgramIcon();

// The geometry a top-level window of the given size takes: its frame (`frame`: the title bar and
// borders around it) no larger than `available` (the screen's usable area), centred on `over`
// (the window it belongs to; the usable area when empty), and moved back inside `available` where
// it would stick out. The answer is the window inside the frame.
QRect PlacedGeometry(const QSize& size, const QRect& over, const QRect& available, const QMargins& frame = {});
// Places a top-level window that way before it is shown: over the window of its parent (or the
// application's active window), on that window's screen. A window positioned by its own code
// (Qt::WA_Moved) keeps its place and is only made to fit.
void PlaceOnParent(QWidget& window);

// The window flags of a window of its own (modeless unless made modal) that `owner` owns: it stays
// in front of its owner. With an owner it is a dialog-type window, as window systems keep only
// those in front of their owner (under X11 only they carry the WM_TRANSIENT_FOR hint naming it),
// with the title bar of any other window: system menu, minimise, maximise and close buttons.
// Without an owner it is a plain window.
Qt::WindowFlags OwnedWindowFlags(const QWidget* owner);
// Makes `window` a window of its own owned by its parent widget (a plain window when it has none),
// as OwnedWindowFlags gives; before it is shown.
void MakeOwnedWindow(QWidget& window);

// The width a window needs for a title bar that shows its title whole: the title in the bold
// face of `font` as the window manager shows it (ShownTitle of this program's platform, display
// and machine), the window's icon before it and the three buttons after it.
int TitleBarWidth(const QString& title, const QFont& font);
// The title a title bar shows for a window titled `title`: on X11 (`platform` "xcb") with a
// display on another machine (`display`, the DISPLAY setting, names a host), whose window manager
// adds the name of the machine the program runs on, `title` + " (on <host>)"; elsewhere (Windows,
// a display of this machine) the title itself.
QString ShownTitle(const QString& title, const QString& platform, const QString& display, const QString& host);

// Widens every visible column of a table whose width is below what its heading needs, so that
// no heading is cut.
void WidenColumnsToHeadings(QTableView& view);

// Scrolls the area so that the whole of a widget inside it shows (where the viewport is large
// enough); QScrollArea::ensureWidgetVisible shows only the text cursor of an editable field.
void ScrollIntoView(QScrollArea& area, QWidget& widget);

// From now on a line edit, spin box or text edit that is read-only shows the window colour
// instead of the editing colour, and gets it back when it is editable again.
void InstallReadOnlyLook(QApplication& app);

// The program's font (a face with Thai letters; the fontconfig alias file maps it where the
// Windows face is absent), its window icon, the read-only look and the wait cursor while a
// statement waits for another workstation (ui/BusyWaitCursor.h).
QFont ProgramFont();
void SetProgramLook(QApplication& app);

}  // namespace ui
