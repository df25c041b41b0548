// The `vornix` Python module: the real processor on NumPy arrays.
#include "PythonVornix.h"

#include "state/FactoryPresets.h"
#include "state/ParameterTable.h"

namespace py = pybind11;
using vornix::PythonVornix;

namespace
{
    // The one-call form: state, then preset, then parameters, the order the renderer applies them.
    py::array_t<float> render (const py::array& input, double sampleRate, const py::object& preset, const py::object& state,
                               int blockSize, double tail, const py::object& tempo, const py::object& timeSignature,
                               const py::kwargs& parameters)
    {
        // The channel count comes from the array, so a transposed one must not pass for 44100 channels.
        if (input.ndim() != 2 || input.shape (0) < 1 || input.shape (0) > 2)
            throw py::value_error ("samples must be shaped (channels, samples) with 1 or 2 channels, got an array of shape "
                                   + std::string (py::str (input.attr ("shape"))));

        // The first dimension was checked just above to be 1 or 2, so the cast and the channel
        // count hold.
        PythonVornix processor (sampleRate, (int) input.shape (0), blockSize, tempo, timeSignature);

        // A state chunk replaces every parameter, so it must come first; applied after the preset
        // or the keywords, it would wipe them out.
        if (! state.is_none())
            processor.setState (state);

        // The preset overrides whatever values from the state it sets, and the keywords below
        // override both.
        if (! preset.is_none())
            processor.loadPreset (preset);

        for (const auto& [name, value] : parameters)
        {
            const auto id = name.cast<std::string>();
            // The instance is local, so an unknown keyword raised midway leaves nothing changed
            // behind; the error mirrors Python's own for an unexpected keyword.
            if (vornix::ParameterTable::find (id.c_str()) == nullptr)
                throw py::type_error ("render() got an unknown parameter '" + id + "' (Vornix.parameters lists the IDs)");

            // The kwargs entry is a borrowed handle; borrowing takes a new reference for the
            // object passed on.
            processor.setParameter (id, py::reinterpret_borrow<py::object> (value));
        }

        // `reset=True` starts the one-off render with empty delays and the transport at 0, with
        // `tail` seconds appended.
        return processor.process (input, tail, true);
    }
} // namespace

// Module entry point, run when Python imports `vornix`.
PYBIND11_MODULE (vornix, module)
{
    // The processor's analyser starts a timer, which needs the framework's message
    // machinery. It stays up for the life of the interpreter: instances may outlive the module.
    juce::initialiseJuce_GUI();

    module.doc() = "The Vornix multi-stage distortion processor on NumPy arrays shaped (channels, samples).";
    module.attr ("__version__") = VORNIX_VERSION;
    py::list presets;
    for (const auto* name : vornix::FactoryPresets::names())
        presets.append (name);
    // A tuple, so Python code cannot change the list of preset names.
    module.attr ("PRESETS") = py::tuple (presets);

    // `PyErr_NewExceptionWithDoc` returns a new reference, which the object steals. The category
    // derives from UserWarning, so ordinary warning filters for UserWarning also catch it.
    auto clampWarning = py::reinterpret_steal<py::object> (PyErr_NewExceptionWithDoc (
        "vornix.ParameterWarning", "A parameter value outside its range was clamped to the range.", PyExc_UserWarning, nullptr));
    module.attr ("ParameterWarning") = clampWarning;
    // The released reference moves to the static handle and is never dropped, so the category
    // outlives the module; the module attribute keeps a reference of its own.
    PythonVornix::setClampWarning (clampWarning.release());

    // Everything after `sample_rate` is keyword-only, so channels and block size cannot be mixed
    // up by position.
    py::class_<PythonVornix> (module, "Vornix",
                              "One instance of the processor. Every parameter ID is an attribute in its raw units "
                              "(see `parameters`); values outside the range are clamped with a ParameterWarning.")
        .def (py::init<double, int, int, const py::object&, const py::object&>(), py::arg ("sample_rate"), py::kw_only(),
              py::arg ("channels") = 2, py::arg ("block_size") = 512, py::arg ("tempo") = py::none(),
              py::arg ("time_signature") = py::none())
        .def ("process", &PythonVornix::process, py::arg ("samples"), py::kw_only(), py::arg ("tail") = 0.0, py::arg ("reset") = true,
              "Processes (channels, samples) float32 or float64 audio and returns float32 of the same shape, longer by "
              "`tail` seconds of the effect ringing out. reset=True starts afresh (delays empty, transport at 0); "
              "reset=False continues the stream of the previous call. Streamed in chunks of whole blocks (the last "
              "may be short), the output equals one call's; other chunk lengths move the block starts, as a host's would.")
        .def ("load_preset", &PythonVornix::loadPreset, py::arg ("preset"),
              "Applies a built-in preset by name (see vornix.PRESETS) or a .vornix preset file.")
        .def_property_readonly ("parameters", &PythonVornix::getParameters,
                                "dict: parameter ID -> (name, minimum, maximum, default, current value), in host order.")
        .def_property ("state", &PythonVornix::getState, &PythonVornix::setState,
                       "The state chunk a host stores, as bytes; assigning one restores it.")
        .def_property ("tempo", &PythonVornix::getTempo, &PythonVornix::setTempo,
                       "Beats per minute for tempo-synced LFOs, or None for no transport.")
        .def_property ("time_signature", &PythonVornix::getTimeSignature, &PythonVornix::setTimeSignature,
                       "(numerator, denominator) for tempo-synced LFOs, or None.")
        .def_property_readonly ("sample_rate", &PythonVornix::getSampleRate)
        .def_property_readonly ("channels", &PythonVornix::getNumChannels)
        .def_property_readonly ("block_size", &PythonVornix::getBlockSize)
        .def ("__getattr__", &PythonVornix::getAttribute)
        .def ("__setattr__", [] (py::object self, const std::string& name, const py::object& value)
              {
                  // The Python object is passed along so that names which are not parameter IDs
                  // can fall back to the instance's ordinary attributes.
                  self.cast<PythonVornix&>().setAttribute (self, name, value);
              })
        .def ("__repr__", &PythonVornix::toString);

    // Defaults match the class: a block size of 512, no tail, and no tempo or time signature.
    module.def ("render", &render, py::arg ("samples"), py::arg ("sample_rate"), py::kw_only(), py::arg ("preset") = py::none(),
                py::arg ("state") = py::none(), py::arg ("block_size") = 512, py::arg ("tail") = 0.0,
                py::arg ("tempo") = py::none(), py::arg ("time_signature") = py::none(),
                "Renders (channels, samples) audio through a new instance in one call: `state`, then `preset`, then the "
                "parameters given as keywords (raw units) are applied, as the renderer applies them.");
}
