#pragma once
// Test doubles for the platform services. Time belongs to FakePacer: nothing here sleeps for real.

#include "platform/inisettings.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <deque>
#include <functional>

namespace velora::test {

class FakePacer : public Pacer {
  public:
    void yield() override;
    void yieldWaiting(int maxMs) override {
        clock += maxMs;
        yield();
    }
    void sleepMs(int ms) override;
    qint64 nowMs() override { return clock; }

    qint64 clock = 0;
    int yields = 0;
    QList<int> sleeps;
    bool processEvents = true;  // deliver posted events (not timer ticks) at each yield
    qint64 yieldAdvancesMs = 0; // fake time that passes at each yield
    // Runs at every yield (after the clock moves); the argument is the yield's number, from 1.
    std::function<void(int)> onYield;
    int depth = 0;
    int maxDepth = 0;
};

class ScriptedRandom : public RandomSource {
  public:
    double fraction() override;
    void reseed() override { ++reseeds; }
    std::deque<double> script;
    std::function<double()> fallback; // used when the script is empty; without one an empty script fails
    int draws = 0;
    int reseeds = 0;
};

class RecordingSound : public SoundOut {
  public:
    bool play(const QByteArray& wav, bool loop) override;
    void stop() override { stops++; }
    struct Played {
        QByteArray wav;
        bool loop;
    };
    QList<Played> played;
    int stops = 0;
};

class MemorySettings : public SettingsStore {
  public:
    QString read(const QString& app, const QString& section, const QString& key) override;
    bool write(const QString& app, const QString& section, const QString& key, const QString& value) override;
    bool flush(const QString& app) override;
    Claim claim(const QString&) override { return claimResult; }
    bool readable(const QString& app) override { return !unreadable.contains(app); }
    QString problem(const QString&) override {
        return failFlush || claimResult == Claim::Unavailable ? failReason : QString();
    }
    QString location(const QString& app) override { return "/store/" + app + ".ini"; }
    // Texts are kept as the record's file keeps them.
    QString kept(const QString& text) override { return storable(text); }
    bool writeRecovery(const QMap<QString, QString>& values) override;
    Recovery readRecovery() override;
    bool removeRecovery() override;
    static QString path(const QString& app, const QString& section, const QString& key) {
        return app + "/" + section + "/" + key;
    }
    QMap<QString, QString> values;
    QSet<QString> refused; // paths whose write fails
    QStringList writes;    // paths in write order
    bool failFlush = false;
    QString failReason = "the disk is full";
    int flushes = 0;
    Claim claimResult = Claim::Taken;
    QSet<QString> unreadable; // applications whose file could not be read
    // The recovery copy: empty when there is none.
    QMap<QString, QString> recovery;
    bool recoveryUnreadable = false;
    bool failRecovery = false;
    int recoveryWrites = 0;
    int recoveryRemovals = 0;

    // What reached the store durably, in one order: a recovery copy that replaced the last (its values), a
    // flush that succeeded (the paths and values written since the application's last flush), a removal.
    struct Event {
        enum class Kind { Recovery, Flush, Removal } kind;
        QString app; // a flush's application
        QMap<QString, QString> values;
    };
    QList<Event> events;

  private:
    QMap<QString, QString> unflushed; // path -> value written since its application's last flush
};

class RecordingDialogs : public Dialogs {
  public:
    struct Box {
        QString kind, title, text;
    };
    void information(QWidget*, const QString& title, const QString& text) override;
    void plain(QWidget*, const QString& title, const QString& text) override;
    bool askYesNo(QWidget*, const QString& title, const QString& text) override;
    bool askRetry(QWidget*, const QString& title, const QString& text, const QString& otherChoice) override;
    void dismiss() override { ++dismissals; }
    QList<Box> boxes;
    std::deque<bool> answers;      // for askYesNo; No when empty
    std::deque<bool> retryAnswers; // for askRetry; the other choice when empty
    int dismissals = 0;
    QString lastOtherChoice;
    std::function<void(const Box&)> onBox;
};

class FakeDisplay : public Display {
  public:
    int logicalDpiX() override { return dpi; }
    bool switchMode(int w, int h) override {
        modes.append({w, h});
        return true;
    }
    int dpi = 96;
    QList<QPair<int, int>> modes;
};

class FakeShell : public Shell {
  public:
    bool openLink(const QUrl& url) override {
        links.append(url);
        return openResult;
    }
    bool isConnected() override { return connected; }
    QList<QUrl> links;
    bool connected = true;
    bool openResult = true;
};

// One of each, wired into a Services struct.
struct FakeServices {
    FakePacer pacer;
    ScriptedRandom random;
    RecordingSound sound;
    MemorySettings settings;
    RecordingDialogs dialogs;
    FakeDisplay display;
    FakeShell shell;
    Services services() { return Services{pacer, random, sound, settings, dialogs, display, shell}; }
};

} // namespace velora::test
