#include "GlobalHotkey.h"

#include <QCoreApplication>
#include <QDebug>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

constexpr xcb_keysym_t keysymLowerW = 0x0077;
constexpr xcb_keysym_t keysymUpperW = 0x0057;
constexpr uint16_t hotkeyModifiers = XCB_MOD_MASK_CONTROL;
// A passive grab matches its modifiers exactly, so Caps Lock and Num Lock
// (Mod2) need grabs of their own.
constexpr uint16_t lockVariants[] = {
    0,
    XCB_MOD_MASK_LOCK,
    XCB_MOD_MASK_2,
    XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2,
};

struct FreeDeleter
{
    void operator()(void* pointer) const { std::free(pointer); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_keycode_t keycodeOfW(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int key = 0; key < count; ++key) {
        for (int column = 0; column < perKeycode; ++column) {
            const xcb_keysym_t keysym = keysyms[key * perKeycode + column];
            if (keysym == keysymLowerW || keysym == keysymUpperW)
                return static_cast<xcb_keycode_t>(setup->min_keycode + key);
        }
    }
    return 0;
}

} // namespace

GlobalHotkey::GlobalHotkey(QObject* parent) : QObject(parent)
{
    if (QX11Info::isPlatformX11()) {
        connection = QX11Info::connection();
        root = QX11Info::appRootWindow();
    }
}

GlobalHotkey::~GlobalHotkey()
{
    unregisterHotkey();
}

GlobalHotkey::Registration GlobalHotkey::registerHotkey()
{
    if (!connection) {
        qInfo() << "global hotkey inactive: no X11 display";
        return Registration::Unavailable;
    }
    if (registered)
        return Registration::Registered;
    keycode = keycodeOfW(connection);
    if (keycode == 0 || !grabAllVariants()) {
        qWarning() << "global hotkey Ctrl+W not grabbed";
        return Registration::Failed;
    }
    registered = true;
    QCoreApplication::instance()->installNativeEventFilter(this);
    return Registration::Registered;
}

void GlobalHotkey::unregisterHotkey()
{
    if (!registered)
        return;
    registered = false;
    // The X connection ends with the application; so do its grabs.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
        ungrabAllVariants();
    }
}

bool GlobalHotkey::grabAllVariants()
{
    xcb_void_cookie_t cookies[std::size(lockVariants)];
    for (std::size_t i = 0; i < std::size(lockVariants); ++i) {
        // owner_events off: the press is reported to the root window even
        // when one of our own windows has the focus.
        cookies[i] = xcb_grab_key_checked(connection, 0, root, hotkeyModifiers | lockVariants[i], keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool allGrabbed = true;
    for (const xcb_void_cookie_t cookie : cookies) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
        allGrabbed = allGrabbed && !error;
    }
    if (!allGrabbed)
        ungrabAllVariants();
    return allGrabbed;
}

void GlobalHotkey::ungrabAllVariants()
{
    // An ungrab only ever releases this client's own grabs.
    for (const uint16_t variant : lockVariants)
        xcb_ungrab_key(connection, keycode, root, hotkeyModifiers | variant);
    xcb_flush(connection);
}

bool GlobalHotkey::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event == root && press->detail == keycode && (press->state & hotkeyModifiers))
        emit activated();
    return false;
}
