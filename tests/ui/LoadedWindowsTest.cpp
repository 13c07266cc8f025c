/*
 * Checks how isLoaded and LoadedWindow follow a window from its creation to its deletion, as a
 * top-level dialog and as a child of an MDI area.
 */
#include "ui/MyFuncWindows.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace MyFunc;

namespace {

TEST(LoadedWindowsTest, IsLoadedComparesTheWindowItself)
{
    EXPECT_FALSE(isLoaded(nullptr));

    QPointer<QDialog> window = new QDialog;
    window->setObjectName("frmLoaded");
    auto* button = new QPushButton(window);
    EXPECT_TRUE(isLoaded(window));
    EXPECT_FALSE(isLoaded(button));  // a control is no window
    EXPECT_EQ(LoadedWindow("frmLoaded"), window.data());
    // The class name finds the window as well as its object name does.
    EXPECT_EQ(LoadedWindow("QDialog"), window.data());

    QDialog other;  // another window of the same class is not that window
    EXPECT_TRUE(isLoaded(&other));

    QMdiArea area;
    auto* child = new QDialog;
    child->setObjectName("frmChild");
    area.addSubWindow(child);
    EXPECT_TRUE(isLoaded(child));
    EXPECT_EQ(LoadedWindow("frmChild"), child);

    // Deleting the dialog clears the QPointer, so the next check passes null, not a dangling
    // address.
    delete window;
    EXPECT_FALSE(isLoaded(window));
    EXPECT_EQ(LoadedWindow("frmLoaded"), nullptr);
    EXPECT_EQ(LoadedWindow("frmNeverCreated"), nullptr);
}

}  // namespace
