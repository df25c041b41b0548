/*
 * Turns the renderer's command line into a RenderOptions. decodeArguments first checks the raw
 * argv bytes and converts them to strings. parse then walks those words once: it matches each
 * against the option table, takes the next word as the value when the row has a missing-value
 * message, and passes that value to the row's apply function, which validates it and stores it in
 * the result. Unmatched words are kept as positionals; once the walk ends, rules that involve
 * several options are checked and the positionals become either one INPUT/OUTPUT pair or a batch
 * list. usage builds --help from the same table, so one new row both adds an option and documents
 * it.
 */
#include "RenderOptions.h"

#include "ExitStatus.h"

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
        // Trimming lets surrounding spaces through, so " 2.5 " parses as 2.5, while a string of
        // only spaces counts as empty.
        const auto trimmed = text.trim();
        if (trimmed.isEmpty())
            return std::nullopt;

        // strtod needs a char buffer, and keeping it in a std::string lets the end pointer be
        // compared against the buffer's end.
        const auto utf8 = trimmed.toStdString();
        char* end = nullptr;
        const double value = std::strtod (utf8.c_str(), &end);

        // Accept only when every character was consumed: "1.5x" stops at 'x', so end falls short.
        // "inf", "nan" and an overflow such as "1e999" (which yields HUGE_VAL) all fail isfinite.
        if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    std::optional<int> parseWholeNumber (const juce::String& text)
    {
        const auto value = parseNumber (text);
        // The value must be integral and within ±1e9 so the cast to int below cannot overflow:
        // "3.0" gives 3, while "2.5" and "5e9" give nullopt.
        if (! value || *value != std::floor (*value) || std::abs (*value) > 1.0e9)
            return std::nullopt;

        return (int) *value;
    }
} // namespace

// Starts at argv[1], skipping the program name. result is cleared first, so after a failure it
// holds only the words before the bad one, and the message names that word's argv index.
juce::Result RenderOptions::decodeArguments (int argc, const char* const* argv, juce::StringArray& result)
{
    result.clear();

    for (int i = 1; i < argc; ++i)
    {
        // The check runs on the raw bytes before any conversion, so fromUTF8 only ever sees text
        // that passed it.
        if (! Utf8::isWellFormed (argv[i], std::strlen (argv[i])))
            return juce::Result::fail ("argument " + juce::String (i) + " is not valid UTF-8");

        // Each accepted word is appended in argv order, which parse relies on to pair options with
        // their values.
        result.add (juce::String::fromUTF8 (argv[i]));
    }

    return juce::Result::ok();
}

namespace
{
    // The path that stands for standard input or output.
    constexpr const char* standardStream = "-";

