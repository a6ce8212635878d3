#include "CameraMessageFilter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

CameraMessageFilter::CameraMessageFilter(const QWidget* window, QObject* parent)
    : QObject(parent), window(window)
{
    if (!QX11Info::isPlatformX11()) {
        qInfo() << "camera message inactive: no X11 display";
        return;
    }
    messageType = internAtom(QX11Info::connection(), atomName);
    if (messageType == XCB_ATOM_NONE) {
        qWarning() << "camera message inactive: atom not interned";
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CameraMessageFilter::~CameraMessageFilter()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (isActive() && application)
        application->removeNativeEventFilter(this);
}

bool CameraMessageFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* clientMessage = static_cast<const xcb_client_message_event_t*>(message);
    const WId target = window->internalWinId();
    if (clientMessage->type != messageType || target == 0 || clientMessage->window != target)
        return false;
    emit received();
    // Qt would only log it as an unknown client message.
    return true;
}
