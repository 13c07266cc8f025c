#pragma once
// The goods transfer slip window: the preview of the slips with the user's choices (slips per
// sheet, exporter's or broker's name, font size, submission date), remembered per user, the
// number of copies, printing and paging. The selection dialog composes it and prints or shows it.
#include "decprint/windows/AirPreviewWindow.h"
#include "decprint/air/AirSlip.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace decprint {

class frmPrnAirDocEX : public AirPreviewWindow {
    Q_OBJECT
public:
    explicit frmPrnAirDocEX(QWidget* parent = nullptr);
    ~frmPrnAirDocEX() override;

    AirFilter mQuery;
    // The canvas the last composition drew on: the running document's or the window's own.
    platform::PageCanvas* vpUsed = &vp;

    // Composes the slips, into the running document `into` (nothing of this window's preview
    // changes) or, for nullptr, into the window's preview; false when nothing was selected (the
    // message was shown).
    bool Compose_(platform::PageCanvas* into = nullptr);
    void DoDocument() override;
    QStringList CompositionWarnings() const override { return mWarnings; }

    QRadioButton* Option1 = nullptr;  // one slip a sheet
    QRadioButton* Option2 = nullptr;  // two slips a sheet
    QRadioButton* Option3 = nullptr;  // broker's name
    QRadioButton* Option4 = nullptr;  // exporter's name
    QComboBox* Combo1 = nullptr;      // font size
    QLabel* Label4 = nullptr;
    QCheckBox* Check1 = nullptr;      // submission date
    QSpinBox* TDBNumber1 = nullptr;   // copies
    QWidget* optionsPanel = nullptr;  // the choices, right of the preview

    void Form_Load();
    void Form_Activate();
    bool isActivated() const { return bActivated; }
    void Option_Click(int index);
    void Check1_Click();
    // Leaving the font-size box: false (with the message) for a size outside 8 to 14.
    bool Combo1_Validate();
    void OKButton_Click();
    // The print button (OKButton) prints the copies.
    void cmdPrint_Click() override { OKButton_Click(); }

    AirSlipOptions currentOptions() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::PageCanvas* mInto = nullptr;  // the running document of the composition under way
    bool bActivated = false;
    bool mLastResult = false;
    QStringList mWarnings;  // of the last composition
    int mFontSize = 12;
};

}  // namespace decprint
