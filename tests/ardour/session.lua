-- Plays the plug-in in Ardour as a user would, headless (ardour7-lua, Dummy backend):
-- a new 48 kHz session, a MIDI track with the plug-in as its instrument, the
-- transport rolled for each take from its bar at its tempo and left stopped, a
-- parameter change saved with the session and read back after reopening it. What Ardour shows
-- and plays is written into the output folder for the checks to judge:
--   parameters.txt   the plug-in's input controls as Ardour lists them
--   <take>.wav       the master bus while the take was captured (32-bit float)
--   <take>.blocks    Ardour's output latency, then one line per captured block:
--                    capture frame, transport sample, rolling (1) or stopped (0)
--   idle.wav/.blocks the master bus before the transport ever rolled
--   changed.txt      the controls once the script changed a few of them
--   reopened.txt     the controls after the session was saved, closed and reopened
-- Usage: ardour7-lua session.lua <output folder> <VST3|LV2> <plug-in name or URI> <take>...
-- where a take is name:tempo:bar, e.g. bar3-128bpm:128:3 (rolled at 128 BPM from bar 3).

local usage = "usage: session.lua <output folder> <VST3|LV2> <plug-in name or URI> <name:tempo:bar>..."
local out, format, identifier = arg[1], arg[2], arg[3]
assert (out and format and identifier and arg[4], usage)

