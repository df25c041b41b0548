#include "state/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vornix
{

namespace
{
    juce::Result failureFromErrno()
    {
        return juce::Result::fail (juce::String::fromUTF8 (std::strerror (errno)));
    }

    // Writes everything or fails: write() may take fewer bytes than offered.
    bool writeAll (int descriptor, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto written = ::write (descriptor, data, size);
            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
            {
                if (written == 0)
                    errno = ENOSPC;
                return false;
            }

            data += written;
            size -= (size_t) written;
        }

        return true;
    }
} // namespace

juce::File SafeFileWriter::temporaryFor (const juce::File& target)
{
    // The target's name (cut at a character boundary) keeps a left-over file recognisable.
    auto stem = target.getFileName();
    while (stem.getNumBytesAsUTF8() > 64)
        stem = stem.dropLastCharacters (1);

    const auto folder = target.getParentDirectory();
    for (;;)
    {
        const auto candidate = folder.getChildFile ("." + stem + "." + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".tmp");
        if (! candidate.exists() && ! candidate.isSymbolicLink())
            return candidate;
    }
}

juce::Result SafeFileWriter::write (const juce::File& target, const juce::MemoryBlock& bytes)
{
    if (! target.getParentDirectory().isDirectory())
        return juce::Result::fail ("the folder does not exist");

    const auto temporary = temporaryFor (target);
    const auto path = temporary.getFullPathName().toStdString();

    const int descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return failureFromErrno();

    auto outcome = juce::Result::ok();
    if (! writeAll (descriptor, static_cast<const char*> (bytes.getData()), bytes.getSize()) || ::fsync (descriptor) != 0)
        outcome = failureFromErrno();

    if (::close (descriptor) != 0 && outcome.wasOk())
        outcome = failureFromErrno();

    // What reached the disk is what may replace the target, nothing less.
    juce::MemoryBlock check;
    if (outcome.wasOk() && (! temporary.loadFileAsData (check) || check != bytes))
        outcome = juce::Result::fail ("the written file did not read back whole");

    if (outcome.wasOk() && std::rename (path.c_str(), target.getFullPathName().toRawUTF8()) != 0)
        outcome = failureFromErrno();

    if (outcome.failed())
        temporary.deleteFile();

    return outcome;
}

} // namespace vornix
