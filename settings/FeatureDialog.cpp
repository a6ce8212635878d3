#include "FeatureDialog.h"
#include "ui_FeatureDialog.h"

#include "FeatureSetFile.h"
#include "FeatureTreeModel.h"
#include "Prompt.h"
#include "SettingHost.h"

#include <QDir>
#include <QSortFilterProxyModel>

namespace {

QString fileFilter() { return FeatureDialog::tr("Feature sets (*.txt);;All files (*)"); }

} // namespace

FeatureDialog::FeatureDialog(QWidget* parent, SettingHost& settingHost)
    : QDialog(parent)
    , ui(new Ui::FeatureDialog)
    , host(settingHost)
    , model(new FeatureTreeModel(this))
    , filter(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    FeatureTreeModel::configureFilter(*filter);
    filter->setSourceModel(model);
    ui->tvFeatures->setModel(filter);
    connect(ui->leFeatureSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        filter->setFilterFixedString(text);
        if (!text.isEmpty())
            ui->tvFeatures->expandAll();
    });
    connect(model, &FeatureTreeModel::refused, this, &FeatureDialog::showRefusal);
    connect(ui->btnSaveFeatures, &QAbstractButton::clicked, this, &FeatureDialog::saveSet);
    connect(ui->btnLoadFeatures, &QAbstractButton::clicked, this, &FeatureDialog::loadSet);
    if (host.demoCount() == 0) {
        for (int slot = 0; slot < host.cameraCount(); ++slot)
            ui->cbFeatureCamera->addItem(tr("Cam%1 %2").arg(slot + 1).arg(host.cameraSerial(slot)), slot);
    }
    connect(ui->cbFeatureCamera, qOverload<int>(&QComboBox::currentIndexChanged), this, &FeatureDialog::chooseCamera);
    chooseCamera(ui->cbFeatureCamera->currentIndex());
}

FeatureDialog::~FeatureDialog() { delete ui; }

void FeatureDialog::run(QWidget* parent, SettingHost& host)
{
    FeatureDialog dialog(parent, host);
    Prompt::exec(dialog);
}

void FeatureDialog::chooseCamera(int index)
{
    const bool any = index >= 0;
    ui->btnSaveFeatures->setEnabled(any);
    ui->btnLoadFeatures->setEnabled(any);
    if (!any) {
        model->load(-1);
        ui->lblFeatureMessage->setText(tr("No camera is in use."));
        return;
    }
    const bool read = model->load(host.slotDevice(ui->cbFeatureCamera->itemData(index).toInt()));
    ui->lblFeatureMessage->setText(read ? QString() : tr("The camera does not answer."));
    ui->tvFeatures->expandToDepth(0);
    ui->tvFeatures->resizeColumnToContents(FeatureTreeModel::Name);
}

void FeatureDialog::showRefusal(const QString& feature, const QString& reason)
{
    ui->lblFeatureMessage->setText(tr("%1 was not changed: %2").arg(feature, reason));
}

void FeatureDialog::saveSet()
{
    const QString path =
        Prompt::saveFileName(this, tr("Save Feature Set"), QDir::home().filePath(QStringLiteral("features.txt")), fileFilter());
    if (path.isEmpty())
        return;
    const QString error = FeatureSetFile::save(model->device(), ui->cbFeatureCamera->currentText(), path);
    if (!error.isEmpty())
        Prompt::warning(this, tr("Save Feature Set"), error);
    else
        ui->lblFeatureMessage->setText(tr("Saved to %1").arg(QDir::toNativeSeparators(path)));
}

void FeatureDialog::loadSet()
{
    const QString path = Prompt::openFileName(this, tr("Load Feature Set"), QDir::homePath(), fileFilter());
    if (path.isEmpty())
        return;
    const FeatureSetFile::LoadResult result = FeatureSetFile::load(model->device(), path);
    if (!result.error.isEmpty()) {
        Prompt::warning(this, tr("Load Feature Set"), result.error);
        return;
    }
    model->load(model->device());
    ui->tvFeatures->expandToDepth(0);
    ui->lblFeatureMessage->setText(tr("Features set: %1").arg(result.applied));
    if (!result.refusals.isEmpty())
        Prompt::warning(this, tr("Load Feature Set"),
                        tr("Some features were not set:\n%1").arg(result.refusals.join(QLatin1Char('\n'))));
}
