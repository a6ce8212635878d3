#include "korvid2/SimPlugFile.h"

#include <fstream>
#include <system_error>

namespace korvid2 {
namespace {

// A file rewritten within the file system's time stamp resolution and at the
// same length looks unchanged; it is read again after this at the latest.
constexpr std::chrono::milliseconds longestReuse{50};

} // namespace

SimPlugFile::SimPlugFile(std::filesystem::path file)
    : path(std::move(file))
{
}

bool SimPlugFile::unplugged(const std::string& serial)
{
    std::lock_guard<std::mutex> lock(mutex);
    refresh();
    return listed.count(serial) > 0;
}

void SimPlugFile::refresh()
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    const std::uintmax_t length = error ? 0 : std::filesystem::file_size(path, error);
    const Clock::time_point now = Clock::now();
    if (read && written == writtenAt && length == size && now - readAt < longestReuse)
        return;
    read = true;
    readAt = now;
    writtenAt = written;
    size = length;
    listed.clear();
    std::ifstream in(path);
    for (std::string word; in >> word;)
        listed.insert(word);
}

} // namespace korvid2
