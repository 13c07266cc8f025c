#pragma once
// The short declaration editor: a child window of the main window's MDI area, captioned
// "Short Declaration", holding one short declaration at a time. Its upper part holds the header
// fields of one short_hdr row, its lower part the line grid TDBGrid1 over the lines in memory
// (arShortDet), five column sums under it, and a row of command buttons.
//
// One instance exists at a time: OpenEditor creates it on first use (running Form_Load), adds it
// to the MDI area and brings it to the front; Loaded() gives it while it is loaded, so that other
// windows can call SetAdodc1, SetTData2 and GetData.
//
// Event handlers are public members named Control_Event; tests call them directly and read the
// controls by objectName. Validate handlers take the cancel flag by reference.
#include "decl/ShortRecord.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStandardItemModel;
class QTableView;

namespace shortdecl {
class DateBox;
class LineGridDelegate;
class LineGridModel;
class NumberBox;
}  // namespace shortdecl

class frmShort : public QWidget {
    Q_OBJECT
public:
    explicit frmShort(QWidget* parent = nullptr);
    ~frmShort() override;

    // The loaded editor, or nullptr.
    static frmShort* Loaded();
    // Opens the editor in the MDI area (creating and loading it when it is not loaded) and
    // brings it to the front; returns it.
    static frmShort* OpenEditor(QMdiArea* area);

    // ---- public variables
    QString mTransno;  // Ref. No. shown; "Open" until the first activation, "New" unsaved
    // The export declaration taken (from the picker or the declaration number typed) and what to
    // take of it (0 nothing, 1 header only, 2 header and lines).
    QVariant mRefno;
    qint16 mRet1 = 0;
    QString ExcelFileName;  // the workbook chosen to import; "" when none

    // ---- record state
    QString mStatus;
    bool mChanged = false;
    bool mLocked = false;
    bool mEditSent = false;
    bool mEverSent = false;            // the record shown went to customs (it has a send date)
    bool mUnread = false;              // the last re-read of the stored status failed
    bool mLockedBeforeUnread = false;  // whether the window was read-only before it
    QString mCaptionBeforeUnread;      // the status shown before it
    bool mRereadDue = false;           // a re-read is due shortly
    QString mExpRefno;                 // hdec refno of the declaration number in Text1
    QString mLastDecno;                // declaration number last checked
    QVariant mTotNetW;                 // net weight as loaded or stored, 3 decimals
    QVariant mCompTax;
    QVariant mCompBrch;
    QString mBrokerTax;
    qint16 mBrokerBrch = 0;
    QString mDivision;
    QVector<shortdecl::ShortLine> arShortDet;
    bool mGridFocus = false;
    bool mImportBatch = false;

