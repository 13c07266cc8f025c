#pragma once
// The goods-control-list text export window: every declaration, ticked ones written as
// <Ref. No.>.txt into the chosen folder. No menu opens it.
#include "reports/windows/ListExportWindow.h"

class frmSaveCSVtxt : public ListExportWindow {
    Q_OBJECT
public:
    explicit frmSaveCSVtxt(QWidget* parent = nullptr);
    void Command2_Click() override;

protected:
    void GetData() override;
    void showEvent(QShowEvent* e) override;
};
