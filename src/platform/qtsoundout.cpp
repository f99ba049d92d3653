#include "platform/qtsoundout.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace velora {

namespace {

// The stream's buffer: a new clip is heard within about this time of its play.
constexpr int BufferMs = 40;
// The clip cut off fades out over this time, so the cut does not click.
constexpr int FadeMs = 6;
// A clip picked up later than this (the stream was still opening) starts as far in as it would have played.
constexpr int LateMs = 100;
// How often the stream's buffer is topped up.
constexpr int FeedMs = 8;
// A stream that has taken no samples for this long is stalled: the sound system has stopped answering.
constexpr int StallMs = 500;
// An open that has not finished after this long is taken to hang.
constexpr int OpenTimeoutMs = 1000;
// After a failure the stream is opened again at most this often, on demand of a play.
constexpr int RetryMs = 2000;

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

quint16 le16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}
quint32 le32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

} // namespace

std::optional<WaveClip> parseWave(const QByteArray& wav) {
    const char* d = wav.constData();
    if (wav.size() < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;
    const qsizetype end = std::min<qsizetype>(wav.size(), qsizetype(le32(d + 4)) + 8);
    bool haveFormat = false, haveData = false;
    quint16 tag = 0, channels = 0, blockAlign = 0, bits = 0;
    quint32 rate = 0;
    QByteArray data;
    qsizetype pos = 12;
    while (pos + 8 <= end) {
        const char* id = d + pos;
        const qsizetype size = le32(d + pos + 4);
        const qsizetype body = pos + 8;
        if (size > end - body) return std::nullopt;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size < 16) return std::nullopt;
            tag = le16(d + body);
            channels = le16(d + body + 2);
            rate = le32(d + body + 4);
            blockAlign = le16(d + body + 12);
            bits = le16(d + body + 14);
            // The extensible form names its sample coding in a sub-format whose first two bytes are the tag.
            if (tag == 0xFFFE && size >= 40) tag = le16(d + body + 24);
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            data = wav.mid(body, size);
            haveData = true;
        }
        pos = body + size + (size & 1);
    }
    if (!haveFormat || !haveData || tag != 1 || (channels != 1 && channels != 2) ||
        (bits != 8 && bits != 16) || rate < 1000 || rate > 192000 || blockAlign != channels * bits / 8)
        return std::nullopt;
    data.truncate(data.size() - data.size() % blockAlign);
    if (data.isEmpty()) return std::nullopt;
    return WaveClip{int(rate), channels, bits, data};
}

enum class StreamState { Closed, Opening, Open, Failed };

// What the UI thread and the sound thread share. The UI thread only stores the next clip and reads the
// stream's state; it never waits on the sound thread.
struct SoundLink {
    struct Command {
        std::shared_ptr<const WaveClip> clip; // none: stop
        bool loop = false;
        qint64 postedMs = 0;
    };

    std::atomic<StreamState> state{StreamState::Closed};
    std::atomic<qint64> openingSinceMs{0};
    std::atomic<qint64> lastFeedMs{0};
    std::atomic<bool> retryAsked{false};

    std::mutex mutex; // guards `pending` only, held for a move
    std::optional<Command> pending;

    void post(Command c) {
        std::lock_guard lock(mutex);
        pending = std::move(c);
    }
    std::optional<Command> take() {
        std::lock_guard lock(mutex);
        std::optional<Command> c = std::move(pending);
        pending.reset();
        return c;
    }
};

namespace {

// The stream's source: the clip playing, the clips fading out after a cut, and silence when none plays, so
// the stream never runs dry and never has to be started again. Runs on the sound thread.
class Mixer {
  public:
    Mixer(std::shared_ptr<SoundLink> link, const QAudioFormat& format)
        : link(std::move(link)), format(format), channels(format.channelCount()),
          frameBytes(format.bytesPerFrame()), fadeStep(1.0f / float(format.sampleRate() * FadeMs / 1000)) {}

