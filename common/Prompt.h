// The one way the program shows a modal box, a folder chooser or a modal
// dialog, so that tests can answer in place of the user and see what would
// have been shown.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace Prompt {

enum class Kind { Information, Warning, Question, Directory, OpenFile, SaveFile };

struct Request
{
    Kind kind;
    QWidget* parent;
    QString title;
    QString text;        // for Directory and the files: the folder or file to start with
    QMessageBox::StandardButtons buttons;
};

// A test's stand-in for the user: it gets what would be shown and returns
// the button pressed (Directory: the return value is ignored, `chosenDirectory` answers).
// A dialog is handed over whole instead of shown: `dialog` fills it in and
// closes it as the user would, with accept() or reject() (or neither, which
// counts as rejected).
struct Answerer
{
    std::function<QMessageBox::StandardButton(const Request&)> button;
    std::function<QString(const Request&)> chosenDirectory;
    std::function<void(QDialog&)> dialog = {};
    // For OpenFile and SaveFile: the file chosen, or a null string for cancelled.
    std::function<QString(const Request&)> chosenFile = {};
};

void setAnswerer(Answerer answerer);
void clearAnswerer();

QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons);
// A null string when the chooser was cancelled.
QString existingDirectory(QWidget* parent, const QString& title, const QString& startFolder);
// A null string when the chooser was cancelled; `filter` as QFileDialog takes it.
QString openFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter);
QString saveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter);
// Runs the dialog modally: QDialog::Accepted or QDialog::Rejected.
int exec(QDialog& dialog);

} // namespace Prompt
