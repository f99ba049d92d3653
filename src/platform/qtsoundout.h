#pragma once
// The real sound output: one audio stream, opened at the first play and then kept open, fed from a thread of
// its own. The UI thread blocks in sleeps during reel frames and pauses, so nothing it does may hold up the
// stream; and a stream takes longer to start than the gap between two reel stops, so a clip starts by
// handing the open stream's source new samples, never by opening a stream.

#include "platform/services.h"

#include <QByteArray>

#include <memory>
#include <optional>

class QThread;

namespace velora {

// The samples of a WAVE file, as stored: unsigned 8-bit or signed 16-bit little-endian, channels interleaved.
struct WaveClip {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    QByteArray pcm;
};

// Reads a whole RIFF/WAVE file: PCM, 8 or 16 bits, mono or stereo. Chunks other than "fmt " and "data" are
// skipped. Nothing for any other file, or one whose chunks run past its end.
std::optional<WaveClip> parseWave(const QByteArray& wav);

struct SoundLink;
class SoundWorker;

class QtSoundOut : public SoundOut {
  public:
    // Cheap: the thread and the stream are set up by the first play.
    QtSoundOut();
    ~QtSoundOut() override;
    QtSoundOut(const QtSoundOut&) = delete;
    QtSoundOut& operator=(const QtSoundOut&) = delete;

    // Cuts off the clip playing (it fades out over a few milliseconds) and starts this one. Never waits for
    // the sound system. False, and silence, when the clip is not a playable WAVE, when there is no audio
    // device, when the stream was lost, or when the sound system has stopped taking samples.
    bool play(const QByteArray& wav, bool loop) override;
    void stop() override;

  private:
    void ensureThread();

    std::shared_ptr<SoundLink> link; // shared with the sound thread, which may outlive this object
    QThread* thread = nullptr;
    SoundWorker* worker = nullptr; // lives on `thread`
};

} // namespace velora
