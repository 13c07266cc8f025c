#pragma once
// The status browser: short declarations filtered by status, with the customs responses of the
// declaration the list stands on; puts a declaration into the Outbox or prints its short-shipment
// form.
#include "paperless/RecordsetListModel.h"
#include "paperless/StatusBrowser.h"

#include <QWidget>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;

class frmBrCont : public QWidget {
    Q_OBJECT
public:
    explicit frmBrCont(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void SetTdata1();
    void TDBGrid1_HeadClick(int column);
    void TDBGrid1_RowColChange();
    void SSCommand6_Click();
    void SSCommand9_Click();

    // The filter of the selected option.
    StatusBrowser::Filter SelectedFilter() const;
    StatusBrowser::Order Order() const { return mOrder; }
    // The list query last run.
    QString RecordSource1() const { return mRecordSource1; }

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;  // not sent
    QRadioButton* Option6 = nullptr;  // Outbox
    QRadioButton* Option2 = nullptr;  // waiting
    QRadioButton* Option3 = nullptr;  // errors
    QRadioButton* Option4 = nullptr;  // paperless
    QRadioButton* Option7 = nullptr;  // manual
    QRadioButton* Option5 = nullptr;  // all
    QPushButton* SSCommand6 = nullptr;
    QPushButton* SSCommand9 = nullptr;
    QTableView* TDBGrid1 = nullptr;
    QTableView* TDBGrid2 = nullptr;
    RecordsetListModel* TData1 = nullptr;
    RecordsetListModel* TData2 = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    void SetTData2();
    int currentRow() const;
    // Shows the short-shipment form of a declaration for printing.
    void ShowPrintWindow(const QString& transno);
    StatusBrowser::Order mOrder;
    QString mRecordSource1;
};
