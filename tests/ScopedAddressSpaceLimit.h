#pragma once

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

// Lets the process map only `headroom` more bytes than it maps now, for as long as
// it lives: memory refused on demand, as a full machine would refuse it.
class ScopedAddressSpaceLimit
{
public:
    explicit ScopedAddressSpaceLimit (long headroom)
    {
        getrlimit (RLIMIT_AS, &saved);
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t> (mappedBytes() + headroom);
        active = setrlimit (RLIMIT_AS, &tight) == 0;
    }

    ~ScopedAddressSpaceLimit() { setrlimit (RLIMIT_AS, &saved); }

    bool isActive() const noexcept { return active; }

    // The first two fields of /proc/self/statm: mapped and resident pages, in bytes.
    static long mappedBytes() { return statmPages (0) * sysconf (_SC_PAGESIZE); }
    static long residentBytes() { return statmPages (1) * sysconf (_SC_PAGESIZE); }

private:
    static long statmPages (int field)
    {
        std::ifstream statm ("/proc/self/statm");
        long values[2] {};
        statm >> values[0] >> values[1];
        return values[field];
    }

    rlimit saved {};
    bool active = false;
};
