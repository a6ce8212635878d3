// Carries out serial commands on the window and the cameras.
#pragma once

#include <QObject>
#include <QVector>

#include <functional>

class RemoteCommand;
class RemoteHost;

class CommandExecutor : public QObject
{
    Q_OBJECT

public:
    explicit CommandExecutor(RemoteHost& host, QObject* parent = nullptr);

    // Unknown words and unusable values are ignored without a trace on screen.
    void execute(const RemoteCommand& command);

private:
    void trigger();
    void setDelay(const RemoteCommand& command);
    void setRealParameter(const RemoteCommand& command, int (*apply)(int, double));
    void setIntegerParameter(const RemoteCommand& command, int (*apply)(int, int));
    // Echoes, sets the addressed cameras and refreshes the dialog when one was set.
    void setParameter(const RemoteCommand& command, const std::function<void(int)>& setOnDevice);
    void saveParameters(const RemoteCommand& command);

    void echo(const RemoteCommand& command);
    // The devices serving the addressed slot (or every slot for -1); none in
    // demo mode or for a slot without a camera.
    QVector<int> addressedDevices(int camera) const;

    RemoteHost& host;
};
