#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

namespace vornix
{

// The editor's size as a factor of its 858 × 565 design. An instance keeps it as
// an attribute of its state chunk's root, beside the parameters: the size is no
// parameter, so hosts neither automate it nor list it.
class EditorScale
{
public:
    static constexpr float minimum = 0.75f;
    static constexpr float maximum = 2.0f;

    // The sizes the editor's scale menu offers, in percent.
    static constexpr std::array<int, 5> menuPercents { { 75, 100, 125, 150, 200 } };

    // The attribute on the state root.
    static const juce::Identifier attribute;

    // Within minimum..maximum; anything not a finite number is 1.
    static float limit (double scale) noexcept;

    // What an instance holds before it has a size of its own: new, it opens at the
    // user's default; restored from a chunk from before sizes were stored, at 100 %.
    // Neither is written back, so such a chunk round-trips unchanged.
    static constexpr float notChosen = 0.0f;
    static constexpr float restoredWithoutSize = -1.0f;

    // The size a chunk holds, limited; restoredWithoutSize when it holds none.
    static float read (const juce::ValueTree& root);

    static void write (juce::ValueTree& root, float scale);
};

} // namespace vornix
