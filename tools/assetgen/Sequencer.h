#pragma once

#include "Synth.h"

#include <string>
#include <vector>

// Turns written-out parts into a stereo loop: notes are placed on a grid of steps, rendered with their
// release tails, and whatever rings past the end of the loop is folded back onto its start, so that the
// loop plays on without a gap or a click.
namespace Sequencer
{
struct Note
{
    int step;
    int length;
    int midi;
};

// Reads notes such as "E5:3 -:2 F#5:4 | ..." (pitch, then length in steps; "-" rests). Bars are separated
// by "|"; a bar whose lengths do not add up to stepsPerBar throws std::invalid_argument.
std::vector<Note> parseMelody(const std::string& text, int stepsPerBar);

struct Chord
{
    int root;   // pitch class, 0 = C
    bool minor;
};

// Reads chord names such as "Em C G D#" into one chord per bar.
std::vector<Chord> parseChords(const std::string& text);
// The chord tones (root, third, fifth) of a chord, the root on the given MIDI octave (4 = middle C's).
std::vector<int> chordTones(const Chord& chord, int octave);

struct PulseVoice
{
    double duty;
    double attack;   // seconds to full level
    double decay;    // time constant of the fall to the sustain level
    double sustain;  // level held while the note is on
    double release;  // seconds to fade out after the note ends
    double vibrato;  // depth in semitones, reached after a short delay
    double gain;
    double pan;      // -1 left … 1 right
};

class Song
{
public:
    Song(double stepSeconds, int steps);

    void playPulse(const std::vector<Note>& notes, const PulseVoice& voice);
    void playBass(const std::vector<Note>& notes, double gain);
    // One character per step: 'x' a hit, 'o' an open hat, 'g' a quiet ghost note, anything else silence.
    void playKick(const std::string& pattern, double gain);
    void playSnare(const std::string& pattern, double gain);
    void playHat(const std::string& pattern, double gain, double pan);
    // Repeats of a part, delayed and bouncing between the two sides, wrapping round the loop.
    void addEcho(const Song& part, double delaySeconds, double feedback, int repeats);

    // The loop, left and right samples interleaved, with everything that rang past its end folded back onto
    // its start and its peak set to `peak`.
    Synth::Signal loop(double peak) const;

private:
    double stepSeconds;
    std::size_t loopLength;
    Synth::Signal left;
    Synth::Signal right;

    std::size_t sampleAt(int step) const;
    template <typename Oscillator, typename Tone>
    void playNotes(const std::vector<Note>& notes, const PulseVoice& voice, double heldFraction, Tone tone);
    void add(std::size_t at, double value, double pan);
    void foldInto(Synth::Signal& loopLeft, Synth::Signal& loopRight) const;
};
}
