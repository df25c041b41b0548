// Reading files from outside: only regular files, never blocking, never past a cap.
#include "state/RegularFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST (RegularFile, RefusesWhatIsNotARegularFileAndReadsAtMostTheCap)
{
    // The random 64-bit suffix gives each run its own temporary folder, so leftovers from an
    // earlier run cannot collide with the files made here.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vornix-regular-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    ASSERT_TRUE (folder.createDirectory());

    const auto small = folder.getChildFile ("small");
    ASSERT_TRUE (small.replaceWithText ("0123456789"));
    const auto fifo = folder.getChildFile ("fifo");
    // A FIFO with no writer would stall a plain open or read, so it stands for input the reader
    // must refuse by type rather than by opening it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto linkToZero = folder.getChildFile ("zero");
    // A link to an endless device checks that the type is judged after following the link, since
    // reading through it would never reach an end.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (linkToZero, false));
    const auto linkToSmall = folder.getChildFile ("link");
    ASSERT_TRUE (small.createSymbolicLink (linkToSmall, false));
    const auto locked = folder.getChildFile ("locked");
    ASSERT_TRUE (locked.replaceWithText ("secret"));
    ::chmod (locked.getFullPathName().toRawUTF8(), 0);

    // An empty expected message means success, because an ok result has an empty error message.
    struct Case { juce::File file; size_t cap; const char* expected; };
    const Case cases[] = {
        { small, 10, "" },
        { linkToSmall, 10, "" },
        { small, 9, "larger than 9 bytes" },
        { folder.getChildFile ("missing"), 10, "no such file" },
        { folder, 10, "it is a directory" },
        { fifo, 10, "not a regular file" },
        { linkToZero, 10, "not a regular file" },
        { juce::File ("/dev/zero"), 1 << 20, "not a regular file" },
        // Root reads any file; the refusal shows only for other users.
        { locked, 10, ::geteuid() == 0 ? "" : "permission denied" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName() + " cap " + juce::String ((int) c.cap));
        juce::MemoryBlock content;
        const auto read = vornix::RegularFile::read (c.file, c.cap, content);
        EXPECT_EQ (read.getErrorMessage(), juce::String (c.expected));
        // Check judges existence, type and access but not size, so it agrees with read in every
        // case except the one refused for going over the cap.
        EXPECT_EQ (vornix::RegularFile::check (c.file).wasOk(), read.wasOk() || juce::String (c.expected).startsWith ("larger"));
        // Only the locked file holds six bytes ("secret"), and it is read successfully only when
        // running as root.
        if (read.wasOk())
            EXPECT_EQ (content.getSize(), c.file == locked ? 6u : 10u);
        else
            EXPECT_EQ (content.getSize(), 0u);
    }

    folder.deleteRecursively();
}
