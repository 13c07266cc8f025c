/*
 * The package-unit window kept as one shared instance: opening it again raises the open one, and a
 * failed load shows nothing.
 */
#include "masterdata/frmRFPKG.h"

#include "masterdata/MasterFileWindows.h"
#include "shortdecl/frmShort.h"
#include "ui/MyFuncWindows.h"

#include <QPointer>

namespace {
// Clears itself when the closed window is deleted, so the next ShowWindow builds a new one.
QPointer<frmRFPKG> sWindow;
}

frmRFPKG::frmRFPKG(QWidget* parent)
    : masterdata::UnitListWindow(UnitListStore::PackageUnits(), QStringLiteral("frmRFPKG"), parent) {}

frmRFPKG* frmRFPKG::Loaded() { return sWindow.data(); }

void frmRFPKG::ShowWindow(QWidget* parent) { masterdata::ShowOnTop(masterdata::SingleInstance(sWindow, parent)); }

void frmRFPKG::refreshEditor()
{
    frmShort* editor = frmShort::Loaded();
    if (editor && MyFunc::isLoaded(editor))
        editor->SetTDataRFPKG();
}
