#include "platform/pulsesoundout.h"

#include "platform/wave.h"

#include <QtEndian>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace velora {

namespace {

// The stream's own rate and format; the server converts to its device's. The clips are 22050 or 44100 Hz,
// so none of them loses anything on the way.
constexpr int Rate = 44100;
// The stream's whole latency, server side included. About half of it is the device's; the stream's own
// buffer holds the rest, and what that buffer still holds when the server asks for more is how long this
// process may be held up without a gap. At 40 ms that was about 18 ms, less than a busy machine stalls for now
// and then (20 to 40 ms); at 50 ms it is about 23 ms, and the server still takes a clip within about 28 ms of
// its play, so a reel stop is heard with the reel.
constexpr int TargetMs = 50;
// How much the server asks for at a time, so the stream's buffer is topped up often and stays nearly full.
constexpr int RequestMs = 8;
// The clip cut off fades out over this time, so the cut does not click.
constexpr int FadeMs = 6;
// A clip picked up later than this (the stream was still connecting) starts as far in as it would have
// played.
constexpr int LateMs = 100;
// Silence played after the last clip before the stream is corked: a spin's sounds follow each other within
// it, so the stream is not corked and resumed between them.
constexpr int HoldMs = 3000;
// After a stop: long enough for the fade and the silence behind it to reach the device, so the cork itself
// never cuts a sound.
constexpr int StopHoldMs = 2 * TargetMs + 20;
// A stream that should be playing and has asked for nothing for this long: the server has stopped answering.
constexpr int StallMs = 500;
// A connection not made after this long is taken to hang.
constexpr int ConnectTimeoutMs = 1000;
// A connection is tried again at most this often...
constexpr int RetryMs = 2000;
// ...and only while the game has played something this recently: a game left alone, or with its sound off,
// does not knock at a missing server.
constexpr int WantedMs = 10000;

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Command {
    std::shared_ptr<const WaveClip> clip; // none: stop
    bool loop = false;
    qint64 postedMs = 0;
};

// The clip playing, the clips fading out after a cut, and silence when none plays. Mono, 16-bit.
class Mixer {
  public:
    void begin(const Command& c) {
        stopped = !c.clip;
        if (current) {
            current->fadingOut = true;
            // Cuts that follow each other within a fade keep only the latest few fading.
            if (fading.size() >= 3) fading.erase(fading.begin());
            fading.push_back(std::move(*current));
            current.reset();
        }
        if (!c.clip) return;
        Voice v;
        v.frames = c.clip->pcm.size() / (c.clip->channels * c.clip->bitsPerSample / 8);
        v.step = double(c.clip->sampleRate) / Rate;
        v.loop = c.loop;
        const qint64 late = nowMs() - c.postedMs - LateMs;
        if (late > 0) {
            v.pos = double(late) * c.clip->sampleRate / 1000.0;
            if (v.loop)
                v.pos = std::fmod(v.pos, double(v.frames));
            else if (v.pos >= double(v.frames))
                return;
            // Joined in the middle of its wave: fade in, or the join would click.
            v.gain = 0;
        }
        v.clip = c.clip;
        current = std::move(v);
    }

