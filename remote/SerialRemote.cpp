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

QSerialPort* SerialRemote::openPort(const QString& portName, const SerialLineSettings& line, QObject* parent)
{
    using Parity = SerialLineSettings::Parity;
    auto* port = new QSerialPort(portName, parent);
    // Set before opening, the framing is applied as the port opens.
    port->setBaudRate(line.baudRate, QSerialPort::AllDirections);
    port->setDataBits(static_cast<QSerialPort::DataBits>(line.dataBits));
    port->setParity(line.parity == Parity::Even  ? QSerialPort::EvenParity
                    : line.parity == Parity::Odd ? QSerialPort::OddParity
                                                 : QSerialPort::NoParity);
    port->setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // A device that went away leaves the port useless until it is opened again.
    QObject::connect(port, &QSerialPort::errorOccurred, port, [port](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ResourceError)
            port->close();
    });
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
