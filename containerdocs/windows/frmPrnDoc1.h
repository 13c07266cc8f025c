#pragma once
// The preview window of the goods transfer slip (picture buttons).
#include "containerdocs/windows/ContainerDocWindow.h"
#include "containerdocs/TransferSlip.h"

class frmPrnDoc1 : public ContainerDocWindow {
    Q_OBJECT
public:
    explicit frmPrnDoc1(QWidget* parent = nullptr);
    containerdocs::TransferSlip& form() { return static_cast<containerdocs::TransferSlip&>(document()); }
};