    void render(qint16* out, size_t frames) {
        mix.assign(frames, 0.0f);
        if (current) render(*current);
        for (Voice& v : fading)
            render(v);
        std::erase_if(fading, [](const Voice& v) { return v.done; });
        if (current && current->done) current.reset();
        for (size_t i = 0; i < frames; ++i)
            out[i] = qint16(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    }

    bool idle() const { return !current && fading.empty(); }
    void clear() { *this = Mixer(); }
    // The last command was a stop: nothing is wanted until the next clip.
    bool stopped = false;

  private:
    struct Voice {
        std::shared_ptr<const WaveClip> clip;
        qsizetype frames = 0;
        double pos = 0;  // in the clip's frames
        double step = 1; // clip frames per stream frame
        bool loop = false;
        float gain = 1;
        bool fadingOut = false;
        bool done = false;
    };

    static float sample(const WaveClip& clip, qsizetype frame, int channel) {
        const int bytes = clip.bitsPerSample / 8;
        const char* s = clip.pcm.constData() + (frame * clip.channels + channel) * bytes;
        return bytes == 1 ? float(int(quint8(*s)) - 128) / 128.0f
                          : float(qFromLittleEndian<qint16>(s)) / 32768.0f;
    }

    // Linear interpolation between neighbouring frames; at the end of a loop the neighbour is the first
    // frame, so the join is as smooth as the clip. Stereo clips are mixed down.
    static float valueAt(const Voice& v, qsizetype i, float frac) {
        const WaveClip& clip = *v.clip;
        const qsizetype next = i + 1 < v.frames ? i + 1 : (v.loop ? 0 : i);
        auto one = [&](int c) {
            const float a = sample(clip, i, c);
            return frac == 0.0f ? a : a + (sample(clip, next, c) - a) * frac;
        };
        return clip.channels == 1 ? one(0) : (one(0) + one(1)) * 0.5f;
    }

    void render(Voice& v) {
        for (size_t f = 0; f < mix.size() && !v.done; ++f) {
            if (v.fadingOut) {
                v.gain -= FadeStep;
                if (v.gain <= 0) {
                    v.done = true;
                    break;
                }
            } else if (v.gain < 1) {
                v.gain = std::min(1.0f, v.gain + FadeStep);
            }
            const qsizetype i = qsizetype(v.pos);
            mix[f] += v.gain * valueAt(v, i, float(v.pos - double(i)));
            v.pos += v.step;
            if (v.pos >= double(v.frames)) {
                if (v.loop)
                    v.pos -= double(v.frames);
                else
                    v.done = true;
            }
        }
    }

    static constexpr float FadeStep = 1.0f / float(Rate * FadeMs / 1000);
    std::optional<Voice> current;
    std::vector<Voice> fading;
    std::vector<float> mix;
};

// Nothing waits for the server's answers.
void release(pa_operation* o) {
    if (o) pa_operation_unref(o);
}

} // namespace

// The connection and the stream. Everything below the public part runs on the main loop's thread, with its
// lock held (PulseAudio holds it while it calls us); the UI thread only posts, pokes and reads atomics.
class PulseEngine {
  public:
    enum class Health { Unconnected, Connecting, Ready, Failed };

    PulseEngine() {
        if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
        loop = pa_threaded_mainloop_new();
        if (!loop) return;
        api = pa_threaded_mainloop_get_api(loop);
        wakeEvent = api->io_new(api, wakePipe[0], PA_IO_EVENT_INPUT, &PulseEngine::onWake, this);
        tidyEvent = api->defer_new(api, &PulseEngine::onTidy, this);
        api->defer_enable(tidyEvent, 0);
        pa_threaded_mainloop_set_name(loop, "velora-sound");
        // The game ends on these signals through its own handlers on the UI thread; the sound thread never
        // takes them (it inherits this mask), and a server that goes away never raises SIGPIPE here.
        sigset_t mask, old;
        sigemptyset(&mask);
        for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
            sigaddset(&mask, s);
        pthread_sigmask(SIG_BLOCK, &mask, &old);
        const bool started = pa_threaded_mainloop_start(loop) == 0;
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        if (!started) {
            freeLoop();
            return;
        }
        running = true;
    }

    ~PulseEngine() {
        if (running) pa_threaded_mainloop_stop(loop);
        // The loop no longer runs: what it owned can be let go from here.
        teardown();
        freeLoop();
        for (int fd : wakePipe)
            if (fd >= 0) ::close(fd);
        delete pending.exchange(nullptr);
    }

    PulseEngine(const PulseEngine&) = delete;
    PulseEngine& operator=(const PulseEngine&) = delete;

    bool ok() const { return running; }

    // The next clip or stop for the stream; replaces one not yet taken. UI thread.
    void post(Command c) { delete pending.exchange(new Command(std::move(c))); }
    // Has the sound thread look at the mailbox and the connection. Never blocks: a full pipe already pokes.
    void wake() {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(wakePipe[1], &c, 1);
    }

    std::atomic<Health> health{Health::Unconnected};
    std::atomic<qint64> lastAttemptMs{0};
    std::atomic<qint64> lastRequestMs{0};
    std::atomic<bool> awaitingRequests{false}; // the stream plays, so the server must keep asking
    std::atomic<qint64> wantedUntilMs{0};
    std::atomic<int> underflowCount{0};

  private:
    static void onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
        char buf[64];
        while (::read(fd, buf, sizeof buf) > 0) {
        }
        static_cast<PulseEngine*>(self)->service();
    }

