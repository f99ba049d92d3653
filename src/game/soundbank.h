#pragma once
// Provisional sound bank (to be replaced by the full one).
#include "platform/services.h"
#include <QByteArray>
#include <QMap>
namespace velora {
class SoundBank {
public:
    explicit SoundBank(SoundOut& out) : out(out) {}
    void load() {}
    void play(int id, qint16 soundonoff) {
        if (soundonoff == -1)
            result = out.play(clips.value(id), id == 117) ? 1 : 0;
    }
    qint32 sndresult() const { return result; }
private:
    SoundOut& out;
    QMap<int, QByteArray> clips;
    qint32 result = 0;
};
}
