#pragma once
// What the two list-export windows share: the list of declarations with a tick column, the
// folder box kept per user, Browse (through the prompter's folder picker) and the folder test.
#include "reports/ListExports.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class ListExportWindow : public QWidget {
    Q_OBJECT
public:
    ListExportWindow(const QString& formName, const QString& caption, const QString& settingKey,
                     const QStringList& headings, QWidget* parent = nullptr);

    QTableWidget* TDBGrid1 = nullptr;
    QLabel* lblLabels = nullptr;
    QLineEdit* Text1 = nullptr;       // folder box, at most 50 characters
    QPushButton* Command1 = nullptr;  // Browse
    QPushButton* Command2 = nullptr;  // Save file
    QString DirName;

    void Form_Load();
    void Form_Activate();
    void Command1_Click();
    // Leaving the folder box: false keeps the focus in it.
    bool Text1_Validate();
    virtual void Command2_Click() = 0;

    // The list (filled on the first activation); ticks in column 5.
    void setRows(const QVector<reports::ListRow>& rows);
    QStringList tickedRefNos() const;
    void setTicked(int row, bool on);

protected:
    virtual void GetData() = 0;
    // The save's checks: the folder box set and a folder, at least one tick. Shows the message
    // and returns false when one fails.
    bool checkBeforeSave();
    QString procText(const char* name) const;
    QString mFormName;

private:
    QString mSettingKey;
    bool mActivated = false;
};