    // Fills `out` with the next whole frames that fit in `max` bytes; returns the bytes filled.
    qint64 fill(char* out, qint64 max) {
        if (std::optional<SoundLink::Command> c = link->take()) begin(std::move(*c));
        const qint64 frames = max / frameBytes;
        mix.assign(size_t(frames * channels), 0.0f);
        if (current) render(*current, frames);
        for (Voice& v : fading)
            render(v, frames);
        std::erase_if(fading, [](const Voice& v) { return v.done; });
        if (current && current->done) current.reset();
        write(out);
        return frames * frameBytes;
    }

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

    void begin(SoundLink::Command c) {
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
        v.step = double(c.clip->sampleRate) / format.sampleRate();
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
        v.clip = std::move(c.clip);
        current = std::move(v);
    }

    static float sample(const WaveClip& clip, qsizetype frame, int channel) {
        const int bytes = clip.bitsPerSample / 8;
        const char* s = clip.pcm.constData() + (frame * clip.channels + channel) * bytes;
        return bytes == 1 ? float(int(quint8(*s)) - 128) / 128.0f
                          : float(qFromLittleEndian<qint16>(s)) / 32768.0f;
    }

    // Linear interpolation between neighbouring frames; at the end of a loop the neighbour is the first
    // frame, so the join is as smooth as the clip.
    float valueAt(const Voice& v, qsizetype i, float frac, int outChannel) const {
        const WaveClip& clip = *v.clip;
        const qsizetype next = i + 1 < v.frames ? i + 1 : (v.loop ? 0 : i);
        auto one = [&](int c) {
            const float a = sample(clip, i, c);
            return frac == 0.0f ? a : a + (sample(clip, next, c) - a) * frac;
        };
        if (clip.channels == 1) return one(0);
        if (channels == 1) return (one(0) + one(1)) * 0.5f;
        return one(outChannel % 2);
    }

    void render(Voice& v, qint64 frames) {
        float* o = mix.data();
        for (qint64 f = 0; f < frames && !v.done; ++f) {
            if (v.fadingOut) {
                v.gain -= fadeStep;
                if (v.gain <= 0) {
                    v.done = true;
                    break;
                }
            } else if (v.gain < 1) {
                v.gain = std::min(1.0f, v.gain + fadeStep);
            }
            const qsizetype i = qsizetype(v.pos);
            const float frac = float(v.pos - double(i));
            for (int c = 0; c < channels; ++c)
                o[f * channels + c] += v.gain * valueAt(v, i, frac, c);
            v.pos += v.step;
            if (v.pos >= double(v.frames)) {
                if (v.loop)
                    v.pos -= double(v.frames);
                else
                    v.done = true;
            }
        }
    }

    void write(char* out) const {
        const size_t n = mix.size();
        if (format.sampleFormat() == QAudioFormat::Float) {
            std::memcpy(out, mix.data(), n * sizeof(float));
            return;
        }
        for (size_t i = 0; i < n; ++i)
            qToLittleEndian<qint16>(qint16(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f)),
                                    out + 2 * i);
    }

    const std::shared_ptr<SoundLink> link;
    const QAudioFormat format;
    const int channels;
    const int frameBytes;
    const float fadeStep;
    std::optional<Voice> current;
    std::vector<Voice> fading;
    std::vector<float> mix;
};

// The rate of the game's clips, so that the stream plays them as they are; a device that will not take it
// gets its own format and the mixer converts.
QAudioFormat streamFormat(const QAudioDevice& device) {
    QAudioFormat f;
    f.setSampleRate(22050);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(f)) return f;
    f = device.preferredFormat();
    for (QAudioFormat::SampleFormat s : {QAudioFormat::Int16, QAudioFormat::Float}) {
        f.setSampleFormat(s);
        if (device.isFormatSupported(f)) return f;
    }
    return {};
}

} // namespace

// Owns the stream; every member runs on the sound thread.
class SoundWorker : public QObject {
  public:
    explicit SoundWorker(std::shared_ptr<SoundLink> link) : link(std::move(link)) {
        feeder.setTimerType(Qt::PreciseTimer);
        feeder.setInterval(FeedMs);
        connect(&feeder, &QTimer::timeout, this, &SoundWorker::feed);
    }
    ~SoundWorker() override { close(); }

