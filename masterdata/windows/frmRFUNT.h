#pragma once
// The goods-unit code list of the customs reference database, opened modeless from the main
// window; one window at a time.
#include "masterdata/windows/UnitListWindow.h"

class frmRFUNT : public masterdata::UnitListWindow {
    Q_OBJECT
public:
    explicit frmRFUNT(QWidget* parent = nullptr);
    // Shows the open window, or creates, loads and shows a new one.
    static void ShowWindow(QWidget* parent);
    static frmRFUNT* Loaded();

protected:
    void refreshEditor() override;
};
