#pragma once
// The preview window of the request to change the vessel or voyage (text buttons).
#include "containerdocs/windows/ContainerDocWindow.h"
#include "containerdocs/VesselChangeRequest.h"

class frmPrnDoc2 : public ContainerDocWindow {
    Q_OBJECT
public:
    explicit frmPrnDoc2(QWidget* parent = nullptr);
    containerdocs::VesselChangeRequest& form() { return static_cast<containerdocs::VesselChangeRequest&>(document()); }
};
