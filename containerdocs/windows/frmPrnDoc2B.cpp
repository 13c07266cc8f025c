/*
 * Supplies the base window with this form's texts, text buttons and a captureless lambda that
 * makes the PortChangeRequest form() casts to.
 */
#include "containerdocs/windows/frmPrnDoc2B.h"

frmPrnDoc2B::frmPrnDoc2B(QWidget* parent)
    : ContainerDocWindow(
        containerdocs::PortChangeRequest::Texts(), false,
        [](platform::PageCanvas& c) -> std::unique_ptr<containerdocs::ContainerDocument> {
            return std::make_unique<containerdocs::PortChangeRequest>(c);
        },
        parent)
{
}
