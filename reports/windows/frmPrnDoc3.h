#pragma once
// The short-shipment form window: the preview shell around the form of one short declaration,
// with the two options. One shared instance; the editor shows it modeless, the status browser
// modal.
#include "ui/PreviewShell.h"
#include "reports/ShortShipmentForm.h"

#include <QPointer>

class QCheckBox;

class frmPrnDoc3 : public PreviewShell {
    Q_OBJECT
public:
    explicit frmPrnDoc3(QWidget* parent = nullptr);
    ~frmPrnDoc3() override;

    // The loaded window, or nullptr.
    static frmPrnDoc3* Loaded();
    // Opens the form of a Ref. No.: creates and loads the shared window when it is not loaded,
    // shows it (modal when asked) and brings it forward. A window already composed for another
    // Ref. No. loads and composes that one from the start.
    static void ShowForm(const QString& transno, QWidget* parent, bool modal);

    QString mTransno;
    qint16 mCountedPages = 0;
    float offsetX = 0, offsetY = 0, offsetX2 = 0, offsetY2 = 0;
    reports::ShortShipmentForm form;

    QCheckBox* chkfob_vf = nullptr;  // "แสดงค่าเงิน FOB ต่างประเทศ"
    QCheckBox* Check1 = nullptr;     // "รวมรายการที่เป็น FOC ด้วย"

    void Form_Load();
    // First activation: loads and composes (both passes). False when the declaration was not
    // found: the message was shown and the window closes.
    bool Form_Activate();
    void Form_Unload();
    void Check1_Click();
    void chkfob_vf_Click();
    void DoDocument() override;
    QStringList CompositionWarnings() const override { return form.warnings; }

    // Once composed and on screen, the preview opens at 100 % when the page fits the window's
    // width and at the page's width when it is wider, so that no column is cut off at first
    // sight. Until the user picks a zoom, the window's first sizes count (a window opened
    // maximized is shown first and sized after).
    void FitOpeningZoom();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool mLoading = false;
    bool mOpeningZoom = false;  // composed, and the opening zoom not yet settled
};
