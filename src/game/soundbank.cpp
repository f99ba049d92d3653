/*
 * Fills a table of in-memory clips from the resources and hands one to the sound output on
 * request.
 */
#include "game/soundbank.h"

#include <QFile>

namespace velora {

namespace {
// 105 lies inside the range but is not in LoadOrder, so its slot, index 4, is never filled.
bool known(int id) {
    return id >= 101 && id <= 125 && id != 105;
}
} // namespace

void SoundBank::load() {
    for (int id : LoadOrder) {
        QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1").arg(id));
        clips[size_t(id - 101)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
}

const QByteArray& SoundBank::clip(int id) const {
    static const QByteArray none;
    return known(id) ? clips[size_t(id - 101)] : none;
}

void SoundBank::play(int id, qint16 soundonoff) {
    if (soundonoff != -1) return;
    result = out.play(clip(id), id == SeriesMusic) ? 1 : 0;
}

} // namespace velora
