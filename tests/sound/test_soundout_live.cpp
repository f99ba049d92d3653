// The real sound output through a real sound server: a private PulseAudio server with a null sink, whose
// monitor is recorded with parec. This test runs in real time by nature: it has to show that playback goes on
// while the calling thread sleeps, which is what the game's UI thread does during reel frames, and that
// clips in quick succession are each heard.
#include "art/art.h"
#include "fakes.h"
#include "game/vel.h"
#include "livesound.h"
#include "platform/pulsesoundout.h"
#include "platform/realservices.h"
#include "platform/wave.h"
#include "watchdog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <numbers>
#include <optional>

using namespace velora;
using velora::test::onsets;

namespace {

constexpr int RecordRate = 8000;
constexpr int WindowMs = 50;

// A tone at half of full scale at 22050 Hz, starting at a zero crossing. One second of 300 Hz is a whole
// number of periods, so it loops without a seam.
QList<qint16> tone(double hz = 300, double seconds = 1) {
    QList<qint16> s(qsizetype(22050 * seconds));
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = qint16(std::lround(16384 * std::sin(2 * std::numbers::pi * hz * double(i) / 22050)));
    return s;
}

QString list(const QList<double>& v) {
    QStringList parts;
    for (double x : v)
        parts << QString::number(x, 'f', 0);
    return parts.join(' ');
}

// A play that takes this long has waited for something; one preempted by a busy machine takes far less.
constexpr int WaitingMs = 250;
// A take in which the server found the stream empty (a stall of the whole machine, which the server's own
// players suffer beside the same load) has a gap of its own that says nothing of what is checked: it is
// taken again, up to this many times in all.
constexpr int Takes = 3;

// What the server does to the output.
enum class Trouble {
    Stopped,
    StoppedBeforeAsking,
    StoppedAsItResumes,
    Killed,
    StreamEnded,
    DiesWhileConnecting,
    StartsLate
};

// The separate sounds of a recording: from the first loud sample to the last before 100 ms of quiet.
QList<QList<qint16>> bursts(const QList<qint16>& s, int rate) {
    QList<QList<qint16>> found;
    qsizetype start = -1, last = -1;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        const bool loud = i < s.size() && std::abs(int(s[i])) > 200;
        if (start >= 0 && (i == s.size() || (!loud && i - last > rate / 10))) {
            found << s.mid(start, last + 1 - start);
            start = -1;
        }
        if (loud) {
            if (start < 0) start = i;
            last = i;
        }
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Trouble)

class TestSoundOutLive : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void playsOnWhileTheCallerSleeps();
    void loopsUntilTheNextClip();
    void reelStopsInQuickSuccessionAreEachHeard();
    void spinSoundsTheClickAndEveryReelStop();
    void cutOffFadesWithoutAStep();
    void nextClipCutsOffThePlayingOne();
    void stopSilencesTheLoop();
    void silenceCorksTheStream();
    void clipsComeOutAsTheServerPlaysThem();
    void firstPlaysOfAConnectionAreTaken();
    void firstClipOfAStreamIsHeardWhole();
    void serverTroubleIsSurvived_data();
    void serverTroubleIsSurvived();
    void loopPlayedWhileTheServerIsAwayIsHeardOnItsReturn();

  private:
    void record(int rate = RecordRate, int latencyMs = 5);
    // Milliseconds of sound in the recording so far (50 ms windows louder than the null sink's silence).
    int soundMs();
    // Calls play every 20 ms until it returns `expected` or `limitMs` pass; fails when a call takes long.
    // `tookMs`: when it did.
    void playUntil(PulseSoundOut& out, bool expected, int limitMs, qint64* tookMs = nullptr);
    // Whether the stream is corked becomes `corked` within `limitMs`; false when it does not.
    // The click, played and recorded afresh, is heard.
    void clickIsHeard(PulseSoundOut& out);

    test::PrivatePulse pulse;
    std::unique_ptr<test::Recorder> recorder;
};

