#pragma once
// The WAVE files the game's clips are stored as.

#include <QByteArray>

#include <optional>

namespace velora {

// The samples of a WAVE file, as stored: unsigned 8-bit or signed 16-bit little-endian, channels interleaved.
struct WaveClip {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    QByteArray pcm;
};

// Whether a clip can be played: 8 or 16 bits, mono or stereo, at a rate sound is made at, and at least one
// whole frame.
bool playable(const WaveClip& clip);

// Reads a whole RIFF/WAVE file: PCM, 8 or 16 bits, mono or stereo. Chunks other than "fmt " and "data" are
// skipped. Nothing for any other file, or one whose chunks run past its end.
std::optional<WaveClip> parseWave(const QByteArray& wav);

} // namespace velora
