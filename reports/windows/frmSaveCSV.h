#pragma once
// The declaration list workbook window: accepted declarations, ticked ones written into
// WEXIL.xlsx in the chosen folder. Opened modeless from the main window's File menu.
#include "reports/windows/ListExportWindow.h"

class frmSaveCSV : public ListExportWindow {
    Q_OBJECT
public:
    explicit frmSaveCSV(QWidget* parent = nullptr);
    // Creates the window when it is not loaded and shows it modeless.
    static frmSaveCSV* ShowWindow(QWidget* parent);
    void Command2_Click() override;

protected:
    void GetData() override;
    void showEvent(QShowEvent* e) override;
};
