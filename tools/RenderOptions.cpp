#include "RenderOptions.h"

#include "state/EditorScale.h"
#include "state/FactoryPresets.h"
#include "state/ParameterTable.h"
#include "state/PresetFile.h"
#include "state/Utf8.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vornix
{

namespace
{
    // Whole-string numeric parse: "1.5x", "" and "nan" are malformed, not silently 0.
    std::optional<double> parseNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty())
            return std::nullopt;

        const auto utf8 = trimmed.toStdString();
        char* end = nullptr;
        const double value = std::strtod (utf8.c_str(), &end);

        if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    std::optional<int> parseWholeNumber (const juce::String& text)
    {
        const auto value = parseNumber (text);
        if (! value || *value != std::floor (*value) || std::abs (*value) > 1.0e9)
            return std::nullopt;

        return (int) *value;
    }
} // namespace

juce::String RenderOptions::usage()
{
    return "usage: vornix-render [options] INPUT OUTPUT\n"
           "Renders an audio file (WAV, AIFF or FLAC) through the Vornix processor.\n"
           "\n"
           "options:\n"
           "  --set ID=VALUE          set a parameter to a raw value in its own units (repeatable)\n"
           "  --block-size N          host block size in samples (default 512)\n"
           "  --bit-depth N           16, 24 or 32 (32 is floating point; default 32)\n"
           "  --tempo BPM             tempo of the playing transport (default 120)\n"
           "  --time-signature N/D    time signature of the transport (default 4/4)\n"
           "  --tail SECONDS          render this much silence after the input so delays ring out\n"
           "  --state FILE            apply a saved state chunk before any --set\n"
           "  --save-state FILE       write the state chunk after the render\n"
           "  --snapshot FILE.png     write a picture of the editor showing the render\n"
           "  --snapshot-at SECONDS   take the picture at this point of the render instead of at its end\n"
           "  --snapshot-scale FACTOR draw the editor at this size, 0.75 to 2 (default 1)\n"
           "  --preset NAME|FILE      apply a built-in preset (Default, Warm, Warp, Break, Destroy,\n"
           "                          Thrash, Beat) or a .vornix preset file, after --state and before --set\n"
           "  --save-preset FILE      write the settings after the render as a .vornix preset file\n"
           "  --list-params           print the parameters with their ranges and defaults\n"
           "  --list-presets          print the preset list, numbered as the editor's preset box\n"
           "  --quiet                 no progress bar\n"
           "  --force                 replace outputs that are read-only\n"
           "  --help                  this text\n"
           "\n"
           "The preset folders are the standard ones unless VORNIX_COMMON_PRESET_DIR or\n"
           "VORNIX_USER_PRESET_DIR name others.\n";
}

juce::Result RenderOptions::decodeArguments (int argc, const char* const* argv, juce::StringArray& result)
{
    result.clear();

    for (int i = 1; i < argc; ++i)
    {
        if (! Utf8::isWellFormed (argv[i], std::strlen (argv[i])))
            return juce::Result::fail ("argument " + juce::String (i) + " is not valid UTF-8");

        result.add (juce::String::fromUTF8 (argv[i]));
    }

    return juce::Result::ok();
}

