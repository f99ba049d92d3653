// The clips as built into the program, the WAVE reader of the real output, and the sound bank's play rule.
#include "fakes.h"
#include "game/soundbank.h"
#include "platform/pulsesoundout.h"
#include "platform/wave.h"
#include "watchdog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>

using namespace velora;

namespace {

// Nominal length of one clip. clipsFitTheirRoles accepts a quarter either way, so 2.36 s passes
// from 1.77 to 2.95 s.
struct ClipRole {
    int id;
    double seconds;
};

// Every clip with the length its role calls for.
const ClipRole Roles[] = {
    {101, 0.24}, {102, 0.55}, {103, 0.71}, {104, 0.71}, {106, 1.76},  {107, 1.95},  {108, 1.95}, {109, 2.36},
    {110, 2.41}, {111, 2.93}, {112, 1.62}, {113, 4.92}, {114, 13.95}, {115, 14.50}, {116, 0.28}, {118, 3.35},
    {119, 0.52}, {120, 0.47}, {121, 0.44}, {122, 0.41}, {123, 0.37},  {124, 0.06},  {125, 0.51}, {117, 18.47},
};

// An unopenable resource comes back as an empty array, so callers can test for a missing clip with
// isEmpty().
QByteArray resource(int id) {
    QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1").arg(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Decodes byte pairs low byte first, whatever the host's byte order. The clip must be 16-bit,
// which is not checked here; an odd last byte is left out by the integer division.
QList<qint16> samples16(const WaveClip& clip) {
    QList<qint16> s(clip.pcm.size() / 2);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = qFromLittleEndian<qint16>(clip.pcm.constData() + 2 * i);
    return s;
}

QByteArray le16(quint16 v) {
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}
// The size field holds the body's length without the pad byte: a body of "abc" is written as size
// 3, then three bytes and a zero. The id must have four characters, hence the space in "fmt ".
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray c = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}
// Builds the 16-byte PCM format body. Frame size and byte rate are derived, so the fields agree: 1
// channel of 16 bits at 22050 gives 2 bytes a frame and 44100 bytes a second.
QByteArray fmtBody(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 align = quint16(channels * bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}
// The RIFF size leaves out its own eight-byte header but counts the four bytes of "WAVE", hence
// the 4.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

} // namespace

// Qt Test runs the private slots in the order declared; a slot ending in _data fills the table for
// the test it is named after. The bank tests play into a RecordingSound, and only the test without
// an audio device opens the real output.
class TestSound : public QObject {
    Q_OBJECT
  private slots:
    void clipsFitTheirRoles_data();
    void clipsFitTheirRoles();
    void shortEffectsShareOneLoudness();
    void scatterNotesRiseFromReelToReel();
    void seriesMusicLoopsWithoutASeam();

    void readsWaveFiles_data();
    void readsWaveFiles();
    void outputWithoutAudioDeviceRefusesQuietly();

    void bankLoadsAndPlaysEveryClip_data();
    void bankLoadsAndPlaysEveryClip();
    void bankIsSilentUnlessSoundIsOn_data();
    void bankIsSilentUnlessSoundIsOn();
    void bankNextClipReplacesTheLoopingMusic();
    void bankEmptyClipFailsSilently();
};

void TestSound::clipsFitTheirRoles_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("seconds");
    for (const ClipRole& r : Roles)
        QTest::addRow("%d", r.id) << r.id << r.seconds;
}