    // ---- controls
    QLabel* LABEL1 = nullptr;  // Ref. No.
    QLabel* Label4 = nullptr;  // status caption
    // Of a declaration customs accepted: the figures it accepted where they differ from those shown
    // (hidden otherwise).
    QLabel* lblAccepted = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* PMOption1 = nullptr;  // Paperless
    QRadioButton* PMOption2 = nullptr;  // Manual
    QLineEdit* Text1 = nullptr;         // DECNO
    QPushButton* Image3 = nullptr;      // pick an export declaration
    QComboBox* txtCmcode = nullptr;     // CMCODE
    QLabel* Label5 = nullptr;           // exporter name
    QLineEdit* Text3a = nullptr;        // GOODSNO
    QComboBox* TDBCombo9 = nullptr;     // TRANTYPE
    QLabel* Label9 = nullptr;           // transport mode name
    QComboBox* TDBCombo7 = nullptr;     // VESSEL
    QLineEdit* Text4 = nullptr;         // VOY
    QComboBox* TDBCombo24 = nullptr;    // LOAD_PORT
    QLabel* Label7 = nullptr;           // port name
    QLineEdit* Text3 = nullptr;         // CARLICENSE
    QComboBox* TDBCombo6 = nullptr;     // CARPROVINCE
    QLabel* Label8 = nullptr;           // province name
    QLineEdit* Text12 = nullptr;        // CARTYPE
    QCheckBox* Check1 = nullptr;        // CARFLAG
    QLineEdit* Text11 = nullptr;        // FLIGHTNO
    QLineEdit* Text5 = nullptr;         // CONTNO
    QLineEdit* Text7 = nullptr;         // CONTCODE
    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option0 = nullptr;              // None
    QRadioButton* Option1 = nullptr;              // FCL
    QRadioButton* Option2 = nullptr;              // LCL
    QRadioButton* Option3 = nullptr;              // MTY
    shortdecl::NumberBox* TDBNumber36 = nullptr;  // TOTNUMPACK
    QComboBox* TDBCombo37 = nullptr;              // TOTUNITPACK
    shortdecl::NumberBox* TDBNumber2 = nullptr;   // GROSSWGT
    QComboBox* TDBComboGWUnit = nullptr;          // GROWU
    shortdecl::NumberBox* TDBNumber5 = nullptr;   // TOTNETW
    QComboBox* TDBComboNetWUnit = nullptr;        // TOTNETWUNIT
    QComboBox* txt3PL = nullptr;                  // M3PL_CODE
    QLabel* Label50 = nullptr;                    // "3PL Code"
    shortdecl::DateBox* TDBDate2 = nullptr;       // SENDDATE
    QGroupBox* Frame3 = nullptr;
    shortdecl::DateBox* TDBDate1 = nullptr;  // RCVDATE
    QLineEdit* Text6 = nullptr;              // RCVTIME
    QComboBox* TDBCombo2 = nullptr;          // search field
    QLineEdit* Text2 = nullptr;              // search value
    QTableView* TDBGrid1 = nullptr;
    QScrollArea* mScroll = nullptr;  // header and grid, scrolled when the frame is small
    shortdecl::LineGridModel* gridModel = nullptr;
    shortdecl::LineGridDelegate* gridDelegate = nullptr;  // cell editors and the line-number button
    QLabel* Label12 = nullptr;                            // progress of a workbook import
    QLabel* Image1 = nullptr;
    QLabel* lbl_SumInv = nullptr;
    QLabel* lbl_SumQty = nullptr;
    QLabel* lbl_Sumpack = nullptr;
    QLabel* lbl_SumWeight = nullptr;
    QLabel* lbl_SumFOB = nullptr;
    QPushButton* SSCommand1 = nullptr;   // close
    QPushButton* SSCommand2 = nullptr;   // save
    QPushButton* SSCommand3 = nullptr;   // previous
    QPushButton* SSCommand4 = nullptr;   // next
    QPushButton* SSCommand5 = nullptr;   // new
    QPushButton* SSCommand6 = nullptr;   // delete
    QPushButton* SSCommand7 = nullptr;   // copy
    QPushButton* SSCommand8 = nullptr;   // search
    QPushButton* SSCommand9 = nullptr;   // XML
    QPushButton* SSCommand10 = nullptr;  // change Ref. No.
    QPushButton* SSCommand11 = nullptr;  // find next
    QPushButton* SSCommand12 = nullptr;  // send to Outbox
    QPushButton* SSCommand13 = nullptr;  // edit a sent declaration
    QPushButton* SSCommand14 = nullptr;  // lines from a workbook
    QPushButton* Command1 = nullptr;     // print
    QPushButton* Command2 = nullptr;     // export declaration data
    QPushButton* Command3 = nullptr;     // VAN settings

    // ---- public operations
    void SetAdodc1();
    void SetTData2();
    void SetTDataRFPKG();
    void SetAdodc8();
    void SetTData7();
    void SetTData3();
    bool GetData();
    // Checks and stores the shown record; false when nothing was stored.
    bool SaveRecord();
    // The stored record shown was sent, answered or queued elsewhere (a send run, the response
    // reader, the send window's lists): the window shows it again as stored when its status is no
    // longer the one shown and it holds no unsaved edit (the save tells of the change). A
    // re-read that fails (a busy database) is shown in place of the status, nothing can be edited
    // meanwhile, and the re-read is tried again shortly until it succeeds.
    void StoredStatusChanged();
    // Whether the window could not read the stored status after a change elsewhere (shown read-only).
    bool StatusUnread() const { return mUnread; }
    bool CheckDecLine(const QVariant& lineNo, const QVariant& rowNo);

    // ---- lifecycle
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Unload();
    // Enter outside the grid moves on as Tab does; returns true when the key was used.
    bool Form_KeyPress(int KeyAscii);

    // ---- commands
    void PMOption1_Click();
    void PMOption2_Click();
    void SSCommand1_Click();
    void Image3_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void SSCommand9_Click();
    void SSCommand14_Click();
    void SSCommand12_Click();
    void SSCommand13_Click();
    void SSCommand10_Click();
    void SSCommand8_Click();
    void SSCommand11_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();
    void SSCommand5_Click();
    void SSCommand2_Click();
    void SSCommand6_Click();
    void SSCommand7_Click();