namespace
{
    juce::File fromWorkingDirectory (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    // One row per option: its spellings, the message when its value is missing
    // (nullptr for a flag), whether an empty value counts as missing, and what it does.
    struct OptionRow
    {
        const char* name;
        const char* alias;
        const char* missingValue;
        bool refusesEmptyValue;
        juce::Result (*apply) (const juce::String& value, RenderOptions& result);
    };

    const OptionRow optionRows[] = {
        { "--help", "-h", nullptr, false, [] (const juce::String&, RenderOptions& r) { r.showHelp = true; return juce::Result::ok(); } },
        { "--list-params", nullptr, nullptr, false, [] (const juce::String&, RenderOptions& r) { r.listParameters = true; return juce::Result::ok(); } },
        { "--list-presets", nullptr, nullptr, false, [] (const juce::String&, RenderOptions& r) { r.listPresets = true; return juce::Result::ok(); } },
        { "--quiet", "-q", nullptr, false, [] (const juce::String&, RenderOptions& r) { r.quiet = true; return juce::Result::ok(); } },
        { "--force", nullptr, nullptr, false, [] (const juce::String&, RenderOptions& r) { r.force = true; return juce::Result::ok(); } },
        { "--preset", nullptr, "--preset needs the name of a built-in preset or a .vornix file", true,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto file = fromWorkingDirectory (value);
              if (file.hasFileExtension (PresetFile::extension))
                  r.presetFile = file;
              else if (const auto index = FactoryPresets::indexOf (value); index >= 0)
                  r.factoryPreset = index;
              else
                  return juce::Result::fail ("unknown preset \"" + value + "\": name a built-in preset ("
                                             + juce::StringArray (FactoryPresets::names().data(), FactoryPresets::count).joinIntoString (", ")
                                             + ") or a file ending in .vornix");
              return juce::Result::ok();
          } },
        { "--save-preset", nullptr, "--save-preset needs a file", true,
          [] (const juce::String& value, RenderOptions& r)
          {
              juce::File target;
              const auto resolved = PresetFile::resolveSaveTarget (fromWorkingDirectory (value), target);
              if (resolved.failed())
                  return juce::Result::fail ("--save-preset: " + resolved.getErrorMessage().replace ("\n", "; "));

              r.savePresetFile = target;
              return juce::Result::ok();
          } },
        { "--set", nullptr, "--set needs ID=VALUE", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();
              const auto number = value.fromFirstOccurrenceOf ("=", false, false);

              if (! value.contains ("=") || id.isEmpty())
                  return juce::Result::fail ("--set needs ID=VALUE, got \"" + value + "\"");

              if (ParameterTable::find (id) == nullptr)
                  return juce::Result::fail ("unknown parameter ID \"" + id + "\" (see --list-params)");

              const auto parsed = parseNumber (number);
              if (! parsed)
                  return juce::Result::fail ("malformed value \"" + number + "\" for " + id);

              // Beyond float range the value is still a number: keep it finite so it clamps with a warning.
              constexpr double largest = std::numeric_limits<float>::max();
              r.parameterValues.emplace_back (id, (float) juce::jlimit (-largest, largest, *parsed));
              return juce::Result::ok();
          } },
        { "--block-size", nullptr, "--block-size needs a number of samples", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto size = parseWholeNumber (value);
              if (! size || *size < 1 || *size > 65536)
                  return juce::Result::fail ("--block-size must be a whole number from 1 to 65536, got \"" + value + "\"");

              r.blockSize = *size;
              return juce::Result::ok();
          } },
        { "--bit-depth", nullptr, "--bit-depth needs 16, 24 or 32", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto depth = parseWholeNumber (value);
              if (! depth || (*depth != 16 && *depth != 24 && *depth != 32))
                  return juce::Result::fail ("--bit-depth must be 16, 24 or 32, got \"" + value + "\"");

              r.bitDepth = *depth;
              return juce::Result::ok();
          } },
        { "--tempo", nullptr, "--tempo needs beats per minute", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto bpm = parseNumber (value);
              if (! bpm || *bpm <= 0.0 || *bpm > 1000.0)
                  return juce::Result::fail ("--tempo must be a number above 0 and at most 1000, got \"" + value + "\"");

              r.tempo = *bpm;
              return juce::Result::ok();
          } },
        { "--time-signature", nullptr, "--time-signature needs N/D, for example 7/8", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto numerator = parseWholeNumber (value.upToFirstOccurrenceOf ("/", false, false));
              const auto denominator = parseWholeNumber (value.fromFirstOccurrenceOf ("/", false, false));

              if (! value.contains ("/") || ! numerator || ! denominator || *numerator < 1 || *denominator < 1
                  || *numerator > 64 || *denominator > 64)
                  return juce::Result::fail ("--time-signature must be N/D with whole numbers 1 to 64, got \"" + value + "\"");

              r.timeSignature = std::make_pair (*numerator, *denominator);
              return juce::Result::ok();
          } },
        { "--tail", nullptr, "--tail needs a number of seconds", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto seconds = parseNumber (value);
              if (! seconds || *seconds < 0.0 || *seconds > 3600.0)
                  return juce::Result::fail ("--tail must be from 0 to 3600 seconds, got \"" + value + "\"");

              r.tailSeconds = *seconds;
              return juce::Result::ok();
          } },
        { "--state", nullptr, "--state needs a file", true,
          [] (const juce::String& value, RenderOptions& r) { r.stateFile = fromWorkingDirectory (value); return juce::Result::ok(); } },
        { "--save-state", nullptr, "--save-state needs a file", true,
          [] (const juce::String& value, RenderOptions& r) { r.saveStateFile = fromWorkingDirectory (value); return juce::Result::ok(); } },
        { "--snapshot", nullptr, "--snapshot needs a .png file", true,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto file = fromWorkingDirectory (value);
              if (! file.hasFileExtension ("png"))
                  return juce::Result::fail ("--snapshot must name a .png file, got \"" + value + "\"");

              r.snapshot = file;
              return juce::Result::ok();
          } },
        { "--snapshot-at", nullptr, "--snapshot-at needs a number of seconds", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto seconds = parseNumber (value);
              if (! seconds || *seconds < 0.0 || *seconds > 36000.0)
                  return juce::Result::fail ("--snapshot-at must be from 0 to 36000 seconds, got \"" + value + "\"");

              r.snapshotSeconds = *seconds;
              return juce::Result::ok();
          } },
        { "--snapshot-scale", nullptr, "--snapshot-scale needs a factor from 0.75 to 2", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              const auto factor = parseNumber (value);
              if (! factor || *factor < (double) EditorScale::minimum || *factor > (double) EditorScale::maximum)
                  return juce::Result::fail ("--snapshot-scale must be from 0.75 to 2, got \"" + value + "\"");

              r.snapshotScale = (float) *factor;
              return juce::Result::ok();
          } },
    };

    const OptionRow* findOption (const juce::String& argument)
    {
        for (const auto& row : optionRows)
            if (argument == row.name || (row.alias != nullptr && argument == row.alias))
                return &row;

        return nullptr;
    }
} // namespace

