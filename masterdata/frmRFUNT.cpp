#include "masterdata/frmRFUNT.h"

#include "shortdecl/frmShort.h"
#include "ui/MyFuncWindows.h"

#include <QPointer>

namespace {
QPointer<frmRFUNT> sWindow;
}

frmRFUNT::frmRFUNT(QWidget* parent)
    : masterdata::UnitListWindow(UnitListStore::GoodsUnits(), QStringLiteral("frmRFUNT"), parent) {}

frmRFUNT* frmRFUNT::Loaded() { return sWindow.data(); }

void frmRFUNT::ShowWindow(QWidget* parent)
{
    frmRFUNT* w = sWindow;
    if (!w) {
        w = new frmRFUNT(parent);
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

void frmRFUNT::refreshEditor()
{
    frmShort* editor = frmShort::Loaded();
    if (editor && MyFunc::isLoaded(editor))
        editor->SetAdodc1();
}
