#pragma once
// What the two air-document preview windows share beyond the preview shell: a "Go to Page"
// button and the page label after every move, without recomposing.
#include "ui/PreviewShell.h"

class QPushButton;

namespace decprint {

class AirPreviewWindow : public PreviewShell {
    Q_OBJECT
public:
    AirPreviewWindow(const Options& options, QWidget* parent);

    QPushButton* cmdGoto = nullptr;
    // Asks for a page and shows it; an answer outside the document keeps the shown page.
    void cmdGoto_Click();
    // The page the preview shows.
    int shownPage() const;
    // Prints the composed document `copies` times, each a job of its own, every page.
    void PrintCopies(int copies);
    // Tells the user of the last composition's warnings (nothing when there are none): for the
    // document printed without its preview, alone or in another document.
    void TellCompositionWarnings();
    // Prints the composed document `copies` times without its preview, its warnings told first.
    void PrintWithoutPreview(int copies);

protected:
    // What the window composes, as its warnings name it ("ใบกำกับการขนย้ายสินค้าทางอากาศยาน").
    QString mDocumentTitle;
};

}  // namespace decprint