void TestSoundOutLive::initTestCase() {
    const QString error = pulse.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestSoundOutLive::cleanupTestCase() {
    pulse.stop();
}

void TestSoundOutLive::init() {
    record();
}

void TestSoundOutLive::cleanup() {
    recorder.reset();
}

void TestSoundOutLive::record(int rate, int latencyMs) {
    recorder.reset();
    recorder = std::make_unique<test::Recorder>(
        pulse, rate,
        pulse.folder() + QStringLiteral("/take-%1-%2.raw").arg(QTest::currentTestFunction()).arg(rate),
        latencyMs);
    const QString error = recorder->start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

int TestSoundOutLive::soundMs() {
    const QList<qint16> s = recorder->samples();
    const qsizetype window = recorder->rate * WindowMs / 1000;
    int loud = 0;
    for (qsizetype w = 0; w + window <= s.size(); w += window) {
        double sum = 0;
        for (qsizetype i = w; i < w + window; ++i)
            sum += double(s[i]) * s[i];
        if (std::sqrt(sum / double(window)) > 100) ++loud;
    }
    return loud * WindowMs;
}

void TestSoundOutLive::playUntil(PulseSoundOut& out, bool expected, int limitMs, qint64* tookMs) {
    const QByteArray click = test::bankClip(124);
    QElapsedTimer clock;
    clock.start();
    qint64 slowest = 0;
    bool result = !expected;
    while (result != expected && clock.elapsed() < limitMs) {
        QElapsedTimer call;
        call.start();
        result = out.play(click, false);
        slowest = std::max(slowest, call.elapsed());
        if (result != expected) QThread::msleep(20);
    }
    if (tookMs) *tookMs = clock.elapsed();
    QVERIFY2(slowest < WaitingMs, qPrintable(QStringLiteral("a play took %1 ms").arg(slowest)));
    QVERIFY2(result == expected, qPrintable(QStringLiteral("play did not return %1 within %2 ms")
                                                .arg(expected ? "true" : "false")
                                                .arg(limitMs)));
}

void TestSoundOutLive::clickIsHeard(PulseSoundOut& out) {
    const int before = int(onsets(recorder->samples(0), RecordRate).size());
    QVERIFY(out.play(test::bankClip(124), false));
    QThread::msleep(200);
    const qsizetype after = onsets(recorder->samples(), RecordRate).size();
    QVERIFY2(after > before, "the click was not heard");
}

void TestSoundOutLive::playsOnWhileTheCallerSleeps() {
    {
        PulseSoundOut out;
        QVERIFY(out.play(test::bankClip(117), true));
        QThread::msleep(1500);
        // Destroyed while the music loops: it falls silent and its thread ends.
    }
    const int ms = soundMs();
    QVERIFY2(ms >= 1300, qPrintable(QStringLiteral("%1 ms of sound").arg(ms)));
    QVERIFY2(ms <= 1700, qPrintable(QStringLiteral("%1 ms of sound: it went on after the end").arg(ms)));
}

void TestSoundOutLive::loopsUntilTheNextClip() {
    // The "not enough credit" clip is 0.51 s of two falling notes: looped through a sleep of 1.5 s it starts
    // three times (at 0, 0.51 and 1.02 s), and then the click is heard.
    PulseSoundOut out;
    QVERIFY(out.play(test::bankClip(125), true));
    QThread::msleep(1500);
    QVERIFY(out.play(test::bankClip(124), false));
    QThread::msleep(500);
    const QList<qint16> s = recorder->samples();
    const qsizetype notes = onsets(s, RecordRate).size();
    QVERIFY2(notes >= 4, qPrintable(QStringLiteral("%1 notes").arg(notes)));
    const int ms = soundMs();
    QVERIFY2(ms >= 1000, qPrintable(QStringLiteral("%1 ms of sound").arg(ms)));
    QVERIFY2(ms <= 1800, qPrintable(QStringLiteral("%1 ms of sound: the loop went on").arg(ms)));
}

void TestSoundOutLive::reelStopsInQuickSuccessionAreEachHeard() {
    // The gaps between the sounds follow the gaps between the plays, as they were: a busy machine may
    // stretch this thread's sleeps, never the sound's.
    QList<double> played;
    QList<qint16> s;
    for (int take = 0; take < Takes; ++take) {
        record();
        PulseSoundOut out;
        const QByteArray stop = test::bankClip(116);
        // The stream opens at the first play; the reels come later.
        QVERIFY(out.play(test::bankClip(124), false));
        QThread::msleep(300);
        played.clear();
        for (int i = 0; i < 5; ++i) {
            played << test::steadyMs();
            QVERIFY(out.play(stop, false));
            QThread::msleep(150);
        }
        QThread::msleep(300);
        s = recorder->samples();
        if (out.underflows() == 0) break;
    }
    QList<qsizetype> found = onsets(s, RecordRate);
    QVERIFY(!found.isEmpty());
    found.removeFirst(); // the click
    QList<double> gaps, playGaps;
    for (qsizetype i = 1; i < found.size(); ++i)
        gaps << double(found[i] - found[i - 1]) * 1000.0 / RecordRate;
    for (qsizetype i = 1; i < played.size(); ++i)
        playGaps << played[i] - played[i - 1];
    const QString seen = QStringLiteral("%1 onsets, gaps %2 ms, plays %3 ms apart")
                             .arg(found.size())
                             .arg(list(gaps), list(playGaps));
    QVERIFY2(found.size() == 5, qPrintable(seen));
    for (qsizetype i = 0; i < gaps.size(); ++i)
        QVERIFY2(std::abs(gaps[i] - playGaps[i]) <= 30, qPrintable(seen));
}

void TestSoundOutLive::spinSoundsTheClickAndEveryReelStop() {
    // The game window with the real pacer (its reel frames sleep) and the real sound, the reels at their
    // fastest: a stop every 0.2 s. Each sound is looked for where its play puts it, counted from the click:
    // the reels may run late on a busy machine, and then their sounds come late with them. The reels land
    // no scatter, whose note rings on over the next stop, and no win, whose sound would follow the last.
    test::LoggedSound sound;
    test::ScriptedRandom random;
    for (int stop : {2, 6, 1, 1, 1})
        random.script.push_back((stop - 1) / 22.0 + 0.01);
    random.script.push_back(0.0); // the big-win draw: the outcome stands
    test::LiveGame game(sound, random);
    Vel& vel = *game.vel;
    QVERIFY(vel.Form_Load());
    QThread::msleep(600); // the start-up sound, which is not this test's
    record();
    sound.log.clear();
    vel.play_Click(1);
    QThread::msleep(300);
    const QList<qint16> s = recorder->samples();
    QList<double> heard;
    for (qsizetype i : onsets(s, RecordRate))
        heard << double(i) * 1000.0 / RecordRate;
    QVERIFY2(!heard.isEmpty(), "nothing was heard");
    QCOMPARE(sound.log.size(), 6);
    // The click and the five reel stops.
    QList<double> expected;
    for (qsizetype k = 0; k < 6; ++k)
        // Only the later of two plays in quick succession is heard from its start.
        if (k == 5 || sound.log[k + 1].at - sound.log[k].at >= 60)
            expected << sound.log[k].at - sound.log[0].at;
    int missing = 0;
    for (double e : expected)
        if (std::none_of(heard.begin(), heard.end(),
                         [&](double h) { return std::abs(h - heard.first() - e) <= 30; }))
            ++missing;
    QVERIFY2(missing == 0,
             qPrintable(QStringLiteral("%1 of %2 sounds missing: plays at %3 ms, heard at %4 ms")
                            .arg(missing)
                            .arg(expected.size())
                            .arg(list(expected), list(heard))));
}

void TestSoundOutLive::cutOffFadesWithoutAStep() {
    // A steady tone cut off by a silent clip, three times: each cut falls at another point of the wave. Fast
    // recording, so that a step is not smoothed away.
    constexpr int Rate = 44100;
    QList<qint16> s;
    int dropped = 0;
    for (int take = 0; take < Takes; ++take) {
        record(Rate);
        PulseSoundOut out;
        const QByteArray sine = test::waveFile(tone(), 22050);
        const QByteArray silence = test::waveFile(QList<qint16>(4410, 0), 22050);
        // The stream opens first. (The sink's monitor shows a jump where a new stream joins the sink: the
        // sink rewinds to mix the stream in as early as it can, and the monitor has already passed on what
        // it rewinds.)
        QVERIFY(out.play(silence, false));
        QThread::msleep(300);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(out.play(sine, true));
            QThread::msleep(250 + 37 * i);
            QVERIFY(out.play(silence, false));
            QThread::msleep(200);
        }
        s = recorder->samples();
        dropped = out.underflows();
        if (dropped == 0) break;
    }
    int steepest = 0, loud = 0;
    qsizetype where = 0;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (std::abs(s[i] - s[i - 1]) > steepest) {
            steepest = std::abs(s[i] - s[i - 1]);
            where = i;
        }
        loud = std::max(loud, std::abs(int(s[i])));
    }
    QVERIFY2(loud > 12000, qPrintable(QStringLiteral("the tone peaked at %1").arg(loud)));
    // The tone itself changes by at most 2 pi 300 / 44100 of its height from one sample to the next; a cut
    // without a fade would jump by up to its whole height.
    const double ownSlope = 2 * std::numbers::pi * 300 / Rate * loud;
    QVERIFY2(
        steepest <= 1.5 * ownSlope,
        qPrintable(QStringLiteral("a step of %1 at %2 ms where the tone moves by %3; the server found the "
                                  "stream empty %4 times")
                       .arg(steepest)
                       .arg(double(where) * 1000.0 / Rate, 0, 'f', 1)
                       .arg(ownSlope)
                       .arg(dropped)));
    // And the cut is a cut: silence follows within moments, three times.
    const qsizetype bursts = onsets(s, Rate).size();
    QCOMPARE(bursts, 3);
}

