// Ctrl+W from any application, through a passive key grab on the X11 root
// window. Without an X11 display it stays inactive.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

struct xcb_connection_t;

class GlobalHotkey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    enum class Registration {
        Registered,
        Failed,        // another client holds the key, or the keyboard has no W
        Unavailable    // not on X11
    };

    explicit GlobalHotkey(QObject* parent = nullptr);
    ~GlobalHotkey() override;

    Registration registerHotkey();
    void unregisterHotkey();
    bool isRegistered() const { return registered; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

signals:
    void activated();

private:
    bool grabAllVariants();
    void ungrabAllVariants();

    xcb_connection_t* connection = nullptr;
    std::uint32_t root = 0;
    std::uint8_t keycode = 0;
    bool registered = false;
};
