#pragma once
// The change-of-aircraft data editor: finds one air export declaration, shows its declared
// flight, export date, air waybills and release port beside the changed ones, saves the changed
// values, and prints or previews the request of that declaration.
#include "decprint/air/AirChangeEditors.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace decprint {

class frmPrnAirDocEX2;

class frmChangeAirDoc : public QDialog {
    Q_OBJECT
public:
    // Gives the request window the request is printed or previewed in (loaded on first use).
    using RequestWindowFn = std::function<frmPrnAirDocEX2*()>;

    // refNos: the Ref. No. list of the combo. requestWindow empty: a request window of the
    // editor's own for each print or preview.
    explicit frmChangeAirDoc(const QStringList& refNos, RequestWindowFn requestWindow = {}, QWidget* parent = nullptr);
    ~frmChangeAirDoc() override;
    static frmChangeAirDoc* Loaded();

    AirChangeEditor editor;

    QComboBox* TDBCombo1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit *Text3 = nullptr, *Text4 = nullptr;
    QLineEdit *TDBDate1 = nullptr, *TDBDate2 = nullptr;  // dd/mm/yy
    QLineEdit *Text5 = nullptr, *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr;
    QLineEdit *Text9 = nullptr, *Text10 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

    void Form_Load();
    void Command1_Click();
    void OKButton_Click();
    void Command2_Click() { PrintOrPreview(true); }
    void Command3_Click() { PrintOrPreview(false); }

    // dd/mm/yy to a date (two-digit years below 95 are 20xx); invalid for anything else.
    static QDate ParseDate(const QString& text);

private:
    void PrintOrPreview(bool print);
    void showFields();
    void takeFields();

    QStringList mRefNos;
    RequestWindowFn mRequestWindow;
};

}  // namespace decprint