void TestSoundOutLive::nextClipCutsOffThePlayingOne() {
    // The biggest fanfare runs 14.5 s; the click that follows it after 0.4 s ends everything within moments.
    PulseSoundOut out;
    QVERIFY(out.play(test::bankClip(115), false));
    QThread::msleep(400);
    QVERIFY(out.play(test::bankClip(124), false));
    QThread::msleep(1200);
    const int ms = soundMs();
    QVERIFY2(ms > 0, "nothing was heard");
    QVERIFY2(ms <= 600, qPrintable(QStringLiteral("%1 ms of sound: the fanfare went on").arg(ms)));
}

void TestSoundOutLive::stopSilencesTheLoop() {
    PulseSoundOut out;
    QVERIFY(out.play(test::bankClip(117), true));
    QThread::msleep(300);
    out.stop();
    QThread::msleep(1000);
    const int ms = soundMs();
    QVERIFY2(ms > 0, "nothing was heard");
    QVERIFY2(ms <= 500, qPrintable(QStringLiteral("%1 ms of sound after stop").arg(ms)));
}

void TestSoundOutLive::silenceCorksTheStream() {
    // A few seconds after the last clip, and soon after a stop, the server holds the stream still: the game
    // is woken by nothing while it is silent. The next play is heard at once.
    PulseSoundOut out;
    QVERIFY(out.play(test::bankClip(124), false));
    QVERIFY(pulse.awaitStream(2000, false));
    QVERIFY2(pulse.awaitStream(8000, true), "still running 8 s after the last clip");
    QVERIFY(out.play(test::bankClip(117), true));
    QVERIFY(pulse.awaitStream(2000, false));
    QThread::msleep(300);
    QVERIFY(pulse.awaitStream(0, false));
    out.stop();
    QVERIFY2(pulse.awaitStream(1500, true), "still running after a stop");
    clickIsHeard(out);
}

