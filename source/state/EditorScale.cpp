/*
 * Limits, reads and writes the editor scale held as a double attribute on the state root.
 */
#include "state/EditorScale.h"

#include <cmath>

namespace vornix
{

const juce::Identifier EditorScale::attribute ("editorScale");

float EditorScale::limit (double scale) noexcept
{
    if (! std::isfinite (scale))
        return 1.0f;

    // Example: 3.0 becomes 2.0 and 0.5 becomes 0.75; NaN and infinity were already turned into 1
    // above.
    return (float) juce::jlimit ((double) minimum, (double) maximum, scale);
}

float EditorScale::read (const juce::ValueTree& root)
{
    if (! root.hasProperty (attribute))
        return restoredWithoutSize;

    return limit ((double) root.getProperty (attribute));
}

void EditorScale::write (juce::ValueTree& root, float scale)
{
    // No undo manager is passed, so a size change never enters an undo history.
    root.setProperty (attribute, (double) limit (scale), nullptr);
}

} // namespace vornix