juce::Result RenderOptions::parse (const juce::StringArray& arguments, RenderOptions& result)
{
    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto* option = findOption (argument);

        if (option == nullptr)
        {
            if (argument.startsWith ("-") && argument.length() > 1)
                return juce::Result::fail ("unknown option \"" + argument + "\" (see --help)");

            positional.add (argument);
            continue;
        }

        juce::String value;
        if (option->missingValue != nullptr)
        {
            if (i + 1 >= arguments.size() || (option->refusesEmptyValue && arguments[i + 1].isEmpty()))
                return juce::Result::fail (option->missingValue);

            value = arguments[++i];
        }

        if (const auto applied = option->apply (value, result); applied.failed())
            return applied;
    }

    if (result.showHelp || result.listParameters || result.listPresets)
        return juce::Result::ok();

    if (positional.size() != 2)
        return juce::Result::fail ("expected an INPUT and an OUTPUT file (see --help)");

    result.input = fromWorkingDirectory (positional[0]);
    result.output = fromWorkingDirectory (positional[1]);

    if (result.saveStateFile && (*result.saveStateFile == result.input || *result.saveStateFile == result.output))
        return juce::Result::fail ("--save-state must name a file other than the input and the output");

    if (result.savePresetFile && (*result.savePresetFile == result.input || *result.savePresetFile == result.output))
        return juce::Result::fail ("--save-preset must name a file other than the input and the output");

    if (result.snapshotSeconds && ! result.snapshot)
        return juce::Result::fail ("--snapshot-at needs --snapshot FILE.png");

    if (result.snapshotScale != 1.0f && ! result.snapshot)
        return juce::Result::fail ("--snapshot-scale needs --snapshot FILE.png");

    if (result.snapshot && (*result.snapshot == result.input || *result.snapshot == result.output))
        return juce::Result::fail ("--snapshot must name a file other than the input and the output");

    return juce::Result::ok();
}

} // namespace vornix
