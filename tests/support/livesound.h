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

    // Starts the server and points this process's sound output at it. Empty when it runs, else why not.
    QString start();
    // Ends the server at once, as a crash would.
    void kill();
    // Sends the server a signal (SIGSTOP makes it stop answering, SIGCONT lets it go on).
    bool signal(int sig);
    void stop();
    // Whether the server holds this process's playback stream corked; none when there is no such stream.
    std::optional<bool> streamCorked() const;
    QProcessEnvironment env() const;
    QString socket() const;
    QString folder() const { return dir.path(); }

  private:
    QTemporaryDir dir;
    QProcess server;
};

class Recorder {
  public:
    Recorder(const PrivatePulse& pulse, int rate, const QString& file);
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