    // Relative paths resolve against the working directory at the moment of the call; getChildFile
    // takes an absolute path as it stands.
    juce::File fromWorkingDirectory (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    // One row per option: its spellings, the message when its value is missing
    // (nullptr for a flag), whether an empty value counts as missing, what it does,
    // and what --help says of it (its value's name and one line).
    struct OptionRow
    {
        // The exact long spelling matched by findOption, also shown in --help.
        const char* name;
        // A short spelling, or nullptr; a row with one is listed as "-x, --long" in --help.
        const char* alias;
        // Also marks whether the option takes a value: parse consumes the next word only when this
        // is not nullptr.
        const char* missingValue;
        // True for options that name a file or folder, so an empty "" word fails with missingValue
        // instead of resolving to the working directory itself.
        bool refusesEmptyValue;
        // Validates and stores the value; flags are called with an empty string and ignore it.
        juce::Result (*apply) (const juce::String& value, RenderOptions& result);
        // nullptr for flags, which then show no value placeholder in --help.
        const char* valueName;
        // May contain {presets}, which usage replaces with the built-in preset names.
        const char* help;
    };

    // Shared by every flag row through a pointer to member; flags are only ever set to true, so
    // giving one twice does nothing more.
    juce::Result setFlag (bool RenderOptions::*flag, RenderOptions& r)
    {
        r.*flag = true;
        return juce::Result::ok();
    }

    // Rows appear in --help in this order, and findOption returns the first match, so each
    // spelling must appear only once.
    const OptionRow optionRows[] = {
        { "--set", nullptr, "--set needs ID=VALUE", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // Splits at the first '=': "mix=0.5=1" gives id "mix" and number "0.5=1", which
              // parseNumber then rejects.
              const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();
              const auto number = value.fromFirstOccurrenceOf ("=", false, false);

              // The contains test is needed because with no '=' the id would be the whole word:
              // "mix" alone would otherwise pass as id "mix" with an empty number.
              if (! value.contains ("=") || id.isEmpty())
                  return juce::Result::fail ("--set needs ID=VALUE, got \"" + value + "\"");

              // Unknown IDs are rejected here, at parse time, before any render starts.
              if (ParameterTable::find (id) == nullptr)
                  return juce::Result::fail ("unknown parameter ID \"" + id + "\" (see --list-params)");

              const auto parsed = parseNumber (number);
              if (! parsed)
                  return juce::Result::fail ("malformed value \"" + number + "\" for " + id);

              // Beyond float range the value is still a number: keep it finite so it clamps with a warning.
              constexpr double largest = std::numeric_limits<float>::max();
              // Entries are appended, so a repeated ID adds a second entry instead of replacing
              // the first.
              r.parameterValues.emplace_back (id, (float) juce::jlimit (-largest, largest, *parsed));
              return juce::Result::ok();
          },
          "ID=VALUE", "set a parameter to a raw value in its own units (repeatable; see --list-params)" },
        { "--preset", nullptr, "--preset needs the name of a built-in preset or a .vornix file", true,
          [] (const juce::String& value, RenderOptions& r)
          {
              // The extension alone decides: "x.vornix" is taken as a file even if no such file
              // exists, and only names without that extension are looked up among the built-in
              // presets.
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
          },
          "NAME|FILE", "apply a built-in preset ({presets}) or a .vornix preset file, after --state and before --set" },
        { "--state", nullptr, "--state needs a file", true,
          [] (const juce::String& value, RenderOptions& r) { r.stateFile = fromWorkingDirectory (value); return juce::Result::ok(); },
          "FILE", "apply a saved state chunk before any --set" },
        { "--block-size", nullptr, "--block-size needs a number of samples", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // The range test also catches zero and negatives: "0", "-4" and "512.5" all fail.
              const auto size = parseWholeNumber (value);
              if (! size || *size < 1 || *size > 65536)
                  return juce::Result::fail ("--block-size must be a whole number from 1 to 65536, got \"" + value + "\"");

              r.blockSize = *size;
              return juce::Result::ok();
          },
          "N", "host block size in samples (default 512)" },
        { "--bit-depth", nullptr, "--bit-depth needs 16, 24 or 32", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // Only the three listed depths pass; "24.0" is accepted because parseWholeNumber
              // reads it as 24.
              const auto depth = parseWholeNumber (value);
              if (! depth || (*depth != 16 && *depth != 24 && *depth != 32))
                  return juce::Result::fail ("--bit-depth must be 16, 24 or 32, got \"" + value + "\"");

              r.bitDepth = *depth;
              return juce::Result::ok();
          },
          "N", "16, 24 or 32 (32 is floating point; default 32)" },
        { "--tail", nullptr, "--tail needs a number of seconds", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // Fractions are allowed, e.g. "2.5" is stored as 2.5 seconds; 0 asks for no tail.
              const auto seconds = parseNumber (value);
              if (! seconds || *seconds < 0.0 || *seconds > 3600.0)
                  return juce::Result::fail ("--tail must be from 0 to 3600 seconds, got \"" + value + "\"");

              r.tailSeconds = *seconds;
              return juce::Result::ok();
          },
          "SECONDS", "render this much silence after the input so delays ring out" },
        { "--tempo", nullptr, "--tempo needs beats per minute", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // Zero is refused by the <= test. When the option is absent, tempo stays unset
              // rather than holding the help text's 120.
              const auto bpm = parseNumber (value);
              if (! bpm || *bpm <= 0.0 || *bpm > 1000.0)
                  return juce::Result::fail ("--tempo must be a number above 0 and at most 1000, got \"" + value + "\"");

              r.tempo = *bpm;
              return juce::Result::ok();
          },
          "BPM", "tempo of the playing transport (default 120)" },
        { "--time-signature", nullptr, "--time-signature needs N/D, for example 7/8", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // "7/8" gives 7 and 8; "7/" fails because the empty denominator does not parse;
              // "7/8/2" fails because the denominator part "8/2" is malformed.
              const auto numerator = parseWholeNumber (value.upToFirstOccurrenceOf ("/", false, false));
              const auto denominator = parseWholeNumber (value.fromFirstOccurrenceOf ("/", false, false));

              if (! value.contains ("/") || ! numerator || ! denominator || *numerator < 1 || *denominator < 1
                  || *numerator > 64 || *denominator > 64)
                  return juce::Result::fail ("--time-signature must be N/D with whole numbers 1 to 64, got \"" + value + "\"");

              // Stored only once both parts are in 1..64, so timeSignature is either unset or
              // fully valid.
              r.timeSignature = std::make_pair (*numerator, *denominator);
              return juce::Result::ok();
          },
          "N/D", "time signature of the transport (default 4/4)" },
        { "--output-dir", "-o", "-o needs a folder", true,
          [] (const juce::String& value, RenderOptions& r) { r.outputFolder = fromWorkingDirectory (value); return juce::Result::ok(); },
          "DIR", "render every INPUT into this folder, each under its own name" },
        { "--jobs", "-j", "--jobs needs a number of files", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // The upper bound is RenderOptions::maximumJobs, also named in the message, so the
              // two cannot drift apart.
              const auto jobs = parseWholeNumber (value);
              if (! jobs || *jobs < 1 || *jobs > RenderOptions::maximumJobs)
                  return juce::Result::fail ("--jobs must be a whole number from 1 to " + juce::String (RenderOptions::maximumJobs) + ", got \"" + value + "\"");

              r.jobs = *jobs;
              return juce::Result::ok();
          },
          "N", "with -o DIR: render N files at once (default 1)" },
        { "--save-state", nullptr, "--save-state needs a file", true,
          [] (const juce::String& value, RenderOptions& r) { r.saveStateFile = fromWorkingDirectory (value); return juce::Result::ok(); },
          "FILE", "write the state chunk after the render" },
        { "--save-preset", nullptr, "--save-preset needs a file", true,
          [] (const juce::String& value, RenderOptions& r)
          {
              // resolveSaveTarget fills target; only that resolved file, not the raw value, is
              // kept.
              juce::File target;
              const auto resolved = PresetFile::resolveSaveTarget (fromWorkingDirectory (value), target);
              // Newlines in the resolver's message become "; " so the failure still reads as one
              // line.
              if (resolved.failed())
                  return juce::Result::fail ("--save-preset: " + resolved.getErrorMessage().replace ("\n", "; "));

              r.savePresetFile = target;
              return juce::Result::ok();
          },
          "FILE", "write the settings after the render as a .vornix preset file" },
        { "--snapshot", nullptr, "--snapshot needs a .png file", true,
          [] (const juce::String& value, RenderOptions& r)
          {
              // Only the extension is checked here; whether the folder is writable is not tested
              // at parse time.
              const auto file = fromWorkingDirectory (value);
              if (! file.hasFileExtension ("png"))
                  return juce::Result::fail ("--snapshot must name a .png file, got \"" + value + "\"");

              r.snapshot = file;
              return juce::Result::ok();
          },
          "FILE.png", "write a picture of the editor showing the render" },
        { "--snapshot-at", nullptr, "--snapshot-at needs a number of seconds", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // The upper bound is ten times the --tail limit, since the point can fall anywhere
              // in a long input, not only in the tail.
              const auto seconds = parseNumber (value);
              if (! seconds || *seconds < 0.0 || *seconds > 36000.0)
                  return juce::Result::fail ("--snapshot-at must be from 0 to 36000 seconds, got \"" + value + "\"");

              r.snapshotSeconds = *seconds;
              return juce::Result::ok();
          },
          "SECONDS", "take the picture at this point of the render instead of at its end" },
        { "--snapshot-scale", nullptr, "--snapshot-scale needs a factor from 0.75 to 2", false,
          [] (const juce::String& value, RenderOptions& r)
          {
              // The bounds come from EditorScale::minimum and maximum, compared as doubles before
              // the narrowing cast below.
              const auto factor = parseNumber (value);
              if (! factor || *factor < (double) EditorScale::minimum || *factor > (double) EditorScale::maximum)
                  return juce::Result::fail ("--snapshot-scale must be from 0.75 to 2, got \"" + value + "\"");

              r.snapshotScale = (float) *factor;
              return juce::Result::ok();
          },
          "FACTOR", "draw the editor at this size, 0.75 to 2 (default 1)" },
        { "--quiet", "-q", nullptr, false, [] (const juce::String&, RenderOptions& r) { return setFlag (&RenderOptions::quiet, r); },
          nullptr, "no progress and no summary; errors and warnings still go to stderr" },
        { "--force", nullptr, nullptr, false, [] (const juce::String&, RenderOptions& r) { return setFlag (&RenderOptions::force, r); },
          nullptr, "replace outputs that are read-only" },
        { "--list-params", nullptr, nullptr, false, [] (const juce::String&, RenderOptions& r) { return setFlag (&RenderOptions::listParameters, r); },
          nullptr, "print the parameters with their ranges and defaults" },
        { "--list-presets", nullptr, nullptr, false, [] (const juce::String&, RenderOptions& r) { return setFlag (&RenderOptions::listPresets, r); },
          nullptr, "print the preset list, numbered as the editor's preset box" },
        { "--json", nullptr, nullptr, false, [] (const juce::String&, RenderOptions& r) { return setFlag (&RenderOptions::json, r); },
          nullptr, "with --list-params or --list-presets: print the list as JSON" },
        { "--version", nullptr, nullptr, false, [] (const juce::String&, RenderOptions& r) { return setFlag (&RenderOptions::showVersion, r); },
          nullptr, "print the version" },
        { "--help", "-h", nullptr, false, [] (const juce::String&, RenderOptions& r) { return setFlag (&RenderOptions::showHelp, r); },
          nullptr, "this text" },
    };

    // Matches whole words only, so "--set=mix=1" finds no row and parse reports it as an unknown
    // option.
    const OptionRow* findOption (const juce::String& argument)
    {
        for (const auto& row : optionRows)
            if (argument == row.name || (row.alias != nullptr && argument == row.alias))
                return &row;

        return nullptr;
    }
} // namespace

