/*
 * Text parts become notes counted in steps, and a Song turns those steps into samples, adding each
 * voice into left and right buffers that run past the loop's end. The play methods only add to the
 * buffers, so they can be called in any order. addEcho reads the other Song as it stands at that
 * moment, so that part has to be filled first. loop folds and scales a copy, leaving the Song as
 * it was.
 */
#include "Sequencer.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace
{
using Synth::SAMPLE_RATE;

// Room after the loop for the notes and echoes that are still ringing when it ends.
constexpr double TAIL_SECONDS = 3.0;

// Returns semitones above C and leaves `next` just after the accidental, where midiOf finds the
// octave and parseChords the 'm'. The result is not wrapped: "Cb" gives -1 and "B#" gives 12. An
// empty name makes at() throw std::out_of_range.
int pitchClass(const std::string& name, std::size_t& next)
{
    static const std::map<char, int> NATURALS = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    const auto found = NATURALS.find(name.at(0));
    if (found == NATURALS.end())
    {
        throw std::invalid_argument("not a note name: " + name);
    }
    int pitch = found->second;
    next = 1;
    if (next < name.size() && name[next] == '#')
    {
        ++pitch;
        ++next;
    }
    else if (next < name.size() && name[next] == 'b')
    {
        --pitch;
        ++next;
    }
    return pitch;
}

int midiOf(const std::string& name)
{
    std::size_t next = 0;
    const int pitch = pitchClass(name, next);
    const int octave = std::stoi(name.substr(next));
    // "E5" is 12 * 6 + 4 = 76. An unwrapped pitch crosses the octave by itself: "Cb4" is 60 - 1 =
    // 59, the same key as "B3".
    return 12 * (octave + 1) + pitch;
}

// Equal-power panning: pan -1 … 1 becomes an angle of 0 … 90 degrees, so the squares of the two
// gains add up to 1 and a sound keeps its loudness wherever it sits. In the centre both are about
// 0.707.
double panLeft(double pan)
{
    return std::cos((pan + 1.0) * Synth::TAU / 8.0);
}

double panRight(double pan)
{
    return std::sin((pan + 1.0) * Synth::TAU / 8.0);
}

// Attack, decay to the sustain level while the note is held, then a straight fade over the release.
double envelope(const Sequencer::PulseVoice& voice, double t, double held)
{
    auto level = [&voice](double at) {
        if (at < voice.attack)
        {
            return at / voice.attack;
        }
        return voice.sustain + (1.0 - voice.sustain) * std::exp(-(at - voice.attack) / voice.decay);
    };
    if (t < held)
    {
        return level(t);
    }
    // The fade starts from whatever level the note had reached, so there is no jump at t == held,
    // even when the note ends during its attack.
    return level(held) * std::max(0.0, 1.0 - (t - held) / voice.release);
}
}

namespace Sequencer
{
std::vector<Note> parseMelody(const std::string& text, int stepsPerBar)
{
    std::vector<Note> notes;
    std::string spaced;
    // The added bar puts the last bar through the same length check. The text must not end in "|"
    // itself, since that would count as a bar of 0 steps and throw.
    for (char c : text + "|")
    {
        spaced += c == '|' ? std::string(" | ") : std::string(1, c);
    }
    std::istringstream words(spaced);
    std::string word;
    int step = 0;
    int barStart = 0;
    while (words >> word)
    {
        if (word == "|")
        {
            if (step - barStart != stepsPerBar)
            {
                throw std::invalid_argument("a bar of " + std::to_string(step - barStart) + " steps before step " +
                                            std::to_string(step));
            }
            barStart = step;
            continue;
        }
        const std::size_t colon = word.find(':');
        const int length = std::stoi(word.substr(colon + 1));
        const std::string pitch = word.substr(0, colon);
        if (pitch != "-")
        {
            notes.push_back({step, length, midiOf(pitch)});
        }
        // Rests move the position too: in "E5:3 -:2 F#5:4" the notes start at steps 0 and 5.
        step += length;
    }
    return notes;
}

std::vector<Chord> parseChords(const std::string& text)
{
    std::vector<Chord> chords;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        std::size_t next = 0;
        const int root = pitchClass(word, next);
        // Adding 12 before the remainder brings "Cb" from -1 to 11, and "B#" goes from 12 to 0.
        chords.push_back({(root + 12) % 12, next < word.size() && word[next] == 'm'});
    }
    return chords;
}

