// The serial command line: frames what the port delivers into commands and
// has them carried out in the order they arrived.
#pragma once

#include "CommandExecutor.h"
#include "CommandFramer.h"
#include "SerialLineSettings.h"

#include <QObject>
#include <QTimer>

class QSerialPort;
class RemoteHost;

class SerialRemote : public QObject
{
    Q_OBJECT

public:
    // A sender that ends its commands with no line end is heard after this pause.
    static constexpr int idleEndMs = 50;

    explicit SerialRemote(RemoteHost& host, QObject* parent = nullptr);

    // A port on `portName` framed as `line`, opened for reading and writing;
    // whether it opened is for the caller to check with isOpen(). It closes
    // itself when its device goes away, before the caller hears the error.
    // A change of framing opens the port anew.
    static QSerialPort* openPort(const QString& portName, const SerialLineSettings& line, QObject* parent);

public slots:
    // Everything that has arrived since the previous reception.
    void receive(const QByteArray& bytes);

private:
    void endIdleLine();
    void run(const CommandFramer::Line& line);

    RemoteHost& host;
    CommandFramer framer;
    CommandExecutor executor;
    QTimer idleTimer;
};
