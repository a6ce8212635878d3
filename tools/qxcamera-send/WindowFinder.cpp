#include "WindowFinder.h"

#include <QByteArrayList>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter
{
    void operator()(void* pointer) const { std::free(pointer); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

} // namespace

WindowFinder::WindowFinder(xcb_connection_t* connection, xcb_window_t root)
    : connection(connection), root(root), netWmName(atom("_NET_WM_NAME")), utf8String(atom("UTF8_STRING"))
{
}

std::optional<xcb_window_t> WindowFinder::find(Match match, const QString& text) const
{
    return search(root, match, text);
}

// Depth first, so that a client window inside a window manager's frame is found too.
std::optional<xcb_window_t> WindowFinder::search(xcb_window_t window, Match match, const QString& text) const
{
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        if (isCandidate(children[i]) && matches(children[i], match, text))
            return children[i];
        if (const std::optional<xcb_window_t> found = search(children[i], match, text))
            return found;
    }
    return std::nullopt;
}

// Menus, tool tips, hidden helper windows and dialogs are never the main window.
bool WindowFinder::isCandidate(xcb_window_t window) const
{
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes || attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    return property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty();
}

bool WindowFinder::matches(xcb_window_t window, Match match, const QString& text) const
{
    if (match == Match::Title) {
        QByteArray title = property(window, netWmName, utf8String);
        if (title.isEmpty())
            title = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        return !title.isEmpty() && QString::fromUtf8(title) == text;
    }
    // WM_CLASS holds the instance and the class name, each ended by a NUL.
    const QByteArrayList names = property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    for (const QByteArray& name : names) {
        if (!name.isEmpty() && QString::fromLocal8Bit(name).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray WindowFinder::property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    constexpr uint32_t maxLongs = 1024;
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, maxLongs), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return QByteArray();
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return QByteArray(value, xcb_get_property_value_length(reply.get()));
}

xcb_atom_t WindowFinder::atom(const char* name) const
{
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
