// Counts heap allocations made on the calling thread while a block runs: the
// audio thread must never allocate, whatever the factor, layout or automation.
#include "ProcessorFixture.h"

#include <cstdlib>
#include <new>

namespace
{
// Thread-local, so only allocations on the thread running allocationsDuring are counted; other
// threads allocate without touching the count.
thread_local bool countingAllocations = false;
thread_local long allocationCount = 0;

// Counts while counting is on, then allocates with malloc; a size of 0 becomes 1 byte so that a
// non-null pointer comes back, and a failure throws bad_alloc, as operator new requires.
void* countedAllocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

// The alignment is raised to at least the size of a pointer, and the size is rounded up to a
// multiple of it, as aligned_alloc requires: 20 bytes at 16 become 32, and 0 becomes one alignment
// unit.
void* countedAlignedAllocate (std::size_t size, std::align_val_t alignment)
{
    if (countingAllocations)
        ++allocationCount;

    const auto align = std::max ((std::size_t) alignment, sizeof (void*));
    const auto rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return p;

    throw std::bad_alloc();
}

// Counts the allocations of everything run inside it, on this thread only.
template <typename Function>
long allocationsDuring (Function&& function)
{
    // The count is reset before each measured call, so each call returns only its own allocations.
    allocationCount = 0;
    countingAllocations = true;
    function();
    countingAllocations = false;
    return allocationCount;
}
} // namespace

// Replaces the global allocation functions so that every new on this thread goes through the
// counter.
void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
// The nothrow forms turn the bad_alloc thrown on failure into a null return.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return countedAlignedAllocate (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return countedAlignedAllocate (size, alignment); }
// Memory from both malloc and aligned_alloc is released with free, so every delete form shares the
// same body.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

using namespace vornix::test;

TEST (RealtimeSafety, CounterSeesAllocations)
{
    // Guards the guard: if the replacement were not linked, every check below would pass vacuously.
    const auto count = allocationsDuring ([] { auto p = std::make_unique<int> (3); juce::ignoreUnused (p); });
    // make_unique<int> makes exactly one allocation, so a count of 1 shows the replacement is in
    // place.
    EXPECT_EQ (count, 1);
}

TEST (RealtimeSafety, BlocksAllocateNothingAtAnyFactorLayoutOrAutomation)
{
    // Mono, stereo and 5.1 run through the same checks, each on its own processor.
    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1() })
    {
        SCOPED_TRACE (set.getDescription());
        QuorAudioPluginProcessor processor;

        // Every stage on and moving, every LFO running, so the modulation paths run too.
        for (int k = 0; k < 7; ++k)
        {
            const juce::String prefix = "lfo" + juce::String (k);
            setRaw (processor, prefix + "_switch", 1.0f);
            setRaw (processor, prefix + "_amount", 0.8f);
            setRaw (processor, prefix, 5.0f + (float) k);
            setRaw (processor, prefix + "_type", (float) (k % 3));
        }
        setRaw (processor, "lfo3_sync", 1.0f);
        setRaw (processor, "drive_parameter", 70.0f);
        setRaw (processor, "vornix_parameter", 40.0f);
        setRaw (processor, "bit_depth_parameter", 30.0f);
        setRaw (processor, "delay_time", 120.0f);
        setRaw (processor, "stereo_width_parameter", 1.5f);

        const int blockSize = 256;
        ASSERT_TRUE (prepareLayout (processor, set, 44100.0, blockSize));

        juce::AudioBuffer<float> buffer (set.size(), blockSize);
        juce::MidiBuffer midi;
        FixedPlayHead playHead (128.0, 4, 4, 0.0);
        processor.setPlayHead (&playHead);

        // Visits each index from 0 to 4, and jumps in both directions, such as 0 to 4 and 4 to 1.
        const int factorOrder[] = { 0, 1, 2, 3, 4, 2, 0, 4, 1, 3 };
        for (int step = 0; step < 10; ++step)
        {
            // Automation arrives between blocks, on the host's side of the fence.
            setRaw (processor, "oversampling_parameter", (float) factorOrder[step]);
            // The drive stage toggles on every step, and the delay time moves from 0 to 450 in
            // steps of 50.
            setRaw (processor, "drive_on_parameter", step % 2 == 0 ? 1.0f : 0.0f);
            setRaw (processor, "delay_time", 50.0f * (float) step);
            processor.resetLfoPhase (step % 7);

            for (int block = 0; block < 4; ++block)
            {
                fillSine (buffer, 220.0, 44100.0, 0.7f, (juce::int64) (step * 4 + block) * blockSize);
                // ASSERT stops at the first block that allocates and names the factor index in
                // use.
                const auto count = allocationsDuring ([&] { processor.processBlock (buffer, midi); });
                ASSERT_EQ (count, 0) << "factor index " << factorOrder[step];

                // The bypass path runs on the same buffer and must not allocate either.
                const auto bypassed = allocationsDuring ([&] { processor.processBlockBypassed (buffer, midi); });
                ASSERT_EQ (bypassed, 0);
            }
        }

        processor.setPlayHead (nullptr);
    }
}
