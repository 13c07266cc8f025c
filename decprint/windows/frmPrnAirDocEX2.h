#pragma once
// The request window: the preview of the requests to change aircraft, paging, printing the
// composed document and the printer set-up. Callers compose it and print or show it.
#include "decprint/windows/AirPreviewWindow.h"
#include "decprint/air/AirRequest.h"

namespace decprint {

class frmPrnAirDocEX2 : public AirPreviewWindow {
    Q_OBJECT
public:
    explicit frmPrnAirDocEX2(QWidget* parent = nullptr);

    AirFilter mQuery;
    // Composes the requests; false when none was composed (the message was shown).
    bool Compose_();
    void DoDocument() override;
    QStringList CompositionWarnings() const override { return mWarnings; }
    // "Print": the whole composed document once.
    void OKButton_Click() { PrintCopies(1); }
    // The print button (OKButton) prints one copy.
    void cmdPrint_Click() override { OKButton_Click(); }

private:
    QStringList mWarnings;  // of the last composition
    bool mLastResult = false;
};

}  // namespace decprint
