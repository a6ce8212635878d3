#include "AboutDialog.h"
#include "ui_AboutDialog.h"

#include "korvid2_about.h"

#include <QtGlobal>

#include <opencv2/core/version.hpp>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    showDetails();
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

void AboutDialog::retranslate()
{
    ui->retranslateUi(this);
    showDetails();
}

void AboutDialog::showCameras(const QString& backend, int slotCount, bool demo)
{
    cameraBackend = backend;
    cameraSlots = slotCount;
    demoImages = demo;
    showDetails();
}

QVector<QPair<QString, QString>> AboutDialog::details() const
{
    const QString aravis = QString::fromStdString(korvid2about::aravisVersion());
    const QString cameras = demoImages ? tr("demo images, %1 slots").arg(cameraSlots)
                                       : tr("%1, %2 in use").arg(backendText()).arg(cameraSlots);
    return {
        {tr("Version"), QStringLiteral(VISTREL_VERSION)},
        {tr("Built"), QStringLiteral(VISTREL_BUILD_DATE)},
        {tr("Qt"), QString::fromLatin1(qVersion())},
        {tr("OpenCV"), QStringLiteral(CV_VERSION)},
        {tr("Aravis"), aravis.isEmpty() ? tr("not built in") : aravis},
        {tr("Cameras"), cameras},
    };
}

// The library names its backends in English; Aravis is a name of its own.
QString AboutDialog::backendText() const
{
    if (cameraBackend == QLatin1String("simulated"))
        return tr("simulated");
    if (cameraBackend == QLatin1String("none"))
        return tr("none");
    return cameraBackend;
}

// One table, caption and value side by side, whatever the language.
void AboutDialog::showDetails()
{
    QString rows;
    for (const auto& [caption, value] : details())
        rows += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>").arg(caption.toHtmlEscaped(),
                                                                                 value.toHtmlEscaped());
    ui->lblHardware->setTextFormat(Qt::RichText);
    ui->lblHardware->setText(QStringLiteral("<table>%1</table>").arg(rows));
    adjustSize();
}

void AboutDialog::on_closeBtn_clicked()
{
    close();
}
