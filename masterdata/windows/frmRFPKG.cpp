/*
 * Binds the shared unit list window to the package-unit store and emits packageUnitsSaved when the
 * base class calls refreshEditor.
 */
#include "masterdata/windows/frmRFPKG.h"

#include "masterdata/windows/MasterFileWindows.h"
#include "masterdata/windows/CodeListNotices.h"
#include "ui/MyFuncWindows.h"

#include <QPointer>

namespace {
QPointer<frmRFPKG> sWindow;
}

frmRFPKG::frmRFPKG(QWidget* parent)
    : masterdata::UnitListWindow(UnitListStore::PackageUnits(), QStringLiteral("frmRFPKG"), parent)
{
}

// Null once the window is destroyed, because QPointer clears itself.
frmRFPKG* frmRFPKG::Loaded() { return sWindow.data(); }

void frmRFPKG::ShowWindow(QWidget* parent) { masterdata::ShowOnTop(masterdata::SingleInstance(sWindow, parent)); }

void frmRFPKG::refreshEditor() { emit masterdata::CodeListNotices::instance().packageUnitsSaved(); }