void TestSound::clipsFitTheirRoles() {
    QFETCH(int, id);
    QFETCH(double, seconds);
    const QByteArray wav = resource(id);
    QVERIFY2(!wav.isEmpty(), "resource missing");
    const std::optional<WaveClip> clip = parseWave(wav);
    // Must come before any use of the clip: a failed QVERIFY leaves the test, so the dereferences
    // below never meet an empty optional.
    QVERIFY2(clip, "not a PCM WAVE file");
    QCOMPARE(clip->channels, 1);
    QCOMPARE(clip->bitsPerSample, 16);
    QVERIFY(clip->sampleRate == 22050 || clip->sampleRate == 44100);

    const QList<qint16> s = samples16(*clip);
    // Samples can be counted as frames because the clip was just found to be mono.
    const double length = double(s.size()) / clip->sampleRate;
    QVERIFY2(std::abs(length - seconds) <= 0.25 * seconds, qPrintable(QString::number(length)));

    int peak = 0;
    for (qint16 v : s)
        peak = std::max(peak, std::abs(int(v)));
    // 32768 * 10^(-3/20) is 23197.9, rounded down.
    QVERIFY2(peak <= 23197, qPrintable(QStringLiteral("peaks at %1, above -3 dBFS").arg(peak)));
    QVERIFY2(peak > 8000, "too quiet to hear");
    // One-shot clips start and end at rest: no click at either edge.
    if (id != SoundBank::SeriesMusic) {
        // 330 is about 1% of full scale. The music is exempt because its end runs into its own
        // start; seriesMusicLoopsWithoutASeam checks that join instead.
        QVERIFY(std::abs(s.first()) < 330);
        QVERIFY(std::abs(s.last()) < 330);
    }
}

void TestSound::shortEffectsShareOneLoudness() {
    // The effects that follow each other within a spin: none may stand out from the rest, or drown in them.
    // Loudness here is the root mean square of a clip's loudest 50 ms.
    double quietest = 100, loudest = -100;
    // Collects every clip's level, so that a failure shows which one stands apart and not just
    // that the spread is too wide.
    QStringList levels;
    for (int id : {101, 102, 103, 104, 116, 119, 120, 121, 122, 123, 124, 125}) {
        const std::optional<WaveClip> clip = parseWave(resource(id));
        QVERIFY(clip);
        const QList<qint16> s = samples16(*clip);
        // A twentieth of a second: 1102 samples at 22050 Hz. A clip shorter than that is measured
        // whole.
        const qsizetype window = std::min<qsizetype>(s.size(), clip->sampleRate / 20);
        double best = 0;
        // Windows overlap by nine tenths, so a short peak is not split between two of them and
        // measured too low.
        for (qsizetype w = 0; w + window <= s.size(); w += window / 10) {
            double sum = 0;
            for (qsizetype i = w; i < w + window; ++i)
                sum += double(s[i]) * s[i];
            best = std::max(best, std::sqrt(sum / double(window)));
        }
        // Decibels relative to full scale: a level of 32768 gives 0, 16384 about -6.
        const double db = 20 * std::log10(best / 32768);
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
        levels << QStringLiteral("%1: %2").arg(id).arg(db, 0, 'f', 1);
    }
    QVERIFY2(loudest - quietest <= 4, qPrintable(levels.join(", ")));
}

void TestSound::scatterNotesRiseFromReelToReel() {
    // Zero crossings per second follow the pitch of these bell notes closely enough to order them.
    double previous = 0;
    for (int id = 119; id <= 123; ++id) {
        const std::optional<WaveClip> clip = parseWave(resource(id));
        QVERIFY(clip);
        const QList<qint16> s = samples16(*clip);
        int crossings = 0;
        // Starts at 1 because each sample is compared with the one before. Zero counts as
        // positive, so a wave that only touches zero from above adds no crossing.
        for (qsizetype i = 1; i < s.size(); ++i)
            crossings += (s[i - 1] < 0) != (s[i] < 0);
        // Divided by the length because the clips differ in duration, and a longer one would
        // otherwise count more crossings at the same pitch. A pure tone crosses twice a period:
        // 440 Hz gives about 880.
        const double rate = crossings / (double(s.size()) / clip->sampleRate);
        QVERIFY2(rate > previous, qPrintable(QStringLiteral("clip %1").arg(id)));
        previous = rate;
    }
}

