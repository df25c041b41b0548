#include "state/PresetLibrary.h"

#include "state/FactoryPresets.h"
#include "state/PresetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>

namespace vornix
{

std::atomic<bool> PresetLibrary::reportsUnreadableFolders { true };

namespace
{
    // The extension of "<directory>/<name>" is the name's text from its last dot, if it
    // has one; "." and ".." have the extension "." and so never match.
    bool hasPresetExtension (const juce::String& name)
    {
        return name.containsChar ('.') && name.fromLastOccurrenceOf (".", true, false).equalsIgnoreCase (PresetFile::extension);
    }
} // namespace

void PresetLibrary::refresh (const PresetDirectories& directories)
{
    items.clear();

    for (int i = 0; i < FactoryPresets::count; ++i)
        items.push_back ({ i + 1, FactoryPresets::names()[(size_t) i], Section::factory, i, {} });

    std::vector<juce::File> installed { directories.common };
    installed.insert (installed.end(), directories.shared.begin(), directories.shared.end());

    addSection (installed, Section::common, "No Factory Presets Available");
    addSection ({ directories.user }, Section::user, "No User Presets Available");
}

void PresetLibrary::addSection (const std::vector<juce::File>& folders, Section section, const char* failureMessage)
{
    struct Entry
    {
        juce::String name;
        juce::File file;
    };
    std::vector<Entry> entries;

    for (size_t i = 0; i < folders.size(); ++i)
    {
        juce::StringArray names;
        if (! listDirectory (folders[i], names))
        {
            // The first folder is the section's own; the shared data folders after
            // it are optional places to look, usually absent.
            if (i == 0 && reportsUnreadableFolders.load())
                std::perror (failureMessage);
            continue;
        }

        for (const auto& name : names)
            if (std::none_of (entries.begin(), entries.end(), [&] (const Entry& e) { return e.name == name; }))
                entries.push_back ({ name, folders[i].getChildFile (name) });
    }

    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return listsBefore (a.name, b.name); });

    for (const auto& entry : entries)
        items.push_back ({ getNumItems() + 1, displayName (entry.name), section, -1, entry.file });
}

bool PresetLibrary::listsBefore (const juce::String& a, const juce::String& b)
{
    // Plain code-point order (upper case before lower case); the entry name breaks
    // ties between entries that show the same name.
    const auto byName = displayName (a).compare (displayName (b));
    return byName != 0 ? byName < 0 : a.compare (b) < 0;
}

bool PresetLibrary::listDirectory (const juce::File& directory, juce::StringArray& entryNames)
{
    entryNames.clear();

    DIR* handle = opendir (directory.getFullPathName().toRawUTF8());
    if (handle == nullptr)
        return false;

    while (const dirent* entry = readdir (handle))
    {
        const auto name = juce::String::fromUTF8 (entry->d_name);

        // Not filtered by kind: a folder named like a preset is listed (and fails to load).
        if (! hasPresetExtension (name))
            continue;

        // A file called just ".vornix" has no name to show; the box cannot hold an
        // empty item, and skipping it there would break the numbering.
        if (displayName (name).isEmpty())
            continue;

        entryNames.add (name);
    }

    closedir (handle);

    std::sort (entryNames.begin(), entryNames.end(), listsBefore);

    return true;
}

juce::String PresetLibrary::displayName (const juce::String& entryName)
{
    return entryName.upToFirstOccurrenceOf (PresetFile::extension, false, false);
}

const PresetLibrary::Item* PresetLibrary::findById (int id) const noexcept
{
    if (id < 1 || id > getNumItems())
        return nullptr;

    return &items[(size_t) id - 1];
}

const PresetLibrary::Item* PresetLibrary::findByFile (const juce::File& file) const noexcept
{
    for (const auto& item : items)
        if (item.section != Section::factory && item.file == file)
            return &item;

    return nullptr;
}

int PresetLibrary::previousId (int currentId, int numItems) noexcept
{
    if (currentId <= 1 || currentId > numItems)
        return numItems;

    return currentId - 1;
}

int PresetLibrary::nextId (int currentId, int numItems) noexcept
{
    if (currentId >= numItems || currentId < 1)
        return 1;

    return currentId + 1;
}

} // namespace vornix
