#pragma once
// The about box: program version and build, the own database's structure version and where the
// databases are. Shown modeless by the main window (ShowAbout), one at a time.
#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Opens the about box without making it modal and returns it; while one is open, brings that
    // one forward without reading anything again.
    static frmAbout* ShowAbout(QWidget* parent = nullptr);

    // Root key handle of the machine-wide registry branch, as GetKeyValue takes it.
    static constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label1 = nullptr;  // database kind
    QLabel* Label3 = nullptr;  // connection lines of the kind
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label5 = nullptr;  // database language (Oracle)
    QLabel* Label2 = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    // Starts the System Information program, or says that it is unavailable.
    void StartSysInfo();
    // Reads a text value of the registry (read access only); false, with KeyVal empty, when the
    // key or value is missing or there is no registry.
    bool GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

private:
    void buildControls();
};