void TestSound::seriesMusicLoopsWithoutASeam() {
    // Across the join the wave bends no more sharply than it typically does inside the clip (second
    // differences).
    const std::optional<WaveClip> clip = parseWave(resource(SoundBank::SeriesMusic));
    QVERIFY(clip);
    const QList<qint16> s = samples16(*clip);
    const qsizetype n = s.size();
    // Indexes wrap round the clip, as the loop does; adding n keeps the index before the first
    // from going negative. A straight slope gives 0, while samples 0, 10, 0 give 20.
    auto bend = [&](qsizetype i) { return std::abs(s[(i + 1) % n] - 2 * s[i % n] + s[(i + n - 1) % n]); };
    QList<int> bends;
    // Leaves out the first and last sample, whose bends reach across the join and belong to the
    // seam.
    for (qsizetype i = 1; i + 1 < n; ++i)
        bends.append(bend(i));
    // Only the median is needed, so a partial sort will do. A median keeps a few sharp attacks in
    // the music from raising the allowance.
    std::nth_element(bends.begin(), bends.begin() + bends.size() / 2, bends.end());
    const int typical = bends[bends.size() / 2];
    // Two bends span the join: the one at the last sample, which uses the first, and the one at
    // the first (n wraps to 0), which uses the last.
    const int seam = std::max(bend(n - 1), bend(n));
    QVERIFY2(seam <= 3 * typical, qPrintable(QStringLiteral("seam %1, typical %2").arg(seam).arg(typical)));

    // Nor does the music fade out and in at the join: that would be a gap.
    auto rms = [&](qsizetype from, qsizetype count) {
        double sum = 0;
        for (qsizetype i = from; i < from + count; ++i)
            sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(count));
    };
    const qsizetype edge = clip->sampleRate / 20;
    // The first and last 50 ms must each keep more than a quarter of the whole clip's level, about
    // 12 dB below it.
    QVERIFY(rms(0, edge) > 0.25 * rms(0, n));
    QVERIFY(rms(n - edge, edge) > 0.25 * rms(0, n));
}

void TestSound::readsWaveFiles_data() {
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("pcm");

    // The samples 1, 32767 and -32768, low byte first.
    const QByteArray mono16 = QByteArray::fromHex("0100ff7f0080");
    const QByteArray fmt16 = chunk("fmt ", fmtBody(1, 1, 22050, 16));
    QTest::newRow("16-bit mono") << riff(fmt16 + chunk("data", mono16)) << true << 22050 << 1 << 16 << mono16;
    QTest::newRow("8-bit stereo") << riff(chunk("fmt ", fmtBody(1, 2, 11025, 8)) +
                                          chunk("data", "\x80\x90\x70\x60"))
                                  << true << 11025 << 2 << 8 << QByteArray("\x80\x90\x70\x60");
    // Both extra chunks have odd lengths, 3 and 5. A reader that steps by the size field alone
    // would look for the next chunk one byte early.
    QTest::newRow("odd chunk skipped with its pad byte")
        << riff(chunk("LIST", "abc") + fmt16 + chunk("junk", QByteArray(5, 'x')) + chunk("data", mono16))
        << true << 22050 << 1 << 16 << mono16;
    QTest::newRow("format after data")
        << riff(chunk("data", mono16) + fmt16) << true << 22050 << 1 << 16 << mono16;
    QTest::newRow("longer format chunk")
        << riff(chunk("fmt ", fmtBody(1, 1, 44100, 16) + le16(0)) + chunk("data", mono16)) << true << 44100
        << 1 << 16 << mono16;
    // The 16 basic bytes, then an extension of 22: valid bits, channel mask and a 16-byte format
    // identifier. The real format tag is the identifier's first two bytes, here 1 for PCM.
    QByteArray extensible = fmtBody(0xFFFE, 1, 22050, 16) + le16(22) + le16(16) + le32(4) + le16(1) +
                            QByteArray::fromHex("000000001000800000aa00389b71");
    QTest::newRow("extensible PCM") << riff(chunk("fmt ", extensible) + chunk("data", mono16)) << true
                                    << 22050 << 1 << 16 << mono16;
    // Seven bytes at two a frame: six are kept.
    QTest::newRow("partial frame dropped")
        << riff(fmt16 + chunk("data", mono16 + "\x01")) << true << 22050 << 1 << 16 << mono16;
    QTest::newRow("the lowest rate") << riff(chunk("fmt ", fmtBody(1, 1, 1000, 16)) + chunk("data", mono16))
                                     << true << 1000 << 1 << 16 << mono16;
    QTest::newRow("the highest rate")
        << riff(chunk("fmt ", fmtBody(1, 1, 192000, 16)) + chunk("data", mono16)) << true << 192000 << 1 << 16
        << mono16;

    // Refused files have no clip to compare, so the zeros and the empty array in these rows are
    // never read.
    const QByteArray none;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0 << none;
    QTest::newRow("not RIFF") << ("RIFX" + riff(fmt16 + chunk("data", mono16)).mid(4)) << false << 0 << 0 << 0
                              << none;
    QTest::newRow("no data") << riff(fmt16) << false << 0 << 0 << 0 << none;
    QTest::newRow("no format") << riff(chunk("data", mono16)) << false << 0 << 0 << 0 << none;
    // Unlike "no data", the data chunk is there but has a length of zero.
    QTest::newRow("no samples") << riff(fmt16 + chunk("data", "")) << false << 0 << 0 << 0 << none;
    // The body is padded to eight bytes, two whole 32-bit frames, so the format tag is the reason
    // for refusal and not the length.
    QTest::newRow("float samples") << riff(chunk("fmt ", fmtBody(3, 1, 22050, 32)) +
                                           chunk("data", mono16 + "ab"))
                                   << false << 0 << 0 << 0 << none;
    QTest::newRow("24-bit") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 24)) + chunk("data", mono16)) << false
                            << 0 << 0 << 0 << none;
    QTest::newRow("no channels") << riff(chunk("fmt ", fmtBody(1, 0, 22050, 16)) + chunk("data", mono16))
                                 << false << 0 << 0 << 0 << none;
    // Two 4-bit channels make a frame of one whole byte, so the frame size looks valid and the
    // sample size itself has to be checked.
    QTest::newRow("4-bit") << riff(chunk("fmt ", fmtBody(1, 2, 22050, 4)) + chunk("data", mono16)) << false
                           << 0 << 0 << 0 << none;
    QTest::newRow("below the lowest rate")
        << riff(chunk("fmt ", fmtBody(1, 1, 999, 16)) + chunk("data", mono16)) << false << 0 << 0 << 0
        << none;
    // Read into a signed 32-bit number this rate would be -2147461598. The byte rate wraps round
    // to a plausible 44100.
    QTest::newRow("a rate past a signed number's range")
        << riff(chunk("fmt ", fmtBody(1, 1, 0x80000000u + 22050, 16)) + chunk("data", mono16)) << false << 0
        << 0 << 0 << none;
    // Twelve bytes are exactly one frame of six channels, so only the channel count is out of
    // bounds.
    QTest::newRow("six channels") << riff(chunk("fmt ", fmtBody(1, 6, 22050, 16)) +
                                          chunk("data", QByteArray(12, 0)))
                                  << false << 0 << 0 << 0 << none;
    // The data chunk still announces six bytes, but four are left.
    QTest::newRow("chunk runs past the end")
        << riff(fmt16 + chunk("data", mono16)).chopped(2) << false << 0 << 0 << 0 << none;
    // Fourteen bytes end just before the bits per sample.
    QTest::newRow("short format chunk")
        << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16).left(14)) + chunk("data", mono16)) << false << 0 << 0
        << 0 << none;
}

