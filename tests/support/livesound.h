#pragma once
// A private PulseAudio server with a null sink, and a recording of what it plays (parec on the sink's
// monitor), for the tests and the benchmark of the real sound output, and the game on the real output.
// Everything here runs in real time.

#include "fakes.h"
#include "game/vel.h"
#include "platform/pulsesoundout.h"
#include "platform/realservices.h"

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace velora::test {

// Milliseconds on the monotonic clock that the sound output also uses.
double steadyMs();

class PrivatePulse {
  public:
    PrivatePulse();
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    // Starts the server and points this process's sound output at it, with further modules loaded after the
    // null sink. Empty when it runs, else why not.
    QString start(const QStringList& modules = {});
    // Ends the server at once, as a crash would.
    void kill();
    // Sends the server a signal (SIGSTOP makes it stop answering, SIGCONT lets it go on).
    bool signal(int sig);
    void stop();
    // Whether the server holds this process's playback stream corked; none when there is no such stream.
    std::optional<bool> streamCorked() const;
    // Waits up to `limitMs` until this process has a playback stream, corked as `corked` says when it is
    // given; false when it does not come to that.
    bool awaitStream(int limitMs, std::optional<bool> corked = std::nullopt) const;
    // The server ends this process's playback streams, as a mixer's "kill" does; the connection stays.
    bool endStreams() const;
    QProcessEnvironment env() const;
    QString socket() const;
    QString folder() const { return dir.path(); }

  private:
    // `pactl` or `pacmd` with these arguments, in this server's environment; its output, or none when it
    // failed.
    std::optional<QString> control(const char* program, const QStringList& args) const;
    // The server's blocks of `pactl list sink-inputs`, one a stream, of this process's streams.
    QStringList ownStreams() const;
    QTemporaryDir dir;
    QProcess server;
};

class Recorder {
  public:
    // `latencyMs`: how far ahead the recording lets the sink render. The least keeps the recording's clock
    // close; a sink on a desktop runs further ahead.
    Recorder(const PrivatePulse& pulse, int rate, const QString& file, int latencyMs = 5);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Waits until samples arrive, so that nothing played afterwards is missed. Empty when recording, else why
    // not.
    QString start();
    // Everything recorded so far, after waiting `settleMs` for what is still in the server's buffers.
    QList<qint16> samples(int settleMs = 300);
    // When recorded sample `i` reached the recording, on steadyMs()'s clock: the moment it was played plus
    // the recorder's own latency of a few milliseconds. Holds for the samples of the last second or so: while
    // no stream plays, the null sink renders its silence ahead of time, in large blocks.
    double timeOf(qsizetype i) const;
    const int rate;

  private:
    void poll();

    const PrivatePulse& pulse;
    const QString file;
    const int latencyMs;
    std::unique_ptr<QProcess> parec;
    std::thread poller;
    std::atomic<bool> polling{false};
    mutable std::mutex mutex;
    // For each poll that found new samples: when, less the duration of all samples so far.
    std::vector<std::pair<double, double>> anchors;
};

// Starts of separate sounds: 5 ms windows louder than `floor` and at least three times as loud as the
// 20 ms before on average (a low note's ripple in a fading tail is no start), at least `gapMs` after the
// previous start. Sample indexes.
QList<qsizetype> onsets(const QList<qint16>& s, int rate, double floor = 300, int gapMs = 60);

// A clip of the game's sound bank, as built into the program.
QByteArray bankClip(int id);
// A 16-bit mono WAVE file of `s` at `rate`.
QByteArray waveFile(const QList<qint16>& s, int rate);

// The level of the tone at `hz` in `s` (a Hann window over the whole of it), as an amplitude.
double toneLevel(const QList<qint16>& s, int rate, double hz);
// Of the energy of `s`, the part above `hz`, in decibels.
double energyAboveDb(const QList<qint16>& s, int rate, double hz);
// The stretch of `s` between its first and its last sample louder than `floor`; empty when there is none.
QList<qint16> sounding(const QList<qint16>& s, int floor = 200);

// The real output, with a log of when each clip was handed to it.
class LoggedSound : public SoundOut {
  public:
    struct Play {
        double at; // steadyMs()
        bool loop;
    };
    bool play(const QByteArray& wav, bool loop) override {
        log.append({steadyMs(), loop});
        return out.play(wav, loop);
    }
    void stop() override { out.stop(); }
    PulseSoundOut out;
    QList<Play> log;
};

// The game's window on the real pacer and the given sound output, seat 1 with a credit of 1000, its sound
// on and the reels at their fastest.
struct LiveGame {
    LiveGame(SoundOut& out, RandomSource& random);
    FakeServices fakes;
    EventPacer pacer;
    std::unique_ptr<Vel> vel;
};

} // namespace velora::test
