#include "ui/WindowFit.h"

#include "ui/BusyWaitCursor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSysInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace ui {
namespace {

bool isReadOnly(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return t->isReadOnly();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->isReadOnly();
    return false;
}

bool isEditor(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
           || qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o);
}

// Gives read-only editors the window colour as their background.
class ReadOnlyLook : public QObject {
public:
    using QObject::QObject;

    // Read-only: the window colour, the editing colour kept aside; editable again: the colour kept.
    static void apply(QWidget* w)
    {
        static const char* const kKept = "wexilEditingBase";
        QPalette p = w->palette();
        if (isReadOnly(w)) {
            if (w->property(kKept).isValid())
                return;
            w->setProperty(kKept, QVariant::fromValue(p));
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                p.setColor(g, QPalette::Base, p.color(g, QPalette::Window));
            w->setPalette(p);
        } else if (w->property(kKept).isValid()) {
            w->setPalette(w->property(kKept).value<QPalette>());
            w->setProperty(kKept, QVariant());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::Polish) && isEditor(watched))
            apply(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

Qt::WindowFlags OwnedWindowFlags(const QWidget* owner)
{
    if (!owner)
        return Qt::Window;
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
           | Qt::WindowCloseButtonHint;
}

void MakeOwnedWindow(QWidget& window) { window.setWindowFlags(OwnedWindowFlags(window.parentWidget())); }

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/wexil/icons/wexil-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/wexil/icons/wexil-64.png"), QSize(64, 64));
    return icon;
}

QRect PlacedGeometry(const QSize& size, const QRect& over, const QRect& available, const QMargins& frame)
{
    // The frame (title bar and borders) is placed; the window inside it is answered.
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    QRect r(QPoint(0, 0), (size + frameSize).boundedTo(available.size()));
    r.moveCenter((over.isValid() ? over : available).center());
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r.marginsRemoved(frame);
}

void PlaceOnParent(QWidget& window)
{
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : QApplication::activeWindow();
    if (owner == &window)
        owner = nullptr;
    QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (!available.isValid())
        return;
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    // The window's frame as the window manager draws it: its own once shown, else its owner's (a
    // window not yet shown has none yet, and the title bar of a tall window would leave the screen).
    const auto marginsOf = [](const QWidget& w) {
        const QRect outer = w.frameGeometry(), inner = w.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    QMargins frame = marginsOf(window);
    if (frame.isNull() && owner && owner->isVisible())
        frame = marginsOf(*owner);
    const QRect placed = PlacedGeometry(window.size(), over, available, frame);
    if (placed.size() != window.size())
        window.resize(placed.size());
    // A window's position is that of its frame.
    if (!window.testAttribute(Qt::WA_Moved))
        window.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

int TitleBarWidth(const QString& title, const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    // The icon with its margins, the minimise, maximise and close buttons, and the space a title
    // bar leaves on either side of its title.
    constexpr int kIcon = 40, kButtons = 3 * 36, kPadding = 2 * 12;
    const QString shown = ShownTitle(title, QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                                     QSysInfo::machineHostName());
    return QFontMetrics(bold).horizontalAdvance(shown) + kIcon + kButtons + kPadding;
}

QString ShownTitle(const QString& title, const QString& platform, const QString& display, const QString& host)
{
    // A display of this machine is ":0" or "unix:0"; one reached over the network names its host
    // ("pc2:0", or "localhost:10.0" for one forwarded through a remote shell).
    const qsizetype colon = display.indexOf(QLatin1Char(':'));
    const QString displayHost = colon < 0 ? QString() : display.left(colon);
    if (platform != QLatin1String("xcb") || displayHost.isEmpty() || displayHost == QLatin1String("unix"))
        return title;
    return title + QStringLiteral(" (on %1)").arg(host);
}

void WidenColumnsToHeadings(QTableView& view)
{
    QHeaderView* header = view.horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (view.isColumnHidden(c))
            continue;
        const int needed = header->sectionSizeHint(c);
        if (view.columnWidth(c) < needed)
            view.setColumnWidth(c, needed);
    }
}

void ScrollIntoView(QScrollArea& area, QWidget& widget)
{
    QWidget* content = area.widget();
    if (!content || !content->isAncestorOf(&widget))
        return;
    const QPoint centre = widget.mapTo(content, widget.rect().center());
    area.ensureVisible(centre.x(), centre.y(), widget.width() / 2 + 4, widget.height() / 2 + 4);
}

void InstallReadOnlyLook(QApplication& app)
{
    static ReadOnlyLook* look = nullptr;
    if (!look) {
        look = new ReadOnlyLook(&app);
        app.installEventFilter(look);
    }
}

QFont ProgramFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    return font;
}

void SetProgramLook(QApplication& app)
{
    QApplication::setFont(ProgramFont());
    QApplication::setWindowIcon(ProgramIcon());
    InstallReadOnlyLook(app);
    InstallBusyWaitCursor();
}

}  // namespace ui
