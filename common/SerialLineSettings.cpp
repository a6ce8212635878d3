#include "SerialLineSettings.h"

namespace {

// Beyond what any UART here runs at: a typing slip, not a rate.
constexpr int highestBaudRate = 4000000;

} // namespace

SerialLineSettings SerialLineSettings::read(const SettingAccess& settings)
{
    SerialLineSettings line;
    const int baudRate = settings.read(Keys::serialBaudRate);
    if (baudRate > 0 && baudRate <= highestBaudRate)
        line.baudRate = baudRate;
    const int dataBits = settings.read(Keys::serialDataBits);
    if (dataBits >= 5 && dataBits <= 8)
        line.dataBits = dataBits;
    const int stopBits = settings.read(Keys::serialStopBits);
    if (stopBits == 1 || stopBits == 2)
        line.stopBits = stopBits;
    const QString parity = settings.read(Keys::serialParity).trimmed().toLower();
    for (const Parity choice : {Parity::None, Parity::Even, Parity::Odd}) {
        if (parity == parityName(choice))
            line.parity = choice;
    }
    return line;
}

QString SerialLineSettings::parityName(Parity parity)
{
    switch (parity) {
    case Parity::Even: return QStringLiteral("even");
    case Parity::Odd: return QStringLiteral("odd");
    case Parity::None: break;
    }
    return QStringLiteral("none");
}

QList<int> SerialLineSettings::commonBaudRates() { return {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}; }

bool SerialLineSettings::operator==(const SerialLineSettings& other) const
{
    return baudRate == other.baudRate && dataBits == other.dataBits && parity == other.parity
           && stopBits == other.stopBits;
}
