-- Builds or checks an Ardour session for ardour-test.sh, run by ardour7-lua.
--
--   ardour7-lua ardour-session.lua make  DIR NAME FORMAT [SETTING ...]
--   ardour7-lua ardour-session.lua check DIR NAME FORMAT [SETTING ...]
--
-- make: a new session on the dummy backend with one stereo audio bus routed to
-- the master: the mda TestTone generator, then Vornix as FORMAT (vst3, lv2, or
-- none for the generator alone); applies the settings and saves.
-- check: reopens the saved session, fails unless the host reads every setting
-- back (VST3), and saves it again from the restored plug-in.
--
-- A SETTING is KEY=VALUE in the host's own terms: for the VST3 the parameter's
-- index and its normalised value (Ardour hands VST3 values over as 0..1), for
-- the LV2 the parameter's ID and its plain value (a patch property).

local vst3Uid = "ABCDEF019182FAEB4B73747256726E78"
local lv2Uri = "https://vornix.kestrune.org/plugins/vornix"
local generatorUri = "http://drobilla.net/plugins/mda/TestTone"
-- TestTone's mode port: this position selects its swept sine, the same on every run.
local generatorMode = 0.9

local command, dir, name, format = arg[1], arg[2], arg[3], arg[4]
assert(command == "make" or command == "check", "usage: make|check DIR NAME FORMAT [KEY=VALUE ...]")
assert(format == "vst3" or format == "lv2" or format == "none", "FORMAT is vst3, lv2 or none")

local settings = {}
for i = 5, #arg do
    local key, value = string.match(arg[i], "^([^=]+)=(.+)$")
    assert(key, "bad setting " .. arg[i])
    settings[#settings + 1] = { key = key, value = tonumber(value) }
end

-- The dummy backend is built into Debian's Ardour but hidden unless asked for.
ARDOUR.config():set_hide_dummy_backend(false)
assert(AudioEngine:set_backend("None (Dummy)", "", ""), "no dummy backend")

local function fail(message)
    print("FAIL: " .. message)
    close_session()
    os.exit(1)
end

-- The control a setting addresses, or nil.
local function controlFor(proc, key)
    if format == "vst3" then
        local index = tonumber(key)
        local parameter = Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, index)
        return proc:to_automatable():automation_control(parameter, false)
    end

    local wanted = "property-" .. lv2Uri .. ":" .. key
    for parameter in proc:to_automatable():all_automatable_params():iter() do
        local control = proc:to_automatable():automation_control(parameter, false)
        if not control:isnil() and control:name() == wanted then
            return control
        end
    end
    return nil
end

local function vornixOf(route)
    local proc = route:nth_plugin(1)
    if proc:isnil() then
        return nil
    end
    return proc
end

if command == "make" then
    assert(create_session(dir, name, 48000), "could not create the session")

    local bus = Session:new_audio_route(0, 2, nil, 1, "Bus", ARDOUR.PresentationInfo.Flag.AudioBus, -1):front()
    local master = Session:master_out():input()
    for channel = 0, 1 do
        bus:output():audio(channel):connect(master:audio(channel):name())
    end

    local generator = ARDOUR.LuaAPI.new_plugin(Session, generatorUri, ARDOUR.PluginType.LV2, "")
    if generator:isnil() then
        fail("the generator " .. generatorUri .. " is not installed (Debian mda-lv2)")
    end
    bus:add_processor_by_index(generator, 0, nil, true)
    assert(ARDOUR.LuaAPI.set_processor_param(generator, 0, generatorMode))

    if format ~= "none" then
        local vornix = format == "vst3"
            and ARDOUR.LuaAPI.new_plugin(Session, vst3Uid, ARDOUR.PluginType.VST3, "")
            or ARDOUR.LuaAPI.new_plugin(Session, lv2Uri, ARDOUR.PluginType.LV2, "")
        if vornix:isnil() then
            fail("Ardour did not find Vornix as " .. format)
        end
        bus:add_processor_by_index(vornix, 1, nil, true)

        for _, setting in ipairs(settings) do
            local control = controlFor(vornix, setting.key)
            if control == nil or control:isnil() then
                fail("no control for " .. setting.key)
            end
            control:set_value(setting.value, PBD.GroupControlDisposition.NoGroup)
        end

        -- LV2 properties travel to the plug-in as messages, VST3 values in the
        -- queue of the next process cycles; the state saved below must already
        -- hold them, also on a loaded machine where a cycle can come late.
        assert(ARDOUR.LuaAPI.wait_for_process_callback(16, 8000), "the engine is not running")
    end

    Session:save_state("", false, false, false, false, false)
    close_session()
    os.exit(0)
end

assert(load_session(dir, name), "could not reopen the session")
assert(ARDOUR.LuaAPI.wait_for_process_callback(4, 2000), "the engine is not running")

local bus = nil
for route in Session:get_routes():iter() do
    if not route:is_master() and not route:is_monitor() then
        bus = route
    end
end
if bus == nil then
    fail("the bus is gone")
end

local vornix = vornixOf(bus)
if vornix == nil then
    fail("Vornix is gone from the bus")
end

-- Ardour 7.3 keeps no host-side copy of an LV2 plug-in's patch properties
-- across a reopen (its controls read 0 until touched), so only the VST3's
-- values can be read back here; both formats prove their state by sound when
-- the session saved below is exported again.
local failures = 0
if format == "vst3" then
    for _, setting in ipairs(settings) do
        local control = controlFor(vornix, setting.key)
        local value = control and not control:isnil() and control:get_value()
        if not value or math.abs(value - setting.value) > 1e-6 then
            print(string.format("FAIL: parameter %s reads %s after reopening, saved as %s", setting.key, tostring(value), setting.value))
            failures = failures + 1
        else
            print(string.format("parameter %s = %.6f restored", setting.key, value))
        end
    end
end

-- Saving again stores the state the plug-in holds after the restore.
Session:save_state("", false, false, false, false, false)
close_session()
os.exit(failures == 0 and 0 or 1)
