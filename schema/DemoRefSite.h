#pragma once
// The demo's stand-in for the customs download site: a folder "refsite" whose
// "Download/File/" holds a listing page and reference files in their fixed-width code-page-874
// layouts (goods units packed in a zip archive, package units, exchange rates, tariff tables and
// vessel calls), a "download.ini" that points the reference download at it on this machine, and
// an empty reference folder "rf". tools/refsite serves the folder.
#include <QString>

namespace DemoRefSite {

// The port tools/refsite serves the site on, and the address download.ini names.
constexpr int kPort = 8874;
QString DownloadAddress();

// Writes the site, download.ini and the "rf" folder into the demo folder. Throws platform::Error
// when a file cannot be written.
void WriteDemoSite(const QString& folder);

}  // namespace DemoRefSite
