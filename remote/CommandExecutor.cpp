#include "CommandExecutor.h"

#include "CameraTrigger.h"
#include "RemoteCommand.h"
#include "RemoteHost.h"
#include "SettingKeys.h"
#include "korvid2.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace {

struct RealSetter
{
    const char* word;
    int (*apply)(int, double);
};

struct IntegerSetter
{
    const char* word;
    int (*apply)(int, int);
};

const RealSetter realSetters[] = {
    {"GAMMA", CameraSetGamma},
    {"CONTRAST", CameraSetContrast},
};

const IntegerSetter integerSetters[] = {
    {"EXPOSURE", CameraSetExposure},
    {"GAIN", CameraSetGain},
    {"ADVANCEDGAIN", CameraSetAdvancedGain},
};

} // namespace

CommandExecutor::CommandExecutor(RemoteHost& host, QObject* parent)
    : QObject(parent), host(host)
{
}

void CommandExecutor::execute(const RemoteCommand& command)
{
    const QString& word = command.word();
    if (word == QLatin1String("TRIGGER"))
        return trigger();
    if (word == QLatin1String("SETDELAY"))
        return setDelay(command);
    if (word == QLatin1String("SAVE"))
        return saveParameters(command);
    for (const RealSetter& setter : realSetters) {
        if (word == QLatin1String(setter.word))
            return setRealParameter(command, setter.apply);
    }
    for (const IntegerSetter& setter : integerSetters) {
        if (word == QLatin1String(setter.word))
            return setIntegerParameter(command, setter.apply);
    }
    // Otherwise the sender's typing error would look as if it had worked.
    if (!word.isEmpty())
        host.showStatus(tr("Unknown serial command: %1").arg(command.text()));
}

void CommandExecutor::trigger()
{
    host.showStatus(QStringLiteral("COMMAND:TRIGGER"));
    CameraTrigger::pulseLine(host);
    const int delay = host.saveDelay();
    if (delay > 0)
        QTimer::singleShot(delay, this, [this] { host.saveImage(); });
    else
        host.saveImage();
}

void CommandExecutor::setDelay(const RemoteCommand& command)
{
    if (command.pieceCount() < 2)
        return;
    echo(command);
    const std::optional<int> delay = command.integerValue();
    if (!delay || *delay < 1)
        return;
    if (*delay > Keys::longestSaveDelayMs) {
        const QString refusal = tr("%1 refused: the longest delay is %2 ms; the delay stays %3 ms.")
                                    .arg(command.text().trimmed())
                                    .arg(Keys::longestSaveDelayMs)
                                    .arg(host.saveDelay());
        qInfo().noquote() << refusal;
        host.showStatus(refusal);
        return;
    }
    host.setSaveDelay(*delay);
}

void CommandExecutor::setRealParameter(const RemoteCommand& command, int (*apply)(int, double))
{
    if (const std::optional<double> value = command.realValue())
        setParameter(command, [&](int device) { apply(device, *value); });
}

void CommandExecutor::setIntegerParameter(const RemoteCommand& command, int (*apply)(int, int))
{
    if (const std::optional<int> value = command.integerValue())
        setParameter(command, [&](int device) { apply(device, *value); });
}

void CommandExecutor::setParameter(const RemoteCommand& command, const std::function<void(int)>& setOnDevice)
{
    const std::optional<int> camera = command.camera();
    if (!camera)
        return;
    echo(command);
    const QVector<int> devices = addressedDevices(*camera);
    for (const int device : devices)
        setOnDevice(device);
    if (!devices.isEmpty())
        host.refreshCameraControls();
}

void CommandExecutor::saveParameters(const RemoteCommand& command)
{
    const std::optional<int> camera = command.camera();
    if (!camera)
        return;
    echo(command);
    for (const int device : addressedDevices(*camera))
        CameraSaveParameter(device, 0);
}

void CommandExecutor::echo(const RemoteCommand& command)
{
    host.showStatus(QStringLiteral("COMMAND:") + command.text());
}

QVector<int> CommandExecutor::addressedDevices(int camera) const
{
    if (host.demoMode()) {
        qDebug() << "remote command without camera: demo mode";
        return {};
    }
    const int usedSlots = std::min(host.cameraCount(), RemoteHost::slotCount);
    QVector<int> devices;
    if (camera < 0) {
        for (int slot = 0; slot < usedSlots; ++slot)
            devices.append(host.slotDevice(slot));
    } else if (camera < usedSlots) {
        devices.append(host.slotDevice(camera));
    } else {
        qDebug() << "remote command for camera" << camera << "of" << host.cameraCount() << "ignored";
    }
    return devices;
}
