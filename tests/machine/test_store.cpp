// The player record on the real INI store in a scratch folder: one running copy, files that are not what they
// should be, failed saves, and the recovery copy a killed run leaves behind.
#include "gamefixture.h"
#include "platform/realservices.h"
#include "watchdog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace velora;
using namespace velora::test;

namespace {

constexpr auto org = "VeloraTest";

// What lies at `path`: a regular file's bytes, or what kind of thing it is (opening a pipe would wait).
QByteArray slurp(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return "<folder>";
    if (info.exists() && !info.isFile()) return "<not a file>";
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void spill(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A lock as a run that was killed leaves it: its holder's process id names no running process.
void leaveStaleLock(const QString& path) {
    QProcess gone;
    gone.start("true");
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    spill(path, QString("%1\n%2\n%3\n")
                    .arg(pid)
                    .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName())
                    .toUtf8());
}

const QByteArray seat1 = "[player1]\nbank=77\ngames=4\n[player2]\nbank=9\n";

} // namespace

class TestStore : public QObject {
    Q_OBJECT
  private slots:
    void store_data();
    void store();
    void killedRunIsRestored();
    void secondCopyChangesNothing();
};

void TestStore::store_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("claim");        // SettingsStore::Claim
    QTest::addColumn<QString>("readBank"); // seat 1's bank as read
    QTest::addColumn<bool>("saves");
    QTest::addColumn<QString>("reason"); // a part of the failure's reason
    using C = SettingsStore::Claim;
    QTest::newRow("nothing stored yet") << "none" << int(C::Taken) << "" << true << "";
    QTest::newRow("a second copy holds the store")
        << "holder" << int(C::Busy) << "77" << false << "another copy";
    QTest::newRow("a stale lock of a killed run") << "stale" << int(C::Taken) << "77" << true << "";
    QTest::newRow("the store's lock is a folder")
        << "runlockdir" << int(C::Unavailable) << "77" << false << "velplay.lock is not a regular file";
    QTest::newRow("the record is a FIFO")
        << "fifo" << int(C::Taken) << "" << false << "is not a regular file";
    QTest::newRow("the record is a folder")
        << "dir" << int(C::Taken) << "" << false << "is not a regular file";
    QTest::newRow("the record's lock is a folder")
        << "lockdir" << int(C::Taken) << "77" << false << "velplay.ini.lock is not a regular file";
    QTest::newRow("the record's lock is held by a live program")
        << "lockheld" << int(C::Taken) << "77" << false << "is held by another program";
    QTest::newRow("the record's lock is stale") << "lockstale" << int(C::Taken) << "77" << true << "";
    QTest::newRow("a read-only file") << "rofile" << int(C::Taken) << "77" << false << "read-only";
    QTest::newRow("a read-only folder") << "rodir" << int(C::Taken) << "77" << false << "cannot be written";
    QTest::newRow("a byte-order mark") << "bom" << int(C::Taken) << "77" << true << "";
    QTest::newRow("CRLF line ends") << "crlf" << int(C::Taken) << "77" << true << "";
    QTest::newRow("a comment line") << "comment" << int(C::Taken) << "77" << true << "";
    QTest::newRow("garbage lines") << "garbage" << int(C::Taken) << "77" << true << "";
}