// Built fresh on each call from optionRows, so the help text always lists exactly the rows in the
// table.
juce::String RenderOptions::usage()
{
    juce::String text;
    text << "usage: vornix-render [options] INPUT OUTPUT\n"
         << "       vornix-render [options] INPUT... -o DIR\n"
         << "Renders audio files through the Vornix processor: WAV, AIFF, FLAC or Ogg Vorbis in; WAV, AIFF\n"
         << "or FLAC out, chosen by OUTPUT's extension. With -o DIR each INPUT is written into DIR under its\n"
         << "own name (Ogg Vorbis as .wav). INPUT or OUTPUT \"-\" is a WAV stream on standard input or output.\n"
         << "\noptions:\n";

    // Joined once here instead of once per row, then substituted wherever a help line holds
    // {presets}.
    const auto presetNames = juce::StringArray (FactoryPresets::names().data(), FactoryPresets::count).joinIntoString (", ");
    for (const auto& row : optionRows)
    {
        // "-o, " is four characters, so rows with no alias are indented by four spaces to line
        // their long names up.
        juce::String spelling = row.alias != nullptr ? juce::String (row.alias) + ", " + row.name : juce::String ("    ") + row.name;
        if (row.valueName != nullptr)
            spelling << " " << row.valueName;

        // Help wraps at 100 columns, continuing under its own start.
        constexpr int helpColumn = 32, lineWidth = 100;
        // Two spaces, the spelling padded to 29 and one space bring the help text to column 32,
        // which the wrapping below starts from.
        text << "  " << spelling.paddedRight (' ', helpColumn - 3) << " ";
        int column = helpColumn;
        // Words are split on single spaces after {presets} is replaced, so the preset list wraps
        // like any other text.
        for (const auto& word : juce::StringArray::fromTokens (juce::String (row.help).replace ("{presets}", presetNames), " ", ""))
        {
            // Wraps only when a word is not the first on its line: at column 95 a 6-letter word
            // needs 95+1+6=102 > 100 and moves down, but a word longer than a whole line still
            // goes out unbroken.
            if (column > helpColumn && column + 1 + word.length() > lineWidth)
            {
                text << "\n" << juce::String::repeatedString (" ", helpColumn);
                column = helpColumn;
            }
            // A space goes before every word except the first on a line, and the column count
            // below adds that same space.
            text << (column > helpColumn ? " " : "") << word;
            column += (column > helpColumn ? 1 : 0) + word.length();
        }
        text << "\n";
    }

    // The exit status lines come from ExitStatusTable, so they stay in step with that table rather
    // than with text kept here.
    text << "\nexit status:\n" << ExitStatusTable::describe()
         << "\nThe preset folders are the standard ones unless VORNIX_COMMON_PRESET_DIR or\n"
         << "VORNIX_USER_PRESET_DIR name others.\n";
    return text;
}

