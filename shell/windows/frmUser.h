#pragma once
// The users window: add, change and delete the rows of `username`. Opened modally by the main
// window for the user ADMIN only (ShowModal). The password box is masked.
#include "shell/UserMaintenance.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

class frmUser : public QDialog {
    Q_OBJECT
public:
    explicit frmUser(QWidget* parent = nullptr);

    // Loads the window and shows it modally; a window that cannot load is not shown.
    static void ShowModal(QWidget* parent = nullptr);

    QLabel* LABEL1 = nullptr;
    QComboBox* txtCmcode = nullptr;  // user code; its list offers every user
    QGroupBox* SSFrame1 = nullptr;   // enabled while txtCmcode holds text
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;  // password, masked, at most 10 characters
    QLabel* Label4 = nullptr;
    QLineEdit* Text9 = nullptr;         // level, at most 5 characters
    QPushButton* SSCommand1 = nullptr;  // close
    QPushButton* SSCommand2 = nullptr;  // save
    QPushButton* SSCommand3 = nullptr;  // new
    QPushButton* SSCommand4 = nullptr;  // delete

    // Reads the list of users; false (and nothing loaded) when the own database has no
    // connection string, in which case the window is not to be shown.
    bool Form_Load();
    // Enter (character 13) moves the focus on as Tab does; returns true when the key was used.
    bool Form_KeyPress(int KeyAscii);
    void txtCmcode_Change();
    void txtCmcode_ItemChange();
    void txtCmcode_Validate(bool& Cancel);
    void Text1_Validate();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();

    // State read by tests.
    QString currentCode() const { return mCurrentCode; }
    bool isChanged() const { return mChanged; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class SaveAnswer { Saved, Discarded, BackToWork, NoAnswer };

    bool SaveRecord();
    void SetDataEof();
    SaveAnswer CheckProd();
    SaveAnswer AskSave();

    void buildControls();
    void showRow();
    void loadCode(const QString& code, const QString& procText, int line);
    void requeryList(const QString& procText, int line);
    // Runs the code box's validation when its text has not been taken yet; false when it refused.
    bool takePendingCode();
    void Text1_Edited();
    void Text9_Edited();

    QStandardItemModel* mList = nullptr;
    std::optional<UserMaintenance::UserRow> mRow;        // the row being edited
    std::optional<UserMaintenance::UserRow> mLoadedRow;  // the same row as loaded, for a discard
    QString mCurrentCode;
    bool mChanged = false;
    bool mValidating = false;
};
