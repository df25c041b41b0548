// The preset model without the editor: the numbered list from real folders, the
// seven built-in presets, and preset files on disk.
#include "state/FactoryPresets.h"
#include "state/PresetFile.h"
#include "PresetFixture.h"
#include "state/PresetLibrary.h"
#include "ProcessorFixture.h"
#include "ScopedFileSizeLimit.h"

#include <sys/stat.h>

using namespace vornix;
using namespace vornix::test;
using Section = PresetLibrary::Section;

namespace
{
// One expected row: id, shown name and section, compared in list order.
struct ListedItem
{
    int id;
    const char* name;
    Section section;
};

// The count is asserted first so indexing stays in range; in this void helper a failed ASSERT
// returns only from here. Names go into each message to point at the failing row.
void expectItems (const PresetLibrary& library, std::initializer_list<ListedItem> expected)
{
    ASSERT_EQ (library.getNumItems(), (int) expected.size());
    int position = 0;
    for (const auto& want : expected)
    {
        const auto& item = library.getItems()[(size_t) position++];
        EXPECT_EQ (item.id, want.id) << want.name;
        EXPECT_EQ (item.name, juce::String (want.name)) << "id " << want.id;
        EXPECT_EQ (item.section, want.section) << want.name;
    }
}

// Raw plain values in ParameterTable::rows() order, so index i here pairs with rows()[i] in the
// callers.
std::vector<float> allValues (QuorAudioPluginProcessor& processor)
{
    std::vector<float> values;
    for (const auto& row : ParameterTable::rows())
        values.push_back (getRaw (processor, row.id));
    return values;
}

// Every host parameter gets a random normalised value from a seeded generator, so runs repeat
// exactly and two seeds give two different settings.
void setDistinctValues (QuorAudioPluginProcessor& processor, juce::int64 seed)
{
    juce::Random random (seed);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}

// Exact equality: a save followed by a load must bring back each value bit for bit, not
// approximately.
void expectSameValues (QuorAudioPluginProcessor& a, QuorAudioPluginProcessor& b)
{
    const auto expected = allValues (a);
    const auto actual = allValues (b);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (actual[i], expected[i]) << ParameterTable::rows()[i].id;
}

// EXPECT rather than ASSERT: an unreadable file fails the test but yields an empty block, so the
// comparison after it still runs.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (file.loadFileAsData (block));
    return block;
}
} // namespace

// ---------------------------------------------------------------------------
// The list

TEST_F (PresetFolders, ListNumbersBuiltInsThenCommonThenUserInCodePointOrder)
{
    // Sorting is by code point, so capitals come first: B (66), Zeta (90), then a.VORNIX (97), b
    // and x. In the user folder, Lead precedes lead. notes.txt, old.vornix.bak and the bare vornix
    // are not listed.
    touch (directories.common, "b.vornix");
    touch (directories.common, "B.vornix");
    touch (directories.common, "a.VORNIX");          // extension matched without case; the name keeps it
    touch (directories.common, "x.vornix.vornix");   // the name ends at the first ".vornix"
    touch (directories.common, "notes.txt");
    touch (directories.common, "old.vornix.bak");
    touch (directories.common, "vornix");
    ASSERT_TRUE (directories.common.getChildFile ("Zeta.vornix").createDirectory()); // listed although a folder
    touch (directories.user, "lead.vornix");
    touch (directories.user, "Lead.vornix");

    // Numbering runs on across sections: 7 built-ins, 5 common presets, 2 user presets.
    PresetLibrary library;
    library.refresh (directories);

    expectItems (library, {
        { 1, "Default", Section::factory }, { 2, "Warm", Section::factory }, { 3, "Warp", Section::factory },
        { 4, "Break", Section::factory }, { 5, "Destroy", Section::factory }, { 6, "Thrash", Section::factory },
        { 7, "Beat", Section::factory },
        { 8, "B", Section::common }, { 9, "Zeta", Section::common }, { 10, "a.VORNIX", Section::common },
        { 11, "b", Section::common }, { 12, "x", Section::common },
        { 13, "Lead", Section::user }, { 14, "lead", Section::user },
    });

    // Every item knows the file it was listed for, in the folder it was listed from.
    EXPECT_EQ (library.findById (10)->file, directories.common.getChildFile ("a.VORNIX"));
    EXPECT_EQ (library.findById (12)->file, directories.common.getChildFile ("x.vornix.vornix"));
    EXPECT_EQ (library.findById (13)->file, directories.user.getChildFile ("Lead.vornix"));
    // A built-in's factoryIndex counts from 0, so id 3, Warp, has index 2.
    EXPECT_EQ (library.findById (3)->factoryIndex, 2);
    // Lookup by file keeps case apart: lead.vornix is 14, not Lead's 13.
    EXPECT_EQ (library.findByFile (directories.user.getChildFile ("lead.vornix"))->id, 14);
    // Ids outside 1..14 give null.
    EXPECT_EQ (library.findById (0), nullptr);
    EXPECT_EQ (library.findById (15), nullptr);
}

