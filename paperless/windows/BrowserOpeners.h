#pragma once
// The windows of other folders that the paperless windows open. The shell sets these when it wires
// the windows together; an opener that is not set opens nothing.
#include <QString>

#include <functional>

class QWidget;

namespace paperless {

struct BrowserOpeners {
    // The short-shipment form of a Ref. No. (the container browser's print).
    std::function<void(const QString& transno, QWidget* parent, bool modal)> shortShipmentForm;
};

BrowserOpeners& browserOpeners();

}  // namespace paperless