void TestSoundOutLive::clipsComeOutAsTheServerPlaysThem() {
    // A 9 kHz tone at the clips' rate of 22050 Hz, recorded at 44.1 kHz. A doubling of the rate that is not
    // band-limited leaves an image of it at 22050 - 9000 = 13050 Hz, about 5 dB below the tone; the server's
    // own conversion leaves it more than 70 dB down.
    constexpr int Rate = 44100;
    QList<qint16> s;
    for (int take = 0; take < Takes; ++take) {
        record(Rate);
        PulseSoundOut out;
        QVERIFY(out.play(test::waveFile(tone(9000, 1), 22050), false));
        QThread::msleep(1300);
        s = test::sounding(recorder->samples());
        if (out.underflows() == 0) break;
    }
    QVERIFY2(s.size() > Rate / 2,
             qPrintable(QStringLiteral("%1 ms of the tone").arg(s.size() * 1000 / Rate)));
    // The middle of the tone, away from its ends.
    const QList<qint16> middle = s.mid(s.size() / 4, s.size() / 2);
    const double tone = test::toneLevel(middle, Rate, 9000);
    const double image = test::toneLevel(middle, Rate, 22050 - 9000);
    QVERIFY2(tone > 8000, qPrintable(QStringLiteral("the tone at %1").arg(tone)));
    const double db = 20 * std::log10(std::max(image, 1e-9) / tone);
    QVERIFY2(db <= -50, qPrintable(QStringLiteral("the image at %1 dB").arg(db, 0, 'f', 1)));
}

