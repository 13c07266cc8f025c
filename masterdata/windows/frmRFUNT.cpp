/*
 * Binds the shared unit list window to the goods-unit store and emits goodsUnitsSaved when the
 * base class calls refreshEditor.
 */
#include "masterdata/windows/frmRFUNT.h"

#include "masterdata/windows/MasterFileWindows.h"
#include "masterdata/windows/CodeListNotices.h"
#include "ui/MyFuncWindows.h"

#include <QPointer>

namespace {
QPointer<frmRFUNT> sWindow;
}

frmRFUNT::frmRFUNT(QWidget* parent)
    : masterdata::UnitListWindow(UnitListStore::GoodsUnits(), QStringLiteral("frmRFUNT"), parent)
{
}

// Null once the window is destroyed, because QPointer clears itself.
frmRFUNT* frmRFUNT::Loaded() { return sWindow.data(); }

void frmRFUNT::ShowWindow(QWidget* parent) { masterdata::ShowOnTop(masterdata::SingleInstance(sWindow, parent)); }

void frmRFUNT::refreshEditor() { emit masterdata::CodeListNotices::instance().goodsUnitsSaved(); }
