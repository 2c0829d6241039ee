/*
 * Builds two looping pieces from text patterns and chord lists. Melodies and chords are parsed
 * into notes, bass and arpeggio notes are worked out from the chords, and all parts are played
 * into a Song on one grid of steps. Song::loop then returns the finished signal at the shared
 * peak. Melody, chords and drum patterns must cover the same number of bars, or the parts drift
 * apart.
 */
#include "Music.h"

#include "Sequencer.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Sequencer::Chord;
using Sequencer::Note;
using Sequencer::PulseVoice;

// -7.5 dB is a factor of about 0.42, 6.3 dB below the -1.2 dB peak of the louder effects.
const double MUSIC_PEAK = std::pow(10.0, -7.5 / 20.0);

std::string repeatBars(const std::string& bar, int count)
{
    std::string pattern;
    for (int i = 0; i < count; ++i)
    {
        pattern += bar;
    }
    return pattern;
}

// One bass figure per bar, written as offsets from the chord's root.
std::vector<Note> bassLine(const std::vector<Chord>& chords, const std::vector<std::pair<int, int>>& figure,
                           int stepsPerBar, int lowestRoot)
{
    // The root is moved into the octave that starts at lowestRoot; adding 12 before the remainder
    // keeps it from going negative. With lowestRoot 38, a chord root of 0 gives 38 + (0 - 2 + 12)
    // % 12 = 48.
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < chords.size(); ++bar)
    {
        const int root = lowestRoot + (chords[bar].root - lowestRoot % 12 + 12) % 12;
        // Each bar restarts from its own first step, so the figure's lengths should add up to
        // stepsPerBar: a longer figure would overlap the next bar and a shorter one would leave a
        // gap.
        int step = static_cast<int>(bar) * stepsPerBar;
        for (const auto& [offset, length] : figure)
        {
            notes.push_back({step, length, root + offset});
            step += length;
        }
    }
    return notes;
}

// Broken chords: the chord tones and the octave in the given order, one every `every` steps.
std::vector<Note> arpeggio(const std::vector<Chord>& chords, int firstBar, int bars, const std::vector<int>& order,
                           int every, int stepsPerBar, int octave)
{
    std::vector<Note> notes;
    for (int bar = firstBar; bar < firstBar + bars; ++bar)
    {
        std::vector<int> tones = Sequencer::chordTones(chords[bar], octave);
        // The added octave is the last tone, index 3 for a three-note chord, which is the highest
        // index the orders below use.
        tones.push_back(tones[0] + 12);
        for (int i = 0; i * every < stepsPerBar; ++i)
        {
            // The order wraps when a bar has more notes than it has entries: 16 notes with an
            // order of four run through it four times.
            notes.push_back({bar * stepsPerBar + i * every, every, tones[order[i % order.size()]]});
        }
    }
    return notes;
}

// The hook: a syncopated climb and fall over i–VI–III–VII.
const char* const RUN_VERSE =
    "B4:3 E5:3 G5:2 F#5:2 E5:2 D5:2 E5:2 | C5:3 E5:3 G5:2 B5:4 A5:2 G5:2 | B5:3 A5:3 G5:2 D5:4 G5:2 A5:2 |"
    "F#5:6 E5:2 D5:4 -:4 | B4:3 E5:3 G5:2 F#5:2 E5:2 D5:2 E5:2 | C5:3 E5:3 G5:2 C6:4 B5:2 A5:2 |"
    "B5:3 D6:3 B5:2 A5:2 G5:2 A5:2 B5:2 | A5:6 F#5:2 D5:4 F#5:4 |";
// Lengths are in sixteenths and each bar adds up to 16, as in 4 + 2 + 2 + 4 + 4.
const char* const RUN_CHORUS =
    "E6:4 C6:2 A5:2 C6:4 E6:4 | D6:4 B5:2 G5:2 B5:4 E5:4 | C6:4 G5:2 E5:2 G5:4 C6:4 | D#6:6 B5:2 F#5:4 A5:4 |"
    "E6:4 C6:2 A5:2 C6:2 E6:2 A6:4 | G6:4 F#6:2 E6:2 B5:4 G5:4 | A5:2 B5:2 C6:4 E6:4 G6:4 | F#6:8 D#6:4 B5:4 |";
const char* const RUN_BRIDGE =
    "G5:8 E5:8 | F#5:8 A5:8 | B5:12 -:4 | -:8 B4:2 E5:2 G5:2 B5:2 | C6:8 G5:8 | A5:8 D6:8 | D#6:8 B5:8 |"
    "F#5:4 A5:4 B5:4 D#6:4";
// One chord per bar, eight for each section of the melody: verse, chorus, verse, bridge. The
// closing B leads back to the E minor of bar one when the piece loops.
const char* const RUN_CHORDS =
    "Em C G D Em C G D  Am Em C B Am Em C B  Em C G D Em C G D  C D Em Em C D B B";

// Drums for eight bars: seven of the groove, then a fill.
std::string eightBars(const std::string& groove, const std::string& fill)
{
    return repeatBars(groove, 7) + fill;
}

