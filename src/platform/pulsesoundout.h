#pragma once
// The real sound output: one PulseAudio playback stream at the clips' own rate, filled by the mixer
// (platform/mixer.h) on the server's own requests, from the thread of PulseAudio's threaded main loop. The UI
// thread blocks in sleeps during reel frames and pauses, so nothing it does may hold up the stream, and it
// never waits for the sound thread or the server: a play leaves the clip in a mailbox and pokes the sound
// thread through a pipe.
//
// The stream is corked a few seconds after the last clip has ended (at once after a stop), so a silent game
// costs nothing; the next play resumes it. When the server goes away, plays ask for a new connection, at most
// every couple of seconds, so a server that comes back, or appears only after the game started, is used.

#include "platform/services.h"

#include <memory>

namespace velora {

class PulseEngine;

class PulseSoundOut : public SoundOut {
  public:
    // Cheap: the sound thread and the connection are set up by the first play.
    PulseSoundOut();
    ~PulseSoundOut() override;
    PulseSoundOut(const PulseSoundOut&) = delete;
    PulseSoundOut& operator=(const PulseSoundOut&) = delete;

    // Cuts off the clip playing (it fades out over a few milliseconds) and starts this one. Never waits.
    // False, and silence, when the clip is not a playable WAVE, when there is no sound server, or when the
    // server has stopped taking samples.
    bool play(const QByteArray& wav, bool loop) override;
    // Fades out what plays and corks the stream.
    void stop() override;

    // Times the server found the stream empty while it was playing (each one heard as a gap), for the
    // benchmark and the tests.
    int underflows() const;

  private:
    std::unique_ptr<PulseEngine> engine;
};

} // namespace velora
