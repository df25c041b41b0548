/*
 * Exposes the audio engine to Python: each entry point checks its Python arguments, raises a
 * matching Python exception on bad input, and only then touches the engine. A mutex is held around
 * engine calls in most entry points. The tempo and time-signature getters read the engine without
 * it. `process` copies a (channels, samples) float32 or float64 array into the engine block by
 * block and collects a float32 result that also covers an optional tail. The Python lock is
 * released while rendering. Parameter IDs from ParameterTable act as attributes. Clamping warnings
 * from the engine become Python warnings, and the previous value is restored if a warning filter
 * turns one into an error.
 */
#include "PythonVornix.h"

#include "state/FactoryPresets.h"
#include "state/ParameterTable.h"
#include "state/PresetFile.h"

#include <cmath>

namespace py = pybind11;

namespace vornix
{

// Warning category passed to PyErr_WarnEx when the engine reports that a parameter value was
// adjusted; it starts as UserWarning.
py::handle PythonVornix::clampWarning = PyExc_UserWarning;

namespace
{
    // The renderer's limits for the same settings.
    constexpr double maximumTailSeconds = 3600.0;
    constexpr double maximumTempo = 1000.0;
    constexpr int maximumSignatureNumber = 64;

    std::string utf8 (const juce::String& text)
    {
        return text.toStdString();
    }

    std::string typeName (const py::handle& value)
    {
        return py::str (py::type::handle_of (value).attr ("__name__"));
    }

    // Strings, bytes and None are refused with a TypeError before casting. Anything else pybind11
    // cannot turn into a double raises the same TypeError, so callers see one message shape.
    double toNumber (const py::object& value, const std::string& what)
    {
        if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) || value.is_none())
            throw py::type_error (what + " must be a number, got " + typeName (value));

        try
        {
            return value.cast<double>();
        }
        catch (const py::cast_error&)
        {
            throw py::type_error (what + " must be a number, got " + typeName (value));
        }
    }

    std::optional<double> tempoFrom (const py::object& value)
    {
        if (value.is_none())
            return std::nullopt;

        const double bpm = toNumber (value, "tempo");
        // Written as a negated range test so NaN fails too. For example, 120 passes, while 0, -5,
        // 1000.5 and nan all raise ValueError.
        if (! (bpm > 0.0 && bpm <= maximumTempo))
            throw py::value_error ("tempo must be above 0 and at most 1000 beats per minute, got " + std::string (py::repr (value)));

        return bpm;
    }

    std::optional<juce::AudioPlayHead::TimeSignature> signatureFrom (const py::object& value)
    {
        if (value.is_none())
            return std::nullopt;

        const auto message = "time_signature must be a pair of whole numbers from 1 to 64 such as (7, 8), got "
                             + std::string (py::repr (value));
        // Only a tuple or a list is accepted, so other iterables such as range or a generator are
        // refused even if they hold two ints.
        if (! py::isinstance<py::tuple>(value) && ! py::isinstance<py::list>(value))
            throw py::type_error (message);

        const auto items = py::reinterpret_borrow<py::sequence> (value);
        // bool is a subclass of int, so (True, 8) passes this check and is read as 1/8.
        if (items.size() != 2 || ! py::isinstance<py::int_>(items[0]) || ! py::isinstance<py::int_>(items[1]))
            throw py::type_error (message);

        const auto numerator = items[0].cast<long long>();
        const auto denominator = items[1].cast<long long>();
        if (numerator < 1 || numerator > maximumSignatureNumber || denominator < 1 || denominator > maximumSignatureNumber)
            throw py::value_error (message);

        // The narrowing casts cannot lose data because both values were just limited to 1..64.
        return juce::AudioPlayHead::TimeSignature { (int) numerator, (int) denominator };
    }

    double checkedSampleRate (double sampleRate)
    {
        // The negated test also rejects NaN, which fails every comparison.
        if (! (sampleRate >= 8000.0 && sampleRate <= 768000.0))
            throw py::value_error ("sample_rate must be from 8000 to 768000 Hz, got " + std::string (py::repr (py::float_ (sampleRate))));
        return sampleRate;
    }

    // The processor works on one or two channels.
    int checkedChannels (int numChannels)
    {
        if (numChannels != 1 && numChannels != 2)
            throw py::value_error ("channels must be 1 or 2, got " + std::to_string (numChannels));
        return numChannels;
    }

    int checkedBlockSize (int blockSize)
    {
        if (blockSize < 1 || blockSize > 65536)
            throw py::value_error ("block_size must be a whole number from 1 to 65536, got " + std::to_string (blockSize));
        return blockSize;
    }

    bool isParameter (const std::string& name)
    {
        return ParameterTable::find (name.c_str()) != nullptr;
    }

} // namespace

