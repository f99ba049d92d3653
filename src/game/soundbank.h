#pragma once
// The game's 24 clips, loaded once from the resources and played straight from memory while the player's
// sound setting is on.

#include "platform/services.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>

namespace velora {

class SoundBank {
  public:
    // Resource numbers in load order; the click is 124 and the looping series music 117.
    static constexpr std::array<int, 24> LoadOrder = {101, 102, 103, 104, 106, 107, 108, 109,
                                                      110, 111, 112, 113, 114, 115, 116, 118,
                                                      119, 120, 121, 122, 123, 124, 125, 117};
    static constexpr int Click = 124;
    static constexpr int SeriesMusic = 117;

    explicit SoundBank(SoundOut& out) : out(out) {}

    // Reads every clip from ":/sounds/RESOURCE_ID_<id>"; one that cannot be read stays empty.
    void load();
    // Plays clip `id` only when `soundonoff` is -1 (on); the series music loops. Starting a clip cuts off the
    // one playing. An unknown id plays as an empty clip.
    void play(int id, qint16 soundonoff);
    qint32 sndresult() const { return result; }

  private:
    const QByteArray& clip(int id) const;
    SoundOut& out;
    std::array<QByteArray, 25> clips; // by id - 101
    qint32 result = 0;
};

} // namespace velora
