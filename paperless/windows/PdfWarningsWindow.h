#pragma once
// The list of a Send/Receive's PDFs and what their composition left empty or cut, one row each,
// every row wrapped inside the list. The window fits the screen it opens on; a long list scrolls.
// The send window's PDF line opens it.
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class PdfWarningsWindow : public QDialog {
    Q_OBJECT
public:
    explicit PdfWarningsWindow(QWidget* parent = nullptr);

    // Lists the rows ("<Ref. No.>: <warning>", and the PDF each group belongs to).
    void SetRows(const QStringList& rows, int warnings);

    QLabel* lblCount = nullptr;
    QListWidget* lstWarnings = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitScreen();
};