TEST_F (PresetFolders, ListSkipsAFileNamedOnlyByTheExtension)
{
    // Its shown name would be empty, which a combo box cannot hold; skipping it there
    // would shift every later id away from the list.
    touch (directories.user, ".vornix");
    touch (directories.user, "Pad.vornix");

    PresetLibrary library;
    library.refresh (directories);

    // Seven built-ins plus Pad: the nameless file takes no id.
    ASSERT_EQ (library.getNumItems(), 8);
    EXPECT_EQ (library.findById (8)->name, "Pad");
}

TEST_F (PresetFolders, MissingFoldersLeaveTheirSectionsEmptyAndSaySo)
{
    PresetLibrary library;
    testing::internal::CaptureStderr();
    // The braces give common, user and an empty shared list. Both absent folders are reported on
    // stderr with the system's error text.
    library.refresh ({ root.getChildFile ("absent-common"), root.getChildFile ("absent-user"), {} });
    const auto errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ (library.getNumItems(), 7);
    EXPECT_NE (errors.find ("No Factory Presets Available: No such file or directory"), std::string::npos) << errors;
    EXPECT_NE (errors.find ("No User Presets Available: No such file or directory"), std::string::npos) << errors;

    // Only the missing one is reported.
    touch (directories.common, "Keys.vornix");
    testing::internal::CaptureStderr();
    library.refresh ({ directories.common, root.getChildFile ("absent-user"), {} });
    const auto userOnly = testing::internal::GetCapturedStderr();
    // Refreshing again replaces the list: 7 built-ins plus Keys makes 8, not a sum of both
    // refreshes.
    EXPECT_EQ (library.getNumItems(), 8);
    EXPECT_EQ (userOnly.find ("Factory"), std::string::npos);
    EXPECT_NE (userOnly.find ("No User Presets Available"), std::string::npos);
}

