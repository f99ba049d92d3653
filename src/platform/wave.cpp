/*
 * Turns a WAVE file held in memory into a WaveClip in one forward walk over its chunks. The walk
 * only gathers format fields and samples, so the two chunks may come in either order; they are
 * checked together afterwards. The samples are then cut to whole frames, and playable() has the
 * last word.
 */
#include "platform/wave.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace velora {

namespace {

quint16 le16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}
quint32 le32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

} // namespace

bool playable(const WaveClip& clip) {
    return (clip.channels == 1 || clip.channels == 2) &&
           (clip.bitsPerSample == 8 || clip.bitsPerSample == 16) && clip.sampleRate >= 1000 &&
           clip.sampleRate <= 192000 && clip.pcm.size() >= clip.channels * clip.bitsPerSample / 8;
}

std::optional<WaveClip> parseWave(const QByteArray& wav) {
    const char* d = wav.constData();
    if (wav.size() < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // Bytes past the declared RIFF length are ignored; a declared length beyond the buffer is cut
    // to the buffer.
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
        // The loop condition keeps body within end, so this difference is never negative.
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
        // Chunks are padded to even length: 5 bytes at body 20 put the next header at 26.
        pos = body + size + (size & 1);
    }
    // Only what the cast and the division below need; playable() judges the rest.
    if (!haveFormat || !haveData || tag != 1 || rate > 192000 || blockAlign == 0 ||
        blockAlign != channels * bits / 8)
        return std::nullopt;
    // Drops a partial last frame: 10 bytes of 16-bit stereo, blockAlign 4, become 8.
    data.truncate(data.size() - data.size() % blockAlign);
    WaveClip clip{int(rate), channels, bits, std::move(data)};
    if (!playable(clip)) return std::nullopt;
    return clip;
}

} // namespace velora
