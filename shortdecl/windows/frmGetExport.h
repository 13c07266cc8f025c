#pragma once
// The export declaration picker, a modal dialog captioned "รับข้อมูลจากโปรแกรมขาออก": lists the
// export declarations that left on or after a date (by default two months back), finds a
// declaration number while it is typed, and hands the chosen declaration to its caller by the
// dialog result protocol: mForm->mRefno (refno) and mForm->mRet1 (1 header only, 2 header and
// every line). Taking nothing, or closing by the close box, writes nothing.
//
//     mRefno = QString(); mRet1 = 0;
//     frmGetExport picker(this);
//     picker.mForm = this;
//     picker.ShowModal();
//     if (mRet1 != 0) ReadExport1();
#include "shortdecl/ExportPick.h"

#include <QDialog>
#include <QVariant>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// Result of the export declaration picker.
class ExportPickResult {
public:
    QVariant mRefno;   // refno of the chosen declaration
    qint16 mRet1 = 0;  // 0 nothing, 1 header only, 2 header and every line

protected:
    ~ExportPickResult() = default;
};

class frmGetExport : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog and loads it (Form_Load: default date, list queried).
    explicit frmGetExport(QWidget* parent = nullptr);

    static QString Caption();  // "รับข้อมูลจากโปรแกรมขาออก"

    ExportPickResult* mForm = nullptr;  // the calling window, set before ShowModal

    // Shows the picker modally; returns when it has closed.
    void ShowModal();
    // Whether the picker was unloaded by one of its buttons.
    bool IsUnloaded() const { return mUnloaded; }

    // ---- controls
    QTableView* TDBGrid1 = nullptr;
    QStandardItemModel* TData1 = nullptr;
    QLabel* Label1 = nullptr;         // "ตั้งแต่วันที่ส่งออก"
    QDateEdit* TDBDate1 = nullptr;    // dd/mm/yyyy
    QLabel* Label2 = nullptr;         // "ค้นหาเลขที่ใบขน"
    QLineEdit* Text1 = nullptr;       // search text
    QPushButton* Command1 = nullptr;  // header only
    QPushButton* Command3 = nullptr;  // header and every line
    QPushButton* Command2 = nullptr;  // nothing

    // ---- procedures and handlers
    void Form_Load();
    void SetTdata1();
    void TDBDate1_Validate(bool& Cancel);
    void Text1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // The rows listed, in list order.
    const QVector<ExportPick::ListRow>& Rows() const { return mRows; }
    // The grid's current row, -1 when it has none (past the last row or an empty list).
    int CurrentRow() const;

private:
    void buildControls();
    void showRows();
    void take(qint16 answer);
    void unload();

    QVector<ExportPick::ListRow> mRows;
    bool mUnloaded = false;
};
