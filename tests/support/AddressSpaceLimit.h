// Makes large allocations fail for a while: the address space of the process
// is capped a little above what it uses now and restored afterwards. Not for
// the sanitizer builds, whose shadow memory needs the whole address space.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VISTREL_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VISTREL_SANITIZED_BUILD 1
#endif
#endif

class AddressSpaceLimit
{
public:
    static bool available()
    {
#ifdef VISTREL_SANITIZED_BUILD
        return false;
#else
        return true;
#endif
    }

    explicit AddressSpaceLimit(long long headroomBytes)
    {
        getrlimit(RLIMIT_AS, &previous);
        rlimit capped = previous;
        capped.rlim_cur = rlim_t(usedBytes() + headroomBytes);
        active = setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &previous); }

    bool isActive() const { return active; }

private:
    static long long usedBytes()
    {
        long long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%lld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        return pages * sysconf(_SC_PAGESIZE);
    }

    rlimit previous{};
    bool active = false;
};
