#pragma once
// The preview window of a container document: the preview shell around one composer. The caller
// sets mTransno and shows the window; its first activation loads the declaration and composes
// the whole document, later activations do nothing (the window keeps its own loaded flag, also
// for a declaration without lines).
#include "containerdocs/ContainerDocument.h"
#include "ui/PreviewShell.h"

#include <memory>

class ContainerDocWindow : public PreviewShell {
    Q_OBJECT
public:
    ~ContainerDocWindow() override;

    QString mTransno;
    containerdocs::ContainerDocument& document() { return *mDoc; }
    bool isLoaded() const { return mLoaded; }

    void Form_Load();
    // Loads and composes on the first activation. False when the declaration or its lines could
    // not be read: the message was shown and the window closes.
    bool Form_Activate();
    void Form_Unload();
    void DoDocument() override;
    QStringList CompositionWarnings() const override { return mDoc->warnings; }

protected:
    using Composer = std::unique_ptr<containerdocs::ContainerDocument> (*)(platform::PageCanvas& vp);
    // The form's texts, its button set (pictures, or text buttons in one row) and the composer
    // made on the window's canvas.
    ContainerDocWindow(const containerdocs::FormTexts& texts, bool pictureButtons, Composer make, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<containerdocs::ContainerDocument> mDoc;
    bool mLoaded = false;
};
