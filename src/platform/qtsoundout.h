#pragma once
// The real sound output. The UI thread blocks in sleeps during reel frames and pauses, so playback runs on a
// thread of its own with its own event loop: an audio sink there keeps pulling samples while the UI sleeps.

#include "platform/services.h"

#include <QByteArray>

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

class SoundWorker;

class QtSoundOut : public SoundOut {
  public:
    // Cheap: the thread and the audio device are set up by the first play.
    QtSoundOut();
    ~QtSoundOut() override;
    QtSoundOut(const QtSoundOut&) = delete;
    QtSoundOut& operator=(const QtSoundOut&) = delete;

    // Cuts off the clip playing and starts this one. False, and silence, when the clip is not a playable WAVE
    // or no audio device takes it.
    bool play(const QByteArray& wav, bool loop) override;
    void stop() override;

  private:
    void ensureThread();

    QThread* thread = nullptr;
    SoundWorker* worker = nullptr; // lives on `thread`
};

} // namespace velora
