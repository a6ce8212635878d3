// Finds the top-level window to send to on an X11 display.
#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <optional>

class WindowFinder
{
public:
    enum class Match { Class, Title };

    WindowFinder(xcb_connection_t* connection, xcb_window_t root);

    // The first viewable, non-transient window whose WM_CLASS instance or
    // class name (case-insensitively), or whose title (exactly), is `text`.
    std::optional<xcb_window_t> find(Match match, const QString& text) const;

private:
    std::optional<xcb_window_t> search(xcb_window_t window, Match match, const QString& text) const;
    bool isCandidate(xcb_window_t window) const;
    bool matches(xcb_window_t window, Match match, const QString& text) const;
    QByteArray property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    xcb_atom_t atom(const char* name) const;

    xcb_connection_t* connection;
    xcb_window_t root;
    xcb_atom_t netWmName;
    xcb_atom_t utf8String;
};
