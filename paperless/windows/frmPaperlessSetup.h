#pragma once
// The VAN choice window "Paperless Setup": shows the VAN in use (VanSettings::CurrentVan) in a
// list and brings its page to the front; its fields have no data behind them. On activation it stores the VAN as the
// per-user value "NEWVAN". The editor's button that opens it is hidden.
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QTabWidget;

class frmPaperlessSetup : public QWidget {
    Q_OBJECT
public:
    explicit frmPaperlessSetup(QWidget* parent = nullptr);
    // Shows the loaded window or a new one, modeless.
    static frmPaperlessSetup* Open();

    QComboBox* TDBCombo2 = nullptr;
    QTabWidget* SSTab1 = nullptr;

    void Form_Load();
    void Form_Activate();
    void TDBCombo2_Change();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString mVanName;  // the last VAN name read at an activation
};