// Here a step is an eighth note, so each of the 16 bars adds up to 8.
const char* const MENU_TUNE =
    "-:2 E5:2 A5:4 | C6:4 A5:2 F5:2 | G5:6 E5:2 | D5:8 | -:2 E5:2 A5:3 B5:1 | C6:3 D6:1 C6:2 A5:2 |"
    "F5:4 A5:2 D6:2 | B5:6 G#5:2 | A5:6 C6:2 | B5:4 D6:2 B5:2 | C6:6 B5:2 | A5:8 | -:2 D5:2 F5:2 A5:2 |"
    "G5:4 B5:4 | A5:4 C6:2 A5:2 | G#5:4 B5:4";
const char* const MENU_CHORDS = "Am F C G Am F Dm E  F G Am Am Dm Em F E";
}

namespace Music
{
Synth::Signal run()
{
    const int stepsPerBar = 16;
    const int bars = 32;
    // A step lasts 60 / 150 / 4 = 0.1 s, and 32 bars of 16 steps make 512 steps.
    Sequencer::Song song(60.0 / 150.0 / 4.0, bars * stepsPerBar);
    const std::vector<Chord> chords = Sequencer::parseChords(RUN_CHORDS);

    const std::string melody = std::string(RUN_VERSE) + RUN_CHORUS + RUN_VERSE + RUN_BRIDGE;
    song.playPulse(Sequencer::parseMelody(melody, stepsPerBar), PulseVoice{0.25, 0.004, 0.12, 0.6, 0.05, 0.25, 0.36, 0.0});
    // An echo of the lead a sixteenth later and an octave down thickens it, as two chip channels would.
    std::vector<Note> shadow = Sequencer::parseMelody(melody, stepsPerBar);
    for (Note& note : shadow)
    {
        note.step += 1;
        note.midi -= 12;
    }
    song.playPulse(shadow, PulseVoice{0.125, 0.004, 0.1, 0.4, 0.04, 0.0, 0.10, -0.35});

    song.playBass(bassLine(chords, {{0, 2}, {12, 2}, {0, 2}, {12, 2}, {0, 2}, {12, 2}, {7, 2}, {12, 2}}, stepsPerBar, 36),
                  0.36);
    const PulseVoice arp{0.125, 0.002, 0.06, 0.3, 0.03, 0.0, 0.12, 0.4};
    // The arpeggio enters at bar 16, so the second verse sounds fuller than the first.
    song.playPulse(arpeggio(chords, 16, 16, {0, 1, 2, 3}, 1, stepsPerBar, 5), arp);

    const std::string groove = eightBars("x.....x.x.....x.", "x.....x.x.......");
    const std::string halfTime = eightBars("x.........x.....", "x.........x.x.x.");
    // Three eight-bar grooves and one half-time section fill the 32 bars. In the half-time bars
    // the snare moves from steps 4 and 12 to step 8 alone.
    song.playKick(groove + groove + groove + halfTime, 0.55);
    song.playSnare(eightBars("....x.......x...", "....x.......xgxx") + eightBars("....x.......x..g", "....x...x.x.xxxx") +
                       eightBars("....x.......x...", "....x.......xgxx") + eightBars("........x.......", "....x...x.x.xxxx"),
                   0.32);
    song.playHat(repeatBars("x.x.x.x.x.x.x.xo", 24) + repeatBars("x.gxx.gxx.gxx.gx", 8), 0.22, 0.25);
    return song.loop(MUSIC_PEAK);
}

Synth::Signal menu()
{
    const int stepsPerBar = 8;
    const int bars = 16;
    Sequencer::Song song(60.0 / 90.0 / 2.0, bars * stepsPerBar);
    const std::vector<Chord> chords = Sequencer::parseChords(MENU_CHORDS);

    const PulseVoice lead{0.5, 0.02, 0.4, 0.55, 0.25, 0.3, 0.28, 0.0};
    const std::vector<Note> tune = Sequencer::parseMelody(MENU_TUNE, stepsPerBar);
    // The lead is also played into a Song of its own so that the echo is made from it alone,
    // without bass, harp or drums. Both Songs need the same step length and step count to stay
    // aligned.
    Sequencer::Song leadPart(60.0 / 90.0 / 2.0, bars * stepsPerBar);
    leadPart.playPulse(tune, lead);
    song.playPulse(tune, lead);
    song.addEcho(leadPart, 0.5, 0.35, 3);

    song.playBass(bassLine(chords, {{0, 4}, {7, 2}, {12, 2}}, stepsPerBar, 38), 0.3);
    const PulseVoice harp{0.125, 0.003, 0.25, 0.0, 0.2, 0.0, 0.1, -0.3};
    // Four notes a bar for the first eight bars, then eight a bar, so the harp doubles its pace
    // halfway through.
    song.playPulse(arpeggio(chords, 0, 8, {0, 2, 3, 2}, 2, stepsPerBar, 4), harp);
    song.playPulse(arpeggio(chords, 8, 8, {0, 1, 2, 3, 2, 1, 0, 2}, 1, stepsPerBar, 4), harp);

    song.playKick(repeatBars("x.....x.", 16), 0.4);
    song.playSnare(repeatBars("....g...", 15) + "....g.gg", 0.3);
    song.playHat(repeatBars("..x...x.", 16), 0.12, 0.3);
    return song.loop(MUSIC_PEAK);
}
}
