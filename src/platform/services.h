#pragma once
// Every effect the game has on the world outside its own memory goes through one of these interfaces, so that
// tests can put fakes in their place. The game window receives them all in one Services struct.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>

class QWidget;

namespace velora {

// Event pacing. yield() processes every pending event and due timer tick, nested and to its end; sleepMs()
// blocks the thread after what has changed on screen has been painted; nowMs() is a monotonic clock.
class Pacer {
  public:
    virtual ~Pacer() = default;
    virtual void yield() = 0;
    // A yield that may wait up to maxMs for an event to arrive, for loops that yield until a time has passed.
    virtual void yieldWaiting(int maxMs) {
        (void)maxMs;
        yield();
    }
    virtual void sleepMs(int ms) = 0;
    virtual qint64 nowMs() = 0;
};

// A uniform fraction in [0, 1). One generator, seeded once; reseed() is where the game would reseed from the
// clock and is deliberately a no-op in the real source.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double fraction() = 0;
    virtual void reseed() {}
};

// Sound output: one clip at a time, asynchronous; starting a clip cuts off the one playing.
class SoundOut {
  public:
    virtual ~SoundOut() = default;
    // `wav` is a whole RIFF/WAVE file. Returns false when the clip cannot be played (empty, malformed, no
    // device).
    virtual bool play(const QByteArray& wav, bool loop) = 0;
    virtual void stop() = 0;
};

// Per-user settings store: application / section / key -> text. A missing key reads as empty text.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& app, const QString& section, const QString& key) = 0;
    virtual bool write(const QString& app, const QString& section, const QString& key,
                       const QString& value) = 0;
    // Makes what was written durable; false when it could not be stored.
    virtual bool flush(const QString& app) = 0;
};

// Message boxes for the player. All are modal and return when closed.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0; // OK, info icon
    virtual void plain(QWidget* parent, const QString& title, const QString& text) = 0;       // OK, no icon
    virtual bool askYesNo(QWidget* parent, const QString& title,
                          const QString& text) = 0; // stop icon, No default
};

// The screen: its density, and switching the display mode of the primary display.
class Display {
  public:
    virtual ~Display() = default;
    virtual int logicalDpiX() = 0;
    // Switches to width x height without storing it; width 0 and height 0 return to the stored mode.
    virtual bool switchMode(int width, int height) = 0;
};

// The desktop shell: opening links and testing the connection.
class Shell {
  public:
    virtual ~Shell() = default;
    virtual bool openLink(const QUrl& url) = 0;
    virtual bool isConnected() = 0;
};

struct Services {
    Pacer& pacer;
    RandomSource& random;
    SoundOut& sound;
    SettingsStore& settings;
    Dialogs& dialogs;
    Display& display;
    Shell& shell;
};

} // namespace velora
