#include "RenderOptions.h"

#include "state/FactoryPresets.h"
#include "state/ParameterTable.h"
#include "state/PresetFile.h"
#include "state/SafeXml.h"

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
           "  --preset NAME|FILE      apply a built-in preset (Default, Warm, Warp, Break, Destroy,\n"
           "                          Thrash, Beat) or a .vornix preset file, after --state and before --set\n"
           "  --save-preset FILE      write the settings after the render as a .vornix preset file\n"
           "  --list-params           print the parameters with their ranges and defaults\n"
           "  --list-presets          print the preset list, numbered as the editor's preset box\n"
           "  --quiet                 no progress bar\n"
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
        if (! SafeXml::isWellFormedUtf8 (argv[i], std::strlen (argv[i])))
            return juce::Result::fail ("argument " + juce::String (i) + " is not valid UTF-8");

        result.add (juce::String::fromUTF8 (argv[i]));
    }

    return juce::Result::ok();
}

juce::Result RenderOptions::parse (const juce::StringArray& arguments, RenderOptions& result)
{
    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        auto takeValue = [&] (juce::String& value) -> bool
        {
            if (i + 1 >= arguments.size())
                return false;
            value = arguments[++i];
            return true;
        };

        juce::String value;

        if (argument == "--help" || argument == "-h")
        {
            result.showHelp = true;
        }
        else if (argument == "--list-params")
        {
            result.listParameters = true;
        }
        else if (argument == "--list-presets")
        {
            result.listPresets = true;
        }
        else if (argument == "--preset")
        {
            if (! takeValue (value) || value.isEmpty())
                return juce::Result::fail ("--preset needs the name of a built-in preset or a .vornix file");

            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            if (file.hasFileExtension (PresetFile::extension))
                result.presetFile = file;
            else if (const auto index = FactoryPresets::indexOf (value); index >= 0)
                result.factoryPreset = index;
            else
                return juce::Result::fail ("unknown preset \"" + value + "\": name a built-in preset ("
                                           + juce::StringArray (FactoryPresets::names().data(), FactoryPresets::count).joinIntoString (", ")
                                           + ") or a file ending in .vornix");
        }
        else if (argument == "--save-preset")
        {
            if (! takeValue (value) || value.isEmpty())
                return juce::Result::fail ("--save-preset needs a file");

            juce::File target;
            const auto resolved = PresetFile::resolveSaveTarget (juce::File::getCurrentWorkingDirectory().getChildFile (value), target);
            if (resolved.failed())
                return juce::Result::fail ("--save-preset: " + resolved.getErrorMessage().replace ("\n", "; "));

            result.savePresetFile = target;
        }
        else if (argument == "--quiet" || argument == "-q")
        {
            result.quiet = true;
        }
        else if (argument == "--set")
        {
            if (! takeValue (value))
                return juce::Result::fail ("--set needs ID=VALUE");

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
            result.parameterValues.emplace_back (id, (float) juce::jlimit (-largest, largest, *parsed));
        }
        else if (argument == "--block-size")
        {
            if (! takeValue (value))
                return juce::Result::fail ("--block-size needs a number of samples");

            const auto size = parseWholeNumber (value);
            if (! size || *size < 1 || *size > 65536)
                return juce::Result::fail ("--block-size must be a whole number from 1 to 65536, got \"" + value + "\"");

            result.blockSize = *size;
        }
        else if (argument == "--bit-depth")
        {
            if (! takeValue (value))
                return juce::Result::fail ("--bit-depth needs 16, 24 or 32");

            const auto depth = parseWholeNumber (value);
            if (! depth || (*depth != 16 && *depth != 24 && *depth != 32))
                return juce::Result::fail ("--bit-depth must be 16, 24 or 32, got \"" + value + "\"");

            result.bitDepth = *depth;
        }
        else if (argument == "--tempo")
        {
            if (! takeValue (value))
                return juce::Result::fail ("--tempo needs beats per minute");

            const auto bpm = parseNumber (value);
            if (! bpm || *bpm <= 0.0 || *bpm > 1000.0)
                return juce::Result::fail ("--tempo must be a number above 0 and at most 1000, got \"" + value + "\"");

            result.tempo = *bpm;
        }
        else if (argument == "--time-signature")
        {
            if (! takeValue (value))
                return juce::Result::fail ("--time-signature needs N/D, for example 7/8");

            const auto numerator = parseWholeNumber (value.upToFirstOccurrenceOf ("/", false, false));
            const auto denominator = parseWholeNumber (value.fromFirstOccurrenceOf ("/", false, false));

            if (! value.contains ("/") || ! numerator || ! denominator || *numerator < 1 || *denominator < 1
                || *numerator > 64 || *denominator > 64)
                return juce::Result::fail ("--time-signature must be N/D with whole numbers 1 to 64, got \"" + value + "\"");

            result.timeSignature = std::make_pair (*numerator, *denominator);
        }
        else if (argument == "--tail")
        {
            if (! takeValue (value))
                return juce::Result::fail ("--tail needs a number of seconds");

            const auto seconds = parseNumber (value);
            if (! seconds || *seconds < 0.0 || *seconds > 3600.0)
                return juce::Result::fail ("--tail must be from 0 to 3600 seconds, got \"" + value + "\"");

            result.tailSeconds = *seconds;
        }
        else if (argument == "--state" || argument == "--save-state")
        {
            if (! takeValue (value) || value.isEmpty())
                return juce::Result::fail (argument + " needs a file");

            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            (argument == "--state" ? result.stateFile : result.saveStateFile) = file;
        }
        else if (argument == "--snapshot")
        {
            if (! takeValue (value) || value.isEmpty())
                return juce::Result::fail ("--snapshot needs a .png file");

            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            if (! file.hasFileExtension ("png"))
                return juce::Result::fail ("--snapshot must name a .png file, got \"" + value + "\"");

            result.snapshot = file;
        }
        else if (argument == "--snapshot-at")
        {
            if (! takeValue (value))
                return juce::Result::fail ("--snapshot-at needs a number of seconds");

            const auto seconds = parseNumber (value);
            if (! seconds || *seconds < 0.0 || *seconds > 36000.0)
                return juce::Result::fail ("--snapshot-at must be from 0 to 36000 seconds, got \"" + value + "\"");

            result.snapshotSeconds = *seconds;
        }
        else if (argument.startsWith ("-") && argument.length() > 1)
        {
            return juce::Result::fail ("unknown option \"" + argument + "\" (see --help)");
        }
        else
        {
            positional.add (argument);
        }
    }

    if (result.showHelp || result.listParameters || result.listPresets)
        return juce::Result::ok();

    if (positional.size() != 2)
        return juce::Result::fail ("expected an INPUT and an OUTPUT file (see --help)");

    result.input = juce::File::getCurrentWorkingDirectory().getChildFile (positional[0]);
    result.output = juce::File::getCurrentWorkingDirectory().getChildFile (positional[1]);

    if (result.saveStateFile && (*result.saveStateFile == result.input || *result.saveStateFile == result.output))
        return juce::Result::fail ("--save-state must name a file other than the input and the output");

    if (result.savePresetFile && (*result.savePresetFile == result.input || *result.savePresetFile == result.output))
        return juce::Result::fail ("--save-preset must name a file other than the input and the output");

    if (result.snapshotSeconds && ! result.snapshot)
        return juce::Result::fail ("--snapshot-at needs --snapshot FILE.png");

    if (result.snapshot && (*result.snapshot == result.input || *result.snapshot == result.output))
        return juce::Result::fail ("--snapshot must name a file other than the input and the output");

    return juce::Result::ok();
}

} // namespace vornix
