#pragma once
// Qt's own file and folder dialogs in Thai. Qt ships no Thai translation of its dialogs, so the
// program carries the texts they show (labels, buttons, tool tips, column heads, the questions
// they ask) as a translator of its own, and builds the dialogs itself (not the desktop's, whose
// language is the desktop's) with their main labels set in Thai.
#include <QFileDialog>
#include <QString>
#include <QTranslator>
#include <memory>

class QCoreApplication;
class QFileInfo;
class QWidget;

namespace ui {

class ThaiDialogTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // While one lives, the standard buttons (OK, Cancel, Yes, No, Open, Save) are Thai too: those of
    // a file dialog and of the boxes it shows. The program's own message boxes keep theirs.
    class FileDialogScope {
    public:
        FileDialogScope();
        ~FileDialogScope();
        FileDialogScope(const FileDialogScope&) = delete;
        FileDialogScope& operator=(const FileDialogScope&) = delete;
    };
};

// Installs the translator on the application (once).
void InstallThaiDialogTexts(QCoreApplication& app);

// The size and type columns of the dialogs: "12.5 กิโลไบต์"; "โฟลเดอร์", "แฟ้ม XLSX", "แฟ้ม".
QString ThaiFileSize(qint64 bytes);
QString ThaiFileType(const QFileInfo& info);

// A file or folder dialog as the program shows it: Qt's own dialog, its labels, buttons and
// columns in Thai, times as dd/MM/yyyy HH:mm.
enum class FileDialogKind { Open, Save, Folder };
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, FileDialogKind kind, const QString& title,
                                            const QString& start, const QString& filters);

}  // namespace ui
