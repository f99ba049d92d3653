// The sound output's mixer on sample buffers: clips copied as they are, the cut's fade, loops, the late join,
// and clips at other rates converted without images.
#include "livesound.h"
#include "platform/mixer.h"
#include "watchdog.h"

#include <QTest>
#include <QtEndian>

#include <cmath>
#include <numbers>

using namespace velora;

namespace {

constexpr int Rate = 22050;
constexpr int FadeFrames = Rate * Mixer::FadeMs / 1000;

std::shared_ptr<const WaveClip> clip16(const QList<qint16>& s, int rate = Rate) {
    QByteArray pcm(2 * s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        qToLittleEndian<qint16>(s[i], pcm.data() + 2 * i);
    return std::make_shared<const WaveClip>(WaveClip{rate, 1, 16, pcm});
}

QList<qint16> constant(qint16 v, qsizetype frames) {
    return QList<qint16>(frames, v);
}

QList<qint16> sine(double hz, int rate, double seconds, double amplitude = 16384) {
    QList<qint16> s(qsizetype(rate * seconds));
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = qint16(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate)));
    return s;
}

// Renders `frames` in uneven pieces, as the server asks for them.
QList<qint16> render(Mixer& m, qsizetype frames) {
    QList<qint16> out(frames);
    for (qsizetype at = 0, piece = 37; at < frames; at += piece, piece = piece * 7 % 300 + 1)
        m.render(out.data() + at, size_t(std::min(piece, frames - at)));
    return out;
}

} // namespace

class TestMixer : public QObject {
    Q_OBJECT
  private slots:
    void copiesAClipAtItsOwnRate_data();
    void copiesAClipAtItsOwnRate();
    void cutFadesTheOldClipOutUnderTheNew();
    void stopFadesOutAndFallsIdle();
    void loopRunsOnWithoutASeam();
    void lateClipJoinsWhereItWouldBe_data();
    void lateClipJoinsWhereItWouldBe();
    void otherRatesAreConvertedWithoutImages_data();
    void otherRatesAreConvertedWithoutImages();
    void onlyAClipThatCanBePlayedIsPlayed_data();
    void onlyAClipThatCanBePlayedIsPlayed();
};

void TestMixer::copiesAClipAtItsOwnRate_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::newRow("16-bit mono") << 16 << 1;
    QTest::newRow("8-bit mono") << 8 << 1;
    QTest::newRow("16-bit stereo") << 16 << 2;
}

void TestMixer::copiesAClipAtItsOwnRate() {
    QFETCH(int, bits);
    QFETCH(int, channels);
    // Every value the format has, in an order that no smoothing would keep.
    QList<int> values;
    const int levels = bits == 8 ? 256 : 65536;
    for (int i = 0; i < 3000; ++i)
        values << (i * 7919) % levels;
    QByteArray pcm;
    QList<qint16> expected;
    for (int v : values) {
        if (bits == 8) {
            pcm += char(quint8(v));
            expected << qint16((v - 128) * 256);
            continue;
        }
        const auto left = qint16(v - 32768);
        const auto right = qint16(32767 - v);
        for (int c = 0; c < channels; ++c) {
            char b[2];
            qToLittleEndian<qint16>(c == 0 ? left : right, b);
            pcm.append(b, 2);
        }
        expected << (channels == 1 ? left : qint16(std::lround((double(left) + right) / 2)));
    }
    Mixer m(Rate);
    m.start(std::make_shared<const WaveClip>(WaveClip{Rate, channels, bits, pcm}), false);
    const QList<qint16> out = render(m, expected.size() + 50);
    QCOMPARE(out.mid(0, expected.size()), expected);
    QCOMPARE(out.mid(expected.size()), QList<qint16>(50, 0));
    QVERIFY(m.idle());
}

void TestMixer::cutFadesTheOldClipOutUnderTheNew() {
    // A steady level is cut by another: the new one is there in full at once, the old one goes down in even
    // steps over the fade and is gone after it.
    Mixer m(Rate);
    m.start(clip16(constant(16000, Rate)), false);
    QCOMPARE(render(m, 100), constant(16000, 100));
    m.start(clip16(constant(-8000, Rate)), false);
    const QList<qint16> out = render(m, 2 * FadeFrames);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const double old = std::max(0.0, 16000.0 * (1 - double(i + 1) / FadeFrames));
        QVERIFY2(std::abs(out[i] - (-8000 + old)) <= 2,
                 qPrintable(QStringLiteral("frame %1 of the fade: %2").arg(i).arg(out[i])));
    }
    QCOMPARE(out.last(), qint16(-8000));
}

