/*
 * Writes a file atomically. resolve follows links and checks the destination, temporaryFor picks
 * an unused hidden name in the same folder, and write fills and syncs that file and reads it back
 * before moveInto renames it over the destination. Because the temporary sits beside the target,
 * the final rename stays within one file system, where rename replaces the old file in one step.
 * Any failure after the temporary exists deletes it and leaves the target as it was.
 */
#include "state/SafeFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vornix
{

namespace
{
    juce::Result failureFrom (int error)
    {
        if (error == ENAMETOOLONG)
            return juce::Result::fail ("file name too long");
        if (error == EACCES)
            return juce::Result::fail ("permission denied");

        return juce::Result::fail (juce::String::fromUTF8 (std::strerror (error)));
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
                // A write that takes nothing would loop for ever; calling it ENOSPC ends the loop
                // and gives failureFrom a reason instead of a stale errno.
                if (written == 0)
                    errno = ENOSPC;
                return false;
            }

            data += written;
            size -= (size_t) written;
        }

        return true;
    }

    // Bounds the link-following loop, so a cycle of links ends in ELOOP.
    constexpr int maximumLinks = 40;
} // namespace

juce::Result SafeFileWriter::resolve (const juce::File& target, bool replaceReadOnly, juce::File& resolved)
{
    resolved = target;
    for (int hops = 0; resolved.isSymbolicLink(); ++hops)
    {
        if (hops == maximumLinks)
            return failureFrom (ELOOP);

        // A relative link is relative to the folder it sits in.
        const auto path = resolved.getNativeLinkedTarget();
        resolved = resolved.getParentDirectory().getChildFile (path);
    }

    // Only the last path component is checked against NAME_MAX; the temporary name is kept short
    // separately.
    if (resolved.getFileName().getNumBytesAsUTF8() > NAME_MAX)
        return failureFrom (ENAMETOOLONG);

    if (! resolved.getParentDirectory().isDirectory())
        return juce::Result::fail ("the folder does not exist");

    if (resolved.isDirectory())
        return juce::Result::fail ("it is a directory");

    // The mode, not access(): root may write anything, yet a read-only file says keep me.
    struct stat info {};
    // Any write bit (owner, group or other) counts as writable; only a file with none of them set
    // is refused.
    if (! replaceReadOnly && ::stat (resolved.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & 0222) == 0)
        return juce::Result::fail ("the file is read-only");

    return juce::Result::ok();
}

juce::File SafeFileWriter::temporaryFor (const juce::File& resolvedTarget)
{
    // The target's name (cut at a character boundary) keeps a left-over file recognisable.
    auto stem = resolvedTarget.getFileName();
    // Drops whole characters, not bytes, until at most 64 UTF-8 bytes remain, so a multi-byte
    // character is never split.
    while (stem.getNumBytesAsUTF8() > 64)
        stem = stem.dropLastCharacters (1);

    // One generator per thread: renders running side by side each name their own files.
    thread_local juce::Random random;
    const auto folder = resolvedTarget.getParentDirectory();
    for (;;)
    {
        const auto candidate = folder.getChildFile ("." + stem + "." + juce::String::toHexString (random.nextInt()) + ".tmp");
        // If another file takes this name between this check and the open in write, that open
        // fails because it uses O_EXCL, so no other file is ever overwritten.
        if (! candidate.exists() && ! candidate.isSymbolicLink())
            return candidate;
    }
}

juce::Result SafeFileWriter::moveInto (const juce::File& temporary, const juce::File& resolvedTarget)
{
    const auto from = temporary.getFullPathName();
    const auto to = resolvedTarget.getFullPathName();

    struct stat earlier {};
    // Only the permission bits of an existing target are copied; a new file keeps the 0644 it was
    // created with, as far as the umask allows.
    if (::stat (to.toRawUTF8(), &earlier) == 0)
        ::chmod (from.toRawUTF8(), earlier.st_mode & 07777);

    if (std::rename (from.toRawUTF8(), to.toRawUTF8()) != 0)
        return failureFrom (errno);

    return juce::Result::ok();
}

juce::Result SafeFileWriter::write (const juce::File& target, const juce::MemoryBlock& bytes, bool replaceReadOnly)
{
    juce::File resolved;
    if (const auto checked = resolve (target, replaceReadOnly, resolved); checked.failed())
        return checked;

    const auto temporary = temporaryFor (resolved);
    const int descriptor = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return failureFrom (errno);

    auto outcome = juce::Result::ok();
    // errno is read right after whichever of writeAll or fsync failed; short-circuit evaluation
    // skips fsync once writing has failed.
    if (! writeAll (descriptor, static_cast<const char*> (bytes.getData()), bytes.getSize()) || ::fsync (descriptor) != 0)
        outcome = failureFrom (errno);

    // close always runs, but its error only counts when nothing failed earlier, so the first
    // reason is the one kept.
    if (::close (descriptor) != 0 && outcome.wasOk())
        outcome = failureFrom (errno);

    // What reached the disk is what may replace the target, nothing less.
    juce::MemoryBlock check;
    if (outcome.wasOk() && (! temporary.loadFileAsData (check) || check != bytes))
        outcome = juce::Result::fail ("the written file did not read back whole");

    if (outcome.wasOk())
        outcome = moveInto (temporary, resolved);

    if (outcome.failed())
        temporary.deleteFile();

    return outcome;
}

} // namespace vornix
