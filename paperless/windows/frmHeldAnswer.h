#pragma once
// The choice of the document a held answer of customs is of, where it may be of more than two (caption
// "เลือกข้อมูลที่กรมศุลฯ ตอบ"): one window lists the documents (when each went, its figures) and
// what choosing each does; the user picks one and presses OK, or Cancel to wait for customs' next
// answer. A dialog with a result: Chosen() is the document picked (0: none).
//
//     const int seq = frmHeldAnswer::Choose(row.transno, *row.held, OutboxRows::Choices(own, row), this);
#include "decl/SentDocuments.h"
#include "paperless/OutboxRows.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

class frmHeldAnswer : public QDialog {
    Q_OBJECT
public:
    frmHeldAnswer(const QString& transno, const SentDocuments::Answer& held, const QVector<OutboxRows::Choice>& choices,
                  QWidget* parent = nullptr);

    // Shows the window modally; the document picked (its SEQ), 0 when none.
    static int Choose(const QString& transno, const SentDocuments::Answer& held,
                      const QVector<OutboxRows::Choice>& choices, QWidget* parent);
    // The document picked once OK was pressed with a row chosen (0: none).
    int Chosen() const { return mChosen; }
    // The question's text above the list.
    static QString Question(const QString& transno, const SentDocuments::Answer& held);

    QLabel* lblQuestion = nullptr;
    QTableWidget* TDBGrid1 = nullptr;   // one row a document: when it went, its figures (a label "lblFigures")
    QLabel* lblFollows = nullptr;       // what choosing the current row does
    QScrollArea* scrFollows = nullptr;  // lblFollows, scrolling where it is higher than its share
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The row chosen changed: what it does is shown, OK enabled.
    void TDBGrid1_RowColChange();
    void OKButton_Click();
    void CancelButton_Click();
    // The figures row `row` shows, one a line.
    QString FiguresShown(int row) const;

private:
    void showChosen();
    // What choosing row `row` does, as the window tells it.
    QString followsText(int row) const;
    QVector<OutboxRows::Choice> mChoices;
    int mChosen = 0;
};
