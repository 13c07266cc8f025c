#pragma once
// The VAN list and tab pages that both VAN settings windows share.
#include <QString>

class QComboBox;
class QTabWidget;

namespace VanChoice {

// Brings the page of the list's VAN to the front ("CQFDZ/PDR" page 1, "VORNA/TRADESIAM" page 2,
// "VORNA/NETBAY" page 3); any other text changes nothing.
void SelectPage(const QComboBox& list, QTabWidget& pages);

// What an activation does with a VAN name: "", "VORNA" and "CAT" show as "CQFDZ/PDR" with no page
// selected and nothing stored; any other name is shown, stored as the per-user value "NEWVAN"
// (without surrounding blanks) and its page selected.
void ShowOnActivation(QComboBox& list, QTabWidget& pages, const QString& vanName);

}  // namespace VanChoice
