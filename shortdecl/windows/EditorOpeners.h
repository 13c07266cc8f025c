#pragma once
// The windows of other folders that the editor's buttons open. The shell sets these when it wires
// the windows together; an opener that is not set opens nothing.
#include <QString>

#include <functional>

class QWidget;

namespace shortdecl {

struct EditorOpeners {
    // The short-shipment form of a Ref. No. (print button).
    std::function<void(const QString& transno, QWidget* parent, bool modal)> shortShipmentForm;
    // The VAN choice window.
    std::function<void()> paperlessSetup;
    // The document file window of a Ref. No.
    std::function<void(const QString& transno)> saveXml;
};

EditorOpeners& editorOpeners();

}  // namespace shortdecl
