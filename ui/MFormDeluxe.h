#pragma once
// The borderless three-button message box window. Module1::MBox prepares and shows it; a button
// click records its index (Clicked) and closes the box.
#include "ui/MBoxLayout.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <array>

class QLabel;
class QPushButton;

class MFormDeluxe : public QDialog {
    Q_OBJECT
public:
    explicit MFormDeluxe(QWidget* parent = nullptr);

    QLabel* Label3 = nullptr;            // title strip
    QLabel* Label2 = nullptr;            // message
    QLabel* Picture1 = nullptr;          // icon
    std::array<QPushButton*, 3> pic1{};  // answer buttons, objectNames "pic1(0)" to "pic1(2)"
    // Icons by 1-based number: question, information, exclamation, skull, floppy disk, folder,
    // printer, notepad, waste bin.
    QList<QPixmap> ImageList1;

    // A click of answer button Index (0 to 2).
    void pic1_Click(int Index);
    // The answer button clicked last (0 to 2); -1 when none was since clearClicked.
    int Clicked() const { return mClicked; }
    void clearClicked() { mClicked = -1; }

    // Width and height in twips.
    int Width() const;
    int Height() const;

    // Used by MBox: places the controls and sets the frame colours.
    void applyGeometry(const ui::MBoxGeometry& g);
    void setFrameColours(const QColor& light, const QColor& dark);
    const ui::MBoxGeometry& geometryTwips() const { return mGeometry; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::MBoxGeometry mGeometry;
    QColor mLight, mDark;
    int mClicked = -1;
};