void TestSound::readsWaveFiles() {
    QFETCH(QByteArray, wav);
    QFETCH(bool, valid);
    const std::optional<WaveClip> clip = parseWave(wav);
    QCOMPARE(bool(clip), valid);
    // There is no clip to look into when a refusal was expected.
    if (!valid) return;
    QTEST(clip->sampleRate, "rate");
    QTEST(clip->channels, "channels");
    QTEST(clip->bitsPerSample, "bits");
    QTEST(clip->pcm, "pcm");
}

void TestSound::outputWithoutAudioDeviceRefusesQuietly() {
    // A sound server address that leads nowhere. The connection is made on the sound thread, so the first
    // play cannot know yet; none of them may wait for it, and once refused, plays stay refused (no retry
    // finds a server there).
    qputenv("PULSE_SERVER", "unix:/nonexistent/velora-no-sound");
    // A play that takes this long has waited; one preempted by a busy machine takes far less.
    constexpr qint64 waitingMs = 250;
    QElapsedTimer clock;
    clock.start();
    {
        // The inner block ends the output's life before the last clock check, so time spent
        // shutting it down counts too.
        PulseSoundOut out;
        // An empty clip is refused at once, whatever the state of the connection.
        QVERIFY(!out.play(QByteArray(), false));
        qint64 slowest = 0;
        bool refused = false;
        int refusals = 0;
        // Plays may be accepted until the connection fails. From then on 50 refusals, 50 ms apart,
        // cover about 2.5 s in which a retry would show; the clock bounds the loop if no refusal
        // comes.
        while (refusals < 50 && clock.elapsed() < 8000) {
            QElapsedTimer call;
            call.start();
            refused = !out.play(resource(124), false);
            slowest = std::max(slowest, call.elapsed());
            if (refused) ++refusals;
            // Once one play has been refused, an accepted one is a failure.
            QVERIFY2(refused || refusals == 0, "play claimed to play again without a server");
            QThread::msleep(50);
        }
        QVERIFY2(refusals == 50, "play still claims to play without a server");
        QVERIFY2(slowest < waitingMs, qPrintable(QStringLiteral("a play took %1 ms").arg(slowest)));
        // The looping music is refused as well, and stop() must be harmless with nothing playing.
        QVERIFY(!out.play(resource(117), true));
        out.stop();
    }
    QVERIFY2(clock.elapsed() < 8000, "the output waited for a missing server");
}

