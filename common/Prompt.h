// The one way the program shows a modal box or a folder chooser, so that
// tests can answer in place of the user and see what would have been shown.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace Prompt {

enum class Kind { Information, Warning, Question, Directory };

struct Request
{
    Kind kind;
    QWidget* parent;
    QString title;
    QString text;        // for Directory: the folder to start in
    QMessageBox::StandardButtons buttons;
};

// A test's stand-in for the user: it gets what would be shown and returns
// the button pressed (Directory: the return value is ignored, `chosenDirectory` answers).
struct Answerer
{
    std::function<QMessageBox::StandardButton(const Request&)> button;
    std::function<QString(const Request&)> chosenDirectory;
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

} // namespace Prompt