TEST (PresetLibrary, PreviousAndNextWrapAroundTheEnds)
{
    // Previous from 1 and Next from the count wrap around. A current id of 0, or one above the
    // count as when the list shrank, steps back to the last item and on to the first.
    struct Case { int current, count, previous, next; };
    const Case cases[] = {
        { 1, 7, 7, 2 },
        { 7, 7, 6, 1 },
        { 4, 9, 3, 5 },
        { 9, 9, 8, 1 },
        { 12, 9, 9, 1 }, // the list shrank below the remembered choice
        { 0, 9, 9, 1 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (PresetLibrary::previousId (c.current, c.count), c.previous) << c.current << " of " << c.count;
        EXPECT_EQ (PresetLibrary::nextId (c.current, c.count), c.next) << c.current << " of " << c.count;
    }
}

TEST_F (PresetFolders, StandardPlacesAndOverrides)
{
    // Both standard folders are one fixed subfolder under the common application data location and
    // the user documents location.
    const auto standard = PresetDirectories::standard();
    EXPECT_EQ (standard.common, juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile ("Kestrune/Vornix Presets"));
    EXPECT_EQ (standard.user, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Kestrune/Vornix Presets"));

    // Each variable replaces its own folder only; the fixture restores both.
    ::unsetenv (PresetDirectories::commonOverrideVariable);
    ::setenv (PresetDirectories::userOverrideVariable, "/tmp/elsewhere", 1);
    // Only the user folder follows its variable; with the common variable unset, the common folder
    // falls back to the standard one.
    const auto current = PresetDirectories::current();
    EXPECT_EQ (current.common, standard.common);
    EXPECT_EQ (current.user, juce::File ("/tmp/elsewhere"));
}

TEST (PresetDirectories, SharedFoldersFollowTheXdgDataFolders)
{
    // Each case feeds a raw XDG_DATA_DIRS value, with null meaning unset.
    struct Case
    {
        const char* xdgDataDirs;
        std::vector<const char*> expected;
    };
    const Case cases[] {
        { nullptr, { "/usr/local/share/vornix/presets", "/usr/share/vornix/presets" } },
        { "", { "/usr/local/share/vornix/presets", "/usr/share/vornix/presets" } },
        { "/opt/data", { "/opt/data/vornix/presets" } },
        // Relative entries are ignored, repeats listed once, the order kept.
        { "/b:relative/dir:/a/:/b::", { "/b/vornix/presets", "/a/vornix/presets" } },
    };

    for (const auto& c : cases)
    {
        // Null and empty both fall back to /usr/local/share, then /usr/share. In the last case /b
        // is kept, relative/dir is dropped, /a/ loses its trailing slash, and the repeated /b and
        // the empty entries drop out.
        SCOPED_TRACE (c.xdgDataDirs == nullptr ? "unset" : c.xdgDataDirs);
        std::vector<juce::File> expected;
        for (const auto* path : c.expected)
            expected.emplace_back (path);
        EXPECT_EQ (PresetDirectories::sharedFolders (c.xdgDataDirs), expected);
    }
}

TEST_F (PresetFolders, InstalledPresetsJoinTheSharedFoldersWhereAnEarlierNameWins)
{
    const auto first = root.getChildFile ("xdg1/vornix/presets");
    const auto second = root.getChildFile ("xdg2/vornix/presets");
    ASSERT_TRUE (first.createDirectory());
    ASSERT_TRUE (second.createDirectory());
    touch (directories.common, "Pad.vornix");
    touch (first, "Pad.vornix");
    touch (first, "Air.vornix");
    touch (second, "Air.vornix");
    touch (second, "Bass.vornix");
    touch (directories.user, "Lead.vornix");
    // One shared folder is absent, to show that an absent folder stays silent.
    directories.shared = { first, second, root.getChildFile ("absent/vornix/presets") };

    PresetLibrary library;
    testing::internal::CaptureStderr();
    library.refresh (directories);
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "") << "an absent shared folder is no error";

    // Names merge across the common and shared folders and sort as Air, Bass, Pad. Pad exists in
    // common and in first, and the common one wins; Air exists in first and second and resolves to
    // first.
    expectItems (library, {
        { 1, "Default", Section::factory }, { 2, "Warm", Section::factory }, { 3, "Warp", Section::factory },
        { 4, "Break", Section::factory }, { 5, "Destroy", Section::factory }, { 6, "Thrash", Section::factory },
        { 7, "Beat", Section::factory },
        { 8, "Air", Section::common }, { 9, "Bass", Section::common }, { 10, "Pad", Section::common },
        { 11, "Lead", Section::user },
    });
    EXPECT_EQ (library.findById (8)->file, first.getChildFile ("Air.vornix"));
    EXPECT_EQ (library.findById (9)->file, second.getChildFile ("Bass.vornix"));
    EXPECT_EQ (library.findById (10)->file, directories.common.getChildFile ("Pad.vornix"));

    // The environment names them when the common folder is not overridden; an
    // override (as in tests and scripted renders) stands alone.
    const char* saved = std::getenv ("XDG_DATA_DIRS");
    // The environment value is saved and restored at the end. EXPECT failures in between do not
    // end the test, so the restore still runs.
    const std::string savedValue = saved != nullptr ? saved : "";
    ::setenv ("XDG_DATA_DIRS", (root.getChildFile ("xdg1").getFullPathName() + ":" + root.getChildFile ("xdg2").getFullPathName()).toRawUTF8(), 1);
    // The fixture's common override is set here, so no shared folders are taken from the
    // environment.
    EXPECT_TRUE (PresetDirectories::current().shared.empty());
    ::unsetenv (PresetDirectories::commonOverrideVariable);
    // With the override unset, the XDG entries give first and second, in order.
    EXPECT_EQ (PresetDirectories::current().shared, (std::vector<juce::File> { first, second }));
    if (saved != nullptr)
        ::setenv ("XDG_DATA_DIRS", savedValue.c_str(), 1);
    else
        ::unsetenv ("XDG_DATA_DIRS");
}

// ---------------------------------------------------------------------------
// Built-in presets

namespace
{
// The presets as the description gives them: a dash leaves the parameter alone,
// "1 then 0" is two writes. Rows in write order; columns Default to Beat.
const char* const presetTable = R"(
drive_on_parameter | 1 | 1 | 1 | 1 | 1 | 1 | 1
vornix_on_parameter | 1 | 1 | 1 | 1 | 1 | 1 | 1
crush_on_parameter | 1 | 1 | 0 | 1 | 1 | 0 | 1
delay_on_parameter | 1 | 1 | 1 | 0 | 1 | 1 | 1
low_pass_on_parameter | 1 | 1 | 1 | 1 | 1 | 1 | 1
hp_parameter | 0.1 | 0.1 | 0.1 | 0.1 | 0.1 | 0.1 | 0.1
drive_parameter | 0 | 0.3 | 0.25 | 0.5 | 1 | 0.35 | 0.25
lfo1_switch | 0 | 1 | 1 | 1 | 1 | 1 | 1
lfo1 | 0 | 0.5 | 0.5 | 0.1 | 0.125 | 0 | -
lfo1_sub | - | - | 0.5 | - | - | 1 | 0.25
lfo1_amount | 0 | 0.5 | 0.25 | 0.5 | 0.5 | 1 | 1
lfo1_type | 0 | 0 | 0 | 0 | 0 | 0 | 0.5
lfo1_sync | 0 | 0 | 1 | 0 | 0 | 1 | 1
lfo1_reset | - | - | - | - | - | - | 1 then 0
crossfade_parameter | - | - | - | - | 0.4 | - | -
latch_parameter | 0 | 0 | 0 | 0 | 1 | 0 | 0
vornix_parameter | 0 | 0.1 | 0.25 | 0.5 | 1 | 0.35 | 0.1
lfo2_switch | 0 | 1 | 1 | 1 | 1 | 1 | 1
lfo2 | 0 | 0.5 | 0.25 | 0.1 | 0.25 | 0 | 1
lfo2_sub | - | - | 0.25 | - | - | 1 | 0.25
lfo2_amount | 0 | 0.5 | 0.5 | 0.5 | 0.5 | 1 | -
lfo2_type | 0 | 1 | 0 | 0 | 0 | 1 | 0.5
lfo2_sync | 0 | 0 | 1 | 0 | 0 | 1 | 1
lfo2_reset | - | - | - | - | - | - | 1 then 0
bit_depth_parameter | 0 | 0 | 0 | 0.125 | 1 | 0 | 0
lfo3_switch | 0 | 0 | 0 | 0 | 1 | 0 | 0
lfo3 | 0 | 0 | 0.25 | 0 | 0.5 | 0 | 0
lfo3_sub | - | - | 0.25 | - | - | - | -
lfo3_amount | 0 | 0 | 0.25 | 0 | 0.5 | 0 | 0
lfo3_type | 0 | 0 | 1 | 0 | 0 | 0 | 0
lfo3_sync | 0 | 0 | 1 | 0 | 0 | 0 | 0
delay_time | 0 | 0 | 0.25 | 0 | 0 | 0 | 0
delay_feedback | 0 | 0 | 0.25 | 0 | 0 | 0 | 0
lfo4_switch | 0 | 0 | 1 | 0 | 0 | 0 | 0
lfo4 | 0 | 0 | 0.5 | 0 | 0 | 0 | 0
lfo4_sub | - | - | 0 | - | - | - | -
lfo4_amount | 0 | 0 | 0.5 | 0 | 0 | 0 | 0
lfo4_type | 0 | 0 | 1 | 0 | 0 | 0 | 0
lfo4_sync | 0 | 0 | 1 | 0 | 0 | 0 | 0
filter_cutoff_parameter | 1 | 0.5 | 0.75 | 0.5 | 1 | 1 | 0.75
filter_resonance_parameter | 0 | 0.25 | 0.5 | 0.3 | 0.2 | - | 0.25
lfo5_switch | 0 | 0 | 1 | 0 | 0 | 0 | 1
lfo5 | 0 | 0 | 0.02 | 0 | 0 | 0 | 0
lfo5_sub | - | - | 0.5 | - | - | - | 0.25
lfo5_amount | 0 | 0 | 0.5 | 0 | 0 | 0 | 1
lfo5_type | 0 | 0 | 0 | 0 | 0 | 0 | 0.5
lfo5_sync | 0 | 0 | 0 | 0 | 0 | 0 | 1
lfo5_reset | - | - | - | - | - | - | 1 then 0
mix_parameter | 0.5 | 0.5 | 0.5 | 0.5 | 0.5 | 1 | 1
stereo_width_parameter | 0.5 | 0.5 | 0.5 | 0 | 0.75 | 1 | 1
output_volume_parameter | 1 | 1 | 1 | 1 | 1 | 1 | 1
)";

// Compared exactly, normalised value included, so a preset must write the very value in its
// column.
struct Write
{
    juce::String id;
    float normalised;
    bool operator== (const Write& other) const { return id == other.id && normalised == other.normalised; }
};

// gtest finds this by argument-dependent lookup and uses it to print a Write in failure messages.
void PrintTo (const Write& write, std::ostream* os)
{
    *os << write.id << "=" << write.normalised;
}

// Builds the list of writes one column gives. After splitting on bars and trimming, cells[0] is
// the id and column c is cells[c + 1]. "-" writes nothing, "1 then 0" writes twice, and anything
// else writes once as a number. The table string is trimmed first so that no empty line becomes a
// row.
std::vector<Write> expectedWrites (int column)
{
    std::vector<Write> writes;
    for (const auto& line : juce::StringArray::fromLines (juce::String (presetTable).trim()))
    {
        auto cells = juce::StringArray::fromTokens (line, "|", {});
        cells.trim();
        const auto& cell = cells[column + 1];

        if (cell == "-")
            continue;

        if (cell == "1 then 0")
        {
            writes.push_back ({ cells[0], 1.0f });
            writes.push_back ({ cells[0], 0.0f });
        }
        else
        {
            writes.push_back ({ cells[0], (float) cell.getDoubleValue() });
        }
    }
    return writes;
}

// What the host hears: every notifying write, in order, with its normalised value.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    // Listens from construction to destruction. In the test it is declared after the processor, so
    // it is destroyed first and removes itself while the processor still exists.
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    // index is the host-order parameter index, and value is the normalised value as notified,
    // recorded in call order.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        writes.push_back ({ parameter->getParameterID(), value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::vector<Write> writes;
};
} // namespace

