// The entries offered in the settings dialog's serial-port list.
#pragma once

#include <QStringList>

namespace SerialPortChoices {

// Port names this system offers, as QSerialPort takes them (on Windows
// COM0 to COM4 first, which the operator may wire up later).
QStringList systemPorts();

// The empty entry (no port), then each offered port once, in order, then
// the stored name when it is none of them, so the configured port is always
// visible. Names are compared without surrounding blanks, as the main window
// opens the port.
QStringList entries(const QStringList& offered, const QString& stored);

// The entry to make current for the stored name (0, the empty entry, when
// nothing is stored).
int currentIndex(const QStringList& entries, const QString& stored);

} // namespace SerialPortChoices
