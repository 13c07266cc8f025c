#pragma once
// The customer file window: one row of the export database's `company` at a time, chosen by
// its code in txtCmcode, with the customer's XML/PDF send switches and folders and, with the
// 3PL feature on, the 3PL providers the customer may name (M3PL_RELATION). The main window
// opens its single instance modeless (menu) or modal (toolbar button B4).
#include "masterdata/frmCompanyStore.h"

#include <QDialog>
#include <QMap>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;

namespace masterdata {
class MasterGridModel;
class MasterGridView;
}  // namespace masterdata

class frmCompany : public QDialog {
    Q_OBJECT
public:
    explicit frmCompany(QWidget* parent = nullptr);

    // The window's single instance: created and loaded on first use; nullptr when it cannot load.
    static frmCompany* Instance(QWidget* parent);
    static void ShowModeless(QWidget* parent);
    static void ShowModal(QWidget* parent);

    // ---- controls
    QLabel* LABEL1 = nullptr;
    QComboBox* txtCmcode = nullptr;     // customer code; its list holds every customer
    QPushButton* SSCommand1 = nullptr;  // exit
    QPushButton* SSCommand2 = nullptr;  // save
    QPushButton* SSCommand3 = nullptr;  // cancel
    QPushButton* SSCommand4 = nullptr;  // delete
    QTabWidget* SSActiveTabs1 = nullptr;
    QGroupBox* SSFrame1 = nullptr;    // the fields of the details tab
    QComboBox* Combo1 = nullptr;      // PREFIX_TH
    QLineEdit* Text1 = nullptr;       // THAIDESCR
    QLineEdit* Text2 = nullptr;       // ENGDESCR
    QLineEdit* Text9 = nullptr;       // TAX_ID
    QLineEdit* TDBNumber2 = nullptr;  // BRANCH_NO
    QLineEdit* Text3 = nullptr;       // ADDRL1
    QLineEdit* Text4 = nullptr;       // ADDRL2
    QLineEdit* Text12 = nullptr;      // ADDRL3
    QLineEdit* Text5 = nullptr;       // CITY
    QLineEdit* Text6 = nullptr;       // ZIPCODE
    QLineEdit* Text7 = nullptr;       // TEL
    QLineEdit* Text8 = nullptr;       // FAX
    QLineEdit* TDBNumber1 = nullptr;  // SEQ
    QComboBox* TDBCombo1 = nullptr;   // CPNY_TYPE
    QComboBox* TDBCombo2 = nullptr;   // CPNY_STAT
    QComboBox* TDBCombo3 = nullptr;   // CPNY_LEVEL
    QCheckBox* SSCheck1 = nullptr;    // CPNY_19BIS
    QLineEdit* Text10 = nullptr;      // IMP_CODE
    QLineEdit* Text11 = nullptr;      // CC_CODE
    QLineEdit* TDBNumber3 = nullptr;  // EXTRA_NO
    QLineEdit* Text13 = nullptr;      // SIGNPATH
    std::array<QLabel*, 3> Label5{};  // descriptions of the three codes, "Label5(0)" to "Label5(2)"
    QMap<int, QLabel*> Label6;        // captions 7 (sequence), 30, 35, 36, "Label6(n)"
    QGroupBox* Frame3 = nullptr;
    QCheckBox* SSCheck22 = nullptr;  // SENDDECL
    QCheckBox* SSCheck2 = nullptr;   // SENDPDF
    QLineEdit* Text16 = nullptr;     // PATHXML
    QLineEdit* Text37 = nullptr;     // PATHRECV
    QLineEdit* Text38 = nullptr;     // PATHPDF
    QGroupBox* Frame6 = nullptr;
    QLineEdit* Text40 = nullptr;                     // BACKUPPATH
    QLineEdit* Text41 = nullptr;                     // BACKUPEXT
    QLineEdit* Text46 = nullptr;                     // DIVISION
    masterdata::MasterGridView* TDBGrid4 = nullptr;  // the customer's 3PL providers (ar3PL)
    masterdata::MasterGridModel* ar3PL = nullptr;
    QStandardItemModel* TDBDropDown1 = nullptr;  // providers offered in the code column

    // ---- handlers
    // Builds the window; false when the export database has no connection string (the window
    // is then not to be shown).
    bool Form_Load();
    bool Form_KeyPress(int KeyAscii);
    void Combo1_Validate(bool& Cancel);
    void txtCmcode_Change();
    void txtCmcode_ItemChange();
    void txtCmcode_Validate(bool& Cancel);
    void TDBCombo1_Validate(bool& Cancel);
    void TDBCombo2_Validate(bool& Cancel);
    void TDBCombo3_Validate(bool& Cancel);
    // Text1 to Text11 select their whole content when they get the focus.
    void Text_GotFocus(QLineEdit* field);
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();
    // The 3PL grid: the code check of a cell, the check of a new row, any change of the rows.
    bool TDBGrid4_BeforeColUpdate(int row, int column, QVariant& value, QVariantList& rowValues);
    bool TDBGrid4_BeforeUpdate(const QVariantList& rowValues);
    void TDBGrid4_Change();

    bool SaveRecord();
    void SetDataEof();
    // Offers to save before the code changes; false when the user stays with the loaded record.
    bool CheckProd();
    // The three-button question; true when the record was saved or its changes dropped, false
    // when the user goes back to work (the loaded code is back in txtCmcode).
    bool AskSave();
    void SetTDBGrid4();

    // ---- state read by tests
    QString currentCode() const { return mCurCode; }
    bool isChanged() const { return mChanged; }
    bool is3PLChanged() const { return m3PLChanged; }
    bool isUnloaded() const { return mUnloaded; }
    const std::optional<CompanyStore::CompanyRecord>& record() const { return mRecord; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QWidget* buildDetailsTab();
    QWidget* buildSendTab();
    QWidget* build3PLTab();
    void bindText(QLineEdit* field, const char* column, int maxLength);
    void bindNumber(QLineEdit* field, const char* column, int maxValue);
    void bindCheck(QCheckBox* box, const char* column);
    void bindCombo(QComboBox* box, const char* column);
    void edited(const char* column, const QVariant& value);
    void showRecord();
    void loadCustomer(const QString& code, bool addWhenMissing, const QString& procText);
    void requeryList(const QString& procText);
    void validateCode(QComboBox* box, const QVector<CompanyStore::CodeRow>& list, std::size_t label,
                      const QString& message, bool& Cancel);
    bool takePendingCode();

    QString mConnStr;
    QString mCurCode;
    bool mChanged = false;
    bool m3PLChanged = false;
    bool mUnloaded = false;
    bool mValidating = false;
    bool mShowing = false;                                     // fields are being filled from the record
    std::optional<CompanyStore::CompanyRecord> mRecord;        // rsCompany: the row being edited
    std::optional<CompanyStore::CompanyRecord> mLoadedRecord;  // the same row as read, for a discard
    QVector<CompanyStore::CodeRow> arCpnyType, arCpnyStat, arCpnyLevel;
    QStandardItemModel* mList = nullptr;  // adodc1: the customers of the code combo
    struct Binding {
        QWidget* control;
        const char* column;
    };
    QVector<Binding> mBindings;
};