TEST (FactoryPresets, EachWritesExactlyItsColumnInRowOrder)
{
    // Each column gets a fresh processor with distinct random values (seed 99 plus the column), so
    // a parameter the preset leaves alone still holds a value the preset would not write.
    for (int column = 0; column < FactoryPresets::count; ++column)
    {
        QuorAudioPluginProcessor processor;
        setDistinctValues (processor, 99 + column);
        const auto before = allValues (processor);

        HostRecorder host (processor);
        FactoryPresets::apply (column, processor);

        const auto expected = expectedWrites (column);
        // The whole ordered list must match, so a missing, extra or reordered write fails.
        EXPECT_EQ (host.writes, expected) << FactoryPresets::names()[(size_t) column];

        // Everything the column leaves alone keeps its value.
        const auto after = allValues (processor);
        // Parameters not named in the column's writes must be bit-identical to their values before
        // the preset.
        for (size_t i = 0; i < after.size(); ++i)
        {
            const juce::String id = ParameterTable::rows()[i].id;
            const bool written = std::any_of (expected.begin(), expected.end(), [&] (const Write& w) { return w.id == id; });
            if (! written)
            {
                EXPECT_EQ (after[i], before[i]) << FactoryPresets::names()[(size_t) column] << " touched " << id;
            }
        }
    }
}

