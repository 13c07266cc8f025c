#pragma once
// The package-unit code list of the customs reference database, opened modeless from the main
// window; one window at a time.
#include "masterdata/windows/UnitListWindow.h"

class frmRFPKG : public masterdata::UnitListWindow {
    Q_OBJECT
public:
    explicit frmRFPKG(QWidget* parent = nullptr);
    // Shows the open window, or creates, loads and shows a new one.
    static void ShowWindow(QWidget* parent);
    static frmRFPKG* Loaded();

protected:
    void refreshEditor() override;
};
