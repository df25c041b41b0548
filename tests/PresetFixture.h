#pragma once

#include "state/PresetDirectories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vornix::test
{

// Two scratch preset folders, named to the whole process through the override
// variables so nothing under test can reach the user's real folders. Both are
// removed, and the variables restored, afterwards.
class PresetFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("vornix-presets-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        ASSERT_TRUE (root.createDirectory());
        directories = { root.getChildFile ("common"), root.getChildFile ("user"), {} };
        ASSERT_TRUE (directories.common.createDirectory());
        ASSERT_TRUE (directories.user.createDirectory());

        remember (PresetDirectories::commonOverrideVariable, savedCommon);
        remember (PresetDirectories::userOverrideVariable, savedUser);
        ::setenv (PresetDirectories::commonOverrideVariable, directories.common.getFullPathName().toRawUTF8(), 1);
        ::setenv (PresetDirectories::userOverrideVariable, directories.user.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        restore (PresetDirectories::commonOverrideVariable, savedCommon);
        restore (PresetDirectories::userOverrideVariable, savedUser);
        root.deleteRecursively();
    }

    // A file with some content; the content only matters where a test reads it.
    static juce::File touch (const juce::File& directory, const juce::String& name, const juce::String& content = "x")
    {
        auto file = directory.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (content));
        return file;
    }

    juce::File root;
    PresetDirectories directories;

private:
    static void remember (const char* variable, std::optional<std::string>& saved)
    {
        if (const char* value = std::getenv (variable))
            saved = value;
    }

    static void restore (const char* variable, const std::optional<std::string>& saved)
    {
        if (saved)
            ::setenv (variable, saved->c_str(), 1);
        else
            ::unsetenv (variable);
    }

    std::optional<std::string> savedCommon, savedUser;
};

} // namespace vornix::test
