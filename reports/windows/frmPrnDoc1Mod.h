#pragma once
// The transaction report window: the preview shell around the report, with the font size list
// of the rows. Shown modally by the report options window.
#include "ui/PreviewShell.h"
#include "reports/TransactionReport.h"

class QComboBox;

class frmPrnDoc1Mod : public PreviewShell {
    Q_OBJECT
public:
    explicit frmPrnDoc1Mod(QWidget* parent = nullptr);

    // Inputs set by the options window: the exporter code (empty: all), the option (1 all,
    // 2 paperless, other manual), the range as the kind's literals and as dates.
    QString Export_Code;
    qint16 SelOpt = 1;
    QString Date_From, Date_To;
    QDate dateFrom, dateTo;

    reports::TransactionReport report;
    QComboBox* ComboSize = nullptr;

    void Form_Load();
    void Form_Activate();
    void ComboSize_Click();
    void DoDocument() override;
    qint32 RecordCount() const override { return report.RecordCount(); }
    QStringList CompositionWarnings() const override { return report.warnings; }
};
