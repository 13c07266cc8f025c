#pragma once
// The print-options dialog of the declaration print window ("Option อื่นๆ (พิมพ์ใบขน)"): the 51
// declaration print options as check boxes, option-button groups and the free-item text. It
// shows the print state's current options; OK stores every key in the print settings store
// (SaveSettingDB) and answers the options stored. A user without the print-settings right sees
// the options but cannot change or store them.
//
//     frmPrintDecEXOption dlg(w, {}, this);
//     if (const auto stored = dlg.ShowModal()) w.opt = *stored;
#include "decprint/DecPrintOptions.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace decprint {
struct DeclarationPrint;
}  // namespace decprint

class frmPrintDecEXOption : public QDialog {
    Q_OBJECT
public:
    // Stores one setting (application, section, key, value); throws platform::Error when it
    // cannot. The print window passes its SaveSettingDB.
    using SaveSettingFn =
        std::function<void(const QString& mMain, const QString& mGroup, const QString& mitem, const QString& mValue)>;

    // print: the print state whose options are shown and whose settings store takes them (read
    // only; the options are answered, not written back). save empty: that store
    // (decprint::WritePrintSetting).
    explicit frmPrintDecEXOption(decprint::DeclarationPrint& print, SaveSettingFn save = {}, QWidget* parent = nullptr);

    // Shows the dialog modally; the options OK stored, or nothing (Cancel, no right, a failed
    // store).
    std::optional<decprint::DecPrintOptions> ShowModal();
    const std::optional<decprint::DecPrintOptions>& Answer() const { return mStored; }

    // Controls by name: Check1 .. Check48, Option1 .. Option26, Frame1 .. Frame10, Label1 ..
    // Label3, TDBCombo1 (free-item text), OKButton, CancelButton.
    QCheckBox* check(const QString& name) const { return mChecks.value(name); }
    QRadioButton* option(const QString& name) const { return mOptions.value(name); }
    QGroupBox* frame(const QString& name) const { return mFrames.value(name); }
    QComboBox* TDBCombo1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Form_Load();
    void Form_Activate();
    void SetAccess1();
    void Check19_Click();
    void Check20_Click();
    void OKButton_Click();
    void CancelButton_Click();
    // Stores one key through the window's store (throws platform::Error).
    void SaveSettingDB(const QString& mMain, const QString& mGroup, const QString& mitem, const QString& mValue);

    // False when the user may only look at the options.
    bool editable() const { return mEditing; }
    // The options as the controls show them, over the current ones.
    decprint::DecPrintOptions chosenOptions() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    decprint::DeclarationPrint& mPrint;
    std::optional<decprint::DecPrintOptions> mStored;
    SaveSettingFn mSave;
    QHash<QString, QCheckBox*> mChecks;
    QHash<QString, QRadioButton*> mOptions;
    QHash<QString, QGroupBox*> mFrames;
    QHash<QString, QButtonGroup*> mGroups;  // by key
    bool mEditing = true;
    bool mActivated = false;
};
