#pragma once
// The preview window of the request to change the export port zone (text buttons).
#include "containerdocs/windows/ContainerDocWindow.h"
#include "containerdocs/PortChangeRequest.h"

class frmPrnDoc2B : public ContainerDocWindow {
    Q_OBJECT
public:
    explicit frmPrnDoc2B(QWidget* parent = nullptr);
    containerdocs::PortChangeRequest& form() { return static_cast<containerdocs::PortChangeRequest&>(document()); }
};