local takes = {}
for i = 4, #arg do
	local name, bpm, bar = arg[i]:match ("^([^:]+):([%d.]+):(%d+)$")
	assert (name, usage)
	takes[#takes + 1] = { name = name, bpm = tonumber (bpm), bar = tonumber (bar) }
end

local rate = 48000
local sessionFolder = out .. "/session"
local sessionName = "pelmora"

-- The waits are measured in audio the capture has seen, so a slow machine only
-- makes the test take longer; a wait that sees nothing happen for this long fails.
local stallSeconds = 60

local idle, stoppedBefore, rolling, stoppedAfter = 1.0, 0.5, 4.0, 1.0
-- The long stop: a short roll, then long enough for every tail to die away.
local longStop = { name = "stopped", bpm = 100, bar = 1, roll = 1.5, after = 6.0 }

-- The parameter change saved with the session: a point of each control's range,
-- so the same plain value results whether the format shows plain or normalised
-- ranges (a number, a choice and a switch).
local changes = {
	{ name = "Swing", fraction = 0.4 },
	{ name = "Kick sound", fraction = 3 / 7 },
	{ name = "Hats on", fraction = 0 },
}

local function fail (message)
	error ("FAILED: " .. message, 0)
end

local function seconds ()
	return ARDOUR.LuaAPI.monotonic_time () / 1e6
end

-- The plug-in ---------------------------------------------------------------

local pluginTypes = { VST3 = ARDOUR.PluginType.VST3, LV2 = ARDOUR.PluginType.LV2 }
local pluginType = pluginTypes[format] or fail ("unknown format " .. format)

-- The plug-in Ardour found under the test's own home (a VST3 under ~/.vst3; an
-- LV2 by its URI, from ~/.lv2 first on the LV2 path), with the list of what it
-- found of that type otherwise.
local function findPlugin ()
	local home = os.getenv ("HOME")
	local found, seen = nil, {}
	for p in ARDOUR.LuaAPI.list_plugins ():iter () do
		if p.type == pluginType then
			seen[#seen + 1] = p.name .. " <" .. p.unique_id .. "> " .. p.path
			local ours = format == "LV2" or p.path:sub (1, #home) == home
			if ours and (p.name == identifier or p.unique_id == identifier) then
				found = found or p
			end
		end
	end
	if not found then
		fail (string.format ("Ardour does not find the %s plug-in %s in %s. The %s plug-ins it found:\n  %s",
			format, identifier, home, format, #seen > 0 and table.concat (seen, "\n  ") or "none"))
	end
	return found
end

local function addTrack ()
	local info = findPlugin ()
	print (string.format ("Plug-in: %s <%s> from %s", info.name, info.unique_id, info.path))

	local tracks = Session:new_midi_track (
		ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
		true, info, nil, nil, 1, "Pelmora", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	if tracks:size () ~= 1 then
		fail ("Ardour did not add the MIDI track")
	end
end

local function instrument ()
	for track in Session:get_tracks ():iter () do
		local processor = track:the_instrument ()
		if not processor:isnil () then
			return processor
		end
	end
	fail ("the MIDI track has no instrument: Ardour could not instantiate the plug-in")
end

-- The input controls in Ardour's order: n, port, name, lower, upper, default,
-- value, toggled, enumeration, integer step, scale point labels (a|b|c).
local function controls (processor)
	local plugin = processor:to_insert ():plugin (0)
	local list = {}
	local n = 0
	while true do
		local port, ok = plugin:nth_parameter (n, true)
		if not ok[2] then
			break
		end
		if plugin:parameter_is_input (port) and plugin:parameter_is_control (port) then
			local _, descriptor = plugin:get_parameter_descriptor (port, ARDOUR.ParameterDescriptor ())
			local d = descriptor[2]
			local points = {}
			if d.enumeration then
				local byValue = {}
				for label, value in pairs (ARDOUR.LuaAPI.desc_scale_points (d)) do
					byValue[#byValue + 1] = { value = value, label = label }
				end
				table.sort (byValue, function (a, b) return a.value < b.value end)
				for _, p in ipairs (byValue) do
					points[#points + 1] = p.label
				end
			end
			list[#list + 1] = {
				n = n, port = port, name = plugin:parameter_label (port),
				lower = d.lower, upper = d.upper, default = d.normal,
				value = ARDOUR.LuaAPI.get_processor_param (processor, n, true),
				toggled = d.toggled, enumeration = d.enumeration, integer = d.integer_step,
				points = points,
			}
		end
		n = n + 1
	end
	return list
end

local function writeControls (processor, path)
	local file = assert (io.open (path, "w"))
	for _, c in ipairs (controls (processor)) do
		file:write (string.format ("%d\t%d\t%s\t%.9g\t%.9g\t%.9g\t%.9g\t%d\t%d\t%d\t%s\n",
			c.n, c.port, c.name, c.lower, c.upper, c.default, c.value,
			c.toggled and 1 or 0, c.enumeration and 1 or 0, c.integer and 1 or 0, table.concat (c.points, "|")))
	end
	file:close ()
end

local function changeControls (processor)
	for _, change in ipairs (changes) do
		local found = false
		for _, c in ipairs (controls (processor)) do
			if c.name == change.name then
				local value = c.lower + change.fraction * (c.upper - c.lower)
				if not ARDOUR.LuaAPI.set_processor_param (processor, c.n, value) then
					fail ("Ardour refused to set " .. c.name)
				end
				found = true
			end
		end
		if not found then
			-- left to the checks of the saved controls, which say what is missing
			print ("Ardour shows no control named " .. change.name .. ": it stays unchanged")
		end
	end
end

-- Tempo and transport -------------------------------------------------------

local function setTempo (bpm)
	local map = Temporal.TempoMap.fetch_writable ()
	map:set_tempo (Temporal.Tempo (bpm, bpm, 4), Temporal.timepos_t (0))
	Temporal.TempoMap.update (map)
end

local function barStart (bar)
	local map = Temporal.TempoMap.read ()
	return map:sample_at_beats (map:quarters_at_bbt (Temporal.BBT_TIME (bar, 1, 0)))
end

-- Polls `done` until it holds. `progress`, if given, tells whether the wait
-- moves on: each new value it returns restarts the clock.
local function waitUntil (what, done, progress)
	local start, last = seconds (), progress and progress ()
	while not done () do
		local now = progress and progress ()
		if now ~= last then
			start, last = seconds (), now
		elseif seconds () - start > stallSeconds then
			fail (string.format ("waited %d s in vain for %s", stallSeconds, what))
		end
		sleep (0.02)
	end
end

local function locate (sample)
	Session:request_locate (sample, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
	waitUntil ("the locate to sample " .. sample, function ()
		return Session:transport_stopped () and Session:transport_sample () == sample
	end)
end

-- The capture tap on the master bus -----------------------------------------

local tap

local function addTap ()
	tap = ARDOUR.LuaAPI.new_luaproc (Session, "Pelmora Test Capture")
	if tap:isnil () then
		fail ("Ardour does not find the capture tap (Lua DSP 'Pelmora Test Capture' in its scripts folder)")
	end
	if Session:master_out ():add_processor_by_index (tap, 0, nil, true) ~= 0 then
		fail ("Ardour could not add the capture tap to the master bus")
	end
end

local function shm ()
	return tap:to_insert ():plugin (0):to_luaproc ():shmem ()
end

local function ints ()
	return shm ():to_int (0):array ()
end

local function framesCaptured ()
	return shm ():atomic_get_int (1)
end

local function arm ()
	local i = ints ()
	i[2], i[3], i[4] = 0, 0, 0
	shm ():atomic_set_int (0, 1)
end

-- Waits until the capture holds `frames` more than it held when called.
local function captureFor (seconds_, what)
	local target = framesCaptured () + math.floor (seconds_ * rate)
	waitUntil (what, function ()
		if ints ()[4] ~= 0 then
			fail ("the capture overflowed while waiting for " .. what)
		end
		return framesCaptured () >= target
	end, framesCaptured)
end

local function disarm ()
	shm ():atomic_set_int (0, 0)
	sleep (0.1) -- lets a block that is being captured finish
end

local function writeWav (path, left, right, frames)
	local file = assert (io.open (path, "wb"))
	local dataBytes = frames * 2 * 4
	file:write ("RIFF", string.pack ("<I4", 36 + dataBytes), "WAVE")
	file:write ("fmt ", string.pack ("<I4I2I2I4I4I2I2", 16, 3, 2, rate, rate * 8, 8, 32))
	file:write ("data", string.pack ("<I4", dataBytes))
	local chunk = {}
	for i = 1, frames do
		chunk[#chunk + 1] = string.pack ("<ff", left[i], right[i])
		if #chunk == 4096 or i == frames then
			file:write (table.concat (chunk))
			chunk = {}
		end
	end
	file:close ()
end

local function saveCapture (name)
	local i = ints ()
	local header, maxBlocks, capacity = i[5], i[6], i[7]
	local frames, blocks = i[2], i[3]
	local audio = header + 3 * maxBlocks
	writeWav (out .. "/" .. name .. ".wav", shm ():to_float (audio):array (), shm ():to_float (audio + capacity):array (), frames)

	local file = assert (io.open (out .. "/" .. name .. ".blocks", "w"))
	file:write (string.format ("latency %d\n", Session:master_out ():playback_latency (true)))
	for b = 0, blocks - 1 do
		local entry = header + 3 * b
		file:write (string.format ("%d %d %d\n", i[entry + 1], i[entry + 2], i[entry + 3]))
	end
	file:close ()
	print (string.format ("Captured %s: %d frames in %d blocks", name, frames, blocks))
end

-- Stopped at the take's bar, then rolling from there, then stopped again.
local function take (t, before, roll, after)
	setTempo (t.bpm)
	locate (barStart (t.bar))
	arm ()
	captureFor (before, t.name .. ": the stop before rolling")
	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	waitUntil (t.name .. ": the transport to roll", function () return Session:transport_rolling () end)
	captureFor (roll, t.name .. ": rolling")
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	waitUntil (t.name .. ": the transport to stop", function () return Session:transport_stopped () end)
	captureFor (after, t.name .. ": the stop after rolling")
	disarm ()
	saveCapture (t.name)
end

-- The session ---------------------------------------------------------------

print ("Session in " .. sessionFolder)
if not create_session (sessionFolder, sessionName, rate) then
	fail ("Ardour could not create a session in " .. sessionFolder)
end
print (string.format ("Engine: %s at %d Hz, %d samples a block",
	AudioEngine:current_backend_name (), Session:nominal_sample_rate (), Session:get_block_size ()))

addTrack ()
addTap ()
writeControls (instrument (), out .. "/parameters.txt")

arm ()
captureFor (idle, "the idle session")
disarm ()
saveCapture ("idle")

for _, t in ipairs (takes) do
	take (t, stoppedBefore, rolling, stoppedAfter)
end
take (longStop, stoppedBefore, longStop.roll, longStop.after)

changeControls (instrument ())
writeControls (instrument (), out .. "/changed.txt")
if Session:save_state ("", false, false, false, false, false) ~= 0 then
	fail ("Ardour could not save the session")
end
close_session ()

if not load_session (sessionFolder, sessionName) then
	fail ("Ardour could not reopen the saved session")
end
writeControls (instrument (), out .. "/reopened.txt")
close_session ()
print ("Ardour session done")