juce::String RenderOptions::version()
{
    return juce::String ("vornix-render ") + VORNIX_VERSION;
}

// Expects the words without the program name, as decodeArguments produces them. Options set fields
// in result as they are read, so after a failure result can be partly filled.
juce::Result RenderOptions::parse (const juce::StringArray& arguments, RenderOptions& result)
{
    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto* option = findOption (argument);

        if (option == nullptr)
        {
            // A lone "-" is a positional naming a standard stream; any other unmatched word
            // starting with '-' is an error, so an INPUT whose name starts with '-' must be
            // written with a path prefix.
            if (argument.startsWith ("-") && argument.length() > 1)
                return juce::Result::fail ("unknown option \"" + argument + "\" (see --help)");

            positional.add (argument);
            continue;
        }

        juce::String value;
        if (option->missingValue != nullptr)
        {
            // The next word is taken even if it looks like an option: "--state --quiet" names a
            // state file called "--quiet".
            if (i + 1 >= arguments.size() || (option->refusesEmptyValue && arguments[i + 1].isEmpty()))
                return juce::Result::fail (option->missingValue);

            // The pre-increment moves past the value so the loop does not read it again as an
            // option.
            value = arguments[++i];
        }

        if (const auto applied = option->apply (value, result); applied.failed())
            return applied;
    }

    // These rules run after the loop, so their options may come in any order, e.g. "--json
    // --list-params" works as well as "--list-params --json".
    if (result.json && ! result.listParameters && ! result.listPresets)
        return juce::Result::fail ("--json goes with --list-params or --list-presets");

    // Info requests return before the positional checks, so "--help" or "--version" succeeds with
    // no INPUT or OUTPUT.
    if (result.showHelp || result.showVersion || result.listParameters || result.listPresets)
        return juce::Result::ok();

    if (result.snapshotSeconds && ! result.snapshot)
        return juce::Result::fail ("--snapshot-at needs --snapshot FILE.png");

    // An exact comparison with the default: "--snapshot-scale 1" without --snapshot passes,
    // because it leaves the default in place.
    if (result.snapshotScale != 1.0f && ! result.snapshot)
        return juce::Result::fail ("--snapshot-scale needs --snapshot FILE.png");

    // Batch mode is chosen only by -o, whatever the positionals are; in this mode any number of
    // INPUTs is allowed and no OUTPUT is named.
    if (result.isBatch())
    {
        if (positional.isEmpty())
            return juce::Result::fail ("-o DIR needs at least one INPUT file (see --help)");

        if (positional.contains (standardStream))
            return juce::Result::fail ("standard input (-) renders alone, as INPUT OUTPUT, not with -o DIR");

        // Side files are made once per render; in a batch each file would replace the last.
        if (result.saveStateFile || result.savePresetFile || result.snapshot)
            return juce::Result::fail ("--save-state, --save-preset and --snapshot need one INPUT and OUTPUT, not -o DIR");

        // Each path is resolved now, against the working directory at parse time.
        for (const auto& path : positional)
            result.batchInputs.add (fromWorkingDirectory (path));

        return juce::Result::ok();
    }

    // With no -o there must be exactly one INPUT and one OUTPUT; one word or three both fail here.
    if (positional.size() != 2)
        return juce::Result::fail ("expected an INPUT and an OUTPUT file, or INPUT... -o DIR (see --help)");

    // For a stream, the matching File is left default-constructed and the flag alone says where
    // the audio goes.
    result.inputIsStream = positional[0] == standardStream;
    result.outputIsStream = positional[1] == standardStream;
    if (! result.inputIsStream)
        result.input = fromWorkingDirectory (positional[0]);
    if (! result.outputIsStream)
        result.output = fromWorkingDirectory (positional[1]);

    // Checked after input and output are resolved, so a relative and an absolute spelling of the
    // same path still compare equal as File objects.
    if (result.saveStateFile && (*result.saveStateFile == result.input || *result.saveStateFile == result.output))
        return juce::Result::fail ("--save-state must name a file other than the input and the output");

    if (result.savePresetFile && (*result.savePresetFile == result.input || *result.savePresetFile == result.output))
        return juce::Result::fail ("--save-preset must name a file other than the input and the output");

    if (result.snapshot && (*result.snapshot == result.input || *result.snapshot == result.output))
        return juce::Result::fail ("--snapshot must name a file other than the input and the output");

    return juce::Result::ok();
}

} // namespace vornix
