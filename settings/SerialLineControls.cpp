#include "SerialLineControls.h"
#include "ui_SettingDialog.h"

#include "SerialLineSettings.h"
#include "SettingHost.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Fills `box` with (text, value) entries and makes `current` current.
void fill(QComboBox* box, const QList<QPair<QString, QVariant>>& entries, const QVariant& current)
{
    const QSignalBlocker blocker(box);
    box->clear();
    for (const auto& entry : entries)
        box->addItem(entry.first, entry.second);
    box->setCurrentIndex(std::max(0, box->findData(current)));
}

QList<QPair<QString, QVariant>> numbers(const QList<int>& values)
{
    QList<QPair<QString, QVariant>> entries;
    for (const int value : values)
        entries.append({QString::number(value), value});
    return entries;
}

} // namespace

SerialLineControls::SerialLineControls(Ui::SettingDialog& ui, SettingHost& host, QObject* parent)
    : QObject(parent), ui(ui), host(host)
{
    connect(ui.cbCom->lineEdit(), &QLineEdit::editingFinished, this, &SerialLineControls::storeTypedPort);
    connect(ui.cbBaudRate, QOverload<int>::of(&QComboBox::activated), this,
            [this] { storeAndApply(Keys::serialBaudRate, this->ui.cbBaudRate->currentData().toInt()); });
    connect(ui.cbDataBits, QOverload<int>::of(&QComboBox::activated), this,
            [this] { storeAndApply(Keys::serialDataBits, this->ui.cbDataBits->currentData().toInt()); });
    connect(ui.cbParity, QOverload<int>::of(&QComboBox::activated), this,
            [this] { storeAndApply(Keys::serialParity, this->ui.cbParity->currentData().toString()); });
    connect(ui.cbStopBits, QOverload<int>::of(&QComboBox::activated), this,
            [this] { storeAndApply(Keys::serialStopBits, this->ui.cbStopBits->currentData().toInt()); });
}

void SerialLineControls::load()
{
    const SerialLineSettings line = SerialLineSettings::read(host.settings());
    QList<int> rates = SerialLineSettings::commonBaudRates();
    if (!rates.contains(line.baudRate))
        rates.append(line.baudRate);
    std::sort(rates.begin(), rates.end());
    fill(ui.cbBaudRate, numbers(rates), line.baudRate);
    fill(ui.cbDataBits, numbers({5, 6, 7, 8}), line.dataBits);
    using Parity = SerialLineSettings::Parity;
    fill(ui.cbParity,
         {{tr("None"), SerialLineSettings::parityName(Parity::None)},
          {tr("Even"), SerialLineSettings::parityName(Parity::Even)},
          {tr("Odd"), SerialLineSettings::parityName(Parity::Odd)}},
         SerialLineSettings::parityName(line.parity));
    fill(ui.cbStopBits, numbers({1, 2}), line.stopBits);
}

// A path typed into the port list counts once editing ends; picking an entry
// has stored it already.
void SerialLineControls::storeTypedPort()
{
    const QString typed = ui.cbCom->currentText().trimmed();
    if (typed == host.settings().read(Keys::serialPort).trimmed())
        return;
    storeAndApply(Keys::serialPort, typed);
}

template <typename T, typename V>
void SerialLineControls::storeAndApply(const T& key, const V& value)
{
    host.settings().store(key, value);
    host.applySerialPort();
}
