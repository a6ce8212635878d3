// How the serial command line is framed: what the scanner or PLC at the
// other end sends decides. Settings without these keys read 9600 8N1.
#pragma once

#include "SettingAccess.h"

#include <QList>
#include <QString>

struct SerialLineSettings
{
    enum class Parity { None, Even, Odd };

    int baudRate = 9600;
    int dataBits = 8; // 5 to 8
    Parity parity = Parity::None;
    int stopBits = 1; // 1 or 2

    // A hand-edited value the line cannot take reads as its default, so the
    // port still opens as a station without the key would.
    static SerialLineSettings read(const SettingAccess& settings);

    // The name a parity is stored under: "none", "even", "odd".
    static QString parityName(Parity parity);
    // The rates offered in the settings; another stored rate is kept as well.
    static QList<int> commonBaudRates();

    bool operator==(const SerialLineSettings& other) const;
};