// Arguments are checked in the initializer list, so a bad value throws before the engine is
// constructed.
PythonVornix::PythonVornix (double sampleRate, int numChannels, int blockSize,
                            const py::object& tempo, const py::object& timeSignature)
    : engine (checkedSampleRate (sampleRate), checkedChannels (numChannels), checkedBlockSize (blockSize))
{
    engine.setTransport (tempoFrom (tempo), signatureFrom (timeSignature));
}

// The dtype must be exactly float32 or float64; integer arrays are refused rather than converted.
// A second dimension of zero is allowed, in which case only the tail is rendered.
void PythonVornix::checkInput (const py::array& input) const
{
    const auto dtype = input.dtype();
    if (! dtype.is (py::dtype::of<float>()) && ! dtype.is (py::dtype::of<double>()))
        throw py::type_error ("samples must be float32 or float64, got " + std::string (py::str (dtype.attr ("name"))));

    if (input.ndim() != 2)
        throw py::value_error ("samples must be shaped (channels, samples), got an array of shape "
                               + std::string (py::str (input.attr ("shape"))));

    if (input.shape (0) != getNumChannels())
        throw py::value_error ("this instance has " + std::to_string (getNumChannels()) + " channel(s), the array has "
                               + std::to_string (input.shape (0)) + " (samples must be shaped (channels, samples))");
}

template <typename Sample>
void PythonVornix::readBlock (const InputView& input, juce::AudioBuffer<float>& block, juce::int64 start)
{
    // The count of input samples that land in this block is clamped to 0..block size. With 1000
    // samples and blocks of 256, start 768 gives 232 and start 1024 (inside the tail) gives 0.
    // Samples past that count keep whatever nextBlock left in the buffer.
    const int available = (int) juce::jlimit ((juce::int64) 0, (juce::int64) block.getNumSamples(), input.length - start);

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* destination = block.getWritePointer (channel);
        // Strides are in bytes, which is why the arithmetic is done on a char pointer. This lets
        // transposed or sliced arrays be read without making a contiguous copy.
        const char* source = input.data + channel * input.channelStride + start * input.sampleStride;
        for (int i = 0; i < available; ++i)
            destination[i] = (float) *reinterpret_cast<const Sample*> (source + i * input.sampleStride);
    }
}

template <typename Sample>
void PythonVornix::run (const InputView& input, float* output, juce::int64 totalLength)
{
    const int blockSize = getBlockSize();

    // Every block but the last is full size. A total of 1000 samples with blocks of 256 runs
    // blocks of 256, 256, 256 and 232.
    for (juce::int64 start = 0; start < totalLength; start += blockSize)
    {
        auto& block = engine.nextBlock ((int) std::min ((juce::int64) blockSize, totalLength - start));
        readBlock<Sample> (input, block, start);
        engine.processNextBlock();

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            std::copy_n (block.getReadPointer (channel), block.getNumSamples(), output + channel * totalLength + start);
    }
}

