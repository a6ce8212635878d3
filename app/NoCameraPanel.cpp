#include "NoCameraPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QStringList inThisFolder(const QStringList& arguments)
{
    return QStringList{QStringLiteral("--workdir"), QDir::currentPath()} + arguments;
}

} // namespace

NoCameraPanel::NoCameraPanel(QWidget& viewport)
    : QFrame(&viewport)
{
    setObjectName(QStringLiteral("noCameraPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    text = new QLabel(this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    simulated = new QPushButton(this);
    simulated->setObjectName(QStringLiteral("btnSimulatedCameras"));
    demo = new QPushButton(this);
    demo->setObjectName(QStringLiteral("btnDemoImages"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(simulated);
    buttons->addWidget(demo);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addLayout(buttons);
    setMaximumWidth(520);

    auto* centring = new QGridLayout(&viewport);
    centring->addWidget(this, 0, 0, Qt::AlignCenter);

    connect(simulated, &QPushButton::clicked, this, [this] {
        emit restartAsked(inThisFolder({QStringLiteral("--simulated"), QStringLiteral("4")}));
    });
    connect(demo, &QPushButton::clicked, this,
            [this] { emit restartAsked(inThisFolder({QStringLiteral("--demo")})); });
    retranslate();
}

void NoCameraPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void NoCameraPanel::showRestartFailed() { text->setText(tr("Vistrel could not be started again.")); }

void NoCameraPanel::retranslate()
{
    text->setText(tr("No camera found. Connect a camera and start Vistrel again, or try it without one:"));
    simulated->setText(tr("Simulated cameras"));
    demo->setText(tr("Demo images"));
}

bool NoCameraPanel::restart(QWidget& window, const QStringList& arguments)
{
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments))
        return false;
    window.close();
    return true;
}