void TestSound::bankLoadsAndPlaysEveryClip_data() {
    QTest::addColumn<int>("id");
    for (const ClipRole& r : Roles)
        QTest::addRow("%d", r.id) << r.id;
}

void TestSound::bankLoadsAndPlaysEveryClip() {
    QFETCH(int, id);
    test::RecordingSound out;
    SoundBank bank(out);
    bank.load();
    bank.play(id, -1);
    QCOMPARE(out.played.size(), 1);
    QCOMPARE(out.played[0].wav, resource(id));
    // 117 is the only clip the bank asks the output to loop.
    QCOMPARE(out.played[0].loop, id == 117);
    QCOMPARE(bank.sndresult(), 1);
}

void TestSound::bankIsSilentUnlessSoundIsOn_data() {
    QTest::addColumn<int>("soundonoff");
    // Values other than -1, among them 1 and the ends of the 16-bit range, all have to count as
    // off.
    for (int v : {0, 1, 2, -2, 255, 32767, -32768})
        QTest::addRow("%d", v) << v;
}

void TestSound::bankIsSilentUnlessSoundIsOn() {
    QFETCH(int, soundonoff);
    test::RecordingSound out;
    SoundBank bank(out);
    bank.load();
    // One audible play first sets the result to 1, so the checks below can tell that silent plays
    // leave it alone and do not reset it.
    bank.play(124, -1);
    QCOMPARE(bank.sndresult(), 1);
    for (int id : {101, 117, 124, 125})
        bank.play(id, qint16(soundonoff));
    QCOMPARE(out.played.size(), 1);
    // Playing with the sound off does not stop a clip that is already running.
    QCOMPARE(out.stops, 0);
    QCOMPARE(bank.sndresult(), 1);
}

void TestSound::bankNextClipReplacesTheLoopingMusic() {
    test::RecordingSound out;
    SoundBank bank(out);
    bank.load();
    bank.play(118, -1);
    bank.play(117, -1);
    bank.play(112, -1);
    QCOMPARE(out.played.size(), 3);
    QCOMPARE(out.played[0].wav, resource(118));
    QCOMPARE(out.played[1].wav, resource(117));
    QVERIFY(out.played[1].loop);
    QCOMPARE(out.played[2].wav, resource(112));
    QVERIFY(!out.played[2].loop);
    // The bank sends no stop between clips: replacing the running one is left to the output's
    // play.
    QCOMPARE(out.stops, 0);
}

void TestSound::bankEmptyClipFailsSilently() {
    // Before load every clip is empty, as a missing resource leaves it.
    test::RecordingSound out;
    SoundBank bank(out);
    bank.play(101, -1);
    QCOMPARE(bank.sndresult(), 0);
    bank.load();
    bank.play(101, -1);
    QCOMPARE(bank.sndresult(), 1);
    bank.play(105, -1); // no such clip
    QCOMPARE(bank.sndresult(), 0);
    // All three plays reached the output, the empty ones too; the result of 0 follows from the
    // output's refusal and not from the bank skipping the call.
    QCOMPARE(out.played.size(), 3);
    QVERIFY(out.played[0].wav.isEmpty());
    QVERIFY(out.played[2].wav.isEmpty());
}

VELORA_TEST_MAIN(TestSound)
#include "test_sound.moc"