TEST (FactoryPresets, NamedValuesInTheParametersOwnUnits)
{
    QuorAudioPluginProcessor processor;
    // Thrash leaves filter_resonance_parameter alone ("-" in its column), so the 2.707 set here
    // survives. Its normalised 1 for spread and for mix lands at the tops of their ranges, 2 and
    // 100.
    setRaw (processor, "filter_resonance_parameter", 2.707f);
    FactoryPresets::apply (5, processor); // Thrash
    EXPECT_FLOAT_EQ (getRaw (processor, "filter_resonance_parameter"), 2.707f);
    EXPECT_FLOAT_EQ (getRaw (processor, "stereo_width_parameter"), 2.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "mix_parameter"), 100.0f);

    // Beat leaves lfo1 and lfo2_amount alone. Its lfo2 of 1 is 20, and lfo1_reset ends at 0 after
    // its 1-then-0 pair.
    setRaw (processor, "lfo1", 7.0f);
    setRaw (processor, "lfo2_amount", 0.6f);
    FactoryPresets::apply (6, processor); // Beat
    EXPECT_FLOAT_EQ (getRaw (processor, "lfo1"), 7.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "lfo2_amount"), 0.6f);
    EXPECT_FLOAT_EQ (getRaw (processor, "lfo2"), 20.0f); // the top of its range
    EXPECT_FLOAT_EQ (getRaw (processor, "lfo1_reset"), 0.0f);

    // Destroy's latch of 1 and crossfade of 0.4 both map to themselves on 0..1 ranges.
    FactoryPresets::apply (4, processor); // Destroy turns the Drive/Vornix link on
    EXPECT_FLOAT_EQ (getRaw (processor, "latch_parameter"), 1.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "crossfade_parameter"), 0.4f);

    FactoryPresets::apply (0, processor); // Default
    // 0.1 over 0..20000 with skew 0.2 is 20000 * 0.1^5 = 0.2 Hz.
    EXPECT_NEAR (getRaw (processor, "hp_parameter"), 0.2f, 1.0e-4f);
    // Default's normalised 1, 0.5, 0.5 and 0 land at 20000, 50, 1.0 and 0 in plain units.
    EXPECT_FLOAT_EQ (getRaw (processor, "filter_cutoff_parameter"), 20000.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "mix_parameter"), 50.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "stereo_width_parameter"), 1.0f);
    EXPECT_FLOAT_EQ (getRaw (processor, "latch_parameter"), 0.0f);
}

