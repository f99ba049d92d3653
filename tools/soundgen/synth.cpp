/*
 * Builds short clips by summing notes into a shared float buffer and then turning the mix into
 * 16-bit samples. An instrument describes its sound as a function of the time since the note
 * began; render steps that function through the samples in order and Buffer::add mixes each value
 * in, wrapping or dropping those outside the clip. The chord, roll and shower functions only
 * schedule such notes. Noise is passed by reference and moves on with each draw, so reordering
 * noisy calls changes the result. Reverb rewrites the finished mix in place, so it belongs after
 * the last note and before master, which only reads the buffer.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double Pi = std::numbers::pi;
// Partials above this are left out: they would fold back as harsh, unrelated tones.
constexpr double TopPartial = 0.42 * Rate;

// Table sine: std::sin would dominate the synthesis time, and the table's error is far below 16-bit
// resolution.
constexpr int SineSize = 4096;
const std::vector<float> sineTable = [] {
    // The extra last entry repeats the start of the cycle, so interpolating from entry 4095 can
    // read its neighbour without wrapping.
    std::vector<float> t(SineSize + 1);
    for (int i = 0; i <= SineSize; ++i)
        t[size_t(i)] = float(std::sin(2 * Pi * i / SineSize));
    return t;
}();

// Takes radians of either sign. The cast to long truncates towards zero, so negative values step
// down once to reach the floor, and the mask then wraps the index, which needs SineSize to be a
// power of two. For example, a table position of -0.25 becomes whole -1, index 4095 and fraction
// 0.75.
double fsin(double x) {
    double u = x * (SineSize / (2 * Pi));
    long whole = long(u);
    if (u < double(whole)) --whole;
    const double pos = u - double(whole);
    const long i = whole & (SineSize - 1);
    const double frac = pos;
    return sineTable[size_t(i)] + frac * (sineTable[size_t(i) + 1] - sineTable[size_t(i)]);
}

// Calls f once per sample in rising time, even for samples the buffer will drop. Callers rely on
// this: their phases, filters and noise draws advance by one sample per call. The time passed to f
// starts at 0 whatever t0 is.
template <class F> void render(Buffer& b, double t0, double len, F&& f) {
    const long start = std::lround(t0 * Rate);
    const long n = std::lround(len * Rate);
    for (long i = 0; i < n; ++i)
        b.add(start + i, f(double(i) / Rate));
}

// Raised-cosine ramps: no corner in the envelope, so no click at a note's start or end.
double rise(double t, double a) {
    return t >= a ? 1.0 : 0.5 - 0.5 * std::cos(Pi * t / a);
}
double fall(double t, double dur, double r) {
    if (t <= dur) return 1.0;
    if (t >= dur + r) return 0.0;
    return 0.5 + 0.5 * std::cos(Pi * (t - dur) / r);
}

// A one-pole low-pass that softens noise.
struct Smooth {
    // The weight of the new input: 1 would pass it unchanged, and smaller values smooth more. y
    // carries over between calls, so each hit makes its own Smooth to start from rest.
    double k, y = 0;
    double operator()(double x) { return y += k * (x - y); }
};

} // namespace

// Equal temperament with note 69 at 440 Hz: 81 gives 880 and 60 gives about 261.6. Fractional
// notes work too.
double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Buffer::Buffer(double seconds, bool wrap) : s(size_t(std::lround(seconds * Rate)), 0.0f), wrap(wrap) {}

// A wrapping buffer must hold at least one sample, since the index is taken modulo its length.
void Buffer::add(long i, double v) {
    const long n = size();
    if (wrap) {
        i %= n;
        // The remainder keeps the sign of i: with n = 10, index -3 stays -3 and becomes 7 here.
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    s[size_t(i)] += float(v);
}

double Noise::next() {
    // Relies on unsigned arithmetic wrapping at 32 bits. The low 8 bits are dropped below because
    // they repeat with the shortest periods in this kind of generator.
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
}

void bell(Buffer& b, double t0, double f, double amp, double decay) {
    // Modulation depth is 1.8 up to 700 Hz, then shrinks as pitch rises, to 0.9 at 1400 Hz and no
    // lower than 0.45, which limits the sidebands of high notes.
    const double index = 1.8 * std::clamp(700.0 / f, 0.25, 1.0);
    // After six decay times the envelope is down to about 0.25%, so stopping there leaves no
    // audible step.
    render(b, t0, decay * 6, [&](double t) {
        const double env = rise(t, 0.004) * std::exp(-t / decay);
        // The modulator fades faster than the note, so the strike is rich and the tail close to a
        // plain sine.
        const double mod = index * std::exp(-t / (decay * 0.3)) * fsin(2 * Pi * 3.5 * f * t);
        const double tone =
            fsin(2 * Pi * f * t + mod) + 0.25 * std::exp(-t / (decay * 0.5)) * fsin(4 * Pi * f * t);
        return amp * env * tone;
    });
}

void glock(Buffer& b, double t0, double f, double amp, double decay) {
    const double ratios[] = {1.0, 2.756, 5.404};
    const double weights[] = {1.0, 0.35, 0.12};
    render(b, t0, decay * 6, [&](double t) {
        double v = 0;
        // Higher partials die three and five times as fast as the first. At f = 2000 the third
        // would lie at 10808 Hz, above the limit of 9261, and is skipped.
        for (int k = 0; k < 3; ++k)
            if (ratios[k] * f < TopPartial)
                v += weights[k] * std::exp(-t * (1 + 2 * k) / decay) * fsin(2 * Pi * ratios[k] * f * t);
        return amp * rise(t, 0.001) * v;
    });
}

void marimba(Buffer& b, double t0, double f, double amp, double decay) {
    render(b, t0, decay * 6, [&](double t) {
        double v = fsin(2 * Pi * f * t);
        if (4 * f < TopPartial) v += 0.3 * std::exp(-t / (decay * 0.2)) * fsin(2 * Pi * 4 * f * t);
        return amp * rise(t, 0.0015) * std::exp(-t / decay) * v;
    });
}

void brass(Buffer& b, double t0, double dur, double f, double amp) {
    // Highest harmonic that fits below the limit: 1500 Hz gives 6, 440 Hz is capped at 9, and a
    // very high note still keeps its fundamental.
    const int top = std::clamp(int(TopPartial / f), 1, 9);
    const double rel = 0.12;
    double phase = 0;
    render(b, t0, dur + rel, [&](double t) {
        const double a = rise(t, 0.035);
        // The horn opens up as the note swells, and a late gentle vibrato keeps long notes alive.
        const double dark = 0.6 + 0.5 * (1 - a);
        const double vib = t > 0.2 ? 0.004 * std::min(1.0, (t - 0.2) / 0.2) * fsin(2 * Pi * 5.2 * t) : 0;
        // Phase is summed sample by sample because the vibrato changes the frequency; multiplying
        // the current frequency by t would make the pitch jump about as t grows.
        phase += 2 * Pi * f * (1 + vib) / Rate;
        // Each harmonic is weaker than the last by this factor, besides the 1/k below. It rises
        // from about 0.33 at the attack to 0.55 at full swell, which brightens the tone.
        const double step = std::exp(-dark);
        double v = 0, weight = 1;
        for (int k = 1; k <= top; ++k, weight *= step)
            v += weight / k * fsin(k * phase);
        const double level = 0.8 + 0.2 * std::exp(-t / 0.2);
        return amp * a * level * fall(t, dur, rel) * v;
    });
}

void pad(Buffer& b, double t0, double dur, double f, double amp) {
    // One cycle of the soft tone, looked up by three slightly detuned oscillators for the chorus.
    constexpr int Size = 2048;
    // Built on the first call and shared by later notes. The added k shifts each harmonic's phase
    // so that their peaks don't all line up.
    static const std::vector<float> cycle = [] {
        std::vector<float> c(Size);
        for (int i = 0; i < Size; ++i)
            for (int k = 1; k <= 4; ++k)
                c[size_t(i)] += float(std::sin(2 * Pi * k * i / Size + k) / (k * k));
        return c;
    }();
    const double detune[] = {0.996, 1.0, 1.004};
    // Phases here are fractions of a cycle, not radians. They stay in [0, 1), which keeps the
    // table index in range; the single subtraction below is enough as long as f stays under the
    // sample rate.
    double phase[] = {0.0, 0.33, 0.67};
    const double rel = 0.35;
    render(b, t0, dur + rel, [&](double t) {
        double v = 0;
        for (int o = 0; o < 3; ++o) {
            v += cycle[size_t(phase[o] * Size)];
            phase[o] += f * detune[o] / Rate;
            if (phase[o] >= 1) phase[o] -= 1;
        }
        return amp * rise(t, 0.12) * fall(t, dur, rel) * v / 3;
    });
}

// root is a MIDI note number, not hertz: 60 with steps 0, 4, 7 plays notes 60, 64 and 67. amp
// applies to each note, so larger chords come out louder.
void padChord(Buffer& b, double t0, double dur, double root, const std::vector<int>& steps, double amp) {
    for (int s : steps)
        pad(b, t0, dur, midiHz(root + s), amp);
}

void bass(Buffer& b, double t0, double dur, double f, double amp) {
    render(b, t0, dur + 0.06, [&](double t) {
        const double v = fsin(2 * Pi * f * t) + 0.35 * fsin(4 * Pi * f * t) * std::exp(-t / 0.1) +
                         0.12 * fsin(6 * Pi * f * t) * std::exp(-t / 0.05);
        // The exponential runs during the held part too, so a long dur doesn't sustain the note.
        return amp * rise(t, 0.004) * std::exp(-t / 0.35) * fall(t, dur, 0.06) * v;
    });
}

void softSquare(Buffer& b, double t0, double dur, double f0, double f1, double amp) {
    const double rel = 0.08;
    double phase = 0;
    render(b, t0, dur + rel, [&](double t) {
        // Glides by equal ratios, so 200 to 800 Hz passes 400 halfway. Capping t at dur holds the
        // final pitch through the release. Needs a positive dur and nonzero f0.
        const double f = f0 * std::pow(f1 / f0, std::min(t, dur) / dur);
        phase += 2 * Pi * f / Rate;
        double v = 0;
        // Odd harmonics give the hollow square colour; the power 1.6 weakens them faster than a
        // true square's 1/k.
        for (int k = 1; k <= 7; k += 2)
            if (k * f < TopPartial) v += fsin(k * phase) / std::pow(k, 1.6);
        return amp * rise(t, 0.02) * fall(t, dur, rel) * v;
    });
}

void sweep(Buffer& b, double t0, double dur, double f0, double f1, double amp) {
    double phase = 0;
    render(b, t0, dur, [&](double t) {
        const double f = f0 * std::pow(f1 / f0, t / dur) * (1 + 0.012 * fsin(2 * Pi * 6 * t));
        phase += 2 * Pi * f / Rate;
        const double v = fsin(phase) + (2 * f < TopPartial ? 0.3 * fsin(2 * phase) : 0);
        // Unlike the held instruments, the fade-out lies inside dur, so nothing sounds after it.
        return amp * rise(t, 0.08) * fall(t, dur - 0.1, 0.1) * v;
    });
}

void kick(Buffer& b, double t0, double amp) {
    double phase = 0;
    render(b, t0, 0.4, [&](double t) {
        // The pitch drops from about 155 Hz towards 45 within a few hundredths of a second, which
        // makes the thump.
        phase += 2 * Pi * (45 + 110 * std::exp(-t / 0.035)) / Rate;
        return amp * rise(t, 0.001) * std::exp(-t / 0.12) * fsin(phase);
    });
}

void snare(Buffer& b, double t0, double amp, Noise& n) {
    Smooth soft{0.45};
    render(b, t0, 0.3, [&](double t) {
        const double body = 0.5 * std::exp(-t / 0.04) * fsin(2 * Pi * 190 * t);
        const double rattle = 0.6 * std::exp(-t / 0.06) * soft(n.next());
        return amp * rise(t, 0.001) * (body + rattle);
    });
}

void hat(Buffer& b, double t0, double amp, Noise& n) {
    double prev = 0;
    render(b, t0, 0.1, [&](double t) {
        const double x = n.next();
        // The difference of neighbouring samples removes the low end. It can reach twice the
        // noise's range, hence the 0.5 below.
        const double high = x - prev;
        prev = x;
        return amp * rise(t, 0.0005) * std::exp(-t / 0.018) * high * 0.5;
    });
}

void timpani(Buffer& b, double t0, double f, double amp) {
    render(b, t0, 1.8, [&](double t) {
        const double v = fsin(2 * Pi * f * t) + 0.5 * std::exp(-t / 0.3) * fsin(2 * Pi * 1.5 * f * t) +
                         0.3 * std::exp(-t / 0.2) * fsin(2 * Pi * 1.98 * f * t);
        return amp * rise(t, 0.003) * std::exp(-t / 0.45) * v;
    });
}

void roll(Buffer& b, double t0, double dur, double f, double amp0, double amp1, Noise& n) {
    // Strikes come every 60 ms, shifted by up to 8 ms either way, so the first may begin slightly
    // before t0. Each rings for 1.8 s, so about 30 can overlap, which the factor 0.35 allows for.
    for (double t = 0; t < dur; t += 0.06) {
        const double a = amp0 + (amp1 - amp0) * (t / dur);
        timpani(b, t0 + t + 0.008 * n.next(), f, a * (0.85 + 0.15 * n.uniform()) * 0.35);
    }
}

void coin(Buffer& b, double t0, double amp, Noise& n) {
    const double f = 2200 + 1000 * n.uniform();
    const double decay = 0.08 + 0.12 * n.uniform();
    const double a = amp * (0.6 + 0.4 * n.uniform());
    render(b, t0, decay * 5, [&](double t) {
        double v = fsin(2 * Pi * f * t) + 0.6 * fsin(2 * Pi * 1.34 * f * t + 1.0);
        if (2.1 * f < TopPartial) v += 0.35 * std::exp(-t / 0.02) * fsin(2 * Pi * 2.1 * f * t);
        return a * rise(t, 0.0008) * std::exp(-t / decay) * v;
    });
}

void coinShower(Buffer& b, double t0, double dur, int coins, double amp, Noise& n) {
    for (int i = 0; i < coins; ++i) {
        const double at = dur * n.uniform();
        // Later coins are quieter, falling from full amp at the start towards 0.4 of it at dur.
        coin(b, t0 + at, amp * (1.0 - 0.6 * at / dur), n);
    }
}

void thunk(Buffer& b, double t0, double amp, Noise& n) {
    Smooth soft{0.25};
    double phase = 0;
    render(b, t0, 0.28, [&](double t) {
        phase += 2 * Pi * (55 + 95 * std::exp(-t / 0.03)) / Rate;
        const double body = std::exp(-t / 0.07) * fsin(phase);
        const double knock = 0.35 * std::exp(-t / 0.02) * fsin(2 * Pi * 420 * t);
        const double scrape = 0.5 * std::exp(-t / 0.008) * soft(n.next());
        return amp * rise(t, 0.001) * (body + knock + scrape);
    });
}

void tick(Buffer& b, double t0, double amp, Noise& n) {
    Smooth soft{0.5};
    render(b, t0, 0.06, [&](double t) {
        // Long enough to carry as much sound as the other short effects without a sharper peak.
        const double v = std::exp(-t / 0.016) * fsin(2 * Pi * 2000 * t) +
                         0.5 * std::exp(-t / 0.009) * fsin(2 * Pi * 3400 * t) +
                         0.4 * std::exp(-t / 0.005) * soft(n.next());
        return amp * rise(t, 0.0007) * v;
    });
}

// Writes no further than the buffer's end, so a one-shot clip needs spare time after its last note
// for the tail.
void reverb(Buffer& b, double mix) {
    struct Comb {
        std::vector<double> line;
        size_t pos = 0;
        double store = 0;
        double operator()(double x) {
            const double out = line[pos];
            // Smoothing inside the feedback loop makes high frequencies die first. The smoother
            // has unit gain at most, so the 0.8 keeps the loop below 1 and the echoes fade.
            store = out * 0.65 + store * 0.35;
            line[pos] = x + store * 0.8;
            pos = (pos + 1) % line.size();
            return out;
        }
    };
    struct AllPass {
        std::vector<double> line;
        size_t pos = 0;
        double operator()(double x) {
            const double delayed = line[pos];
            const double out = delayed - 0.5 * x;
            line[pos] = x + 0.5 * delayed;
            pos = (pos + 1) % line.size();
            return out;
        }
    };
    // Lengths in samples, about 25 to 31 ms for the combs. They share no common factor, so their
    // echoes seldom coincide.
    Comb combs[] = {{std::vector<double>(557)},
                    {std::vector<double>(593)},
                    {std::vector<double>(641)},
                    {std::vector<double>(677)}};
    AllPass passes[] = {{std::vector<double>(277)}, {std::vector<double>(113)}};
    const long n = b.size();
    std::vector<float> dry(b.samples());
    // A looping clip is run through three times so that the room is in its steady state when the kept pass
    // starts.
    const int passCount = b.wraps() ? 3 : 1;
    for (int pass = 0; pass < passCount; ++pass)
        for (long i = 0; i < n; ++i) {
            const double x = dry[size_t(i)] * 0.25;
            double wet = 0;
            for (auto& c : combs)
                wet += c(x);
            for (auto& a : passes)
                wet = a(wet);
            // Earlier passes only fill the delay lines. The wet signal is added on top of the full
            // dry one, so peaks can grow; master rescales afterwards.
            if (pass == passCount - 1) b[i] = float(dry[size_t(i)] + mix * wet);
        }
}

std::vector<int16_t> master(const Buffer& b, double peak, double loudness) {
    const auto& s = b.samples();
    double top = 0;
    for (float v : s)
        top = std::max(top, double(std::abs(v)));
    // A silent clip gets gain 0, which avoids dividing by zero.
    double gain = top > 0 ? peak / top : 0;
    if (loudness > 0) {
        const long window = std::min(long(s.size()), std::lround(0.05 * Rate));
        double sum = 0, loudest = 0;
        for (long i = 0; i < long(s.size()); ++i) {
            sum += double(s[size_t(i)]) * s[size_t(i)];
            if (i >= window) sum -= double(s[size_t(i - window)]) * s[size_t(i - window)];
            // Counts only full windows; a clip under 50 ms is one window. Rounding in the running
            // sum can leave it just below zero, which would make the root NaN.
            if (i >= window - 1) loudest = std::max(loudest, std::sqrt(std::max(0.0, sum) / double(window)));
        }
        // The stricter limit wins: a top of 0.5 with peak 0.9 allows gain 1.8, but a loudest
        // window of 0.2 with loudness 0.25 lowers it to 1.25.
        if (loudest > 0) gain = std::min(gain, loudness / loudest);
    }
    const long n = long(s.size());
    const long fadeIn = std::lround(0.003 * Rate);
    // A tenth of the clip, held between 25 and 150 ms but never over a quarter of it: one second
    // fades over 2205 samples, while 2000 samples fade over 500.
    const long fadeOut =
        std::min(n / 4, std::clamp(n / 10, std::lround(0.025 * Rate), std::lround(0.15 * Rate)));
    std::vector<int16_t> out(s.size());
    for (long i = 0; i < n; ++i) {
        double v = s[size_t(i)] * gain;
        // Loops keep their edges, since fades would put a dip at the seam.
        if (!b.wraps()) {
            if (i < fadeIn) v *= rise(double(i), double(fadeIn));
            if (i >= n - fadeOut) v *= fall(double(i - (n - fadeOut)), 0, double(fadeOut));
        }
        // Clamping first keeps the rounded value within int16_t; full scale is symmetric at plus
        // or minus 32767.
        out[size_t(i)] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return out;
}

} // namespace soundgen