py::array_t<float> PythonVornix::process (const py::array& input, double tailSeconds, bool reset)
{
    checkInput (input);

    if (! (tailSeconds >= 0.0 && tailSeconds <= maximumTailSeconds))
        throw py::value_error ("tail must be from 0 to 3600 seconds, got " + std::string (py::repr (py::float_ (tailSeconds))));

    // The tail is rounded to whole samples: 0.5 s at 48000 Hz adds 24000 samples after the input.
    const juce::int64 totalLength = input.shape (1) + (juce::int64) std::llround (tailSeconds * getSampleRate());
    // The output is allocated and the view built while the Python lock is still held, so run needs
    // no Python API calls after the lock is released.
    py::array_t<float> output ({ (py::ssize_t) getNumChannels(), (py::ssize_t) totalLength });
    float* destination = output.mutable_data();
    const bool isDouble = input.dtype().is (py::dtype::of<double>());
    const InputView view { static_cast<const char*> (input.data()), input.strides (0), input.strides (1), input.shape (1) };

    std::unique_lock<std::mutex> lock (mutex);
    // A restart may build a processor; that happens under the interpreter lock, on one thread at a time.
    if (reset)
        engine.restart();

    {
        // Other Python threads may run during rendering; the mutex, taken above, still keeps
        // engine access to one caller at a time.
        py::gil_scoped_release unlocked;

        if (isDouble)
            run<double> (view, destination, totalLength);
        else
            run<float> (view, destination, totalLength);

        // Released before the interpreter lock is taken back, which a thread waiting for this one may hold.
        lock.unlock();
    }

    return output;
}

// Any name the engine does not know raises AttributeError, which is what hasattr and getattr with
// a default rely on.
py::object PythonVornix::getAttribute (const std::string& name)
{
    std::lock_guard<std::mutex> lock (mutex);
    if (const auto value = engine.getParameter (name))
        return py::float_ (*value);

    throw py::attribute_error ("'Vornix' object has no attribute or parameter '" + name + "'");
}

// Parameter IDs are checked first, so they always reach the engine. Other names are passed on only
// if the type already defines them, so property setters still run. A misspelt parameter raises
// instead of silently creating a new attribute.
void PythonVornix::setAttribute (const py::object& self, const std::string& name, const py::object& value)
{
    if (isParameter (name))
    {
        setParameter (name, value);
        return;
    }

    if (! py::hasattr (py::type::handle_of (self), name.c_str()))
        throw py::attribute_error ("unknown parameter '" + name + "' (Vornix.parameters lists the IDs)");

    py::module_::import ("builtins").attr ("object").attr ("__setattr__") (self, name, value);
}

void PythonVornix::setParameter (const std::string& id, const py::object& value)
{
    // Infinity is not refused here; only NaN is, on the next line.
    const double number = toNumber (value, id);
    if (std::isnan (number))
        throw py::value_error (id + " must be a number, got nan");

    std::lock_guard<std::mutex> lock (mutex);
    // The old value is read under the same lock as the write, so the restore below puts back
    // exactly what was there.
    const float previous = *engine.getParameter (id);
    juce::String warning;
    engine.setParameter (id, (float) number, warning);

    // A warning the filters turn into an error refuses the value, so it must not stay set.
    if (warning.isNotEmpty()
        && PyErr_WarnEx (clampWarning.ptr(), utf8 (warning.fromFirstOccurrenceOf ("warning: ", false, false)).c_str(), 1) != 0)
    {
        juce::String ignored;
        engine.setParameter (id, previous, ignored);
        throw py::error_already_set();
    }
}

py::dict PythonVornix::getParameters()
{
    std::lock_guard<std::mutex> lock (mutex);
    py::dict result;
    // Each entry maps an ID to (name, minimum, maximum, default, current value).
    for (const auto& row : ParameterTable::rows())
        result[row.id] = py::make_tuple (row.name, row.minimum, row.maximum, row.defaultValue, *engine.getParameter (row.id));

    return result;
}

