#pragma once
// The 3PL provider file: one row of the export database's `M3PL` at a time, chosen by its code
// in txtCode. Opened by the main window's 3PL menu item as a modeless window of its own; one
// window at a time. It refuses to close while its row has unsaved changes.
#include "masterdata/frm3PLStore.h"

#include <QDialog>
#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

class frm3PL : public QDialog {
    Q_OBJECT
public:
    explicit frm3PL(QWidget* parent = nullptr);

    // Shows the open window, or creates, loads and shows a new one.
    static void ShowWindow(QWidget* parent);
    // The open window, or nullptr.
    static frm3PL* Loaded();

    QLabel* LABEL1 = nullptr;
    QComboBox* txtCode = nullptr;   // provider code; its list holds every provider
    QGroupBox* SSFrame1 = nullptr;  // enabled while txtCode holds text
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;         // M3PL_NAME
    std::array<QLabel*, 2> Label3{};    // "TAX ID", "BRANCH"
    QLineEdit* Text2 = nullptr;         // M3PL_TAXID
    QLineEdit* TDBNumber1 = nullptr;    // M3PL_BRANCH
    std::array<QLabel*, 2> Label6{};    // "ผู้บันทึก", "วันที่บันทึก"
    QLabel* Label39 = nullptr;          // USERNAME
    QLabel* Label40 = nullptr;          // UPDDATE
    QPushButton* SSCommand1 = nullptr;  // close
    QPushButton* SSCommand2 = nullptr;  // save
    QPushButton* SSCommand3 = nullptr;  // new
    QPushButton* SSCommand4 = nullptr;  // erase

    // Reads the list; false when the export database has no connection string (not to be shown).
    bool Form_Load();
    bool Form_KeyPress(int KeyAscii);
    void Form_QueryUnload(bool& Cancel);
    void txtCode_Change();
    void txtCode_ItemChange();
    void txtCode_Validate(bool& Cancel);
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();
    bool SaveRecord();
    void SetDataEof();
    // True when the code change may go on.
    bool CheckProd();
    // The two-button question; true when the row was saved or its edits dropped.
    bool AskSave();

    QString currentCode() const { return mCurCode; }
    bool isChanged() const { return mChanged; }
    bool isUnloaded() const { return mUnloaded; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showRow();
    void loadCode(const QString& code, bool addWhenMissing, const QString& procText);
    void requeryList(const QString& procText);
    bool takePendingCode();

    QStandardItemModel* mList = nullptr;
    std::optional<ProviderStore::ProviderRow> mRow;        // the row being edited
    std::optional<ProviderStore::ProviderRow> mLoadedRow;  // the same row as read, for a discard
    QString mCurCode;
    bool mChanged = false;
    bool mValidating = false;
    bool mUnloaded = false;
};
