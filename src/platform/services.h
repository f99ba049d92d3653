#pragma once
// Every effect the game has on the world outside its own memory goes through one of these interfaces, so that
// tests can put fakes in their place. The game window receives them all in one Services struct.

#include <QByteArray>
#include <QMap>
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
//
// Only one running copy of the game may use a store: claim() takes it for the whole run, and a store this
// copy could not take is never written. No read or write can block for long: only regular files are read or
// replaced, and every lock wait is bounded.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& app, const QString& section, const QString& key) = 0;
    virtual bool write(const QString& app, const QString& section, const QString& key,
                       const QString& value) = 0;
    // Makes what was written durable; false when it could not be stored (problem() says why).
    virtual bool flush(const QString& app) = 0;

    enum class Claim {
        Taken,      // this copy holds the store until it ends
        Busy,       // another running copy holds it
        Unavailable // no lock can be made there; nothing will be written
    };
    // Takes the store beside `app`'s file for this run.
    virtual Claim claim(const QString& app) {
        (void)app;
        return Claim::Taken;
    }
    // False when `app`'s stored file could not be read; it then reads as empty.
    virtual bool readable(const QString& app) {
        (void)app;
        return true;
    }
    // Why the last read or write of `app` went wrong, in words for the player; empty when nothing did.
    virtual QString problem(const QString& app) {
        (void)app;
        return {};
    }
    // Where `app`'s values are kept, for messages.
    virtual QString location(const QString& app) { return app; }
    // A text as the store keeps it: what a read gives back once the text is written.
    virtual QString kept(const QString& text) { return text; }

    // The recovery copy of the current seat, kept beside the record while the game runs. Writing it replaces
    // the whole copy at once.
    struct Recovery {
        enum class State { None, Found, Unreadable } state = State::None;
        QMap<QString, QString> values;
        QString problem;
    };
    virtual bool writeRecovery(const QMap<QString, QString>& values) = 0;
    virtual Recovery readRecovery() = 0;
    virtual bool removeRecovery() = 0;
    virtual QString recoveryLocation() { return QStringLiteral("recovery"); }
};

// Message boxes for the player. All are modal and return when closed.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0; // OK, info icon
    virtual void plain(QWidget* parent, const QString& title, const QString& text) = 0;       // OK, no icon
    virtual bool askYesNo(QWidget* parent, const QString& title,
                          const QString& text) = 0; // stop icon, No default
    // A failure the player can try again: true for "Retry", false for the other choice (also Escape).
    virtual bool askRetry(QWidget* parent, const QString& title, const QString& text,
                          const QString& otherChoice) = 0;
    // Closes an open askRetry box as if its other choice was taken (an end nobody can answer a box at).
    virtual void dismiss() {}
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
