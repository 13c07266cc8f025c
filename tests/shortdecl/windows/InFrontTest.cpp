// Windows of their own that another window owns stay in front of it under a window manager: on
// X11 a window manager keeps a window over another only when the window names it in its
// WM_TRANSIENT_FOR property. The test starts a virtual X display, runs itself again there on the
// X11 platform, opens each owned window as the program opens it and reads the property back from
// the X server, as a window manager does; the title bar each asks for (its Motif hints) stays the
// one of any other window of its own, with its minimise and maximise buttons. The windows the
// program opens without an owner are opened too, as it opens them, and ask for that title bar.
#include "EditorFixture.h"

#include "decprint/windows/frmPrintDecEX.h"
#include "decprint/windows/frmPrintDecEX2.h"
#include "decprint/windows/frmPrnAirDocEXA.h"
#include "decprint/windows/frmPrnDecBackEX.h"
#include "paperless/windows/frmPaperlessSetup.h"
#include "paperless/windows/frmSaveXml.h"
#include "refdownload/windows/frmGetRef.h"
#include "reports/windows/frmPrnDoc3.h"
#include "reports/windows/frmSaveCSV.h"
#include "shell/windows/WindowWiring.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace editor_test {
namespace {

const char* const kChildVar = "WEXIL_X11_HINTS_CHILD";

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

Reply property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t words)
{
    xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, name, type, 0, words);
    return Reply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
}