void TestStore::store() {
    QFETCH(QString, setup);
    QFETCH(int, claim);
    QFETCH(QString, readBank);
    QFETCH(bool, saves);
    QFETCH(QString, reason);

    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/" + org;
    const QString record = folder + "/velplay.ini";
    QVERIFY(QDir().mkpath(folder));
    if (setup != "none" && setup != "fifo" && setup != "dir") spill(record, seat1);
    std::unique_ptr<QLockFile> other;
    if (setup == "holder") {
        other = std::make_unique<QLockFile>(folder + "/velplay.lock");
        QVERIFY(other->tryLock(0));
    } else if (setup == "stale") {
        leaveStaleLock(folder + "/velplay.lock");
    } else if (setup == "runlockdir") {
        QVERIFY(QDir().mkdir(folder + "/velplay.lock"));
    } else if (setup == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    } else if (setup == "dir") {
        QVERIFY(QDir().mkdir(record));
    } else if (setup == "lockdir") {
        QVERIFY(QDir().mkdir(record + ".lock"));
    } else if (setup == "lockheld") {
        // Held by this process, which is alive: it is never taken as stale.
        other = std::make_unique<QLockFile>(record + ".lock");
        QVERIFY(other->tryLock(0));
    } else if (setup == "lockstale") {
        leaveStaleLock(record + ".lock");
    } else if (setup == "rofile") {
        QVERIFY(QFile::setPermissions(record, QFile::ReadOwner | QFile::ReadGroup));
    } else if (setup == "rodir") {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (setup == "bom") {
        spill(record, "\xef\xbb\xbf" + seat1);
    } else if (setup == "crlf") {
        spill(record, QByteArray(seat1).replace("\n", "\r\n"));
    } else if (setup == "comment") {
        spill(record, "; written by hand\n" + seat1);
    } else if (setup == "garbage") {
        spill(record, "this is not a line of settings\n===\n[unclosed\n" + seat1 + "\x01\x02 nonsense\n");
    }
    const QByteArray before = slurp(record);

    {
        IniSettings s(org, tmp.path());
        s.lockWaitMs = 200;
        QCOMPARE(int(s.claim("velplay")), claim);
        QCOMPARE(s.read("velplay", "player1", "bank"), readBank);
        QCOMPARE(s.readable("velplay"), setup != "fifo" && setup != "dir");
        QVERIFY(s.write("velplay", "player1", "bank", "5"));
        QElapsedTimer took;
        took.start();
        QCOMPARE(s.flush("velplay"), saves);
        QVERIFY2(took.elapsed() < 2000, qPrintable(QString("the save took %1 ms").arg(took.elapsed())));
        if (saves) {
            QVERIFY(s.problem("velplay").isEmpty());
        } else {
            QVERIFY2(s.problem("velplay").contains(reason), qPrintable(s.problem("velplay")));
        }
        // The reading's state is not the save's: a second save tells the same.
        QCOMPARE(s.flush("velplay"), saves);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    other.reset();

    if (!saves) {
        QCOMPARE(slurp(record), before);
        return;
    }
    IniSettings again(org, tmp.path());
    QCOMPARE(again.read("velplay", "player1", "bank"), QString("5"));
    if (!readBank.isEmpty()) {
        QCOMPARE(again.read("velplay", "player1", "games"), QString("4"));
        QCOMPARE(again.read("velplay", "player2", "bank"), QString("9")); // the other seats are kept
    }
}

void TestStore::killedRunIsRestored() {
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/" + org;
    const QString recovery = folder + "/velplay-recovery.ini";
    FakeServices fakes;
    art::load();
    {
        // The first run takes two coins and is killed: no closing step runs, and its lock stays behind.
        IniSettings s(org, tmp.path());
        Vel v(Services{fakes.pacer, fakes.random, fakes.sound, s, fakes.dialogs, fakes.display, fakes.shell});
        QVERIFY(v.Form_Load());
        v.COINSIN_Click();
        v.COINSIN_Click();
        QCOMPARE(v.player.bank, qint32(40));
        QVERIFY(QFile::exists(recovery));
        QVERIFY(!QFile::exists(folder + "/velplay.ini")); // nothing was saved before the kill
    }
    leaveStaleLock(folder + "/velplay.lock");
    fakes.dialogs.boxes.clear();

    IniSettings s(org, tmp.path());
    Vel v(Services{fakes.pacer, fakes.random, fakes.sound, s, fakes.dialogs, fakes.display, fakes.shell});
    QVERIFY(v.Form_Load());
    QCOMPARE(v.player.bank, qint32(40));
    QCOMPARE(v.player.amountinvested, qint32(40));
    QCOMPARE(fakes.dialogs.boxes.size(), 1);
    QVERIFY(fakes.dialogs.boxes[0].text.contains("restored"));
    QCOMPARE(IniSettings(org, tmp.path()).read("velplay", "player1", "bank"), QString("40"));
    v.close();
    QVERIFY(v.isUnloaded());
    QCOMPARE(v.exitStatus(), 0);
    QVERIFY(!QFile::exists(recovery)); // a clean end leaves no recovery copy
    QCOMPARE(fakes.dialogs.boxes.size(), 1);
}

void TestStore::secondCopyChangesNothing() {
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/" + org;
    QVERIFY(QDir().mkpath(folder));
    spill(folder + "/velplay.ini", seat1);
    const QByteArray before = slurp(folder + "/velplay.ini");
    QLockFile first(folder + "/velplay.lock");
    QVERIFY(first.tryLock(0));

    FakeServices fakes;
    art::load();
    IniSettings s(org, tmp.path());
    Vel v(Services{fakes.pacer, fakes.random, fakes.sound, s, fakes.dialogs, fakes.display, fakes.shell});
    QVERIFY(!v.Form_Load());
    QVERIFY(!v.isVisible());
    QCOMPARE(v.exitStatus(), 1);
    QCOMPARE(fakes.dialogs.boxes.size(), 1);
    QVERIFY(fakes.dialogs.boxes[0].text.contains("already running for this user"));
    QVERIFY(fakes.sound.played.isEmpty());
    QCOMPARE(slurp(folder + "/velplay.ini"), before);
    QVERIFY(!QFile::exists(folder + "/velplay-recovery.ini"));
}

VELORA_TEST_MAIN(TestStore)
#include "test_store.moc"
