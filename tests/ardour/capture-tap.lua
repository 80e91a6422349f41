ardour {
	["type"]    = "dsp",
	name        = "Pelmora Test Capture",
	category    = "Utility",
	license     = "MIT",
	author      = "TWK Pelmora tests",
	description = [[Copies the stereo signal passing through it into shared memory while armed,
with the transport position and state of every block, for a test to read.]]
}

-- Shared memory, 32-bit cells: a header of eight integers, then for every block
-- captured three integers (capture frame, transport sample, rolling 0/1), then
-- the left and the right channel as planar floats. The session script arms a
-- capture by clearing the counters and setting `armed`; the tap stops by itself
-- when the audio or the block list is full.
local header = 8
local maxBlocks = 8192
local capacity = 48000 * 30 -- frames of audio per capture

local armed, framesWritten, blocksWritten, overflowed = 1, 2, 3, 4

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	local shm = self:shmem ()
	shm:allocate (header + 3 * maxBlocks + 2 * capacity)
	shm:clear ()
	local ints = shm:to_int (0):array ()
	ints[5] = header
	ints[6] = maxBlocks
	ints[7] = capacity
	ints[8] = rate
end

function dsp_run (ins, outs, n_samples)
	for c = 1, 2 do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
	end

	local shm = self:shmem ()
	local ints = shm:to_int (0):array ()
	if ints[armed] == 0 then
		return
	end

	local frame = ints[framesWritten]
	local block = ints[blocksWritten]
	if frame + n_samples > capacity or block >= maxBlocks then
		ints[overflowed] = 1
		ints[armed] = 0
		return
	end

	local entry = header + 3 * block
	ints[entry + 1] = frame
	ints[entry + 2] = Session:transport_sample ()
	ints[entry + 3] = Session:transport_rolling () and 1 or 0

	local audio = header + 3 * maxBlocks
	ARDOUR.DSP.copy_vector (shm:to_float (audio + frame), outs[1], n_samples)
	ARDOUR.DSP.copy_vector (shm:to_float (audio + capacity + frame), outs[2], n_samples)

	ints[blocksWritten] = block + 1
	ints[framesWritten] = frame + n_samples
end