std::vector<int> chordTones(const Chord& chord, int octave)
{
    const int root = 12 * (octave + 1) + chord.root;
    return {root, root + (chord.minor ? 3 : 4), root + 7};
}

// Members are initialised in the order the class declares them, so loopLength has to stay ahead of
// left, and left ahead of right.
Song::Song(double stepSeconds, int steps)
    : stepSeconds(stepSeconds),
      loopLength(static_cast<std::size_t>(std::llround(steps * stepSeconds * SAMPLE_RATE))),
      left(loopLength + static_cast<std::size_t>(TAIL_SECONDS * SAMPLE_RATE), 0.0f),
      right(left.size(), 0.0f)
{
}

std::size_t Song::sampleAt(int step) const
{
    // Rounding from the start of the song keeps the error within half a sample; adding up rounded
    // steps would let it grow.
    return static_cast<std::size_t>(std::llround(step * stepSeconds * SAMPLE_RATE));
}

void Song::add(std::size_t at, double value, double pan)
{
    // Whatever would ring beyond the tail is dropped here, so callers need not clip their lengths.
    if (at < left.size())
    {
        left[at] += static_cast<float>(value * panLeft(pan));
        right[at] += static_cast<float>(value * panRight(pan));
    }
}

// Lays each note down with the voice's envelope; `tone(oscillator, frequency, t)` is the oscillator's
// value t seconds into a note of the given frequency.
template <typename Oscillator, typename Tone>
void Song::playNotes(const std::vector<Note>& notes, const PulseVoice& voice, double heldFraction, Tone tone)
{
    for (const Note& note : notes)
    {
        Oscillator oscillator;
        // Holding less than the written length sets repeated notes apart: 4 steps of 0.125 s at
        // 0.92 are held for 0.46 s, then the release follows.
        const double held = note.length * stepSeconds * heldFraction;
        const double base = Synth::noteFrequency(note.midi);
        const std::size_t start = sampleAt(note.step);
        const std::size_t length = static_cast<std::size_t>((held + voice.release) * SAMPLE_RATE);
        for (std::size_t i = 0; i < length; ++i)
        {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            add(start + i, voice.gain * envelope(voice, t, held) * tone(oscillator, base, t), voice.pan);
        }
    }
}

void Song::playPulse(const std::vector<Note>& notes, const PulseVoice& voice)
{
    playNotes<Synth::Pulse>(notes, voice, 0.92, [&voice](Synth::Pulse& oscillator, double base, double t) {
        // There is no vibrato for the first 0.15 s, then its depth grows to full at 0.35 s.
        // Dividing by 12 below turns semitones into octaves for the power of two.
        const double wobble =
            voice.vibrato * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) * std::sin(Synth::TAU * 5.5 * t);
        return oscillator.next(base * std::pow(2.0, wobble / 12.0), voice.duty);
    });
}

void Song::playBass(const std::vector<Note>& notes, double gain)
{
    const PulseVoice shape{0.0, 0.004, 0.3, 0.8, 0.03, 0.0, gain, 0.0};
    playNotes<Synth::Triangle>(notes, shape, 0.85,
                               [](Synth::Triangle& oscillator, double base, double) { return oscillator.next(base); });
}

void Song::playKick(const std::string& pattern, double gain)
{
    for (std::size_t step = 0; step < pattern.size(); ++step)
    {
        if (pattern[step] != 'x' && pattern[step] != 'g')
        {
            continue;
        }
        const double level = gain * (pattern[step] == 'g' ? 0.5 : 1.0);
        const std::size_t start = sampleAt(static_cast<int>(step));
        double phase = 0.0;
        Synth::Noise click;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.3 * SAMPLE_RATE); ++i)
        {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            // The pitch drops from 165 Hz towards 45 Hz, so the phase is summed sample by sample;
            // multiplying a changing frequency by t would give the wrong pitch.
            phase += (45.0 + 120.0 * std::exp(-t / 0.03)) / SAMPLE_RATE;
            const double body = std::sin(Synth::TAU * phase) * Synth::strike(t, 0.001, 0.12);
            const double knock = click.next(8000.0) * Synth::strike(t, 0.0005, 0.004);
            // The linear factor reaches zero as the hit ends, so stopping after 0.3 s makes no
            // click.
            add(start + i, level * (body + 0.3 * knock) * (1.0 - t / 0.3), 0.0);
        }
    }
}

