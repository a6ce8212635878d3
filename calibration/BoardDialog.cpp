#include "BoardDialog.h"
#include "ui_BoardDialog.h"

#include "Prompt.h"

BoardDialog::BoardDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::BoardDialog)
{
    ui->setupUi(this);
    setModal(true);
}

BoardDialog::~BoardDialog()
{
    delete ui;
}

std::optional<QSize> BoardDialog::askCorners(QSize initial)
{
    ui->sbCornersAcross->setValue(initial.width());
    ui->sbCornersDown->setValue(initial.height());
    if (Prompt::exec(*this) != QDialog::Accepted)
        return std::nullopt;
    return QSize(ui->sbCornersAcross->value(), ui->sbCornersDown->value());
}

void BoardDialog::retranslate()
{
    ui->retranslateUi(this);
}

void BoardDialog::on_btnOK_clicked()
{
    accept();
}

void BoardDialog::on_btnCancel_clicked()
{
    reject();
}
