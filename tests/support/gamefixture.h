#pragma once
// A game window built on fakes, for tests that drive it through its handlers.

#include "art/art.h"
#include "fakes.h"
#include "game/vel.h"

#include <memory>

namespace velora::test {

struct GameFixture {
    FakeServices fakes;
    std::unique_ptr<Vel> vel;

    // A window as loaded, before start-up.
    Vel& build() {
        art::load();
        vel = std::make_unique<Vel>(fakes.services());
        return *vel;
    }
    // A window after start-up, with the given seat-1 values stored first.
    Vel& start(const QMap<QString, QString>& seat1 = {}) {
        for (auto it = seat1.begin(); it != seat1.end(); ++it)
            fakes.settings.values.insert(MemorySettings::path("velplay", "player1", it.key()), it.value());
        build();
        vel->Form_Load();
        return *vel;
    }
    QString stored(const QString& key, const QString& seat = "1") const {
        return fakes.settings.values.value(MemorySettings::path("velplay", "player" + seat, key));
    }
};

} // namespace velora::test