void TestSoundOutLive::firstPlaysOfAConnectionAreTaken() {
    // Nothing else plays, nor records: the sink has rendered far ahead, and the new stream waits up to a
    // second or two for the server's first request. That is no stall: every play is taken.
    recorder.reset();
    PulseSoundOut out;
    QStringList refused;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 30; ++i) {
        if (!out.play(test::bankClip(124), false)) refused << QString::number(clock.elapsed());
        QThread::msleep(50);
    }
    QVERIFY2(
        refused.isEmpty(),
        qPrintable(
            QStringLiteral("%1 of 30 plays refused, at %2 ms").arg(refused.size()).arg(refused.join(' '))));
}

void TestSoundOutLive::firstClipOfAStreamIsHeardWhole() {
    // Recorded as a desktop's sink runs, some tens of milliseconds ahead of what it plays. A stream that
    // starts into such a sink, new or resumed after silence, must not lose the start of its first clip: the
    // first reel stop, the one while the stream runs and the one after the stream has been corked all sound
    // as long.
    constexpr int Rate = 44100;
    QList<QList<qint16>> sounds;
    for (int take = 0; take < Takes; ++take) {
        record(Rate, 50);
        PulseSoundOut out;
        const QByteArray stop = test::bankClip(116);
        QVERIFY(out.play(stop, false));
        QThread::msleep(800);
        QVERIFY(out.play(stop, false));
        QVERIFY(pulse.awaitStream(8000, true));
        QVERIFY(out.play(stop, false));
        QThread::msleep(800);
        sounds = bursts(recorder->samples(), Rate);
        if (out.underflows() == 0) break;
    }
    QCOMPARE(sounds.size(), 3);
    const auto ms = [](const QList<qint16>& b) { return double(b.size()) * 1000 / Rate; };
    const QString seen = QStringLiteral("the three stops sound for %1, %2 and %3 ms")
                             .arg(ms(sounds[0]), 0, 'f', 1)
                             .arg(ms(sounds[1]), 0, 'f', 1)
                             .arg(ms(sounds[2]), 0, 'f', 1);
    QVERIFY2(std::abs(ms(sounds[0]) - ms(sounds[1])) <= 1, qPrintable("the first is cut: " + seen));
    QVERIFY2(std::abs(ms(sounds[2]) - ms(sounds[1])) <= 1,
             qPrintable("the one after the cork is cut: " + seen));
}

void TestSoundOutLive::serverTroubleIsSurvived_data() {
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<int>("refusedWithinMs"); // plays say so within this time; 0: they need not
    QTest::addColumn<int>("takenForMs");      // and not before this time
    QTest::newRow("stopped while playing") << Trouble::Stopped << 1500 << 0;
    QTest::newRow("stopped before its first request") << Trouble::StoppedBeforeAsking << 3500 << 0;
    // As a device slow to wake from its suspend: a resumed stream waits as long for its first request as a
    // new one.
    QTest::newRow("stopped as its corked stream resumes") << Trouble::StoppedAsItResumes << 3500 << 1500;
    QTest::newRow("killed while playing") << Trouble::Killed << 1500 << 0;
    QTest::newRow("ends the stream") << Trouble::StreamEnded << 0 << 0;
    QTest::newRow("dies while connecting") << Trouble::DiesWhileConnecting << 0 << 0;
    QTest::newRow("starts after the game") << Trouble::StartsLate << 1500 << 0;
}