TEST (FactoryPresets, NamesAndLookUp)
{
    EXPECT_EQ (juce::StringArray (FactoryPresets::names().data(), FactoryPresets::count).joinIntoString (","),
               "Default,Warm,Warp,Break,Destroy,Thrash,Beat");
    // Lookup ignores case; an unknown name gives -1.
    EXPECT_EQ (FactoryPresets::indexOf ("thrash"), 5);
    EXPECT_EQ (FactoryPresets::indexOf ("Lead"), -1);
}

// ---------------------------------------------------------------------------
// Preset files

TEST_F (PresetFolders, FileIsTheTreeInTheDefaultTextFormatAndOneZeroByte)
{
    // A small tree, so the expected bytes can be written out by hand: declaration,
    // blank line, CR LF ends, two-space indents, and attributes moved to a new line
    // once a line's attributes pass 60 characters.
    juce::ValueTree tree ("vrak");
    juce::ValueTree first ("PARAM");
    first.setProperty ("id", "drive_parameter", nullptr).setProperty ("value", 33.0, nullptr);
    juce::ValueTree second ("PARAM");
    second.setProperty ("id", "lfo1", nullptr)
        .setProperty ("note", "forty-eight characters of text to force a wrap!!", nullptr)
        .setProperty ("value", 0.25, nullptr);
    tree.appendChild (first, nullptr);
    tree.appendChild (second, nullptr);

    const auto file = directories.user.getChildFile ("Small.vornix");
    // write takes a tree directly, so the exact output can be checked without a processor.
    ASSERT_TRUE (PresetFile::write (tree, file).wasOk());

    // The wrapped line's value sits 9 spaces in: the 2-space indent plus the 7 characters of
    // "<PARAM ". The double 33.0 is written as 33.0.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "\r\n"
                                 "<vrak>\r\n"
                                 "  <PARAM id=\"drive_parameter\" value=\"33.0\"/>\r\n"
                                 "  <PARAM id=\"lfo1\" note=\"forty-eight characters of text to force a wrap!!\"\r\n"
                                 "         value=\"0.25\"/>\r\n"
                                 "</vrak>\r\n";
    const auto bytes = bytesOf (file);
    // Exactly one zero byte follows the text.
    EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), expected + std::string (1, '\0'));

    // No temporary file is left beside it.
    EXPECT_EQ (directories.user.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // Counted again with hidden files included, so a hidden temporary file would show here.
    EXPECT_EQ (directories.user.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (PresetFolders, SaveAndLoadRoundTripEveryValueWithOrWithoutTheZeroByte)
{
    QuorAudioPluginProcessor source;
    setDistinctValues (source, 7);
    const auto file = directories.user.getChildFile ("Round.vornix");
    ASSERT_TRUE (PresetFile::save (source.parameters, file).wasOk());

    const auto bytes = bytesOf (file);
    // More than one byte, so the last-byte check reads real content; that last byte must be the
    // zero.
    ASSERT_GT (bytes.getSize(), 1u);
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], 0);

    // The file holds every parameter at once, flushed, although no message loop ran
    // to let the tree catch up with the values just set.
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "vrak");
    // One PARAM child per parameter.
    EXPECT_EQ (xml->getNumChildElements(), numParameters);

    QuorAudioPluginProcessor target;
    // The target starts from another seed, so each value that matches must have been written by
    // the load.
    setDistinctValues (target, 8);
    ASSERT_TRUE (PresetFile::load (target.parameters, file));
    expectSameValues (source, target);

    const auto withoutZero = directories.user.getChildFile ("NoZero.vornix");
    // The same bytes without the final zero must load to the same values.
    ASSERT_TRUE (withoutZero.replaceWithData (bytes.getData(), bytes.getSize() - 1));
    QuorAudioPluginProcessor third;
    ASSERT_TRUE (PresetFile::load (third.parameters, withoutZero));
    expectSameValues (source, third);
}

