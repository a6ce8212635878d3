#include "CalibrateDialog.h"
#include "ui_CalibrateDialog.h"

#include "Prompt.h"

#include <QStringList>

namespace {

void takeCounts(const QString& list, int cameraCount, std::array<int, 4>& values, std::array<bool, 4>& known)
{
    const QStringList parts = list.split(QLatin1Char(','));
    for (int i = 0; i < cameraCount && i < int(values.size()) && i < parts.size(); ++i) {
        values[i] = parts[i].toInt(nullptr, 10);
        known[i] = true;
    }
}

void showCounts(const std::array<QLineEdit*, 4>& fields, const std::array<int, 4>& values,
                const std::array<bool, 4>& known, int cameraCount)
{
    for (int slot = 0; slot < int(fields.size()); ++slot) {
        if (slot < cameraCount) {
            fields[slot]->setText(known[slot] ? QString::number(values[slot]) : QString());
        } else {
            fields[slot]->clear();
            fields[slot]->setEnabled(false);
        }
    }
}

} // namespace

CalibrateDialog::CalibrateDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::CalibrateDialog)
{
    ui->setupUi(this);
    setModal(true);
}

CalibrateDialog::~CalibrateDialog()
{
    delete ui;
}

std::optional<GridCounts> CalibrateDialog::askCounts(const QString& xList, const QString& yList, int cameraCount)
{
    setCounts(xList, yList, cameraCount);
    if (Prompt::exec(*this) != QDialog::Accepted)
        return std::nullopt;
    return GridCounts{xValues, yValues};
}

void CalibrateDialog::setCounts(const QString& xList, const QString& yList, int cameraCount)
{
    takeCounts(xList, cameraCount, xValues, xKnown);
    takeCounts(yList, cameraCount, yValues, yKnown);
    showCounts(xFields(), xValues, xKnown, cameraCount);
    showCounts(yFields(), yValues, yKnown, cameraCount);
}

void CalibrateDialog::retranslate()
{
    ui->retranslateUi(this);
}

void CalibrateDialog::on_btnOK_clicked()
{
    const auto xs = xFields();
    const auto ys = yFields();
    for (int slot = 0; slot < int(xs.size()); ++slot) {
        xValues[slot] = xs[slot]->text().toInt(nullptr, 10);
        yValues[slot] = ys[slot]->text().toInt(nullptr, 10);
    }
    xKnown.fill(true);
    yKnown.fill(true);
    accept();
}

void CalibrateDialog::on_btnCancel_clicked()
{
    reject();
}

std::array<QLineEdit*, 4> CalibrateDialog::xFields() const
{
    return {ui->leXCount, ui->leXCount1, ui->leXCount2, ui->leXCount3};
}

std::array<QLineEdit*, 4> CalibrateDialog::yFields() const
{
    return {ui->leYCount, ui->leYCount1, ui->leYCount2, ui->leYCount3};
}
