// Writes the game's 24 clips as 16-bit mono WAVE files named RESOURCE_ID_<id> into the folder given as the
// only argument. Each clip is a recipe of instruments; the wins' fanfares grow with the size of the win.
#include "synth.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace soundgen;

namespace {

void put16(std::ofstream& f, uint16_t v) {
    f.put(char(v & 0xff));
    f.put(char(v >> 8));
}
void put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f.put(char((v >> (8 * i)) & 0xff));
}

bool writeWav(const std::string& path, const std::vector<int16_t>& pcm) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, uint32_t(Rate));
    put32(f, uint32_t(Rate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    for (int16_t s : pcm)
        put16(f, uint16_t(s));
    return bool(f);
}

double hz(double note) {
    return midiHz(note);
}

struct Tone {
    double at, len, note;
};

void brassLine(Buffer& b, const std::vector<Tone>& line, double amp, double shift = 0) {
    for (const Tone& t : line)
        brass(b, t.at, t.len, hz(t.note + shift), amp);
}

// Chord tones held by the horns under a melody note.
void brassChord(Buffer& b, double at, double len, const std::vector<int>& notes, double amp) {
    for (int n : notes)
        brass(b, at, len, hz(n), amp);
}

void sparkle(Buffer& b, double at, double step, const std::vector<int>& notes, double amp) {
    for (size_t i = 0; i < notes.size(); ++i)
        glock(b, at + step * double(i), hz(notes[i]), amp);
}

// --- small wins: bells, growing from two notes to an arpeggio with a chord ---

void win101(Buffer& b) {
    bell(b, 0.0, hz(84), 0.6, 0.06);
    bell(b, 0.07, hz(91), 0.7, 0.05);
    reverb(b, 0.15);
}

void win102(Buffer& b) {
    marimba(b, 0.0, hz(72), 0.5, 0.2);
    marimba(b, 0.08, hz(76), 0.5, 0.2);
    marimba(b, 0.16, hz(79), 0.5, 0.2);
    bell(b, 0.24, hz(84), 0.6, 0.09);
    reverb(b, 0.2);
}

void win103(Buffer& b) {
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        bell(b, 0.09 * i, hz(notes[i]), 0.55, i < 3 ? 0.2 : 0.12);
    padChord(b, 0.27, 0.05, 60, {0, 4, 7}, 0.12);
    reverb(b, 0.2);
}

void win104(Buffer& b) {
    const int notes[] = {74, 78, 81, 86};
    for (int i = 0; i < 4; ++i) {
        marimba(b, 0.09 * i, hz(notes[i]), 0.45, i < 3 ? 0.2 : 0.12);
        glock(b, 0.09 * i, hz(notes[i] + 12), 0.15, 0.15);
    }
    glock(b, 0.4, hz(93), 0.2, 0.1);
    padChord(b, 0.27, 0.05, 62, {0, 4, 7}, 0.1);
    reverb(b, 0.2);
}

// --- middle wins: horn fanfares over timpani ---

void win106(Buffer& b) {
    brassLine(b, {{0.0, 0.12, 67}, {0.15, 0.12, 67}, {0.3, 0.9, 72}}, 0.35);
    brass(b, 0.3, 0.9, hz(64), 0.2);
    sparkle(b, 0.3, 0.08, {84, 88, 91}, 0.18);
    padChord(b, 0.3, 0.9, 48, {0, 7, 12, 16}, 0.08);
    timpani(b, 0.3, hz(48), 0.5);
    reverb(b, 0.25);
}

void win107(Buffer& b) {
    Noise n(107);
    brassLine(b, {{0.0, 0.1, 72}, {0.13, 0.1, 72}, {0.26, 0.1, 72}, {0.4, 1.0, 79}}, 0.35);
    brassChord(b, 0.4, 1.0, {72, 76}, 0.18);
    timpani(b, 0.0, hz(43), 0.35);
    timpani(b, 0.4, hz(48), 0.5);
    coinShower(b, 0.5, 0.9, 12, 0.12, n);
    reverb(b, 0.25);
}

void win108(Buffer& b) {
    brassLine(b, {{0.0, 0.14, 65}, {0.16, 0.14, 69}, {0.32, 0.14, 72}, {0.48, 0.95, 77}}, 0.35);
    brassChord(b, 0.48, 0.95, {69, 72}, 0.18);
    sparkle(b, 0.5, 0.06, {89, 93, 96, 101}, 0.15);
    timpani(b, 0.48, hz(41), 0.5);
    reverb(b, 0.25);
}

void win109(Buffer& b) {
    Noise n(109);
    const int run[] = {67, 69, 71, 72, 74, 76, 77};
    for (int i = 0; i < 7; ++i)
        brass(b, 0.07 * i, 0.07, hz(run[i]), 0.3);
    roll(b, 0.0, 0.5, hz(43), 0.2, 0.6, n);
    brass(b, 0.55, 1.2, hz(79), 0.36);
    brassChord(b, 0.55, 1.2, {71, 74}, 0.17);
    timpani(b, 0.55, hz(43), 0.6);
    padChord(b, 0.55, 1.2, 55, {0, 4, 7, 12}, 0.07);
    sparkle(b, 0.6, 0.1, {91, 95, 98}, 0.15);
    reverb(b, 0.25);
}

void win110(Buffer& b) {
    Noise n(110);
    const int run[] = {74, 76, 78, 81, 83, 86, 88, 90, 93};
    for (int i = 0; i < 9; ++i)
        bell(b, 0.06 * i, hz(run[i]), 0.3, 0.2);
    brassChord(b, 0.6, 1.2, {62, 66, 69, 74}, 0.2);
    timpani(b, 0.6, hz(50), 0.55);
    coinShower(b, 0.6, 1.2, 16, 0.12, n);
    reverb(b, 0.25);
}

void win111(Buffer& b) {
    Noise n(111);
    brassLine(b, {{0.0, 0.1, 72}, {0.12, 0.1, 76}, {0.24, 0.35, 79}}, 0.34);
    brassChord(b, 0.24, 0.35, {72, 76}, 0.15);
    brassLine(b, {{0.7, 0.1, 81}, {0.82, 0.1, 79}, {0.94, 0.1, 81}, {1.06, 1.1, 84}}, 0.34);
    brassChord(b, 1.06, 1.1, {72, 76, 79}, 0.15);
    brass(b, 1.06, 1.1, hz(48), 0.25);
    timpani(b, 0.24, hz(48), 0.45);
    timpani(b, 0.7, hz(43), 0.4);
    timpani(b, 1.06, hz(48), 0.55);
    roll(b, 1.2, 0.8, hz(48), 0.45, 0.1, n);
    sparkle(b, 1.1, 0.07, {96, 91, 88, 84}, 0.14);
    reverb(b, 0.25);
}

// The Take Win payout too: coins first, then a bright chord.
void win112(Buffer& b) {
    Noise n(112);
    coinShower(b, 0.0, 1.2, 25, 0.2, n);
    const int up[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        brass(b, 0.06 * i, 0.7 - 0.06 * i, hz(up[i]), 0.2);
    brass(b, 0.0, 0.7, hz(48), 0.2);
    for (int note : {84, 88, 91})
        bell(b, 0.72, hz(note), 0.25, 0.3);
    reverb(b, 0.25);
}

void win113(Buffer& b) {
    Noise n(113);
    roll(b, 0.0, 0.8, hz(43), 0.15, 0.6, n);
    brassLine(b, {{0.8, 0.14, 67}, {0.95, 0.14, 72}, {1.1, 0.14, 76}, {1.25, 0.55, 79}}, 0.34);
    brassChord(b, 1.25, 0.55, {72, 76}, 0.15);
    brassLine(b, {{1.85, 0.14, 76}, {2.0, 0.14, 79}, {2.15, 1.2, 84}}, 0.34);
    brassChord(b, 2.15, 1.2, {72, 76, 79}, 0.15);
    brass(b, 2.15, 1.2, hz(48), 0.22);
    timpani(b, 0.8, hz(48), 0.5);
    timpani(b, 1.25, hz(43), 0.45);
    timpani(b, 2.15, hz(48), 0.55);
    padChord(b, 2.15, 2.1, 60, {0, 4, 7}, 0.06);
    coinShower(b, 2.2, 2.0, 35, 0.12, n);
    brassChord(b, 3.45, 0.9, {72, 76, 79, 84}, 0.2);
    brass(b, 3.45, 0.9, hz(48), 0.22);
    timpani(b, 3.45, hz(48), 0.6);
    sparkle(b, 3.45, 0.07, {96, 91, 88, 84, 79}, 0.14);
    reverb(b, 0.28);
}

// Also the sound of a lost suit bet and of a key pressed without enough credit: a wistful music-box waltz in
// a minor key that settles on a major chord, so it fits a sizeable win as well as a miss.
void melody114(Buffer& b) {
    const double beat = 0.42;
    const double bar = 3 * beat;
    struct Bar {
        int bassNote;
        std::vector<int> chord;
        std::vector<Tone> tune; // at and len in beats
    };
    const std::vector<Bar> bars = {
        {45, {60, 64}, {{0, 2, 84}, {2, 1, 83}}},             // Am
        {41, {60, 65}, {{0, 2, 81}, {2, 1, 77}}},             // F
        {48, {64, 67}, {{0, 1, 79}, {1, 1, 76}, {2, 1, 72}}}, // C
        {43, {62, 67}, {{0, 2, 74}, {2, 1, 79}}},             // G
        {45, {60, 64}, {{0, 1, 76}, {1, 1, 81}, {2, 1, 84}}}, // Am
        {50, {62, 65}, {{0, 2, 86}, {2, 1, 84}}},             // Dm
        {40, {64, 68}, {{0, 1, 83}, {1, 1, 80}, {2, 1, 76}}}, // E
        {45, {60, 64}, {{0, 3, 81}}},                         // Am
        {40, {62, 68}, {{0, 1, 83}, {1, 1, 80}, {2, 1, 83}}}, // E7
    };
    for (size_t i = 0; i < bars.size(); ++i) {
        const double t = bar * double(i);
        marimba(b, t, hz(bars[i].bassNote), 0.32, 0.4);
        for (int beatNo = 1; beatNo <= 2; ++beatNo)
            for (int note : bars[i].chord)
                marimba(b, t + beat * beatNo, hz(note), 0.12, 0.18);
        for (const Tone& tone : bars[i].tune)
            bell(b, t + beat * tone.at, hz(tone.note), 0.38, 0.3 + 0.15 * tone.len);
    }
    // A major at the close, left to ring.
    const double end = bar * double(bars.size());
    marimba(b, end, hz(45), 0.32, 0.7);
    for (int note : {73, 76, 81})
        bell(b, end, hz(note), 0.22, 0.8);
    bell(b, end, hz(85), 0.38, 0.9);
    padChord(b, end, 1.6, 57, {0, 4, 7}, 0.05);
    reverb(b, 0.3);
}

// The biggest win: a roll that builds, a two-part fanfare over rising harmony, a shower of coins and a long
// final chord.
void win115(Buffer& b) {
    Noise n(115);
    roll(b, 0.0, 2.0, hz(48), 0.1, 0.7, n);
    sweep(b, 0.3, 1.7, 200, 800, 0.1);
    padChord(b, 0.0, 2.0, 48, {0, 7, 12, 16}, 0.05);

    brassLine(b, {{2.0, 0.2, 67}, {2.25, 0.2, 72}, {2.5, 0.2, 76}, {2.75, 0.7, 79}}, 0.32);
    brassChord(b, 2.75, 0.7, {72, 76}, 0.14);
    brassLine(b, {{3.5, 0.2, 76}, {3.75, 0.2, 79}, {4.0, 1.4, 84}}, 0.32);
    brassChord(b, 4.0, 1.4, {72, 76, 79}, 0.14);
    brassLine(b, {{5.5, 0.12, 79}, {5.65, 0.12, 81}, {5.8, 0.12, 83}}, 0.28);

    brassLine(b, {{6.0, 0.4, 77}, {6.5, 0.4, 81}, {7.0, 0.9, 84}}, 0.32);
    brassChord(b, 7.0, 0.9, {77, 81}, 0.12);
    brassLine(b, {{8.0, 0.4, 86}, {8.5, 0.4, 83}, {9.0, 0.9, 79}}, 0.32);
    brassChord(b, 9.0, 0.9, {74, 71}, 0.12);
    brassLine(b, {{10.0, 0.2, 76}, {10.25, 0.2, 79}, {10.5, 0.2, 84}, {10.75, 1.1, 88}}, 0.32);
    brassChord(b, 10.75, 1.1, {79, 84}, 0.13);

    const struct {
        double at;
        int root;
        std::vector<int> chord;
    } harmony[] = {{2.0, 48, {0, 4, 7}},
                   {4.0, 48, {0, 4, 7}},
                   {6.0, 41, {0, 4, 7}},
                   {8.0, 43, {0, 4, 7}},
                   {10.0, 48, {0, 4, 7}}};
    for (const auto& h : harmony) {
        brass(b, h.at, 1.8, hz(h.root), 0.22);
        padChord(b, h.at, 1.9, h.root + 12, h.chord, 0.05);
        timpani(b, h.at, hz(h.root < 45 ? h.root + 12 : h.root), 0.55);
        sparkle(b, h.at, 0.06, {h.root + 36, h.root + 40, h.root + 43, h.root + 48}, 0.1);
    }
    for (double t = 6.0; t < 12.0; t += 0.5) {
        hat(b, t + 0.25, 0.25, n);
        if (int((t - 6.0) / 0.5) % 2 == 1) snare(b, t, 0.12, n);
    }
    coinShower(b, 6.0, 6.0, 60, 0.1, n);

    brassChord(b, 12.0, 1.8, {72, 76, 79, 84}, 0.18);
    brass(b, 12.0, 1.8, hz(48), 0.24);
    padChord(b, 12.0, 1.8, 60, {0, 4, 7, 12}, 0.05);
    timpani(b, 12.0, hz(48), 0.6);
    roll(b, 12.1, 1.2, hz(48), 0.5, 0.1, n);
    timpani(b, 13.6, hz(48), 0.45);
    sparkle(b, 12.0, 0.08, {96, 91, 88, 84, 79, 76}, 0.13);
    reverb(b, 0.3);
}

// --- reels ---

void reelStop116(Buffer& b) {
    Noise n(116);
    thunk(b, 0.0, 1.0, n);
    reverb(b, 0.08);
}

// A scatter landing: one bell per reel, rising along a pentatonic scale, so three or more build a phrase.
std::function<void(Buffer&)> scatter(int note, double length) {
    return [note, length](Buffer& b) {
        bell(b, 0.0, hz(note), 0.6, length / 4.5);
        glock(b, 0.0, hz(note + 12), 0.15, length / 5);
        marimba(b, 0.0, hz(note - 12), 0.25, length / 5);
        reverb(b, 0.2);
    };
}

// --- free spins ---

void award118(Buffer& b) {
    Noise n(118);
    sweep(b, 0.0, 0.7, 300, 1200, 0.3);
    const int up[] = {72, 76, 79, 84, 88, 91, 96};
    for (int i = 0; i < 7; ++i)
        bell(b, 0.6 + 0.1 * i, hz(up[i]), 0.3, 0.25);
    for (double at : {1.35, 1.6}) {
        brassChord(b, at, 0.15, {72, 76, 79}, 0.18);
        brass(b, at, 0.15, hz(60), 0.2);
        timpani(b, at, hz(48), 0.45);
    }
    brassChord(b, 1.85, 1.1, {72, 76, 79, 84}, 0.18);
    brass(b, 1.85, 1.1, hz(48), 0.22);
    timpani(b, 1.85, hz(48), 0.6);
    roll(b, 1.95, 0.75, hz(48), 0.45, 0.1, n);
    sparkle(b, 1.85, 0.07, {96, 91, 88, 84}, 0.15);
    coinShower(b, 1.85, 0.95, 20, 0.1, n);
    reverb(b, 0.25);
}

// The series music: eight bars that play round and round. The buffer wraps, so the tails of the last bar ring
// on into the first and the loop has no seam.
void music117(Buffer& b) {
    Noise n(117);
    const double beat = double(b.size()) / Rate / 32;
    const struct {
        int bassRoot;
        std::vector<int> chord;
        std::vector<std::pair<double, int>> tune; // beat in bar, note
    } bars[] = {
        {48, {60, 64, 67}, {{0, 79}, {1, 76}, {1.5, 79}, {2.5, 84}}},
        {45, {60, 64, 69}, {{0, 81}, {1, 79}, {1.5, 76}, {2.5, 72}}},
        {41, {60, 65, 69}, {{0, 77}, {1, 81}, {1.5, 84}, {2.5, 81}}},
        {43, {59, 62, 67}, {{0, 79}, {1, 83}, {1.5, 86}, {3, 83}}},
        {48, {60, 64, 67}, {{0, 84}, {0.5, 83}, {1, 84}, {2, 79}, {2.5, 76}}},
        {45, {60, 64, 69}, {{0, 81}, {1, 84}, {1.5, 88}, {2.5, 84}}},
        {50, {62, 65, 69}, {{0, 86}, {1, 84}, {1.5, 81}, {2.5, 77}}},
        {43, {59, 62, 67}, {{0, 79}, {1, 81}, {1.5, 83}, {2.5, 86}}},
    };
    const int arp[] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int i = 0; i < 8; ++i) {
        const auto& bar = bars[i];
        const double t = 4 * beat * i;
        padChord(b, t, 4 * beat - 0.2, 0, bar.chord, 0.05);
        const int root = bar.bassRoot;
        const std::pair<double, int> bassLine[] = {
            {0, root}, {1.5, root}, {2, root + 7}, {3, root + 12}, {3.5, root + 7}};
        for (const auto& [at, note] : bassLine)
            bass(b, t + beat * at, beat * 0.4, hz(note), 0.35);
        for (int e = 0; e < 8; ++e) {
            const int idx = arp[e];
            const int note = idx < 3 ? bar.chord[size_t(idx)] + 12 : bar.chord[0] + 24;
            marimba(b, t + beat * 0.5 * e, hz(note), 0.13, 0.16);
            hat(b, t + beat * 0.5 * e, e % 2 ? 0.2 : 0.1, n);
        }
        for (const auto& [at, note] : bar.tune)
            bell(b, t + beat * at, hz(note), 0.3, 0.35);
        kick(b, t, 0.55);
        kick(b, t + 2 * beat, 0.5);
        snare(b, t + beat, 0.16, n);
        snare(b, t + 3 * beat, 0.16, n);
    }
    reverb(b, 0.2);
}

// --- short signals ---

void click124(Buffer& b) {
    Noise n(124);
    tick(b, 0.0, 1.0, n);
}

// Not enough credit: a soft falling "uh-oh".
void short125(Buffer& b) {
    softSquare(b, 0.0, 0.17, hz(64), hz(63.7), 0.5);
    softSquare(b, 0.22, 0.2, hz(60), hz(59), 0.5);
    reverb(b, 0.15);
}

// No clip peaks above -3.1 dBFS, which leaves the mixer and the device's resampler room for the overshoot of
// a steep attack.
constexpr double Ceiling = 0.7;
// The short effects (the small-win bells, the reel stop, the scatter notes, the click and the credit warning)
// follow each other within a spin, so they share one loudness: -14 dBFS RMS over their loudest 50 ms, held
// under the ceiling.
constexpr double EffectLoudness = 0.2;

struct Clip {
    int id;
    double seconds;
    double peak;
    bool loop;
    std::function<void(Buffer&)> recipe;
    bool effect = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velora_soundgen OUTDIR\n");
        return 2;
    }
    const std::vector<Clip> clips = {
        {101, 0.24, Ceiling, false, win101, true},
        {102, 0.55, Ceiling, false, win102, true},
        {103, 0.71, Ceiling, false, win103, true},
        {104, 0.71, Ceiling, false, win104, true},
        {106, 1.76, Ceiling, false, win106},
        {107, 1.95, Ceiling, false, win107},
        {108, 1.95, Ceiling, false, win108},
        {109, 2.36, Ceiling, false, win109},
        {110, 2.41, Ceiling, false, win110},
        {111, 2.93, Ceiling, false, win111},
        {112, 1.62, Ceiling, false, win112},
        {113, 4.92, Ceiling, false, win113},
        {114, 13.95, Ceiling, false, melody114},
        {115, 14.50, Ceiling, false, win115},
        {116, 0.28, Ceiling, false, reelStop116, true},
        {117, 18.47, Ceiling, true, music117},
        {118, 3.35, Ceiling, false, award118},
        {119, 0.52, Ceiling, false, scatter(76, 0.52), true},
        {120, 0.47, Ceiling, false, scatter(79, 0.47), true},
        {121, 0.44, Ceiling, false, scatter(81, 0.44), true},
        {122, 0.41, Ceiling, false, scatter(84, 0.41), true},
        {123, 0.37, Ceiling, false, scatter(88, 0.37), true},
        {124, 0.06, Ceiling, false, click124, true},
        {125, 0.51, Ceiling, false, short125, true},
    };
    for (const Clip& c : clips) {
        Buffer b(c.seconds, c.loop);
        c.recipe(b);
        const std::string path = std::string(argv[1]) + "/RESOURCE_ID_" + std::to_string(c.id);
        if (!writeWav(path, master(b, c.peak, c.effect ? EffectLoudness : 0))) {
            std::fprintf(stderr, "velora_soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
