// The settings dialog's serial line: the port, chosen from the list or typed
// as a device path, and how the line is framed. Every change is stored at
// once and the window reopens its port with it.
#pragma once

#include <QObject>

class QComboBox;
class SettingHost;

namespace Ui {
class SettingDialog;
}

class SerialLineControls : public QObject
{
    Q_OBJECT

public:
    SerialLineControls(Ui::SettingDialog& ui, SettingHost& host, QObject* parent);

    // Shows the stored framing in the current language; stores nothing.
    void load();

private:
    void storeTypedPort();
    template <typename T, typename V>
    void storeAndApply(const T& key, const V& value);

    Ui::SettingDialog& ui;
    SettingHost& host;
};
