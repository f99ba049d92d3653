#include "platform/mixer.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velora {

namespace {

// Zero crossings of the kernel on each side: with the window below, a transition of about a tenth of the
// lower rate's band, and images more than 80 dB down.
constexpr double Crossings = 24;
// The kernel's -6 dB point, as a part of the lower of the two rates' half.
constexpr double Cutoff = 0.92;
constexpr double KaiserBeta = 8.0;

double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50 && term > 1e-12 * sum; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

float sampleOf(const WaveClip& clip, long long frame) {
    const int bytes = clip.bitsPerSample / 8;
    const char* s = clip.pcm.constData() + frame * clip.channels * bytes;
    auto one = [&](int c) {
        return bytes == 1 ? float(int(quint8(s[c])) - 128) / 128.0f
                          : float(qFromLittleEndian<qint16>(s + 2 * c)) / 32768.0f;
    };
    return clip.channels == 1 ? one(0) : (one(0) + one(1)) * 0.5f;
}

} // namespace

float Mixer::Kernel::at(double t) const {
    const double x = std::abs(t) * Steps;
    const auto j = std::size_t(x);
    if (j + 1 >= table.size()) return 0;
    const float f = float(x - double(j));
    return table[j] + (table[j + 1] - table[j]) * f;
}

Mixer::Mixer(int rate) : streamRate(rate), fadeStep(1.0f / float(rate * FadeMs / 1000)) {}

const Mixer::Kernel& Mixer::kernelFor(int clipRate) {
    auto [it, fresh] = kernels.try_emplace(clipRate);
    Kernel& k = it->second;
    if (!fresh) return k;
    // In the clip's frames: its band, or the stream's when that is narrower.
    const double fc = 0.5 * Cutoff * std::min(1.0, double(streamRate) / clipRate);
    const double half = Crossings / (2 * fc);
    k.halfWidth = int(std::ceil(half));
    k.table.resize(std::size_t(k.halfWidth) * Kernel::Steps + 2);
    const double norm = besselI0(KaiserBeta);
    for (std::size_t j = 0; j < k.table.size(); ++j) {
        const double t = double(j) / Kernel::Steps;
        if (t >= half) {
            k.table[j] = 0;
            continue;
        }
        const double x = 2 * fc * t;
        const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double r = t / half;
        k.table[j] = float(2 * fc * sinc * besselI0(KaiserBeta * std::sqrt(1 - r * r)) / norm);
    }
    return k;
}

void Mixer::start(std::shared_ptr<const WaveClip> clip, bool loop, long long lateMs) {
    // Everything below counts on whole frames of a known format at a known rate.
    if (clip && !playable(*clip)) clip.reset();
    silenced = !clip;
    if (current) {
        current->fadingOut = true;
        // Cuts that follow each other within a fade keep only the latest few fading.
        if (fading.size() >= 3) fading.erase(fading.begin());
        fading.push_back(std::move(*current));
        current.reset();
    }
    if (!clip) return;
    Voice v;
    v.frames = clip->pcm.size() / (clip->channels * clip->bitsPerSample / 8);
    if (clip->sampleRate != streamRate) {
        v.step = double(clip->sampleRate) / streamRate;
        v.kernel = &kernelFor(clip->sampleRate);
    }
    v.loop = loop;
    if (lateMs > LateMs) {
        v.pos = double(lateMs - LateMs) * clip->sampleRate / 1000.0;
        if (!v.kernel) v.pos = std::floor(v.pos);
        if (v.loop)
            v.pos = std::fmod(v.pos, double(v.frames));
        else if (v.pos >= double(v.frames))
            return;
        // Joined in the middle of its wave: fade in, or the join would click.
        v.gain = 0;
    }
    v.clip = std::move(clip);
    current = std::move(v);
}

void Mixer::clear() {
    current.reset();
    fading.clear();
    silenced = false;
}

// The clip's value at the voice's position. A looped clip's neighbours run on over its start; a clip that
// plays once has silence around it.
float Mixer::valueAt(const Voice& v) const {
    const WaveClip& clip = *v.clip;
    if (!v.kernel) return sampleOf(clip, (long long)v.pos);
    const auto i = (long long)std::floor(v.pos);
    const double frac = v.pos - double(i);
    const Kernel& k = *v.kernel;
    float sum = 0;
    for (long long n = i - k.halfWidth + 1; n <= i + k.halfWidth; ++n) {
        long long f = n;
        if (v.loop)
            f = ((f % v.frames) + v.frames) % v.frames;
        else if (f < 0 || f >= v.frames)
            continue;
        sum += sampleOf(clip, f) * k.at(double(n - i) - frac);
    }
    return sum;
}

void Mixer::render(Voice& v) {
    for (std::size_t f = 0; f < mix.size() && !v.done; ++f) {
        if (v.fadingOut) {
            v.gain -= fadeStep;
            if (v.gain <= 0) {
                v.done = true;
                break;
            }
        } else if (v.gain < 1) {
            v.gain = std::min(1.0f, v.gain + fadeStep);
        }
        mix[f] += v.gain * valueAt(v);
        v.pos += v.step;
        if (v.pos >= double(v.frames)) {
            if (v.loop)
                v.pos -= double(v.frames);
            else
                v.done = true;
        }
    }
}

void Mixer::render(qint16* out, std::size_t frames) {
    mix.assign(frames, 0.0f);
    if (current) render(*current);
    for (Voice& v : fading)
        render(v);
    std::erase_if(fading, [](const Voice& v) { return v.done; });
    if (current && current->done) current.reset();
    // Full scale is 32768, so a clip at the stream's rate comes out as it went in.
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = qint16(std::clamp(std::lround(mix[i] * 32768.0f), -32768L, 32767L));
}

} // namespace velora
