#include "masterdata/frmRFPKG.h"

#include "shortdecl/frmShort.h"
#include "ui/MyFuncWindows.h"

#include <QPointer>

namespace {
QPointer<frmRFPKG> sWindow;
}

frmRFPKG::frmRFPKG(QWidget* parent)
    : masterdata::UnitListWindow(UnitListStore::PackageUnits(), QStringLiteral("frmRFPKG"), parent) {}

frmRFPKG* frmRFPKG::Loaded() { return sWindow.data(); }

void frmRFPKG::ShowWindow(QWidget* parent)
{
    frmRFPKG* w = sWindow;
    if (!w) {
        w = new frmRFPKG(parent);
        w->setWindowFlag(Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!w->Form_Load()) {
            delete w;
            return;
        }
        sWindow = w;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void frmRFPKG::refreshEditor()
{
    frmShort* editor = frmShort::Loaded();
    if (editor && MyFunc::isLoaded(editor))
        editor->SetTDataRFPKG();
}
