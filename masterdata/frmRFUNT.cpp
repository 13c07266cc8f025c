/*
 * The goods-unit window kept as one shared instance; refreshEditor passes its changes on only
 * while a frmShort is loaded.
 */
#include "masterdata/frmRFUNT.h"

#include "masterdata/MasterFileWindows.h"
#include "shortdecl/frmShort.h"
#include "ui/MyFuncWindows.h"

#include <QPointer>

namespace {
// Becomes null once the closed window is deleted, so Loaded never returns a dangling pointer.
QPointer<frmRFUNT> sWindow;
}

frmRFUNT::frmRFUNT(QWidget* parent)
    : masterdata::UnitListWindow(UnitListStore::GoodsUnits(), QStringLiteral("frmRFUNT"), parent) {}

frmRFUNT* frmRFUNT::Loaded() { return sWindow.data(); }

void frmRFUNT::ShowWindow(QWidget* parent) { masterdata::ShowOnTop(masterdata::SingleInstance(sWindow, parent)); }

void frmRFUNT::refreshEditor()
{
    frmShort* editor = frmShort::Loaded();
    if (editor && MyFunc::isLoaded(editor))
        editor->SetAdodc1();
}
