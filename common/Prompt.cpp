#include "Prompt.h"

#include <QDialog>
#include <QFileDialog>

namespace Prompt {
namespace {

Answerer& answerer()
{
    static Answerer instance;
    return instance;
}

QMessageBox::StandardButton ask(const Request& request)
{
    if (answerer().button)
        return answerer().button(request);
    switch (request.kind) {
    case Kind::Warning:
        return QMessageBox::warning(request.parent, request.title, request.text, request.buttons);
    case Kind::Question:
        return QMessageBox::question(request.parent, request.title, request.text, request.buttons);
    default:
        return QMessageBox::information(request.parent, request.title, request.text, request.buttons);
    }
}

} // namespace

void setAnswerer(Answerer replacement) { answerer() = std::move(replacement); }

void clearAnswerer() { answerer() = Answerer{}; }

QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    return ask({Kind::Information, parent, title, text, buttons});
}

QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons)
{
    return ask({Kind::Warning, parent, title, text, buttons});
}

QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons)
{
    return ask({Kind::Question, parent, title, text, buttons});
}

QString existingDirectory(QWidget* parent, const QString& title, const QString& startFolder)
{
    const Request request{Kind::Directory, parent, title, startFolder, QMessageBox::NoButton};
    if (answerer().chosenDirectory)
        return answerer().chosenDirectory(request);
    return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

QString openFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter)
{
    const Request request{Kind::OpenFile, parent, title, start, QMessageBox::NoButton};
    if (answerer().chosenFile)
        return answerer().chosenFile(request);
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

QString saveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter)
{
    const Request request{Kind::SaveFile, parent, title, start, QMessageBox::NoButton};
    if (answerer().chosenFile)
        return answerer().chosenFile(request);
    return QFileDialog::getSaveFileName(parent, title, start, filter);
}

int exec(QDialog& dialog)
{
    if (!answerer().dialog)
        return dialog.exec();
    // As exec() does, so that an answer that closes nothing is no acceptance.
    dialog.setResult(QDialog::Rejected);
    answerer().dialog(dialog);
    return dialog.result();
}

} // namespace Prompt
