/*
 * Calls are recorded in public members and answered from values a test sets beforehand. A settings
 * write shows up in reads at once, but waits in a separate map until a successful flush turns it
 * into an event, so the event list tells what became durable and in which order. Dialogs log the
 * box, run the callback, then take the next queued answer.
 */
#include "fakes.h"

#include <QTest>

namespace velora::test {

void FakePacer::yield() {
    ++yields;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    clock += yieldAdvancesMs;
    // Posted events only: timer ticks are the tests' to deliver, so nothing here depends on the wall clock.
    if (processEvents) QCoreApplication::sendPostedEvents();
    // Runs before the depth drops, so a yield made from inside it counts as nested: one yield
    // within another gives a maxDepth of 2.
    if (onYield) onYield(yields);
    --depth;
}

void FakePacer::sleepMs(int ms) {
    sleeps.append(ms);
    clock += ms;
}

double ScriptedRandom::fraction() {
    ++draws;
    if (!script.empty()) {
        const double f = script.front();
        script.pop_front();
        return f;
    }
    if (fallback) return fallback();
    // Aborts the test run. With three scripted values and no fallback, the message names draw 4.
    qFatal("ScriptedRandom: the script ran out at draw %d", draws);
    return 0;
}

bool RecordingSound::play(const QByteArray& wav, bool loop) {
    played.append({wav, loop});
    return !wav.isEmpty();
}

QString MemorySettings::read(const QString& app, const QString& section, const QString& key) {
    return values.value(path(app, section, key));
}

bool MemorySettings::write(const QString& app, const QString& section, const QString& key,
                           const QString& value) {
    const QString p = path(app, section, key);
    // Logged ahead of the refusal check, so refused attempts are listed too, though their stored
    // text stays as it was.
    writes.append(p);
    if (refused.contains(p)) return false;
    const QString text = kept(value);
    values.insert(p, text);
    unflushed.insert(p, text);
    return true;
}

bool MemorySettings::flush(const QString& app) {
    ++flushes;
    // The pending writes stay in place, so the next flush that succeeds reports them.
    if (failFlush) return false;
    Event e{Event::Kind::Flush, app, {}};
    for (auto it = unflushed.begin(); it != unflushed.end();) {
        // The slash keeps a flush of "vel" from also taking the paths of "velplay".
        if (it.key().startsWith(app + "/")) {
            e.values.insert(it.key(), it.value());
            it = unflushed.erase(it);
        } else {
            ++it;
        }
    }
    events.append(e);
    return true;
}

bool MemorySettings::writeRecovery(const QMap<QString, QString>& copy) {
    ++recoveryWrites;
    if (failRecovery) return false;
    recovery = copy;
    events.append({Event::Kind::Recovery, {}, copy});
    return true;
}

bool MemorySettings::removeRecovery() {
    recovery.clear();
    ++recoveryRemovals;
    events.append({Event::Kind::Removal, {}, {}});
    return true;
}

SettingsStore::Recovery MemorySettings::readRecovery() {
    Recovery r;
    // Wins over a stored copy, whose values are then not returned.
    if (recoveryUnreadable) {
        r.state = Recovery::State::Unreadable;
        r.problem = "it is not a regular file";
    } else if (!recovery.isEmpty()) {
        r.state = Recovery::State::Found;
        r.values = recovery;
    }
    return r;
}

bool RecordingDialogs::askRetry(QWidget*, const QString& title, const QString& text,
                                const QString& otherChoice) {
    boxes.append({"retry", title, text});
    lastOtherChoice = otherChoice;
    // The callback can still queue the answer to this very box, since the queue is read
    // afterwards.
    if (onBox) onBox(boxes.last());
    if (retryAnswers.empty()) return false;
    const bool a = retryAnswers.front();
    retryAnswers.pop_front();
    return a;
}

void RecordingDialogs::information(QWidget*, const QString& title, const QString& text) {
    boxes.append({"information", title, text});
    if (onBox) onBox(boxes.last());
}

void RecordingDialogs::plain(QWidget*, const QString& title, const QString& text) {
    boxes.append({"plain", title, text});
    if (onBox) onBox(boxes.last());
}

bool RecordingDialogs::askYesNo(QWidget*, const QString& title, const QString& text) {
    boxes.append({"yesno", title, text});
    if (onBox) onBox(boxes.last());
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace velora::test
