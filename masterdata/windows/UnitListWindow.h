#pragma once
// The window both unit code lists are built from: the grid over the list's table, read-only
// until the edit switch is pressed, with close, save, add, delete and the switch. A row edited
// in the grid is written when the cursor leaves it and by the save; a write the database
// refuses is reported and the row keeps its edits.
#include "masterdata/UnitListStore.h"
#include "masterdata/windows/MasterGridModel.h"

#include <QDialog>

class QPushButton;

namespace masterdata {

class UnitListWindow : public QDialog {
    Q_OBJECT
public:
    UnitListWindow(const UnitListStore::ListKind& kind, const QString& formName, QWidget* parent = nullptr);

    MasterGridView* TDBGrid1 = nullptr;
    MasterGridModel* adodc1 = nullptr;  // the rows of the table
    QPushButton* SSCommand1 = nullptr;  // close
    QPushButton* SSCommand2 = nullptr;  // save
    QPushButton* SSCommand3 = nullptr;  // add
    QPushButton* SSCommand4 = nullptr;  // delete
    QPushButton* SSCommand5 = nullptr;  // edit switch

    // Reads the rows; false when the reference database has no connection string (the window is
    // then not to be shown).
    bool Form_Load();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();
    void SSCommand5_Click();

protected:
    // Refreshes the short declaration editor's list of the same table when it is loaded.
    virtual void refreshEditor() = 0;
    QString sub(const char* name) const;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes the rows edited since they were read; false when a write failed (reported).
    bool writeEditedRows(const QString& procText);
    void setEditing(bool on);

    UnitListStore::ListKind mKind;
    QString mFormName;
};

}  // namespace masterdata
