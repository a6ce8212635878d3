#include "SerialRemote.h"

#include "RemoteCommand.h"
#include "RemoteHost.h"

#include <QSerialPort>

SerialRemote::SerialRemote(RemoteHost& host, QObject* parent)
    : QObject(parent), host(host), executor(host)
{
    idleTimer.setSingleShot(true);
    idleTimer.setInterval(idleEndMs);
    connect(&idleTimer, &QTimer::timeout, this, &SerialRemote::endIdleLine);
}

QSerialPort* SerialRemote::openPort(const QString& portName, QObject* parent)
{
    auto* port = new QSerialPort(portName, parent);
    port->setBaudRate(QSerialPort::Baud9600, QSerialPort::AllDirections);
    port->open(QIODevice::ReadWrite);
    return port;
}

void SerialRemote::receive(const QByteArray& bytes)
{
    host.keepStatusShown();
    for (const CommandFramer::Line& line : framer.feed(bytes))
        run(line);
    if (framer.hasPending())
        idleTimer.start();
    else
        idleTimer.stop();
}

void SerialRemote::endIdleLine()
{
    const QByteArray text = framer.takePending();
    if (!text.isEmpty())
        run({CommandFramer::Line::Kind::Command, text});
}

void SerialRemote::run(const CommandFramer::Line& line)
{
    if (line.kind == CommandFramer::Line::Kind::Overlong) {
        host.showStatus(tr("Serial command longer than %1 bytes dropped.").arg(CommandFramer::maxLineLength));
        return;
    }
    executor.execute(RemoteCommand::parse(QString::fromUtf8(line.text)));
}
