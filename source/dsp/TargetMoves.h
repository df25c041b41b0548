#pragma once

#include <algorithm>
#include <cstddef>

namespace vornix
{

/** Where a stage's ramped setting gets a new target inside a block: at sample
    offsets[k] from the block's start (ascending) the target becomes values[k].
    A stage that takes its moves this way can run the whole block in one go and
    still start each glide on its sample. Offsets at or past the block's end are
    made once the block is done.
*/
class TargetMoves
{
public:
    TargetMoves() = default;
    TargetMoves (const size_t* offsetsToUse, const float* valuesToUse, size_t countToUse) noexcept
        : offsets (offsetsToUse), values (valuesToUse), count (countToUse)
    {
    }

    /** Makes every move due at or before `position` with set (value); returns the
        offset of the next move, or `end` if that comes first. */
    template <typename Set>
    size_t makeDue (size_t position, size_t end, Set&& set) noexcept
    {
        for (; next < count && offsets[next] <= position; ++next)
            set (values[next]);

        return next < count ? std::min (offsets[next], end) : end;
    }

    /** Makes the moves not made yet. */
    template <typename Set>
    void makeRest (Set&& set) noexcept
    {
        for (; next < count; ++next)
            set (values[next]);
    }

    /** Whether a move is still to be made before `end`. */
    bool dueBefore (size_t end) const noexcept { return next < count && offsets[next] < end; }

private:
    const size_t* offsets = nullptr;
    const float* values = nullptr;
    size_t count = 0;
    size_t next = 0;
};

} // namespace vornix
