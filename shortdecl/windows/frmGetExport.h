#pragma once
// The export declaration picker, a modal dialog captioned "รับข้อมูลจากโปรแกรมขาออก": lists the
// export declarations that left on or after a date (by default two months back), finds a
// declaration number while it is typed, and answers the chosen declaration and what to take of
// it. Taking nothing, or closing by the close box, answers nothing.
//
//     if (const auto taken = frmGetExport(this).ShowModal()) ... taken->refno, taken->what ...
#include "shortdecl/ExportPick.h"

#include <QDialog>
#include <QVariant>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class frmGetExport : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog and loads it (Form_Load: default date, list queried).
    explicit frmGetExport(QWidget* parent = nullptr);

    static QString Caption();  // "รับข้อมูลจากโปรแกรมขาออก"

    // The picker's answer.
    struct Taken {
        QString refno;  // refno of the chosen declaration
        qint16 what;    // 1 header only, 2 header and every line
    };

    // Asked when a button takes a listed declaration: false refuses it (the user was told why),
    // and the picker stays open for another. Unset: every listed declaration may be taken.
    std::function<bool(const ExportPick::ListRow& row)> MayTake;

    // Shows the picker modally; the declaration taken, or nothing.
    std::optional<Taken> ShowModal();
    // The declaration taken so far (nothing until a button takes one).
    const std::optional<Taken>& Answer() const { return mTaken; }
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
    std::optional<Taken> mTaken;
    bool mUnloaded = false;
};
