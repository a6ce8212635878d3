#pragma once

#include <QDialog>

namespace Ui {
class AboutDialog;
}

// The about box: the logo and a line about the program. Created hidden at
// start-up and shown modeless whenever asked for.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Re-applies the texts after the application's translator changed.
    void retranslate();

private slots:
    void on_closeBtn_clicked();

private:
    Ui::AboutDialog* ui;
};
