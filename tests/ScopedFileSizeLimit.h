#pragma once

#include <csignal>
#include <sys/resource.h>

// Makes writes beyond `bytes` fail for as long as it lives: a full disk on
// demand. The limit binds root too, unlike a read-only folder.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        tiny.rlim_cur = bytes;
        active = setrlimit (RLIMIT_FSIZE, &tiny) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool isActive() const noexcept { return active; }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
    bool active = false;
};
