#include "DisplayCheck.h"

#include <xcb/xcb.h>

namespace {

bool otherPlatformAsked(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("-platform")) || arguments.contains(QStringLiteral("--platform")))
        return true;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return !platform.isEmpty() && !platform.startsWith(QLatin1String("xcb"));
}

bool answers(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

} // namespace

QString DisplayCheck::problem(const QStringList& arguments)
{
    if (otherPlatformAsked(arguments))
        return QString();
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return tr("vistrel: no display to show the window on (DISPLAY is not set). Start Vistrel in a desktop "
                  "session, or on a virtual display: xvfb-run -a vistrel");
    if (!answers(display))
        return tr("vistrel: the display %1 does not answer. Start Vistrel in a desktop session, or on a virtual "
                  "display: xvfb-run -a vistrel")
            .arg(QString::fromLocal8Bit(display));
    return QString();
}
