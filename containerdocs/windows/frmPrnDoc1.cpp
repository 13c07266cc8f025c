/*
 * Supplies the base window with the slip's texts, picture buttons and a captureless lambda that
 * makes the TransferSlip form() casts to.
 */
#include "containerdocs/windows/frmPrnDoc1.h"

frmPrnDoc1::frmPrnDoc1(QWidget* parent)
    : ContainerDocWindow(
        containerdocs::TransferSlip::Texts(), true,
        [](platform::PageCanvas& c) -> std::unique_ptr<containerdocs::ContainerDocument> {
            return std::make_unique<containerdocs::TransferSlip>(c);
        },
        parent)
{
}
