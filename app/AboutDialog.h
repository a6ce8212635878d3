#pragma once

#include <QDialog>
#include <QPair>
#include <QString>
#include <QVector>

namespace Ui {
class AboutDialog;
}

// The about box: the logo, a line about the program, and what it is built
// from and runs on. Created hidden at start-up and shown modeless whenever
// asked for.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Re-applies the texts after the application's translator changed.
    void retranslate();
    // What serves the pictures: the camera library's backend and the slots
    // in use, or the demo images.
    void showCameras(const QString& backend, int slotCount, bool demo);

    // Each line as (caption, value), in the language now installed; the
    // values are the same in every language.
    QVector<QPair<QString, QString>> details() const;

private slots:
    void on_closeBtn_clicked();

private:
    void showDetails();
    QString backendText() const;

    Ui::AboutDialog* ui;
    QString cameraBackend;
    int cameraSlots = 0;
    bool demoImages = false;
};
