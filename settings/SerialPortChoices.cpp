#include "SerialPortChoices.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace SerialPortChoices {

QStringList systemPorts()
{
    QStringList ports;
#ifdef Q_OS_WIN
    for (int number = 0; number <= 4; ++number)
        ports << QStringLiteral("COM%1").arg(number);
#endif
    const QList<QSerialPortInfo> available = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : available)
        ports << info.portName();
    return ports;
}

QStringList entries(const QStringList& offered, const QString& stored)
{
    QStringList result{QString()};
    for (const QString& port : offered) {
        const QString name = port.trimmed();
        if (!name.isEmpty() && !result.contains(name))
            result << name;
    }
    const QString storedName = stored.trimmed();
    if (!result.contains(storedName))
        result << storedName;
    return result;
}

int currentIndex(const QStringList& entries, const QString& stored)
{
    return std::max(0, entries.indexOf(stored.trimmed()));
}

} // namespace SerialPortChoices
