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
};

}  // namespace decprint