void TestSoundOutLive::serverTroubleIsSurvived() {
    // Whatever the server does, play never waits for it, says false while nothing can be heard, and once
    // the server is back (or has made a new stream) what is played is heard again.
    QFETCH(Trouble, trouble);
    QFETCH(int, refusedWithinMs);
    QFETCH(int, takenForMs);
    recorder.reset();
    PulseSoundOut out;
    const QByteArray music = test::bankClip(117);
    switch (trouble) {
    case Trouble::Stopped:
    case Trouble::Killed:
    case Trouble::StreamEnded:
        QVERIFY(out.play(music, true));
        // Long enough for the server to have asked for samples, however far ahead its sink rendered.
        QThread::msleep(2000);
        break;
    case Trouble::StoppedBeforeAsking:
        QVERIFY(out.play(music, true));
        QVERIFY(pulse.awaitStream(2000, false));
        break;
    case Trouble::StoppedAsItResumes:
        QVERIFY(out.play(test::bankClip(124), false));
        QVERIFY(pulse.awaitStream(2000, false));
        QVERIFY2(pulse.awaitStream(8000, true), "still running 8 s after the last clip");
        break;
    case Trouble::DiesWhileConnecting:
        QVERIFY(pulse.signal(SIGSTOP));
        out.play(music, true);
        QThread::msleep(300);
        break;
    case Trouble::StartsLate:
        pulse.kill();
        break;
    }
    switch (trouble) {
    case Trouble::Stopped:
    case Trouble::StoppedBeforeAsking:
        QVERIFY(pulse.signal(SIGSTOP));
        break;
    case Trouble::StoppedAsItResumes:
        QVERIFY(pulse.signal(SIGSTOP));
        QVERIFY(out.play(music, true));
        break;
    case Trouble::Killed:
    case Trouble::DiesWhileConnecting:
        pulse.kill();
        break;
    case Trouble::StreamEnded:
        QVERIFY(pulse.endStreams());
        // Longer than a stall takes to be seen: a stream lost and not dropped would be one by now.
        QThread::msleep(700);
        break;
    case Trouble::StartsLate:
        break;
    }
    qint64 refusedAtMs = 0;
    if (refusedWithinMs > 0) playUntil(out, false, refusedWithinMs, &refusedAtMs);
    if (QTest::currentTestFailed()) {
        pulse.signal(SIGCONT);
        return;
    }
    switch (trouble) {
    case Trouble::Stopped:
    case Trouble::StoppedBeforeAsking:
    case Trouble::StoppedAsItResumes:
        QVERIFY(pulse.signal(SIGCONT));
        break;
    case Trouble::Killed:
    case Trouble::DiesWhileConnecting:
    case Trouble::StartsLate: {
        QThread::msleep(700);
        const QString error = pulse.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        break;
    }
    case Trouble::StreamEnded:
        break;
    }
    QVERIFY2(refusedAtMs >= takenForMs,
             qPrintable(QStringLiteral("plays refused after %1 ms").arg(refusedAtMs)));
    playUntil(out, true, 5000);
    if (QTest::currentTestFailed()) return;
    record();
    clickIsHeard(out);
}

void TestSoundOutLive::loopPlayedWhileTheServerIsAwayIsHeardOnItsReturn() {
    // The series music starts while there is no server; nothing is played after it. When the server comes
    // back, the output finds it by itself and the music is heard.
    recorder.reset();
    pulse.kill();
    PulseSoundOut out;
    out.play(test::bankClip(117), true);
    QThread::msleep(500);
    const QString error = pulse.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    record();
    QDeadlineTimer limit(6000);
    while (soundMs() == 0 && !limit.hasExpired())
        QThread::msleep(200);
    QVERIFY2(soundMs() > 0, "the music was not heard within 6 s of the server's return");
}

VELORA_TEST_MAIN(TestSoundOutLive)
#include "test_soundout_live.moc"