    void open() {
        close();
        lastAttemptMs = nowMs();
        link->openingSinceMs.store(lastAttemptMs);
        link->state.store(StreamState::Opening);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        const QAudioFormat format = device.isNull() ? QAudioFormat() : streamFormat(device);
        if (!format.isValid()) return fail();
        sink = std::make_unique<QAudioSink>(device, format);
        sink->setBufferSize(format.bytesForDuration(BufferMs * 1000));
        connect(sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
            // A device that goes away, or a sound server that ends, stops the stream with an error.
            if (s == QAudio::StoppedState && sink && sink->error() != QAudio::NoError) fail();
        });
        stream = sink->start();
        if (!stream || sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState)
            return fail();
        mixer = std::make_unique<Mixer>(link, format);
        link->lastFeedMs.store(nowMs());
        link->state.store(StreamState::Open);
        feed();
        feeder.start();
    }

    // Asked by a play that found the stream failed; a device that has come back is taken up again.
    void retry() {
        link->retryAsked.store(false);
        if (link->state.load() == StreamState::Failed && nowMs() - lastAttemptMs >= RetryMs) open();
    }

  private:
    // Tops the stream's buffer up. The mixer is asked for samples only as the device takes them, so a new
    // clip follows at most one buffer's length behind its play.
    void feed() {
        if (!sink || !stream) return;
        const qint64 free = sink->bytesFree();
        if (free <= 0) return;
        chunk.resize(free);
        const qint64 n = mixer->fill(chunk.data(), free);
        if (n > 0 && stream->write(chunk.constData(), n) > 0) link->lastFeedMs.store(nowMs());
    }

    void fail() {
        link->state.store(StreamState::Failed);
        feeder.stop();
        // Not from inside the sink's own signal: let it return first.
        QMetaObject::invokeMethod(this, &SoundWorker::close, Qt::QueuedConnection);
    }

    void close() {
        feeder.stop();
        if (sink) {
            sink->disconnect(this);
            sink->stop();
            sink.reset();
        }
        stream = nullptr;
        mixer.reset();
    }

    const std::shared_ptr<SoundLink> link;
    std::unique_ptr<QAudioSink> sink;
    QIODevice* stream = nullptr; // the sink's, valid while `sink` lives
    std::unique_ptr<Mixer> mixer;
    QTimer feeder{this};
    QByteArray chunk;
    qint64 lastAttemptMs = 0;
};

QtSoundOut::QtSoundOut() : link(std::make_shared<SoundLink>()) {}

QtSoundOut::~QtSoundOut() {
    if (!thread) return;
    // The worker is deleted on its own thread as the thread finishes, so the stream is closed where it lives.
    worker->deleteLater();
    thread->quit();
    if (!thread->wait(500)) {
        // A sound system that does not answer must not hold up the exit; the thread dies with the process.
        qWarning("velora: the sound thread did not stop");
        return;
    }
    delete thread;
}

void QtSoundOut::ensureThread() {
    if (thread) return;
    thread = new QThread;
    thread->setObjectName("velora-sound");
    worker = new SoundWorker(link);
    worker->moveToThread(thread);
    thread->start();
}

bool QtSoundOut::play(const QByteArray& wav, bool loop) {
    std::optional<WaveClip> clip = parseWave(wav);
    if (!clip) {
        stop();
        return false;
    }
    ensureThread();
    const qint64 now = nowMs();
    switch (link->state.load()) {
    case StreamState::Failed:
        if (!link->retryAsked.exchange(true))
            QMetaObject::invokeMethod(worker, &SoundWorker::retry, Qt::QueuedConnection);
        return false;
    case StreamState::Opening:
        if (now - link->openingSinceMs.load() > OpenTimeoutMs) return false;
        break;
    case StreamState::Open:
        if (now - link->lastFeedMs.load() > StallMs) return false;
        break;
    case StreamState::Closed:
        break;
    }
    link->post({std::make_shared<const WaveClip>(std::move(*clip)), loop, now});
    if (link->state.load() == StreamState::Closed) {
        link->openingSinceMs.store(now);
        StreamState closed = StreamState::Closed;
        if (link->state.compare_exchange_strong(closed, StreamState::Opening))
            QMetaObject::invokeMethod(worker, &SoundWorker::open, Qt::QueuedConnection);
    }
    return true;
}

void QtSoundOut::stop() {
    if (thread) link->post({nullptr, false, nowMs()});
}

} // namespace velora
