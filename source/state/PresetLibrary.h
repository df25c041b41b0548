#pragma once

#include "state/PresetDirectories.h"

#include <atomic>
#include <vector>

namespace vornix
{

// The numbered list behind the preset box: the built-in presets (ids 1 to 7),
// then the files of the common directory, then the user's files, ids counting
// up without gaps. Each item remembers the file it was listed for, so a choice
// is always loaded from that file and that directory, whatever the counts.
class PresetLibrary
{
public:
    enum class Section
    {
        factory,
        common,
        user
    };

    struct Item
    {
        int id;
        juce::String name; // the text the box shows
        Section section;
        int factoryIndex;  // 0-based, factory items only; -1 otherwise
        juce::File file;   // files only
    };

    static constexpr const char* factoryHeading = "Factory Presets";
    static constexpr const char* userHeading = "User Presets";

    // Lists the directories again: the installed section from the common directory
    // and then the shared ones, the user's from the user directory. A common or user
    // directory that cannot be read leaves its part empty and says so on standard
    // error, unless reports are off.
    void refresh (const PresetDirectories& directories);

    // Off while a command-line tool builds an editor only to draw it: a folder a
    // user never made is no news on that tool's output.
    static std::atomic<bool> reportsUnreadableFolders;

    // Turns the reports off for its lifetime and restores what was there before.
    struct QuietFolders
    {
        QuietFolders() : previous (reportsUnreadableFolders.exchange (false)) {}
        ~QuietFolders() { reportsUnreadableFolders.store (previous); }
        QuietFolders (const QuietFolders&) = delete;
        QuietFolders& operator= (const QuietFolders&) = delete;
        const bool previous;
    };

    const std::vector<Item>& getItems() const noexcept { return items; }
    int getNumItems() const noexcept { return (int) items.size(); }

    // nullptr when no item has this id or was listed for this file.
    const Item* findById (int id) const noexcept;
    const Item* findByFile (const juce::File& file) const noexcept;

    // Previous and Next wrap around the ends. A position outside 1..numItems (the list
    // shrank since it was chosen) counts as past the end: Next gives 1, Previous the last.
    static int previousId (int currentId, int numItems) noexcept;
    static int nextId (int currentId, int numItems) noexcept;

    // The shown name of a directory entry: everything before the first ".vornix".
    static juce::String displayName (const juce::String& entryName);

    // Entries of one directory that count as presets, sorted by code point; false
    // (and errno set) when the directory cannot be opened.
    static bool listDirectory (const juce::File& directory, juce::StringArray& entryNames);

private:
    void addSection (const std::vector<juce::File>& folders, Section section, const char* failureMessage);
    static bool listsBefore (const juce::String& entryA, const juce::String& entryB);

    std::vector<Item> items;
};

} // namespace vornix
