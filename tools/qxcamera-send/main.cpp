// qxcamera-send: tells a running Vistrel that a camera event happened, by
// sending the "QX CAMERA" client message to its main window.

#include "WindowFinder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Must be the name that Vistrel interns.
constexpr const char* messageName = "QX CAMERA";

enum ExitCode { Sent = 0, NoWindow = 1, Failure = 2 };

struct FreeDeleter
{
    void operator()(void* pointer) const { std::free(pointer); }
};

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

std::optional<xcb_window_t> parseWindowId(const QString& text)
{
    bool ok = false;
    const uint id = text.toUInt(&ok, 0);
    if (!ok || id == 0)
        return std::nullopt;
    return id;
}

bool sendMessage(xcb_connection_t* connection, xcb_window_t window)
{
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> type(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(messageName)), messageName),
        nullptr));
    if (!type)
        return false;

    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type->atom;
    // No event mask: the message goes to the client that created the window.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                            reinterpret_cast<const char*>(&event));
    std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(connection, cookie));
    return !error;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qxcamera-send"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends the \"QX CAMERA\" client message to a running Vistrel on the X display named by DISPLAY.\n"
        "Without options the window is the first viewable top-level window whose WM_CLASS instance or\n"
        "class name is \"vistrel\" (any case). Exit status: 0 sent, 1 no such window, 2 other failure."));
    parser.addHelpOption();
    const QCommandLineOption classOption(QStringLiteral("class"),
                                         QStringLiteral("Send to the window whose WM_CLASS instance or class name is <name> (any case)."),
                                         QStringLiteral("name"), QStringLiteral("vistrel"));
    const QCommandLineOption titleOption(QStringLiteral("title"),
                                         QStringLiteral("Send to the window whose title is exactly <text>."),
                                         QStringLiteral("text"));
    const QCommandLineOption windowOption(QStringLiteral("window"),
                                          QStringLiteral("Send to the window with this id (decimal or 0x hexadecimal)."),
                                          QStringLiteral("id"));
    parser.addOptions({classOption, titleOption, windowOption});
    parser.process(app);

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        err() << "qxcamera-send: cannot open the X display" << Qt::endl;
        return Failure;
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const WindowFinder finder(connection, screens.data->root);

    std::optional<xcb_window_t> window;
    if (parser.isSet(windowOption)) {
        window = parseWindowId(parser.value(windowOption));
        if (!window) {
            err() << "qxcamera-send: not a window id: " << parser.value(windowOption) << Qt::endl;
            xcb_disconnect(connection);
            return Failure;
        }
    } else if (parser.isSet(titleOption)) {
        window = finder.find(WindowFinder::Match::Title, parser.value(titleOption));
    } else {
        window = finder.find(WindowFinder::Match::Class, parser.value(classOption));
    }

    int result = Sent;
    if (!window) {
        err() << "qxcamera-send: no matching window" << Qt::endl;
        result = NoWindow;
    } else if (!sendMessage(connection, *window)) {
        err() << "qxcamera-send: sending to window 0x" << QString::number(*window, 16) << " failed" << Qt::endl;
        result = Failure;
    }
    xcb_disconnect(connection);
    return result;
}
