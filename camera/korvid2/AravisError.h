// The error out-parameter of one Aravis call, for the library's own sources.
#pragma once

#include <glib.h>

namespace korvid2 {

// Owns the error of one Aravis call; failed() tells whether the call failed.
class CallError
{
public:
    CallError() = default;
    CallError(const CallError&) = delete;
    CallError& operator=(const CallError&) = delete;
    ~CallError() { g_clear_error(&error); }

    GError** operator&() { return &error; }
    // Aravis's words for the failure, before failed() clears it; null for none.
    const char* message() const { return error ? error->message : nullptr; }
    bool failed()
    {
        const bool set = error != nullptr;
        g_clear_error(&error);
        return set;
    }

private:
    GError* error = nullptr;
};

} // namespace korvid2