TEST_F (PresetFolders, FilesThatAreNotPresetsChangeNothing)
{
    // A folder carrying the preset extension; the list test shows such a folder gets listed, but
    // loading must refuse it.
    ASSERT_TRUE (directories.user.getChildFile ("Folder.vornix").createDirectory());

    // Neither may be read until memory or patience runs out: a FIFO nobody writes
    // to, a link to an endless device, a valid preset padded past the size cap.
    const auto fifo = directories.user.getChildFile ("Fifo.vornix");
    // mkfifo returns 0 on success; nothing ever writes to this FIFO.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto endless = directories.user.getChildFile ("Endless.vornix");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (endless, false));
    const juce::String valid = "<?xml version=\"1.0\"?><vrak><PARAM id=\"drive_parameter\" value=\"9\"/></vrak>";
    // The padding adds maximumFileSize spaces, so the file passes the cap by the length of the
    // valid text.
    const auto padded = touch (directories.user, "Padded.vornix", valid + juce::String::repeatedString (" ", (int) PresetFile::maximumFileSize));

    const juce::File files[] = {
        fifo,
        endless,
        padded,
        touch (directories.user, "Text.vornix", "just some words"),
        touch (directories.user, "Other.vornix", "<?xml version=\"1.0\"?>\r\n<other><PARAM id=\"drive_parameter\" value=\"9\"/></other>"),
        touch (directories.user, "Empty.vornix", ""),
        touch (directories.user, "Cut.vornix", "<vrak><PARAM id=\"drive_parameter\" value=\"9\"/>"),
        directories.user.getChildFile ("Missing.vornix"),
        directories.user.getChildFile ("Folder.vornix"),
    };

    // Each file gets a fresh processor with drive at 42; the load must report failure and leave
    // that value.
    for (const auto& file : files)
    {
        QuorAudioPluginProcessor processor;
        setRaw (processor, "drive_parameter", 42.0f);
        EXPECT_FALSE (PresetFile::load (processor.parameters, file)) << file.getFileName();
        EXPECT_FLOAT_EQ (getRaw (processor, "drive_parameter"), 42.0f) << file.getFileName();
    }
}

TEST_F (PresetFolders, MissingParametersTakeTheirDefaults)
{
    const auto file = touch (directories.user, "Sparse.vornix",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<vrak>\r\n  <PARAM id=\"drive_parameter\" value=\"12.5\"/>\r\n</vrak>\r\n");
    QuorAudioPluginProcessor processor;
    // Set to 700 before loading; afterwards delay_time reads its default of 0, so parameters the
    // file omits are reset, not kept.
    setRaw (processor, "delay_time", 700.0f);

    ASSERT_TRUE (PresetFile::load (processor.parameters, file));
    EXPECT_FLOAT_EQ (getRaw (processor, "drive_parameter"), 12.5f);
    EXPECT_FLOAT_EQ (getRaw (processor, "delay_time"), 0.0f);
}

