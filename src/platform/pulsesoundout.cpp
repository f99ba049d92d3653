#include "platform/pulsesoundout.h"

#include "platform/mixer.h"
#include "platform/wave.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <unistd.h>

namespace velora {

namespace {

// The stream runs at the rate the sound bank's clips are made at: the mixer copies them as they are, and the
// server converts them to its device's rate as it does for any player of those files. A clip at another rate
// is converted by the mixer.
constexpr int Rate = 22050;
// The stream's whole latency, server side included. About half of it is the device's; the stream's own
// buffer holds the rest, and what that buffer still holds when the server asks for more is how long this
// process may be held up without a gap. At 40 ms that was about 18 ms, less than a busy machine stalls for
// now and then (20 to 40 ms); at 50 ms it is about 23 ms, and the server still takes a clip within about 28
// ms of its play, so a reel stop is heard with the reel.
constexpr int TargetMs = 50;
// How much the server asks for at a time, so the stream's buffer is topped up often and stays nearly full.
constexpr int RequestMs = 8;
// Silence played after the last clip before the stream is corked: a spin's sounds follow each other within
// it, so the stream is not corked and resumed between them.
constexpr int HoldMs = 3000;
// After a stop: long enough for the fade and the silence behind it to reach the device, so the cork itself
// never cuts a sound.
constexpr int StopHoldMs = 2 * TargetMs + 20;
// A stream that should be playing and that has been asked for nothing for this long: the server has stopped
// answering...
constexpr int StallMs = 500;
// ...or, before the server's first request of the stream, new or resumed, for this long. A sink with nothing
// to play renders up to two seconds ahead, and a stream that joins it may wait that long for its first
// request; so may one that resumes into a device slow to wake from its suspend.
constexpr int FirstRequestMs = 2500;
// A connection not made after this long is taken to hang.
constexpr int ConnectTimeoutMs = 1000;
// A connection is tried again at most this often...
constexpr int RetryMs = 2000;
// ...and only while the game has played something this recently: a game left alone, or with its sound off,
// does not knock at a missing server.
constexpr int WantedMs = 10000;
// An output destroyed while its connection is being set up lets the handshake end first, for up to this
// long: a connection dropped in the middle of it leaves the library's descriptors behind.
constexpr int HandshakeWaitMs = 250;

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Command {
    std::shared_ptr<const WaveClip> clip; // none: stop
    bool loop = false;
    qint64 postedMs = 0;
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
        running = pa_threaded_mainloop_start(loop) == 0;
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }

    // The stream and the connection are let go while the loop still runs, under its lock, as the library
    // asks; only then is the loop stopped and freed.
    ~PulseEngine() {
        if (loop) {
            if (running) {
                pa_threaded_mainloop_lock(loop);
                settleHandshake();
            }
            teardown();
            if (retryEvent) api->time_free(retryEvent);
            if (tidyEvent) api->defer_free(tidyEvent);
            if (wakeEvent) api->io_free(wakeEvent);
            if (running) {
                pa_threaded_mainloop_unlock(loop);
                pa_threaded_mainloop_stop(loop);
            }
            pa_threaded_mainloop_free(loop);
        }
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

    // Whether a play now can be heard. UI thread.
    bool playable(qint64 now) const {
        switch (health.load()) {
        case Health::Unconnected:
            return true;
        case Health::Failed:
            return false;
        case Health::Connecting:
            return now - lastAttemptMs.load() <= ConnectTimeoutMs;
        case Health::Ready:
            return !awaitingRequests.load() ||
                   now - lastRequestMs.load() <= (asked.load() ? StallMs : FirstRequestMs);
        }
        return false;
    }

    std::atomic<Health> health{Health::Unconnected};
    std::atomic<qint64> lastAttemptMs{0};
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
            e->streamReady();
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
        auto* e = static_cast<PulseEngine*>(self);
        e->asked.store(true);
        e->write(bytes);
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
            mixer.start(c->clip, c->loop, nowMs() - c->postedMs);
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

    // Waits, with the loop running, until a connection under way is made or has failed.
    void settleHandshake() {
        const qint64 until = nowMs() + HandshakeWaitMs;
        while (context && nowMs() < until) {
            const pa_context_state_t s = pa_context_get_state(context);
            if (s != PA_CONTEXT_CONNECTING && s != PA_CONTEXT_AUTHORIZING && s != PA_CONTEXT_SETTING_NAME)
                return;
            pa_threaded_mainloop_unlock(loop);
            ::usleep(1000);
            pa_threaded_mainloop_lock(loop);
        }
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

    void streamReady() {
        health.store(Health::Ready);
        if (!corked) starting();
        service();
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
        asked.store(false);
        awaitingRequests.store(false);
    }

    // The stream plays from here on: the server must keep asking. The sink has rendered up to its own
    // latency ahead of what it plays, about half the stream's length, and a stream that starts into it loses
    // what falls before the sink's next render: the stream starts with that much silence, so that its first
    // clip is heard from its start.
    void starting() {
        lastRequestMs.store(nowMs());
        asked.store(false);
        awaitingRequests.store(true);
        const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream);
        const size_t length = attr ? attr->tlength / sizeof(qint16) : size_t(Rate) * TargetMs / 1000;
        lead = length / 2 + size_t(Rate) * 2 / 1000;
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
            auto* out = static_cast<qint16*>(data);
            const size_t silent = std::min(lead, frames);
            std::fill_n(out, silent, qint16(0));
            lead -= silent;
            mixer.render(out + silent, frames - silent);
            if (pa_stream_write(stream, data, frames * sizeof(qint16), nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return markFailed();
            bytes -= frames * sizeof(qint16);
            silentFrames = mixer.idle() ? silentFrames + frames : 0;
        }
        const size_t hold = size_t(Rate) * (mixer.stopped() ? StopHoldMs : HoldMs) / 1000;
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
        starting();
    }

    int wakePipe[2] = {-1, -1};
    pa_threaded_mainloop* loop = nullptr;
    pa_mainloop_api* api = nullptr;
    pa_io_event* wakeEvent = nullptr;
    pa_defer_event* tidyEvent = nullptr;
    pa_time_event* retryEvent = nullptr;
    bool running = false;

    std::atomic<Command*> pending{nullptr};
    std::atomic<qint64> lastRequestMs{0};
    std::atomic<bool> awaitingRequests{false}; // the stream plays, so the server must keep asking
    std::atomic<bool> asked{false};            // the server has asked for samples since the stream started

    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    bool corked = false;
    size_t lead = 0;         // silence a starting stream still has to begin with
    size_t silentFrames = 0; // written since the mixer last had anything to play
    Mixer mixer{Rate};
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
    // After a failed connection the poke below tries again when a try is due; meanwhile the clip is kept for
    // a connection that comes up.
    const bool playable = engine->playable(now);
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
