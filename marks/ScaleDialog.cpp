#include "ScaleDialog.h"
#include "ui_ScaleDialog.h"

#include "Prompt.h"

ScaleDialog::ScaleDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ScaleDialog)
{
    ui->setupUi(this);
    setModal(true);
}

ScaleDialog::~ScaleDialog()
{
    delete ui;
}

std::optional<double> ScaleDialog::askMillimetres(double pixels)
{
    ui->lblPixels->setText(QString::number(pixels, 'f', 2));
    ui->dsbMillimetres->selectAll();
    if (Prompt::exec(*this) != QDialog::Accepted)
        return std::nullopt;
    return ui->dsbMillimetres->value();
}

void ScaleDialog::retranslate()
{
    ui->retranslateUi(this);
}

void ScaleDialog::on_btnOK_clicked()
{
    accept();
}

void ScaleDialog::on_btnCancel_clicked()
{
    reject();
}
