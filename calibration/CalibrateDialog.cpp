#include "CalibrateDialog.h"
#include "ui_CalibrateDialog.h"

#include "Prompt.h"

#include <QStringList>

namespace {

// A camera beyond the stored list, with no count of its own yet, starts
// with the list's last count: cameras added later are mostly like the last.
void takeCounts(const QString& list, int cameraCount, std::array<int, 4>& values, std::array<bool, 4>& known)
{
    const QStringList parts = list.split(QLatin1Char(','));
    for (int i = 0; i < cameraCount && i < int(values.size()); ++i) {
        if (i < parts.size()) {
            values[i] = parts[i].toInt(nullptr, 10);
            known[i] = true;
        } else if (!known[i]) {
            values[i] = parts.last().toInt(nullptr, 10);
            known[i] = true;
        }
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
    showProblem(QString());
    if (Prompt::exec(*this) != QDialog::Accepted)
        return std::nullopt;
    return GridCounts{xValues, yValues};
}

void CalibrateDialog::setCounts(const QString& xList, const QString& yList, int cameraCount)
{
    camerasInUse = cameraCount;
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
    if (refuseCounts())
        return;
    showProblem(QString());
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

// The first field of a camera in use that holds no count of 1 or more is
// named beside the fields and gets the focus; the dialog stays open with
// everything typed.
bool CalibrateDialog::refuseCounts()
{
    const auto xs = xFields();
    const auto ys = yFields();
    for (int slot = 0; slot < camerasInUse && slot < int(xs.size()); ++slot) {
        for (QLineEdit* field : {xs[slot], ys[slot]}) {
            bool isNumber = false;
            const int count = field->text().toInt(&isNumber, 10);
            if (isNumber && count >= 1)
                continue;
            showProblem(tr("Camera %1: the %2 grid count must be a whole number, 1 or more.")
                            .arg(slot)
                            .arg(field == xs[slot] ? QStringLiteral("X") : QStringLiteral("Y")));
            field->setFocus();
            field->selectAll();
            return true;
        }
    }
    return false;
}

void CalibrateDialog::showProblem(const QString& problem)
{
    ui->labelCountProblem->setText(problem);
    ui->labelCountProblem->setVisible(!problem.isEmpty());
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
