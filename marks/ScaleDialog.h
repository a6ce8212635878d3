// Asks how long a line drawn over the pictures is on the object, in
// millimetres, so that its length in pixels gives the scale.
#pragma once

#include <QDialog>

#include <optional>

namespace Ui {
class ScaleDialog;
}

class ScaleDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ScaleDialog(QWidget* parent = nullptr);
    ~ScaleDialog() override;

    // The length in millimetres of a line `pixels` long; none when cancelled.
    std::optional<double> askMillimetres(double pixels);
    // Re-applies the texts after the application's translator changed.
    void retranslate();

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::ScaleDialog* ui;
};
