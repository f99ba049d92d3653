#pragma once
// A small additive and FM synthesiser: instruments write into a float buffer at 22050 Hz, the mastering step
// turns it into 16-bit samples. Everything is deterministic, so a build always makes the same clips.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int Rate = 22050;

double midiHz(double note);

// A mono mix. A wrapping buffer adds whatever runs past its end to its start, which makes a periodic signal
// of it: the basis of a loop without a seam.
class Buffer {
  public:
    Buffer(double seconds, bool wrap = false);
    long size() const { return long(s.size()); }
    bool wraps() const { return wrap; }
    void add(long i, double v);
    float& operator[](long i) { return s[std::size_t(i)]; }
    const std::vector<float>& samples() const { return s; }

  private:
    std::vector<float> s;
    bool wrap;
};

// Deterministic noise in [-1, 1).
class Noise {
  public:
    explicit Noise(uint32_t seed = 1) : state(seed) {}
    double next();
    double uniform() { return (next() + 1.0) / 2.0; }

  private:
    uint32_t state;
};

// Instruments. Times and lengths in seconds, frequencies in hertz, amplitudes linear.
void bell(Buffer& b, double t0, double f, double amp, double decay = 0.5);     // FM bell, rings out
void glock(Buffer& b, double t0, double f, double amp, double decay = 0.35);   // bright, short sparkle
void marimba(Buffer& b, double t0, double f, double amp, double decay = 0.25); // wooden mallet
void brass(Buffer& b, double t0, double dur, double f, double amp);            // soft horn, held for dur
void pad(Buffer& b, double t0, double dur, double f, double amp);              // slow chorused chord tone
void bass(Buffer& b, double t0, double dur, double f, double amp);             // plucked round bass
void softSquare(Buffer& b, double t0, double dur, double f0, double f1, double amp); // gliding hollow tone
void sweep(Buffer& b, double t0, double dur, double f0, double f1, double amp); // rising sine with vibrato
void kick(Buffer& b, double t0, double amp);
void snare(Buffer& b, double t0, double amp, Noise& n);
void hat(Buffer& b, double t0, double amp, Noise& n);
void timpani(Buffer& b, double t0, double f, double amp);
void roll(Buffer& b, double t0, double dur, double f, double amp0, double amp1,
          Noise& n); // timpani roll, crescendo
void coin(Buffer& b, double t0, double amp, Noise& n);
void coinShower(Buffer& b, double t0, double dur, int coins, double amp, Noise& n);
void thunk(Buffer& b, double t0, double amp, Noise& n);
void tick(Buffer& b, double t0, double amp, Noise& n);

// A major or minor triad (or any chord given as semitones above the root) held by the pad.
void padChord(Buffer& b, double t0, double dur, double root, const std::vector<int>& steps, double amp);

// A small room: a few damped comb filters and all-passes. On a wrapping buffer the tail of the end carries
// into the start, as it does when the clip plays in a loop.
void reverb(Buffer& b, double mix);

// Scales to `peak` (of full scale), or less when `loudness` is given: then the loudest 50 ms reach that root
// mean square and no more. Fades the edges of a one-shot clip, and quantises.
std::vector<int16_t> master(const Buffer& b, double peak, double loudness = 0);

} // namespace soundgen