void TestMixer::stopFadesOutAndFallsIdle() {
    Mixer m(Rate);
    m.start(clip16(constant(12000, 100)), true);
    render(m, 500);
    QVERIFY(!m.stopped());
    m.start(nullptr, false);
    QVERIFY(m.stopped());
    const QList<qint16> fade = render(m, FadeFrames + 1);
    QVERIFY(fade.first() > 11000 && fade.first() < 12000);
    QCOMPARE(fade.last(), qint16(0));
    QVERIFY(m.idle());
    QCOMPARE(render(m, 100), constant(0, 100));
}

void TestMixer::loopRunsOnWithoutASeam() {
    QList<qint16> ramp;
    for (int i = 0; i < 100; ++i)
        ramp << qint16(i * 300 - 15000);
    Mixer m(Rate);
    m.start(clip16(ramp), true);
    const QList<qint16> out = render(m, 1050);
    for (qsizetype i = 0; i < out.size(); ++i)
        QCOMPARE(out[i], ramp[i % 100]);
    QVERIFY(!m.idle());
}

void TestMixer::lateClipJoinsWhereItWouldBe_data() {
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("from");   // the frame it starts at; -1: it is over
    QTest::addColumn<bool>("faded"); // joined with a fade-in
    const int clipMs = 500;
    QTest::newRow("on time") << 0 << false << 0 << false;
    QTest::newRow("within the bound") << Mixer::LateMs << false << 0 << false;
    QTest::newRow("late") << Mixer::LateMs + 200 << false << Rate / 5 << true;
    QTest::newRow("later than the clip") << Mixer::LateMs + clipMs + 10 << false << -1 << false;
    QTest::newRow("a loop, later than once round")
        << Mixer::LateMs + clipMs + 200 << true << Rate / 5 << true;
}

void TestMixer::lateClipJoinsWhereItWouldBe() {
    QFETCH(int, lateMs);
    QFETCH(bool, loop);
    QFETCH(int, from);
    QFETCH(bool, faded);
    // Each frame holds its own number, so the output tells where the clip was joined.
    QList<qint16> numbered;
    for (int i = 0; i < Rate / 2; ++i)
        numbered << qint16(i + 1);
    Mixer m(Rate);
    m.start(clip16(numbered), loop, lateMs);
    const QList<qint16> out = render(m, 2 * FadeFrames);
    if (from < 0) {
        QVERIFY(m.idle());
        QCOMPARE(out, constant(0, out.size()));
        return;
    }
    QCOMPARE(out.last(), numbered[from + out.size() - 1]);
    if (faded)
        QVERIFY2(out.first() < numbered[from] / 10, qPrintable(QString::number(out.first())));
    else
        QCOMPARE(out.first(), numbered[from]);
}

void TestMixer::otherRatesAreConvertedWithoutImages_data() {
    QTest::addColumn<int>("clipRate");
    QTest::addColumn<double>("hz");
    QTest::addColumn<bool>("inBand");       // heard as it was; else not at all
    QTest::addColumn<double>("unwantedHz"); // where an image or a fold would sound; 0: nowhere
    // Doubled, a tone has an image at the old rate's half less its own frequency, mirrored: at the old
    // rate less the tone. Halved, a tone above the new band folds down to the new rate less the tone.
    QTest::newRow("11025 Hz, 1 kHz") << 11025 << 1000.0 << true << 10025.0;
    QTest::newRow("11025 Hz, 4 kHz") << 11025 << 4000.0 << true << 7025.0;
    QTest::newRow("44100 Hz, 3 kHz") << 44100 << 3000.0 << true << 0.0;
    QTest::newRow("44100 Hz, 8 kHz") << 44100 << 8000.0 << true << 0.0;
    QTest::newRow("44100 Hz, 12 kHz, above the band") << 44100 << 12000.0 << false << 10050.0;
    QTest::newRow("44100 Hz, 15 kHz, above the band") << 44100 << 15000.0 << false << 7050.0;
}