    // ---- header fields
    void txtCmcode_ItemChange();
    void txtCmcode_Validate(bool& Cancel);
    void TDBCombo9_Validate(bool& Cancel);
    void TDBCombo6_Validate(bool& Cancel);
    void TDBCombo24_Validate(bool& Cancel);
    void TDBCombo37_GotFocus();
    void TDBCombo37_Validate(bool& Cancel);
    void TDBComboGWUnit_LostFocus();
    void TDBComboNetWUnit_LostFocus();
    void TDBNumber2_Validate(bool& Cancel);
    void TDBNumber5_Validate(bool& Cancel);
    void Text3a_Validate(bool& Cancel);
    void Text1_GotFocus();
    void Text1_Validate(bool& Cancel);

    // ---- the lines and the export declaration (filled in by the line editing code)
    // Sets mExpRefno from the declaration number in Text1; false when it could not be read.
    bool GetRef();
    void GetInvDec();
    void ReadExport1();
    // Fills the header from the export declaration mRefno (nothing when it is empty); false when
    // the declaration was refused because another short declaration covers it.
    bool GetExpData();
    void GetFile();
    void TDBGrid1_GotFocus();
    void TDBGrid1_LostFocus();
    // The check of an edited cell of row Row before it is stored; Value is the new content (the
    // value to store on return); Cancel refuses the edit.
    void TDBGrid1_BeforeColUpdate(int Row, int ColIndex, QVariant& Value, bool& Cancel);
    void TDBGrid1_ButtonClick(int ColIndex);
    void TDBGrid1_Click();
    void TDBGrid1_KeyUp(int KeyCode, int Shift);
    void TDBGrid1_Change();

    // The save question; returns 6 Yes, 7 No, 2 Cancel, 0 when nothing changed.
    int AskSave();
    // The 3PL list offered by txt3PL (code, name).
    QList<QStringList> ThreePLRows() const;
    // Rows of the data controls' lists as last refreshed, by control name ("adodc1", "TData2",
    // "TDataRFPKG", "adodc8", "TData7", "TData3").
    QList<QStringList> ListRows(const QString& dataControl) const;
    // Whether the last save filed the record by hand.
    bool LastSaveManual() const { return mLastSaveManual; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A data control: a connection string and a query feeding a list.
    struct DataControl {
        QString name;
        QString ConnectionString;
        QString RecordSource;
        QList<QStringList> rows;
    };

    void buildControls();
    void buildHeader(QWidget* host);
    void buildGrid(QWidget* host);
    void buildSums(QWidget* host);
    // The line grid's editing: the cell checks, the cell editors, its events and keys, the
    // progress line of the import under it.
    void wireLineGrid(QWidget* host);
    void buildButtons(QWidget* host);
    void connectControls();
    QComboBox* makeCombo(const char* name, const QStringList& headers, QWidget* parent);
    QLineEdit* makeText(const char* name, int maxLength, QWidget* parent);

    // Data controls.
    DataControl& dataControl(const QString& name);
    void refreshDataControl(DataControl& dc, const QString& connStr, const QString& sql);
    void fillCombo(QComboBox* combo, const QList<QStringList>& rows);

    // Showing and reading the record.
    void showHeader(const shortdecl::ShortRecord& rec);
    shortdecl::ShortRecord recordFromScreen() const;
    void setContType(const QVariant& conttype);
    void setLocked(bool locked);
    void unlockControls();
    void setGridPermissions(bool allowed);
    void GetShortDet();
    // Of a FINISHED declaration: the figures customs accepted where they differ from the stored ones.
    void showAccepted();
    void rebindGrid();
    void commitGridEdit();
    void closeWindow();
    // Runs the save a command asks for before it goes on; false when a save was attempted and
    // failed, and the command is then to stop.
    bool saveBeforeMove();
    void searchCommand(bool next);
    void CopyTable(const QString& table, const QString& newTransno);
    // The exporter check; `typed` when the user left the field (the tax id and branch follow).
    void checkExporter(bool& Cancel, bool typed);
    void Set3PL();
    // Runs the Validate handler of a field, when it has one (true then); a refusal sets cancel and
    // puts the focus back into the field.
    bool runFieldValidate(QWidget* field, bool& cancel);

    QList<QLineEdit*> mTextBoxes;   // plain text boxes with a column
    QList<QLineEdit*> mInputs;      // number, date and formatted text inputs
    QList<QComboBox*> mCombos;      // list combos with a column
    QList<QRadioButton*> mOptions;  // option buttons
    QList<QCheckBox*> mChecks;      // check boxes
    QList<DataControl*> mDataControls;
    QStandardItemModel* m3PLModel = nullptr;
    bool mValidating = false;
    bool mLastSaveManual = false;
    // Lines taken from an export declaration that the next save stores with the header.
    QVector<shortdecl::ShortLine> mTakenLines;
    int mGridDesignHeight = 150;
};
