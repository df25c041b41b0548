#pragma once

#include "StreamingProcessor.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <mutex>

namespace vornix
{

// The `vornix.Vornix` object: the processor behind a NumPy interface. Every
// check runs before anything is touched, so a refused call changes nothing;
// processing runs without the interpreter lock, one call per instance at a time.
class PythonVornix
{
public:
    PythonVornix (double sampleRate, int numChannels, int blockSize,
                  const pybind11::object& tempo, const pybind11::object& timeSignature);

    // (channels, samples) float32 or float64 in, float32 out, `tail` seconds of silence appended.
    pybind11::array_t<float> process (const pybind11::array& input, double tailSeconds, bool reset);

    // Parameters by ID as attributes; any other name goes to the ordinary attributes.
    pybind11::object getAttribute (const std::string& name);
    void setAttribute (const pybind11::object& self, const std::string& name, const pybind11::object& value);

    // Raw units, clamped with a warning; the ID must be a parameter's.
    void setParameter (const std::string& id, const pybind11::object& value);
    pybind11::dict getParameters();

    // A built-in preset's name, or a path (str ending in .vornix, or os.PathLike) to a preset file.
    void loadPreset (const pybind11::object& preset);

    pybind11::bytes getState();
    void setState (const pybind11::object& chunk);

    pybind11::object getTempo();
    void setTempo (const pybind11::object& tempo);
    pybind11::object getTimeSignature();
    void setTimeSignature (const pybind11::object& signature);

    double getSampleRate() const noexcept { return engine.getSampleRate(); }
    int getNumChannels() const noexcept { return engine.getNumChannels(); }
    int getBlockSize() const noexcept { return engine.getBlockSize(); }
    pybind11::str toString() const;

    // The warning category of clamped values; set once when the module is created.
    static void setClampWarning (pybind11::handle category) { clampWarning = category; }

private:
    static pybind11::handle clampWarning;

    void checkInput (const pybind11::array& input) const;
    // Where an array's samples are, read under the interpreter lock so that the
    // processing can run without it.
    struct InputView
    {
        const char* data;
        pybind11::ssize_t channelStride;
        pybind11::ssize_t sampleStride;
        juce::int64 length;
    };

    // Copies one block of input into the processor's buffer, converting to float.
    template <typename Sample>
    static void readBlock (const InputView& input, juce::AudioBuffer<float>& block, juce::int64 start);

    // Runs without the interpreter lock.
    template <typename Sample>
    void run (const InputView& input, float* output, juce::int64 totalLength);

    std::mutex mutex; // one processing call or change at a time
    StreamingProcessor engine;
};

} // namespace vornix
