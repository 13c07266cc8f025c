// The reference download window stays in front of the main window under a window manager: on X11
// a window manager keeps a window over another only when the window names it in its
// WM_TRANSIENT_FOR property. The test starts a virtual X display, runs itself again there on the
// X11 platform and reads the property back from the X server, as a window manager does.
#include "refdownload/windows/frmGetRef.h"
#include "support/TestDatabases.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

const char* const kChildVar = "WEXIL_X11_HINTS_CHILD";

// The X window a window names in its WM_TRANSIENT_FOR, or 0 when it names none.
xcb_window_t transientFor(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

class InFrontTest : public testing_support::DbEnv {};

// In the virtual display: the main window, the reference download window opened from it as the
// main window opens it, and a click on the main window. The window names the main window as the
// one it stays in front of, before and after the click.
void checkOnX11()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QMainWindow main;
    auto* button = new QPushButton(QStringLiteral("Download"), &main);
    main.setCentralWidget(button);
    main.resize(1024, 700);
    main.show();
    QPointer<frmGetRef> w = frmGetRef::Open(&main);
    ASSERT_FALSE(w.isNull());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const auto mainId = xcb_window_t(main.winId());
    const auto windowId = xcb_window_t(w->winId());
    EXPECT_EQ(transientFor(c, windowId), mainId) << "the window manager keeps the window over the main window";

    // A click on the main window (the window manager would raise it) leaves the hint in place.
    main.raise();
    main.activateWindow();
    button->click();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(transientFor(c, windowId), mainId);
    EXPECT_TRUE(w->isVisible());
    xcb_disconnect(c);
    delete w.data();
}

TEST_F(InFrontTest, ReferenceDownloadNamesTheMainWindowToTheWindowManager)
{
    if (qEnvironmentVariableIsSet(kChildVar)) {
        checkOnX11();
        return;
    }
    // A virtual display of its own: Xvfb tells the display number it took on its standard output.
    QProcess xvfb;
    xvfb.setProgram(QStringLiteral("Xvfb"));
    xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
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
