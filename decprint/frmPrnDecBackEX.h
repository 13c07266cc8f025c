#pragma once
// The back-page window of the export declaration ("พิมพ์ใบสลักหลัง"). Its loading and
// activation are decprint::PrnDecBackEX; the back pages are composed on its own canvas, or on
// the print window's when a caller composes them into its document.
#include "decprint/DecPrintSession.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmPrnDecBackEX : public QWidget {
    Q_OBJECT
public:
    explicit frmPrnDecBackEX(QWidget* parent = nullptr);

    decprint::DecPrintSession session;
    decprint::PrnDecBackEX& logic() { return session.backWindow(); }

    QLineEdit* txtRefNo = nullptr;
    QComboBox* cmbPercent = nullptr;
    QComboBox* cmbZoomMode = nullptr;
    QPushButton* Command1 = nullptr;  // closes the window

    void Form_Activate();
    void Command1_Click();
};
