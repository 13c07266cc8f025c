#pragma once
// The export declaration line window, a modal dialog captioned "ข้อมูลใบขนขาออก": shows the items
// (ddec rows) of the export declaration mRef in a grid, lets the user correct them and writes
// them back. Opened without a Ref. No. it starts empty: the user types the Ref. No. and the
// items, and saving creates the declaration's hdec row with them. A declaration whose hdec row
// carries a record status (rec_stat) is shown read-only.
//
// The caller sets mRef and mDecno and shows it modally (ShowModal); nothing is handed back.
// A save writes everything in one transaction (DecDataStore::Save); when a write fails the
// window keeps its edits and stays open, also when the save was asked for at closing.
#include "shortdecl/DecDataStore.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace shortdecl {
class DecDataModel;
}

class frmDecData : public QDialog {
    Q_OBJECT
public:
    // Creates the window and loads it (Form_Load).
    explicit frmDecData(QWidget* parent = nullptr);
    ~frmDecData() override;

    static QString Caption();  // "ข้อมูลใบขนขาออก"
    // Creates the window, sets mRef and mDecno, shows it modally and releases it.
    // viewOnly opens it read-only whatever the declaration's record status.
    static void Open(const QString& ref, const QString& decno, QWidget* parent = nullptr, bool viewOnly = false);

    // ---- public variables, set before the window is shown
    QString mDecno;          // the export declaration number
    QString mRef;            // refno of the declaration; "" starts without one
    bool mViewOnly = false;  // the caller's record is locked: the window shows the items only

    // Shows the window modally (first activation included); returns when it has closed.
    void ShowModal();
    bool IsUnloaded() const { return mUnloaded; }

    // ---- controls
    QLabel* Label1 = nullptr;    // "ใบขนสินค้าขาออกเลขที่"
    QLabel* Label2 = nullptr;    // mDecno
    QLabel* Label3 = nullptr;    // "Ref.no."
    QLineEdit* Text1 = nullptr;  // Ref. No.
    QLabel* Label4 = nullptr;    // "ข้อมูลใบขนขาออกที่สำแดง"
    QTableView* TDBGrid1 = nullptr;
    shortdecl::DecDataModel* gridModel = nullptr;
    QStandardItemModel* TDBDropDown1 = nullptr;  // goods units (code, name)
    QStandardItemModel* TDBDropDown2 = nullptr;  // package units (code, name)
    QPushButton* SSCommand1 = nullptr;           // close
    QPushButton* SSCommand2 = nullptr;           // save

    // ---- public procedures
    void SetAdodc1();
    void SetAdodc2();

    // ---- handlers
    void Form_Load();
    void Form_Activate();
    // Enter outside the grid moves on as Tab does; returns true when the key was used.
    bool Form_KeyPress(int KeyAscii);
    void Form_Unload();
    void SSCommand1_Click();
    void SSCommand2_Click();
    // Runs before an edited cell is accepted; value is the new cell value (a unit code becomes
    // the code as its table holds it). Cancel refuses the edit.
    void TDBGrid1_BeforeColUpdate(int ColIndex, QVariant& value, bool& Cancel);
    void TDBGrid1_GotFocus();
    void TDBGrid1_LostFocus();
    void adodc1_Error(const QString& description);
    void adodc2_Error(const QString& description);

    // ---- state
    bool Changed() const { return mChanged; }
    bool ReadOnly() const { return mReadOnly; }
    const QVector<DecDataStore::DecRow>& Items() const { return mItems; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void GetData();
    DecDataStore::SaveResult SaveRecord();
    void commitGridEdit();
    void removeSelectedRows();
    void setReadOnly(bool readOnly);
    void fillList(QStandardItemModel* list, const QString& sql, void (frmDecData::*onError)(const QString&));
    void unload();

    QVector<DecDataStore::DecRow> mItems;
    bool mChanged = false;
    bool mShown = false;
    bool mGridFocus = false;
    bool mReadOnly = false;
    bool mUnloaded = false;
    QString mListSql1, mListSql2;
};
