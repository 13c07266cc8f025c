#pragma once
// The print window of one export declaration (customs form "กศก. 101/1"). Its loading,
// activation and page driver are decprint::PrintDecEX, which the unattended PDF road drives
// without this window; the window holds one session and shows what the logic leaves in the
// controls. The option switches, commands, preview and user texts come with their own code.
#include "decprint/DecPrintSession.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPrintDecEX : public QWidget {
    Q_OBJECT
public:
    explicit frmPrintDecEX(QWidget* parent = nullptr);

    decprint::DecPrintSession session;
    // The window's logic (loaded on first use).
    decprint::PrintDecEX& logic() { return session.printWindow(); }

    QLineEdit* txtRefNo = nullptr;
    QCheckBox* Check3 = nullptr;  // "พิมพ์ชื่อบริษัท Shipping"
    QCheckBox* Check4 = nullptr;  // "พิมพ์ Status Code ด้วย"
    QPushButton* Command2 = nullptr;
    QPushButton* Command6 = nullptr;  // "พิมพ์ใบกำกับฯ ทางอากาศ"
    QPushButton* Command7 = nullptr;  // "บันทึกการตั้งค่าไปยังบริษัทอื่น"
    QPushButton* SSCommand1 = nullptr;
    QLabel* LABEL1_4 = nullptr;
    QComboBox* cmbPercent = nullptr;
    QComboBox* cmbZoomMode = nullptr;

    void Form_Activate();
    void GoToPage(int& nPage) { logic().GoToPage(nPage); }

private:
    void showState();
};
