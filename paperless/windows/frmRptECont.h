#pragma once
// The e-container report window: the list of e-container entries, a Ref. no. range, and its
// export to "test.html" in the program folder. The main window's item for it is not available,
// so no user action opens it.
#include "paperless/RecordsetListModel.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

class frmRptECont : public QWidget {
    Q_OBJECT
public:
    explicit frmRptECont(QWidget* parent = nullptr);

    void Form_Load();
    void Command3_Click();  // Refresh
    void Command2_Click();  // Print preview
    void Command1_Click();  // Export to file

    // The page header and footer the last print preview was given.
    QString PageHeaderText;
    QString PageFooterText;

    QTableView* TDBGrid1 = nullptr;
    RecordsetListModel* TData1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
};