TEST_F (PresetFolders, AFileWithAByteOrderMarkLoads)
{
    // The text begins with the byte order mark, ahead of the declaration, and must still load.
    const std::string text = "\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<vrak><PARAM id=\"drive_parameter\" value=\"12.5\"/></vrak>";
    const auto file = directories.user.getChildFile ("Marked.vornix");
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    QuorAudioPluginProcessor processor;
    ASSERT_TRUE (PresetFile::load (processor.parameters, file));
    EXPECT_FLOAT_EQ (getRaw (processor, "drive_parameter"), 12.5f);
}

TEST (PresetFile, SaveNamesTakeTheExtensionOrAreRefused)
{
    // No extension gets .vornix, and .vornix in either case stays. Any other final extension is
    // refused, and the error names only that last one (.txt for Lead.vornix.txt). A dot in a
    // folder name, as in /p.d, is not an extension.
    struct Case { const char* chosen; const char* target; const char* error; };
    const Case cases[] = {
        { "/p/Lead", "/p/Lead.vornix", nullptr },
        { "/p/Lead.vornix", "/p/Lead.vornix", nullptr },
        { "/p/Lead.VORNIX", "/p/Lead.VORNIX", nullptr },
        { "/p/Lead.txt", nullptr, "Invalid filename extension: .txt\nPreset filename extension should be: .vornix" },
        { "/p/Lead.vornix.txt", nullptr, "Invalid filename extension: .txt\nPreset filename extension should be: .vornix" },
        { "/p.d/Lead", "/p.d/Lead.vornix", nullptr },
    };

    for (const auto& c : cases)
    {
        // target is checked only when resolving succeeds.
        juce::File target;
        const auto result = PresetFile::resolveSaveTarget (juce::File (c.chosen), target);
        if (c.error == nullptr)
        {
            EXPECT_TRUE (result.wasOk()) << c.chosen;
            EXPECT_EQ (target, juce::File (c.target)) << c.chosen;
        }
        else
        {
            EXPECT_EQ (result.getErrorMessage(), juce::String (c.error)) << c.chosen;
        }
    }
}

TEST_F (PresetFolders, AFailedSaveKeepsTheEarlierPreset)
{
    const auto file = directories.user.getChildFile ("Keep.vornix");
    QuorAudioPluginProcessor processor;
    setRaw (processor, "drive_parameter", 11.0f);
    ASSERT_TRUE (PresetFile::save (processor.parameters, file).wasOk());
    const auto original = bytesOf (file);
    setRaw (processor, "drive_parameter", 77.0f);

    // A state that gives no XML writes nothing and says so.
    const auto empty = PresetFile::write (juce::ValueTree(), file);
    EXPECT_TRUE (empty.failed());
    EXPECT_TRUE (empty.getErrorMessage().contains ("nothing was written"));
    // The earlier file keeps its bytes.
    EXPECT_EQ (bytesOf (file), original);

    // A write that runs out of room half way (here a file size limit, which binds
    // root too): the old preset stays whole and no temporary file is left.
    auto failed = juce::Result::ok();
    {
        const ScopedFileSizeLimit fullDisk (512);
        ASSERT_TRUE (fullDisk.isActive());
        // The result is taken inside the scope, so the limit is lifted before the file is read
        // back.
        failed = PresetFile::save (processor.parameters, file);
    }

    EXPECT_TRUE (failed.failed());
    EXPECT_EQ (bytesOf (file), original);
    // Hidden files are counted too, so no temporary file remains.
    EXPECT_EQ (directories.user.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // And a save that succeeds replaces it.
    ASSERT_TRUE (PresetFile::save (processor.parameters, file).wasOk());
    QuorAudioPluginProcessor reader;
    ASSERT_TRUE (PresetFile::load (reader.parameters, file));
    // Drive reads 77, so the later successful save replaced the file first saved with 11.
    EXPECT_FLOAT_EQ (getRaw (reader, "drive_parameter"), 77.0f);
}