    static void onRetry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        auto* e = static_cast<PulseEngine*>(self);
        if (e->health.load() == Health::Failed && nowMs() < e->wantedUntilMs.load()) e->connect();
    }

    // Failures are reported from inside the library's own calls; the connection is let go afterwards.
    static void onTidy(pa_mainloop_api* api, pa_defer_event* event, void* self) {
        api->defer_enable(event, 0);
        auto* e = static_cast<PulseEngine*>(self);
        if (e->health.load() != Health::Failed) return;
        e->teardown();
        if (nowMs() < e->wantedUntilMs.load()) e->retryAt(e->lastAttemptMs.load() + RetryMs);
    }

    static void onContextState(pa_context* c, void* self) {
        auto* e = static_cast<PulseEngine*>(self);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            e->openStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            e->markFailed();
            break;
        default:
            break;
        }
    }

    static void onStreamState(pa_stream* s, void* self) {
        auto* e = static_cast<PulseEngine*>(self);
        switch (pa_stream_get_state(s)) {
        case PA_STREAM_READY:
            e->health.store(Health::Ready);
            if (!e->corked) e->expectRequests();
            e->service();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            e->markFailed();
            break;
        default:
            break;
        }
    }

    static void onWrite(pa_stream*, size_t bytes, void* self) {
        static_cast<PulseEngine*>(self)->write(bytes);
    }

    static void onUnderflow(pa_stream*, void* self) { ++static_cast<PulseEngine*>(self)->underflowCount; }

    // After a poke: a connection to make, a clip to start, a corked stream to resume.
    void service() {
        switch (health.load()) {
        case Health::Unconnected:
            connect();
            return;
        case Health::Failed:
            if (nowMs() - lastAttemptMs.load() >= RetryMs)
                connect();
            else if (nowMs() < wantedUntilMs.load())
                retryAt(lastAttemptMs.load() + RetryMs);
            return;
        case Health::Connecting:
            return; // the stream takes the mailbox once it is ready
        case Health::Ready:
            break;
        }
        takePending();
        if (corked) {
            if (!mixer.idle()) resume();
            return;
        }
        const size_t free = pa_stream_writable_size(stream);
        if (free != size_t(-1) && free > 0) write(free);
    }

    void takePending() {
        if (Command* c = pending.exchange(nullptr)) {
            mixer.begin(*c);
            delete c;
        }
    }

    void connect() {
        teardown();
        lastAttemptMs.store(nowMs());
        health.store(Health::Connecting);
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Velora");
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
        context = pa_context_new_with_proplist(api, "Velora", props);
        pa_proplist_free(props);
        if (!context) return markFailed();
        pa_context_set_state_callback(context, &PulseEngine::onContextState, this);
        // Never start a server of our own: the player's desktop has one, or there is no sound.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) markFailed();
    }

    void openStream() {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, Rate, 1};
        stream = pa_stream_new(context, "Velora", &spec, nullptr);
        if (!stream) return markFailed();
        pa_stream_set_state_callback(stream, &PulseEngine::onStreamState, this);
        pa_stream_set_write_callback(stream, &PulseEngine::onWrite, this);
        pa_stream_set_underflow_callback(stream, &PulseEngine::onUnderflow, this);
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(pa_usec_to_bytes(TargetMs * 1000, &spec));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(pa_usec_to_bytes(RequestMs * 1000, &spec));
        attr.fragsize = uint32_t(-1);
        // Opened by a retry with nothing to play: corked until there is.
        corked = pending.load() == nullptr && mixer.idle();
        const auto flags =
            pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | (corked ? PA_STREAM_START_CORKED : 0));
        if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0) markFailed();
    }

    void markFailed() {
        health.store(Health::Failed);
        awaitingRequests.store(false);
        api->defer_enable(tidyEvent, 1);
    }

    void retryAt(qint64 atMs) {
        timeval tv;
        pa_gettimeofday(&tv);
        pa_timeval_add(&tv, pa_usec_t(std::max<qint64>(0, atMs - nowMs())) * 1000);
        if (retryEvent)
            api->time_restart(retryEvent, &tv);
        else
            retryEvent = api->time_new(api, &tv, &PulseEngine::onRetry, this);
    }

    void teardown() {
        if (stream) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_set_underflow_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
            stream = nullptr;
        }
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
        // What played when the server went is not picked up again: the next play starts afresh.
        mixer.clear();
        corked = false;
        silentFrames = 0;
    }

    void freeLoop() {
        if (!loop) return;
        if (retryEvent) api->time_free(retryEvent);
        if (tidyEvent) api->defer_free(tidyEvent);
        if (wakeEvent) api->io_free(wakeEvent);
        retryEvent = nullptr;
        tidyEvent = nullptr;
        wakeEvent = nullptr;
        pa_threaded_mainloop_free(loop);
        loop = nullptr;
    }

    void expectRequests() {
        lastRequestMs.store(nowMs());
        awaitingRequests.store(true);
    }

    // The server's request: the next `bytes` of the stream.
    void write(size_t bytes) {
        lastRequestMs.store(nowMs());
        takePending();
        while (bytes >= sizeof(qint16)) {
            void* data = nullptr;
            size_t n = bytes;
            if (pa_stream_begin_write(stream, &data, &n) < 0 || !data) return markFailed();
            const size_t frames = std::min(n, bytes) / sizeof(qint16);
            if (frames == 0) {
                pa_stream_cancel_write(stream);
                break;
            }
            mixer.render(static_cast<qint16*>(data), frames);
            if (pa_stream_write(stream, data, frames * sizeof(qint16), nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return markFailed();
            bytes -= frames * sizeof(qint16);
            silentFrames = mixer.idle() ? silentFrames + frames : 0;
        }
        const size_t hold = size_t(Rate) * (mixer.stopped ? StopHoldMs : HoldMs) / 1000;
        if (silentFrames >= hold) cork();
    }

    // Everything written lately is silence, so nothing is cut: the server stops reading the stream and the
    // stream stops asking.
    void cork() {
        release(pa_stream_cork(stream, 1, nullptr, nullptr));
        corked = true;
        awaitingRequests.store(false);
        silentFrames = 0;
    }

    // The silence left in the stream's buffer is dropped, so the clip is heard as soon as the server asks.
    void resume() {
        release(pa_stream_flush(stream, nullptr, nullptr));
        release(pa_stream_cork(stream, 0, nullptr, nullptr));
        corked = false;
        silentFrames = 0;
        expectRequests();
    }

    int wakePipe[2] = {-1, -1};
    pa_threaded_mainloop* loop = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_io_event* wakeEvent = nullptr;
    pa_defer_event* tidyEvent = nullptr;
    pa_time_event* retryEvent = nullptr;
    bool running = false;

    std::atomic<Command*> pending{nullptr};

    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    bool corked = false;
    size_t silentFrames = 0; // written since the mixer last had anything to play
    Mixer mixer;
};

PulseSoundOut::PulseSoundOut() = default;

PulseSoundOut::~PulseSoundOut() = default;

bool PulseSoundOut::play(const QByteArray& wav, bool loop) {
    std::optional<WaveClip> clip = parseWave(wav);
    if (!clip) {
        stop();
        return false;
    }
    if (!engine) engine = std::make_unique<PulseEngine>();
    if (!engine->ok()) return false;
    const qint64 now = nowMs();
    engine->wantedUntilMs.store(now + WantedMs);
    bool playable = true;
    switch (engine->health.load()) {
    case PulseEngine::Health::Unconnected:
        break;
    case PulseEngine::Health::Failed:
        // No server at the last try. The poke below tries again when a try is due; meanwhile the clip is
        // kept for a connection that comes up.
        playable = false;
        break;
    case PulseEngine::Health::Connecting:
        playable = now - engine->lastAttemptMs.load() <= ConnectTimeoutMs;
        break;
    case PulseEngine::Health::Ready:
        playable = !engine->awaitingRequests.load() || now - engine->lastRequestMs.load() <= StallMs;
        break;
    }
    engine->post({std::make_shared<const WaveClip>(std::move(*clip)), loop, now});
    engine->wake();
    return playable;
}

void PulseSoundOut::stop() {
    if (!engine || !engine->ok()) return;
    engine->post({nullptr, false, nowMs()});
    engine->wake();
}

int PulseSoundOut::underflows() const {
    return engine ? engine->underflowCount.load() : 0;
}

} // namespace velora
