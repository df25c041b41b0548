/*
 * Builds the text printed for the parameter and preset listings: an aligned table, or a JSON array
 * of objects. Each function walks its source once, filling the table and, when json is set, the
 * object list side by side, then returns one of the two. Floats bound for JSON pass through
 * shortest so they print without binary noise.
 */
#include "Listings.h"

#include "state/ParameterTable.h"
#include "state/PresetLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vornix
{

namespace
{
    const char* sectionName (PresetLibrary::Section section)
    {
        switch (section)
        {
            case PresetLibrary::Section::factory: return "factory";
            case PresetLibrary::Section::common:  return "installed";
            case PresetLibrary::Section::user:    return "user";
        }

        // Reached only for a value outside the three named sections.
        return "";
    }

    // The shortest decimal that reads back as the same float: 0.1, not 0.100000001.
    double shortest (float value)
    {
        // Starts at 6 significant digits and adds one until the text reads back as the same float;
        // 9 digits always does, so the loop stops there. For 0.1f, "%.6g" gives "0.1", which
        // converts back to 0.1f and is returned.
        for (int digits = 6;; ++digits)
        {
            char text[32];
            std::snprintf (text, sizeof (text), "%.*g", digits, (double) value);
            const double candidate = std::strtod (text, nullptr);
            if ((float) candidate == value || digits == 9)
                return candidate;
        }
    }

    juce::String asJson (const juce::Array<juce::var>& list)
    {
        return juce::JSON::toString (juce::var (list), false) + "\n";
    }
} // namespace

juce::String Listings::parameters (bool json)
{
    juce::Array<juce::var> list;
    juce::String text = "#  ID                           name                       min      max      default\n";
    int number = 1;

    for (const auto& row : ParameterTable::rows())
    {
        if (json)
        {
            auto* entry = new juce::DynamicObject();
            // The JSON index counts from 0, while the table's number column counts from 1.
            entry->setProperty ("index", number - 1);
            entry->setProperty ("id", row.id);
            entry->setProperty ("name", row.name);
            entry->setProperty ("minimum", shortest (row.minimum));
            entry->setProperty ("maximum", shortest (row.maximum));
            entry->setProperty ("default", shortest (row.defaultValue));
            entry->setProperty ("step", shortest (row.interval));
            entry->setProperty ("skew", shortest (row.skew));
            list.add (juce::var (entry));
        }

        char line[256];
        // The name is quoted before padding, so the quotes count toward its 26 columns.
        std::snprintf (line, sizeof (line), "%-2d %-28s %-26s %-8g %-8g %g\n", number++, row.id, ("\"" + juce::String (row.name) + "\"").toRawUTF8(),
                       (double) row.minimum, (double) row.maximum, (double) shortest (row.defaultValue));
        text << line;
    }

    return json ? asJson (list) : text;
}

juce::String Listings::presets (bool json)
{
    // The list for people says which folders hold nothing; the one for scripts is JSON alone.
    std::optional<PresetLibrary::QuietFolders> quiet;
    // The guard lives until the function returns, so it covers the refresh below.
    if (json)
        quiet.emplace();
    PresetLibrary library;
    library.refresh (PresetDirectories::current());

    juce::Array<juce::var> list;
    juce::String text;
    text << PresetLibrary::factoryHeading << "\n";
    bool userHeadingShown = false;

    for (const auto& item : library.getItems())
    {
        if (json)
        {
            auto* entry = new juce::DynamicObject();
            entry->setProperty ("id", item.id);
            entry->setProperty ("name", item.name);
            entry->setProperty ("section", sectionName (item.section));
            // Factory presets get a JSON null here, as they have no file.
            entry->setProperty ("file", item.section == PresetLibrary::Section::factory ? juce::var() : juce::var (item.file.getFullPathName()));
            list.add (juce::var (entry));
        }

        if (item.section == PresetLibrary::Section::user && ! userHeadingShown)
        {
            text << PresetLibrary::userHeading << "\n";
            userHeadingShown = true;
        }

        text << juce::String (item.id).paddedLeft (' ', 3) << "  " << item.name << "\n";
    }

    // With no user items the loop never printed the user heading, so it is added at the end.
    if (! userHeadingShown)
        text << PresetLibrary::userHeading << "\n";

    return json ? asJson (list) : text;
}

} // namespace vornix
