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
#include <cstring>
#include <memory>

namespace velora {

namespace {

quint16 le16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}
quint32 le32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

// Hands the sink one clip's samples, from the start again at the end when looping: the join is byte-exact, so
// a clip written to loop plays without a seam.
class ClipSource : public QIODevice {
  public:
    ClipSource(QByteArray pcm, bool loop) : pcm(std::move(pcm)), loop(loop) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return (loop ? pcm.size() : pcm.size() - pos) + QIODevice::bytesAvailable();
    }
    bool atEnd() const override { return !loop && pos >= pcm.size(); }

  protected:
    qint64 readData(char* out, qint64 max) override {
        qint64 done = 0;
        while (done < max) {
            if (pos >= pcm.size()) {
                if (!loop) break;
                pos = 0;
            }
            const qint64 n = std::min<qint64>(max - done, pcm.size() - pos);
            std::memcpy(out + done, pcm.constData() + pos, size_t(n));
            pos += n;
            done += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    const QByteArray pcm;
    const bool loop;
    qint64 pos = 0;
};

// Widens unsigned 8-bit samples to signed 16-bit and mono to stereo, for a device that takes neither.
QByteArray toStereo16(const WaveClip& clip) {
    const int bytes = clip.bitsPerSample / 8;
    const qsizetype samples = clip.pcm.size() / bytes;
    QByteArray out(samples * (clip.channels == 1 ? 4 : 2), Qt::Uninitialized);
    char* o = out.data();
    for (qsizetype i = 0; i < samples; ++i) {
        const char* s = clip.pcm.constData() + i * bytes;
        const qint16 v = bytes == 1 ? qint16((quint8(*s) - 128) << 8) : qFromLittleEndian<qint16>(s);
        for (int c = 0; c < (clip.channels == 1 ? 2 : 1); ++c) {
            qToLittleEndian<qint16>(v, o);
            o += 2;
        }
    }
    return out;
}

QAudioFormat formatOf(int rate, int channels, int bits) {
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return f;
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

// Owns the audio sink; every member runs on the sound thread.
class SoundWorker : public QObject {
  public:
    SoundWorker() {
        // A finished clip leaves its stream open; closing it a little later lets the device rest.
        release.setSingleShot(true);
        release.setInterval(2000);
        connect(&release, &QTimer::timeout, this, &SoundWorker::halt);
    }
    ~SoundWorker() override { halt(); }

    bool start(const WaveClip& clip, bool loop) {
        halt();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return false;
        QAudioFormat format = formatOf(clip.sampleRate, clip.channels, clip.bitsPerSample);
        QByteArray pcm = clip.pcm;
        if (!device.isFormatSupported(format)) {
            format = formatOf(clip.sampleRate, 2, 16);
            if (!device.isFormatSupported(format)) return false;
            pcm = toStereo16(clip);
        }
        source = std::make_unique<ClipSource>(std::move(pcm), loop);
        source->open(QIODevice::ReadOnly);
        sink = std::make_unique<QAudioSink>(device, format);
        // A short buffer, so that a new clip cuts off the old one at once.
        sink->setBufferSize(format.bytesForDuration(120000));
        connect(sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState) release.start();
        });
        sink->start(source.get());
        if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
            halt();
            return false;
        }
        return true;
    }

    void halt() {
        release.stop();
        if (sink) {
            sink->stop();
            sink.reset();
        }
        source.reset();
    }

  private:
    std::unique_ptr<ClipSource> source;
    std::unique_ptr<QAudioSink> sink;
    QTimer release{this};
};

QtSoundOut::QtSoundOut() = default;

QtSoundOut::~QtSoundOut() {
    if (!thread) return;
    // The worker is deleted on its own thread as the thread finishes, so the sink is stopped where it lives.
    worker->deleteLater();
    thread->quit();
    if (!thread->wait(3000)) {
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
    worker = new SoundWorker;
    worker->moveToThread(thread);
    thread->start();
}

bool QtSoundOut::play(const QByteArray& wav, bool loop) {
    const std::optional<WaveClip> clip = parseWave(wav);
    if (!clip) {
        stop();
        return false;
    }
    ensureThread();
    bool ok = false;
    QMetaObject::invokeMethod(
        worker, [&] { ok = worker->start(*clip, loop); }, Qt::BlockingQueuedConnection);
    return ok;
}

void QtSoundOut::stop() {
    if (thread)
        QMetaObject::invokeMethod(
            worker, [w = worker] { w->halt(); }, Qt::QueuedConnection);
}

} // namespace velora
