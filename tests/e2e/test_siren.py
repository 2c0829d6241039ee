"""The ice spike's siren in a seeded run left alone: it loops while the warning shows and stops
when the spike comes into the window, well before the run ends."""

import numpy as np

import harness
import screens
import sound
from harness import SAMPLE_RATE, Sandbox
from test_hazards import quit_after_the_death_sound, start_run

# Found with find_seed: no obstacle, snowball or snow before the runner, left alone, falls on tick
# 924; an ice spike is announced on tick 301 and comes into the window on tick 823.
SEED = 1700000696
DEATH_TICK = 924
SPIKE_TICK = 301
SPIKE_IN_TICK = 823
TICKS_PER_SECOND = 60
# A sound played late by a busy machine, and the stop of a looping sample, take this long at most.
SLACK = 0.4
# The run lasts about fifteen seconds.
RUN_TIMEOUT = 60


def heard_windows(recording, siren, begin, end, window=0.1, threshold=0.4):
    """For each window of the recording from `begin` to `end` that the sound server filled without a
    gap: whether the looping siren is heard in it, at whatever point of its loop."""
    n = int(window * SAMPLE_RATE)
    looped = np.concatenate((siren, siren[:n]))
    filled = ~sound.gaps(recording)
    return [float(np.max(sound.correlation(looped, recording[at:at + n]))) > threshold
            for at in range(begin, end - n, n) if filled[at:at + n].all()]


def ticks_to_samples(ticks):
    return int(ticks / TICKS_PER_SECOND * SAMPLE_RATE)


def main():
    args = harness.parse_arguments()
    harness.confirm_seed(args, SEED, death_tick=DEATH_TICK, spike_tick=SPIKE_TICK, spike_in_tick=SPIKE_IN_TICK,
                         obstacle_tick=-1, snowball_tick=-1, snow_tick=-1)
    with Sandbox(args, seed=SEED, name="siren") as sandbox:
        start_run(sandbox, args.root)
        quit_after_the_death_sound(sandbox, args.root, timeout=RUN_TIMEOUT)
        status = sandbox.wait_exit()
        recording = sandbox.recording()

        def siren_stops_when_the_spike_comes_in():
            siren = sound.read_sound(args.root + "/audio/nuclearwarning.wav")
            death = sound.read_sound(args.root + "/audio/xdeath.wav")
            death_start = sound.find_start(recording, death)
            screens.require(death_start is not None, "the recording has no death sound")
            slack = int(SLACK * SAMPLE_RATE)
            # The siren is looked for where the run announced the spike, so that the music
            # before cannot pass for it.
            announced = death_start - ticks_to_samples(DEATH_TICK - SPIKE_TICK) - sound.gap_length(
                recording, 0, death_start) - slack
            siren_start = sound.find_start(recording, siren, max(0, announced), threshold=0.4)
            screens.require(siren_start is not None and siren_start < death_start,
                            "the recording has no siren before the death sound")
            # Gaps from a mixer that fell behind only lengthen the recording: the spike came in
            # no later than this before the death sound, and no earlier than this after the siren.
            came_in = death_start - ticks_to_samples(DEATH_TICK - SPIKE_IN_TICK)
            warned_until = siren_start + ticks_to_samples(SPIKE_IN_TICK - SPIKE_TICK)
            print("   siren from %.2f s, spike in the window by %.2f s, death sound from %.2f s"
                  % (sound.seconds(siren_start), sound.seconds(came_in), sound.seconds(death_start)))
            warning = heard_windows(recording, siren, siren_start, min(warned_until - slack, came_in))
            screens.require(sum(warning) >= len(warning) / 2, "the siren does not loop while the warning shows: "
                            "heard in %d of %d windows" % (sum(warning), len(warning)))
            after = heard_windows(recording, siren, came_in + slack, death_start)
            screens.require(after, "no time to listen between the spike's coming in and the death")
            screens.require(not any(after), "the siren goes on after the spike has come into the window: "
                            "heard in %d of %d windows" % (sum(after), len(after)))

        def quits_cleanly():
            screens.require(status == 0, "the game exited with status %d" % status)
            output = sandbox.output()
            screens.require(output == "", "the game printed %r" % output)

        harness.run_checks([siren_stops_when_the_spike_comes_in, quits_cleanly])


if __name__ == "__main__":
    main()
