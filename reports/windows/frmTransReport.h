#pragma once
// The transaction report options: exporter, send dates and kind of filing; opens the report
// preview or writes the report as a workbook.
#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmTransReport : public QDialog {
    Q_OBJECT
public:
    explicit frmTransReport(QWidget* parent = nullptr);
    // Shows a fresh window modally (the main window's menu item).
    static void ShowModal(QWidget* parent);

    QGroupBox* Frame1 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* dtcExporter = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* dtpStart = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optPaperless = nullptr;
    QRadioButton* optManual = nullptr;
    QPushButton* cmdPrintPrev = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdPrintPrev_Click();
    void cmdExport_Click();
    void cmdCancel_Click();

    // The export's messages: where the workbook was written (after every export), and that no
    // program opened it.
    static QString SavedText(const QString& path);
    static QString NotOpenedText(const QString& path);

    // Stand-in for showing the report window modally (tests read it without blocking).
    inline static std::function<void(class frmPrnDoc1Mod&)> ShowReport;

private:
    void Reference();
    qint16 mOption = 1;
    QString mExporter;
    QDate mStart, mEnd;
};
