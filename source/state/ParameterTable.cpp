/*
 * Builds the 77-row parameter table once, on first use, and serves lookups and the host layout
 * from it. The 49 LFO rows come from a seven-field template crossed with seven LFO indices. Their
 * ID and name strings live in a function-local static, so the `const char*` pointers in the rows
 * and in lfoIds() stay valid for the life of the program. indexOf's fast path depends on the rows
 * storing the very same pointers that ids:: and lfoIds() hand out.
 */
#include "state/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vornix
{

namespace
{
    constexpr auto C = ReadingRule::continuous;
    constexpr auto S = ReadingRule::onSwitch;
    constexpr auto T = ReadingRule::step;
    constexpr auto X = ReadingRule::truncatedChoice;

    // The enumerator order must match both the rows of lfoFields and the member order of
    // LfoFields, because the ID table below is filled by position; numLfoFields must equal the
    // enumerator count.
    enum class LfoField { amount, rate, sub, onSwitch, sync, type, reset };
    constexpr int numLfoFields = 7;

    // One field of every LFO group: how its ID continues "lfo<k>" and its name
    // continues "LFO <number>", and the rest of its row.
    struct LfoFieldSpec
    {
        const char* idSuffix;
        const char* nameSuffix;
        float minimum, maximum, interval, skew, defaultValue;
        ReadingRule rule;
    };

    // Rows follow LfoField order. Rate has empty suffixes, so LFO 2's rate is "lfo2" / "LFO Two",
    // and its sub row is "lfo2_sub" / "LFO Two Sub Sync"; the switch's name is the bare group
    // name.
    constexpr std::array<LfoFieldSpec, numLfoFields> lfoFields { {
        { "_amount", " Amount", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
        { "", "", 0.0f, 20.0f, 0.01f, 0.5f, 0.0f, C },
        { "_sub", " Sub Sync", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f, T },
        { "_switch", "", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "_sync", " Sync", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
        { "_type", " Waveform Type", 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, X },
        { "_reset", " Phase Reset", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
    } };

    constexpr std::array<const char*, numLfos> lfoNumbers { "Zero", "One", "Two", "Three", "Four", "Five", "Six" };

    // The LFO groups' IDs and names, derived once and kept for the life of the program.
    struct LfoTexts
    {
        // Both are indexed [lfo][field]; idTable points into `ids`, so these strings must never be
        // reassigned after construction.
        std::array<std::array<std::string, numLfoFields>, numLfos> ids, names;
        std::array<LfoParameterIds, numLfos> idTable {};
    };

    const LfoTexts& lfoTexts()
    {
        // The lambda runs only on the first call, and C++ makes that initialisation thread-safe;
        // the strings are never touched afterwards, so every c_str() taken from them stays valid.
        static const LfoTexts texts = []
        {
            LfoTexts t;

            for (size_t k = 0; k < (size_t) numLfos; ++k)
            {
                for (size_t f = 0; f < lfoFields.size(); ++f)
                {
                    t.ids[k][f] = "lfo" + std::to_string (k) + lfoFields[f].idSuffix;
                    t.names[k][f] = std::string ("LFO ") + lfoNumbers[k] + lfoFields[f].nameSuffix;
                }

                const auto& id = t.ids[k];
                // The arguments go in by position: amount, rate, sub, onSwitch, sync, type, reset,
                // which is LfoField's order.
                t.idTable[k] = { id[0].c_str(), id[1].c_str(), id[2].c_str(), id[3].c_str(),
                                 id[4].c_str(), id[5].c_str(), id[6].c_str() };
            }

            return t;
        }();

        return texts;
    }

    // The row holds pointers into lfoTexts(), the same addresses lfoIds() returns, so indexOf can
    // match LFO IDs by address.
    ParameterSpec lfoRow (int k, LfoField field)
    {
        const auto f = (size_t) field;
        const auto& spec = lfoFields[f];
        const auto& texts = lfoTexts();
        return { texts.ids[(size_t) k][f].c_str(), texts.names[(size_t) k][f].c_str(),
                 spec.minimum, spec.maximum, spec.interval, spec.skew, spec.defaultValue, spec.rule };
    }

    // The rows in the order hosts index them. Each stage's rows are followed by its
    // LFO group; only LFO six's amount stands apart from the rest of its group.
    std::array<ParameterSpec, numParameters> buildTable()
    {
        std::vector<ParameterSpec> rows;
        auto add = [&rows] (std::initializer_list<ParameterSpec> more) { rows.insert (rows.end(), more); };
        // Appends the group's fields from `first` through reset; LFO six starts at rate because
        // its amount row was placed earlier by hand.
        auto addLfo = [&rows] (int k, LfoField first)
        {
            for (auto f = (int) first; f < numLfoFields; ++f)
                rows.push_back (lfoRow (k, (LfoField) f));
        };

        add ({ { ids::hpCutoff, "HP Cutoff", 0.0f, 20000.0f, 0.1f, 0.2f, 5.0f, C },
               { ids::hpResonance, "HP Resonance", 0.707f, 4.0f, 0.1f, 1.0f, 0.707f, C },
               { ids::hpMix, "HP Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C } });
        addLfo (0, LfoField::amount);
        add ({ { ids::driveOn, "Drive On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
               { ids::driveAmount, "Drive Amount", 0.0f, 100.0f, 0.1f, 0.5f, 0.0f, C },
               { ids::crossfade, "Hard/Soft XFade", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f, C },
               { ids::driveMix, "Drive Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C } });
        addLfo (1, LfoField::amount);
        add ({ { ids::latch, "Drive/Vornix Link", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, S },
               { ids::vornixOn, "Vornix On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
               { ids::vornixAmount, "Vornix Amount", 0.0f, 100.0f, 0.1f, 0.5f, 0.0f, C },
               { ids::vornixMix, "Vornix Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C } });
        addLfo (2, LfoField::amount);
        add ({ { ids::crushOn, "Crush On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
               { ids::crushAmount, "Crush Amount", 0.0f, 100.0f, 0.01f, 0.5f, 0.0f, C },
               { ids::crushMix, "Crush Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C } });
        addLfo (3, LfoField::amount);
        add ({ { ids::delayOn, "Delay On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
               { ids::delayTime, "Delay Time", 0.0f, 2000.0f, 0.0f, 1.0f, 0.0f, C },
               { ids::tapeWarble, "Tape Warble Speed", 0.1f, 0.5f, 0.0f, 1.0f, 0.1f, C },
               { ids::delayFeedback, "Delay Feedback", 0.0f, 1.0f, 0.0f, 1.0f, 0.3f, C },
               { ids::delayMix, "Delay Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C } });
        addLfo (4, LfoField::amount);
        add ({ { ids::lpCutoff, "LP Cutoff", 0.0f, 20000.0f, 0.1f, 0.2f, 20000.0f, C },
               { ids::lpResonance, "LP Resonance", 0.707f, 4.0f, 0.1f, 1.0f, 0.707f, C },
               { ids::lpOn, "LP On", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, S },
               { ids::lpMix, "LP Mix", 0.0f, 1.0f, 0.01f, 1.0f, 1.0f, C } });
        addLfo (5, LfoField::amount);
        // LFO six's amount sits ahead of the envelope follower and FX amount, and its other six
        // fields follow them. Moving any row shifts every later host index.
        add ({ lfoRow (6, LfoField::amount),
               { ids::envelopeFollower, "Envelope Follower", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, T },
               { ids::fxAmount, "FX Amount", 0.0f, 100.0f, 0.0f, 1.0f, 50.0f, C } });
        addLfo (6, LfoField::rate);
        add ({ { ids::outputVolume, "Output Volume", 0.0f, 1.0f, 0.1f, 1.0f, 1.0f, C },
               { ids::stereoWidth, "Stereo Spread", 0.0f, 2.0f, 0.0f, 1.0f, 1.0f, C },
               { ids::oversampling, "Oversampling Factor", 0.0f, 4.0f, 0.0f, 1.0f, 0.0f, X } });

        // 28 rows outside the LFO groups plus 7 × 7 LFO rows must make 77; this check stops only
        // debug builds.
        jassert (rows.size() == (size_t) numParameters);
        std::array<ParameterSpec, numParameters> table {};
        std::copy_n (rows.begin(), table.size(), table.begin());
        return table;
    }
} // namespace

const std::array<ParameterSpec, numParameters>& ParameterTable::rows()
{
    static const auto table = buildTable();
    return table;
}

const std::array<LfoParameterIds, numLfos>& ParameterTable::lfoIds()
{
    return lfoTexts().idTable;
}

const ParameterSpec* ParameterTable::find (juce::StringRef id)
{
    // Linear text comparison over all rows; returns a pointer into the static table, valid for the
    // program's life.
    for (auto& row : rows())
        if (std::strcmp (row.id, id.text.getAddress()) == 0)
            return &row;

    return nullptr;
}

int ParameterTable::indexOf (const char* id) noexcept
{
    const auto& table = rows();

    // First pass compares addresses only. The inline constexpr IDs in ids:: have a single address
    // across the program, and LFO IDs share lfoTexts()' strings. The second pass handles text
    // arriving from anywhere else.
    for (size_t row = 0; row < table.size(); ++row)
        if (table[row].id == id)
            return (int) row;

    for (size_t row = 0; row < table.size(); ++row)
        if (std::strcmp (table[row].id, id) == 0)
            return (int) row;

    return -1;
}

juce::AudioProcessorValueTreeState::ParameterLayout ParameterTable::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (auto& row : rows())
    {
        // Interval 0 makes a row continuous. A skew below 1, like HP Cutoff's 0.2, gives the low
        // end of the range more of the normalised travel.
        juce::NormalisableRange<float> range (row.minimum, row.maximum, row.interval, row.skew, false);

        // Every parameter is declared continuous, non-boolean and automatable, switches and steps
        // included; whether a value reads as on or as a step is decided by each row's ReadingRule
        // where it is read.
        layout.add (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { row.id, 1 },
            row.name,
            range,
            row.defaultValue,
            juce::AudioProcessorValueTreeStateParameterAttributes()
                .withLabel ({})
                .withAutomatable (true)
                .withMeta (false)
                .withDiscrete (false)
                .withBoolean (false)
                .withCategory (juce::AudioProcessorParameter::genericParameter)));
    }

    return layout;
}

int ParameterTable::truncated (float raw) noexcept
{
    if (! std::isfinite (raw))
        return 0;

    // The clamp keeps the float-to-int cast within int's range, where it is defined: 3e9 becomes
    // 2147483520 and -1.7 becomes -1.
    constexpr float limit = 2147483520.0f; // largest float below 2^31
    return static_cast<int> (juce::jlimit (-limit, limit, raw));
}

} // namespace vornix
