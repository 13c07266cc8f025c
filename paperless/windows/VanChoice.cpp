/*
 * Keeps a VAN list and its tab pages in step, on the user's choice and on activation.
 */
#include "paperless/windows/VanChoice.h"

#include "decl/VanSettings.h"
#include "paperless/EdiSetup.h"
#include "platform/UserSettings.h"

#include <QComboBox>
#include <QTabWidget>

namespace VanChoice {

void SelectPage(const QComboBox& list, QTabWidget& pages)
{
    // Record numbers count from 1 and pages from 0; 0 means the text is no known VAN.
    const int recNo = VanSettings::VanRecNo(list.currentText());
    if (recNo != 0)
        pages.setCurrentIndex(recNo - 1);
}

void ShowOnActivation(QComboBox& list, QTabWidget& pages, const QString& vanName)
{
    // Blocked so that setting the text does not run the window's own change handler; both ways out
    // restore the earlier state.
    const bool blocked = list.blockSignals(true);
    if (!EdiSetup::ActivationStoresChoice(vanName)) {
        list.setCurrentText(VanSettings::kVanCat);
        list.blockSignals(blocked);
        return;
    }
    list.setCurrentText(vanName);
    list.blockSignals(blocked);
    platform::SaveSetting(QStringLiteral("ZAZIDADI"), QStringLiteral("EDI"), QStringLiteral("NEWVAN"),
                          list.currentText().trimmed());
    SelectPage(list, pages);
}

}  // namespace VanChoice