void Song::playSnare(const std::string& pattern, double gain)
{
    for (std::size_t step = 0; step < pattern.size(); ++step)
    {
        if (pattern[step] != 'x' && pattern[step] != 'g')
        {
            continue;
        }
        const double level = gain * (pattern[step] == 'g' ? 0.45 : 1.0);
        const std::size_t start = sampleAt(static_cast<int>(step));
        Synth::Noise rattle;
        Synth::Triangle skin;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.25 * SAMPLE_RATE); ++i)
        {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            const double noise = rattle.next(14000.0) * Synth::strike(t, 0.001, 0.07);
            const double tone = skin.next(185.0) * Synth::strike(t, 0.001, 0.04);
            add(start + i, level * (0.8 * noise + 0.6 * tone) * (1.0 - t / 0.25), 0.0);
        }
    }
}

void Song::playHat(const std::string& pattern, double gain, double pan)
{
    for (std::size_t step = 0; step < pattern.size(); ++step)
    {
        const char hit = pattern[step];
        if (hit != 'x' && hit != 'o' && hit != 'g')
        {
            continue;
        }
        const double decay = hit == 'o' ? 0.09 : 0.018;
        const double level = gain * (hit == 'g' ? 0.5 : 1.0);
        const std::size_t start = sampleAt(static_cast<int>(step));
        Synth::Noise hiss;
        float previous = 0.0f;
        // Six time constants bring the hit down to about 0.25 % before it is cut: 0.54 s for an
        // open hat, 0.108 s otherwise.
        for (std::size_t i = 0; i < static_cast<std::size_t>(decay * 6.0 * SAMPLE_RATE); ++i)
        {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            // The difference of successive noise samples keeps only the hiss at the top.
            const float sample = hiss.next(30000.0);
            add(start + i, level * 0.5 * (sample - previous) * Synth::strike(t, 0.0005, decay), pan);
            previous = sample;
        }
    }
}

void Song::addEcho(const Song& part, double delaySeconds, double feedback, int repeats)
{
    // `part` must have this song's loop length: its foldInto wraps by its own length but writes
    // into buffers sized by ours.
    Synth::Signal partLeft(loopLength, 0.0f);
    Synth::Signal partRight(loopLength, 0.0f);
    part.foldInto(partLeft, partRight);
    const std::size_t delay = static_cast<std::size_t>(delaySeconds * SAMPLE_RATE);
    double gain = 1.0;
    for (int repeat = 1; repeat <= repeats; ++repeat)
    {
        gain *= feedback;
        const bool toRight = repeat % 2 == 1;
        for (std::size_t i = 0; i < loopLength; ++i)
        {
            // Adding loopLength first keeps the unsigned index from going below zero. With a loop
            // of 1000 and a delay of 300, repeat 4 looks 1200 % 1000 = 200 back, so sample 50
            // comes from 850.
            const std::size_t from = (i + loopLength - (repeat * delay) % loopLength) % loopLength;
            const float mono = 0.5f * (partLeft[from] + partRight[from]);
            (toRight ? right : left)[i] += static_cast<float>(gain * mono);
        }
    }
}

void Song::foldInto(Synth::Signal& loopLeft, Synth::Signal& loopRight) const
{
    // Adds to what the buffers already hold, so callers pass them zeroed. A tail longer than the
    // loop wraps more than once.
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        loopLeft[i % loopLength] += left[i];
        loopRight[i % loopLength] += right[i];
    }
}

Synth::Signal Song::loop(double peak) const
{
    Synth::Signal loopLeft(loopLength, 0.0f);
    Synth::Signal loopRight(loopLength, 0.0f);
    foldInto(loopLeft, loopRight);
    Synth::Signal interleaved(2 * loopLength);
    for (std::size_t i = 0; i < loopLength; ++i)
    {
        interleaved[2 * i] = loopLeft[i];
        interleaved[2 * i + 1] = loopRight[i];
    }
    // Both sides share one gain, which keeps the balance between them.
    Synth::normalise(interleaved, peak);
    return interleaved;
}
}