// The X window a window names in its WM_TRANSIENT_FOR, or 0 when it names none.
xcb_window_t transientFor(xcb_connection_t* c, xcb_window_t window)
{
    const Reply reply = property(c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The window's _MOTIF_WM_HINTS (flags, functions, decorations, input mode, status), empty when
// it has none.
std::vector<uint32_t> motifHints(xcb_connection_t* c, xcb_window_t window)
{
    static const char name[] = "_MOTIF_WM_HINTS";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
    if (!atom)
        return {};
    const Reply reply = property(c, window, atom->atom, XCB_ATOM_ANY, 5);
    if (!reply)
        return {};
    const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(words, words + xcb_get_property_value_length(reply.get()) / 4);
}

// The Ref. No. change windows open.
QList<frmRefNo*> InFrontRefNoDialogs()
{
    QList<frmRefNo*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<frmRefNo*>(w))
            out << dlg;
    return out;
}

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// The windows that own others: the main window, a short declaration editor on a stored, unsent
// record and the declaration print window.
struct Owners {
    QMainWindow* main = nullptr;
    frmShort* editor = nullptr;
    frmPrintDecEX* print = nullptr;
};

struct Owned {
    const char* name;
    // Opens the window as the program does; answers it and the window that owns it.
    std::function<std::pair<QWidget*, QWidget*>(Owners&)> open;
};

class InFrontTest : public EditorEnv {
protected:
    void checkOnX11();
};

// The owned windows, each opened as the program opens it.
const std::vector<Owned>& ownedWindows()
{
    static const std::vector<Owned> list = {
        {"reference download",
         [](Owners& o) { return std::pair<QWidget*, QWidget*>(frmGetRef::Open(o.main), o.main); }},
        {"Ref. No. change",
         [](Owners& o) {
             o.editor->SSCommand10_Click();
             const QList<frmRefNo*> open = InFrontRefNoDialogs();
             return std::pair<QWidget*, QWidget*>(open.value(0), o.editor);
         }},
        {"Excel list export",
         [](Owners& o) { return std::pair<QWidget*, QWidget*>(frmSaveCSV::ShowWindow(o.main), o.main); }},
        {"attachment sheet",
         [](Owners& o) {
             o.print->Command2_Click();
             return std::pair<QWidget*, QWidget*>(o.print->attachWindow.data(), o.print);
         }},
        {"back page",
         [](Owners& o) {
             o.print->Command4_Click();
             return std::pair<QWidget*, QWidget*>(o.print->backWindow.data(), o.print);
         }},
        {"air transport documents",
         [](Owners& o) {
             o.print->Command6_Click();
             return std::pair<QWidget*, QWidget*>(o.print->airWindow.data(), o.print);
         }},
    };
    return list;
}

// A window of its own open, or null.
template <class W> QWidget* openWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// Windows the program opens without an owner (the status browser shows the short shipment form
// modally, in a dialog of its own), each opened as the program opens it: no window manager keeps
// them over another, and each asks for the title bar of a plain window of its own.
struct Unowned {
    const char* name;
    std::function<QWidget*(Owners&)> open;
};

const std::vector<Unowned>& unownedWindows()
{
    static const std::vector<Unowned> list = {
        {"short shipment form",
         [](Owners& o) {
             o.editor->Command1_Click();
             return openWindow<frmPrnDoc3>();
         }},
        {"VAN settings",
         [](Owners& o) {
             o.editor->Command3_Click();
             return openWindow<frmPaperlessSetup>();
         }},
        {"XML save",
         [](Owners& o) {
             o.editor->SSCommand9_Click();
             return openWindow<frmSaveXml>();
         }},
    };
    return list;
}

// In the virtual display: each owned window opened from its owner, and a click on the main
// window. Each names its owner as the window it stays in front of, before and after the click;
// none became modal, and each asks for the title bar of a plain window of its own.
void InFrontTest::checkOnX11()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    shell::WireWindows();
    QMainWindow main;
    auto* button = new QPushButton(QStringLiteral("Download"), &main);
    main.setCentralWidget(button);
    main.resize(1024, 700);
    main.show();
    // What any window of its own with an owner asked for before.
    QWidget plain(&main, Qt::Window);
    plain.show();

    addShort(QStringLiteral("ABCD000000001"), QStringLiteral("N"));
    addLine(QStringLiteral("ABCD000000001"), 1, 5);
    frmShort& editor = open();
    editor.mTransno = QStringLiteral("ABCD000000001");
    ASSERT_TRUE(editor.GetData());
    editor.show();
    // goods for the declaration's attachment sheet
    exportDb().Execute("insert into inv_det (refno, decl, item, invno, des1) values ('R1', 1, 1, 'INV1', 'GOODS')");
    frmPrintDecEX print;
    print.session.env.unattended = true;
    print.txtRefNo->setText(QStringLiteral("R1"));
    print.show();
    settle();

    Owners owners{&main, &editor, &print};
    struct Opened {
        const char* name;
        QPointer<QWidget> window;
        QWidget* owner;
    };
    QList<Opened> opened;
    for (const Owned& o : ownedWindows()) {
        const auto [window, owner] = o.open(owners);
        EXPECT_NE(window, nullptr) << o.name << " did not open";
        if (window)
            opened << Opened{o.name, window, owner};
    }
    QList<QPair<const char*, QPointer<QWidget>>> unowned;
    for (const Unowned& u : unownedWindows()) {
        QWidget* window = u.open(owners);
        EXPECT_NE(window, nullptr) << u.name << " did not open";
        if (window)
            unowned.append({u.name, window});
    }
    settle();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const std::vector<uint32_t> plainHints = motifHints(c, xcb_window_t(plain.winId()));
    EXPECT_FALSE(plainHints.empty());
    const QString shots = qEnvironmentVariable("WEXIL_WINDOW_SHOTS");
    for (const Opened& o : opened) {
        SCOPED_TRACE(o.name);
        if (o.window.isNull()) {
            ADD_FAILURE() << "the window closed as it opened";
            continue;
        }
        const auto id = xcb_window_t(o.window->winId());
        const auto ownerId = xcb_window_t(o.owner->window()->winId());
        EXPECT_EQ(transientFor(c, id), ownerId) << "the window manager keeps the window over its owner";
        EXPECT_EQ(motifHints(c, id), plainHints) << "the title bar of a plain window";
        EXPECT_EQ(o.window->windowModality(), Qt::NonModal);
        EXPECT_TRUE(o.window->isVisible());
        // The screen with the window in front, for a person to look at.
        if (!shots.isEmpty()) {
            o.window->raise();
            settle();
            o.window->repaint();
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(shots).filePath(QStringLiteral("in-front-%1.png").arg(QString::fromLatin1(o.name))));
        }
    }

    for (const auto& [name, window] : std::as_const(unowned)) {
        SCOPED_TRACE(name);
        if (window.isNull()) {
            ADD_FAILURE() << "the window closed as it opened";
            continue;
        }
        EXPECT_EQ(motifHints(c, xcb_window_t(window->winId())), plainHints) << "the title bar of a plain window";
        EXPECT_EQ(window->windowModality(), Qt::NonModal);
        EXPECT_TRUE(window->isVisible());
    }

    // A click on the main window (the window manager would raise it) leaves the hints in place.
    main.raise();
    main.activateWindow();
    button->click();
    settle();
    for (const Opened& o : opened) {
        SCOPED_TRACE(o.name);
        if (o.window.isNull())
            continue;
        EXPECT_EQ(transientFor(c, xcb_window_t(o.window->winId())), xcb_window_t(o.owner->window()->winId()));
        EXPECT_TRUE(o.window->isVisible());
    }
    xcb_disconnect(c);
}

TEST_F(InFrontTest, OwnedWindowsNameTheirOwnerToTheWindowManager)
{
    if (qEnvironmentVariableIsSet(kChildVar)) {
        checkOnX11();
        return;
    }
    // A virtual display of its own: Xvfb tells the display number it took on its standard output.
    QProcess xvfb;
    xvfb.setProgram(QStringLiteral("Xvfb"));
    xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb.start();
    ASSERT_TRUE(xvfb.waitForStarted()) << "Xvfb (Debian package xvfb) is needed";
    QByteArray number;
    while (!number.contains('\n') && xvfb.state() == QProcess::Running && xvfb.waitForReadyRead(30000))
        number += xvfb.readAllStandardOutput();
    ASSERT_TRUE(number.trimmed().toInt() >= 0 && !number.trimmed().isEmpty())
        << "no display from Xvfb: " << xvfb.readAllStandardError().toStdString();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVar), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()))});
    const bool ended = child.waitForFinished(120000);
    const QByteArray out = child.readAll();
    xvfb.terminate();
    xvfb.waitForFinished();
    ASSERT_TRUE(ended) << out.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace
}  // namespace editor_test
