/*
 * Supplies the base window with the request's texts, text buttons and a captureless lambda that
 * makes the VesselChangeRequest form() casts to.
 */
#include "containerdocs/windows/frmPrnDoc2.h"

frmPrnDoc2::frmPrnDoc2(QWidget* parent)
    : ContainerDocWindow(
        containerdocs::VesselChangeRequest::Texts(), false,
        [](platform::PageCanvas& c) -> std::unique_ptr<containerdocs::ContainerDocument> {
            return std::make_unique<containerdocs::VesselChangeRequest>(c);
        },
        parent)
{
}