void PythonVornix::loadPreset (const py::object& preset)
{
    const auto os = py::module_::import ("os");
    // Path objects are always treated as files. A plain string counts as a file only if it ends
    // with the preset extension, so a bare name is looked up among the built-in presets.
    const bool isPath = py::isinstance (preset, os.attr ("PathLike"));

    if (! isPath && ! py::isinstance<py::str>(preset))
        throw py::type_error ("preset must be a built-in preset's name or a path to a .vornix file, got " + typeName (preset));

    const auto text = juce::String::fromUTF8 (py::str (os.attr ("fspath") (preset)).cast<std::string>().c_str());

    if (isPath || text.endsWithIgnoreCase (PresetFile::extension))
    {
        // Relative paths are resolved against the process's current working directory; absolute
        // paths are used as given.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (text);
        if (! file.existsAsFile())
        {
            // Built as (errno 2, message, filename), so the FileNotFoundError exposes errno,
            // strerror and filename attributes like one raised by the OS.
            PyErr_SetObject (PyExc_FileNotFoundError,
                             py::make_tuple (2, "no such preset file", utf8 (file.getFullPathName())).ptr());
            throw py::error_already_set();
        }

        std::lock_guard<std::mutex> lock (mutex);
        if (! engine.loadPresetFile (file))
            throw py::value_error (utf8 (PresetFile::invalidPresetMessage (file))
                                   + " (not readable, not XML, or not a Vornix preset); nothing was changed");
        return;
    }

    std::lock_guard<std::mutex> lock (mutex);
    // The error message lists every built-in preset name, separated by commas.
    if (! engine.loadFactoryPreset (text))
        throw py::value_error ("unknown preset '" + utf8 (text) + "': name a built-in preset ("
                               + utf8 (juce::StringArray (FactoryPresets::names().data(), FactoryPresets::count).joinIntoString (", "))
                               + ") or a .vornix file");
}

py::bytes PythonVornix::getState()
{
    std::lock_guard<std::mutex> lock (mutex);
    const auto chunk = engine.getState();
    return py::bytes (static_cast<const char*> (chunk.getData()), chunk.getSize());
}

void PythonVornix::setState (const py::object& chunk)
{
    // Any object supporting the buffer protocol, such as bytes, bytearray or memoryview, is
    // accepted, except NumPy arrays.
    if (! PyObject_CheckBuffer (chunk.ptr()) || py::isinstance<py::array>(chunk))
        throw py::type_error ("state must be bytes, got " + typeName (chunk));

    // The reference is stolen because PyBytes_FromObject returns a new one. The string_view below
    // points into this object, which stays alive until the function returns.
    const auto bytes = py::reinterpret_steal<py::bytes> (PyBytes_FromObject (chunk.ptr()));
    if (! bytes)
        throw py::error_already_set();

    const std::string_view data = bytes;
    std::lock_guard<std::mutex> lock (mutex);
    if (! engine.setState (data.data(), data.size()))
        throw py::value_error ("the bytes are not a Vornix state chunk; nothing was changed");
}

py::object PythonVornix::getTempo()
{
    const auto tempo = engine.getTempo();
    return tempo ? py::object (py::float_ (*tempo)) : py::object (py::none());
}

void PythonVornix::setTempo (const py::object& tempo)
{
    const auto bpm = tempoFrom (tempo);
    std::lock_guard<std::mutex> lock (mutex);
    // Only the tempo changes; the current time signature is passed back unchanged.
    engine.setTransport (bpm, engine.getTimeSignature());
}

py::object PythonVornix::getTimeSignature()
{
    const auto signature = engine.getTimeSignature();
    return signature ? py::object (py::make_tuple (signature->numerator, signature->denominator)) : py::object (py::none());
}

void PythonVornix::setTimeSignature (const py::object& signature)
{
    const auto parsed = signatureFrom (signature);
    std::lock_guard<std::mutex> lock (mutex);
    // Only the signature changes; the current tempo is passed back unchanged.
    engine.setTransport (engine.getTempo(), parsed);
}

py::str PythonVornix::toString() const
{
    return py::str ("Vornix(sample_rate={}, channels={}, block_size={})").format (getSampleRate(), getNumChannels(), getBlockSize());
}

} // namespace vornix
