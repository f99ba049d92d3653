#pragma once
// What the sound output's stream plays, frame by frame: one clip at a time. A new clip cuts off the one
// playing, which fades out over a few milliseconds so that the cut does not click; a looped clip plays until
// the next one. A clip at the stream's own rate is copied sample for sample. A clip at another rate is
// converted with a band-limited filter, so it gains no images above its band and keeps its top.
//
// No clock and no server here: the sound output renders on the server's requests, the tests on buffers.

#include "platform/wave.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace velora {

class Mixer {
  public:
    // The cut-off clip fades out over this time.
    static constexpr int FadeMs = 6;
    // A clip started later than this after it was asked for starts as far in as it would have played.
    static constexpr int LateMs = 100;

    explicit Mixer(int rate);

    // Cuts off what plays and starts `clip`, or silence when there is none or it cannot be played. `lateMs`:
    // how long ago it was asked for.
    void start(std::shared_ptr<const WaveClip> clip, bool loop, long long lateMs = 0);
    // The next `frames` mono frames of the stream.
    void render(qint16* out, std::size_t frames);

    // Nothing plays and nothing fades.
    bool idle() const { return !current && fading.empty(); }
    // The last start was one of silence: nothing is wanted until the next clip.
    bool stopped() const { return silenced; }
    // Everything is dropped at once, without a fade (the stream it played into is gone).
    void clear();

  private:
    // The band-limited interpolation kernel for one ratio of rates, tabulated finely.
    struct Kernel {
        int halfWidth = 0;        // taps on each side, in clip frames
        std::vector<float> table; // h(t) at t = j / Steps, j = 0 .. halfWidth * Steps + 1
        float at(double t) const; // h(|t|), zero beyond the half width
        static constexpr int Steps = 512;
    };

    struct Voice {
        std::shared_ptr<const WaveClip> clip;
        long long frames = 0;
        double pos = 0;                 // in the clip's frames
        double step = 1;                // clip frames per stream frame
        const Kernel* kernel = nullptr; // none at the stream's own rate
        bool loop = false;
        float gain = 1;
        bool fadingOut = false;
        bool done = false;
    };

    const Kernel& kernelFor(int clipRate);
    float valueAt(const Voice& v) const;
    void render(Voice& v);

    int streamRate;
    float fadeStep;
    bool silenced = false;
    std::optional<Voice> current;
    std::vector<Voice> fading;
    std::vector<float> mix;
    std::map<int, Kernel> kernels; // by clip rate
};

} // namespace velora
