/*
 * Opens a path read-only through a small descriptor owner, checks with fstat that what was opened
 * is a regular file, and then either reports that outcome (check) or reads the file up to a byte
 * cap (read). Both functions build a Descriptor, whose constructor records the first failure and
 * whose destructor closes any open handle, so every return path closes it.
 */
#include "state/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornix
{

namespace
{
    // The three common errors get plain wording; any other errno falls back to the C library's
    // message.
    juce::String describe (int error)
    {
        switch (error)
        {
            case ENOENT: return "no such file";
            case EACCES: return "permission denied";
            case EISDIR: return "it is a directory";
            default:     return juce::String::fromUTF8 (std::strerror (error));
        }
    }

    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting.
    class Descriptor
    {
    public:
        explicit Descriptor (const juce::File& file)
            : handle (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
        {
            if (handle < 0)
            {
                outcome = juce::Result::fail (describe (errno));
                return;
            }

            // fstat runs on the open handle, not stat on the path, so the type checked is that of
            // the very file that will be read, even when the path is a link.
            struct stat info {};
            if (::fstat (handle, &info) != 0)
                outcome = juce::Result::fail (describe (errno));
            else if (S_ISDIR (info.st_mode))
                outcome = juce::Result::fail (describe (EISDIR));
            else if (! S_ISREG (info.st_mode))
                outcome = juce::Result::fail ("not a regular file");
        }

        ~Descriptor()
        {
            if (handle >= 0)
                ::close (handle);
        }

        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;

        // Negative when open failed; outcome then already holds the reason.
        int handle;
        juce::Result outcome = juce::Result::ok();
    };
} // namespace

juce::Result RegularFile::check (const juce::File& file)
{
    return Descriptor (file).outcome;
}

juce::Result RegularFile::read (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& content)
{
    content.reset();
    Descriptor descriptor (file);
    if (descriptor.outcome.failed())
        return descriptor.outcome;

    // One byte past the cap tells a file at the cap from a longer one, even when
    // the file grows while it is read.
    content.setSize (maximumBytes + 1);
    size_t filled = 0;
    while (filled < content.getSize())
    {
        const auto got = ::read (descriptor.handle, static_cast<char*> (content.getData()) + filled, content.getSize() - filled);
        // A read cut short by a signal read nothing and is simply retried.
        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
        {
            const auto error = errno;
            content.reset();
            return juce::Result::fail (describe (error));
        }

        // Zero means end of file. With a cap of 10, a 10-byte file stops here at filled 10 and
        // passes, while an 11-byte file fills all 11 slots and fails below.
        if (got == 0)
            break;

        filled += (size_t) got;
    }

    if (filled > maximumBytes)
    {
        content.reset();
        return juce::Result::fail ("larger than " + juce::String ((juce::int64) maximumBytes) + " bytes");
    }

    // Trims the spare byte so the block holds exactly the file.
    content.setSize (filled);
    return juce::Result::ok();
}

} // namespace vornix