void TestMixer::otherRatesAreConvertedWithoutImages() {
    QFETCH(int, clipRate);
    QFETCH(double, hz);
    QFETCH(bool, inBand);
    QFETCH(double, unwantedHz);
    Mixer m(Rate);
    m.start(clip16(sine(hz, clipRate, 1), clipRate), false);
    const QList<qint16> out = render(m, Rate + 100);
    // As long as it was, and nothing after it.
    QCOMPARE(out.mid(Rate + 10), constant(0, 90));
    const QList<qint16> middle = out.mid(Rate / 4, Rate / 2);
    const auto db = [&](double f) {
        return 20 * std::log10(std::max(test::toneLevel(middle, Rate, f), 1e-6) / 16384);
    };
    if (inBand)
        QVERIFY2(std::abs(db(hz)) <= 0.1, qPrintable(QStringLiteral("the tone at %1 dB").arg(db(hz))));
    if (unwantedHz > 0)
        QVERIFY2(db(unwantedHz) <= -70,
                 qPrintable(QStringLiteral("%1 Hz at %2 dB").arg(unwantedHz).arg(db(unwantedHz))));
}

void TestMixer::onlyAClipThatCanBePlayedIsPlayed_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<bool>("heard");
    const int late = Mixer::LateMs + 400;
    QTest::newRow("no frames, looped") << Rate << 1 << 16 << 0 << true << 0 << false;
    QTest::newRow("no frames, looped, at another rate") << 44100 << 1 << 16 << 0 << true << 0 << false;
    QTest::newRow("no frames, looped, joined late") << Rate << 1 << 16 << 0 << true << late << false;
    QTest::newRow("no frames, looped, at another rate, joined late")
        << 11025 << 1 << 16 << 0 << true << late << false;
    QTest::newRow("less than a frame") << Rate << 2 << 16 << 3 << true << 0 << false;
    QTest::newRow("no channels") << Rate << 0 << 16 << 4410 << false << 0 << false;
    QTest::newRow("4-bit samples") << Rate << 1 << 4 << 4410 << true << 0 << false;
    QTest::newRow("24-bit samples") << Rate << 1 << 24 << 4410 << false << 0 << false;
    QTest::newRow("a rate of 0") << 0 << 1 << 16 << 4410 << true << late << false;
    QTest::newRow("a rate below 0") << -Rate << 1 << 16 << 4410 << false << 0 << false;
    QTest::newRow("a rate no sound is made at") << 999 << 1 << 16 << 4410 << false << 0 << false;
    // What is refused stops just short of these.
    QTest::newRow("one frame, looped") << Rate << 1 << 16 << 2 << true << 0 << true;
    QTest::newRow("one 8-bit stereo frame and a part, looped, joined late")
        << Rate << 2 << 8 << 3 << true << late << true;
    QTest::newRow("the lowest rate") << 1000 << 1 << 16 << 4410 << false << 0 << true;
    QTest::newRow("the highest rate, looped") << 192000 << 1 << 16 << 4410 << true << 0 << true;
}

// Started alone, and over a clip that plays: a clip that cannot be played is silence, and after the fade
// nothing is left to play; one that can is heard.
void TestMixer::onlyAClipThatCanBePlayedIsPlayed() {
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, bytes);
    QFETCH(bool, loop);
    QFETCH(int, lateMs);
    QFETCH(bool, heard);
    // 0x78 in every byte: loud at either sample size.
    const auto clip =
        std::make_shared<const WaveClip>(WaveClip{rate, channels, bits, QByteArray(bytes, 'x')});
    const QList<qint16> silence = constant(0, 1000);
    Mixer m(Rate);
    m.start(clip, loop, lateMs);
    QCOMPARE(m.stopped(), !heard);
    const QList<qint16> alone = render(m, 1000);
    if (heard) {
        QVERIFY(alone != silence);
        return;
    }
    QCOMPARE(alone, silence);
    QVERIFY(m.idle());

    m.start(clip16(constant(12000, Rate)), true);
    render(m, 100);
    m.start(clip, loop, lateMs);
    QVERIFY(m.stopped());
    render(m, FadeFrames + 1);
    QCOMPARE(render(m, 1000), silence);
    QVERIFY(m.idle());
}

VELORA_TEST_MAIN(TestMixer)
#include "test_mixer.moc"
