// Which simulated cameras are unplugged, read from a small text file that a
// user or a test edits while the program runs: the serial numbers it lists,
// separated by blanks or lines, are unplugged; a missing file unplugs none.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace korvid2 {

class SimPlugFile
{
public:
    explicit SimPlugFile(std::filesystem::path path);

    bool unplugged(const std::string& serial);

private:
    using Clock = std::chrono::steady_clock;

    void refresh();

    const std::filesystem::path path;
    std::mutex mutex;
    std::set<std::string> listed;
    Clock::time_point readAt;
    std::filesystem::file_time_type writtenAt;
    std::uintmax_t size = 0;
    bool read = false;
};

} // namespace korvid2
