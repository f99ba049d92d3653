// The player record on the real INI store in a scratch folder: one running copy, files that are not what they
// should be, failed saves, and the recovery copy a killed run leaves behind.
#include "gamefixture.h"
#include "platform/inisettings.h"
#include "watchdog.h"
#include "windows/frmveloptions.h"
#include "windows/sidewindows.h"

#include <QApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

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

// A lock as a live copy on another machine leaves it in a shared home folder: what QLockFile writes for this
// process, which runs on this host, but with no system lock on it, and older than the toolkit's stale-lock
// age. The bytes come from a QLockFile itself, so they are what the toolkit writes and reads back.
void leaveOldLiveLock(const QString& path) {
    QByteArray bytes;
    {
        QLockFile own(path + ".own");
        QVERIFY(own.tryLock(0));
        bytes = slurp(path + ".own");
    }
    QVERIFY(bytes.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    spill(path, bytes);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
}

const QByteArray seat1 = "[player1]\nbank=77\ngames=4\n[player2]\nbank=9\n";

// Runs `work` on a thread of its own and waits for it at most `seconds`: a call that hangs fails its own row,
// by name, within seconds rather than the whole program at its time limit. A thread that hangs is left
// behind with all it uses, which it owns.
template <typename R> std::optional<R> within(int seconds, std::function<R()> work) {
    auto done = std::make_shared<std::promise<R>>();
    std::future<R> result = done->get_future();
    std::thread([done, work = std::move(work)] { done->set_value(work()); }).detach();
    if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) return std::nullopt;
    return result.get();
}
constexpr int rowDeadline = 10;

using Store = QMap<QString, QString>;

// The system refuses what a write would put past `bytes` in any file, as a quota or the last free block of a
// disk does, while smaller files (the locks, an empty temporary file) can still be made. Lifted when it goes.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = bytes;
        oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        active = ::setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active = false;

  private:
    rlimit old{};
    void (*oldSignal)(int) = SIG_DFL;
};
constexpr rlim_t writeLimit = 512;

// A game on the real store in `base`, driven with fakes for everything else.
struct Run {
    Run(FakeServices& fakes, const QString& base)
        : store(org, base), vel(Services{fakes.pacer, fakes.random, fakes.sound, store, fakes.dialogs,
                                         fakes.display, fakes.shell}) {}
    IniSettings store;
    Vel vel;
};

// A record file as a hand, another program or a damaged disk may leave it, drawn from `g`: sections and keys
// in every spelling the toolkit reads (General among them, in many), comments, garbage, duplicates, any line
// end or none at the end, a byte-order mark, NUL, invalid UTF-8 and now and then a line of 1 MiB, with the
// seat's section somewhere among them.
QByteArray drawRecord(std::mt19937& g) {
    const auto pick = [&](const auto& pool) { return QByteArray(pool[g() % std::size(pool)]); };
    const auto chance = [&](unsigned in) { return g() % in == 0; };
    static const char* const sections[] = {"player2",
                                           "extra",
                                           "General",
                                           "general",
                                           "GENERAL",
                                           "%general",
                                           "%GENERAL",
                                           "%General",
                                           "%67eneral",
                                           "%U0067eneral",
                                           "%47ENERAL",
                                           "gen%65ral",
                                           "GeNeRaL",
                                           "general/x",
                                           "%general/x",
                                           "%67eneral/x",
                                           "",
                                           "/",
                                           "a b",
                                           " padded ",
                                           "\xc3\xa9t\xc3\xa9",
                                           "%U00e9t%U00e9",
                                           "%",
                                           "%zz",
                                           "%U",
                                           "a;b",
                                           "#x",
                                           "a\\b",
                                           "a/b",
                                           "player1",
                                           "\xff\xfe",
                                           "\xc3",
                                           "[x]",
                                           "x]y"};
    static const char* const keys[] = {"k",    "K",    "key", "Key",  "%U00e9", "\xc3\xa9", "a\\b", "a/b",
                                       "%20k", " sp ", "%",   "%zz",  "bank",   "games",    "x",    "X",
                                       "",     "\\",   "/",   "a//b", "%2F",    "\xff",     "k;c",  "k#c"};
    static const char* const bits[] = {"a",
                                       " ",
                                       "\t",
                                       "\"",
                                       ",",
                                       "@",
                                       "\\",
                                       ";",
                                       "#",
                                       "=",
                                       "%",
                                       "U",
                                       "[",
                                       "]",
                                       "\xff",
                                       "\xc3",
                                       "\xc3\xa9",
                                       "\xe2\x82\xac",
                                       "\x01",
                                       "@Invalid()",
                                       "@ByteArray(x)",
                                       "@Point(1 2)",
                                       "@@",
                                       "\\n",
                                       "\\x41",
                                       "\\0",
                                       "0",
                                       "f"};
    const auto text = [&](const char* const* pool, std::size_t size) {
        QByteArray t;
        for (int n = int(g() % 6); n > 0; --n)
            t += pool[g() % size];
        return t;
    };
    const auto value = [&] {
        QByteArray v;
        for (int n = int(g() % 8); n > 0; --n)
            v += pick(bits);
        if (chance(40)) v += '\0';
        if (chance(120)) v += QByteArray(1 << 20, 'v');
        return v;
    };
    static const char* const ends[] = {"\n", "\r\n", "\r"};
    const QByteArray fileEnd = pick(ends);
    const bool mixedEnds = chance(6);
    QList<QByteArray> lines;
    const auto keyLines = [&](int most) {
        for (int n = int(g() % most); n > 0; --n) {
            switch (g() % 10) {
            case 0:
                lines << "; a comment " + value();
                break;
            case 1:
                lines << "# " + value();
                break;
            case 2:
                lines << (chance(2) ? QByteArray() : QByteArray("no equals sign here"));
                break;
            default:
                lines << (chance(3) ? text(keys, std::size(keys)) : pick(keys)) + (chance(8) ? " = " : "=") +
                             value();
            }
        }
    };
    if (chance(3)) keyLines(4); // before any section
    const int blocks = int(g() % 6);
    const int seatAt = int(g() % (blocks + 1));
    for (int b = 0; b <= blocks; ++b) {
        if (b == seatAt)
            lines << "[player1]"
                  << "bank=77"
                  << "games=4"
                  << "currentplayer=Ann";
        if (b == blocks) break;
        lines << "[" + (chance(4) ? text(sections, std::size(sections)) : pick(sections)) +
                     (chance(20) ? "" : "]");
        keyLines(5);
    }
    QByteArray file = chance(8) ? "\xef\xbb\xbf" : "";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        file += lines[i];
        if (i + 1 < lines.size() || !chance(4)) file += mixedEnds ? pick(ends) : fileEnd;
    }
    return file;
}

// A value as the toolkit streams it, so that values that equal nothing, themselves included, can be compared.
QByteArray streamed(const QVariant& value) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}

// Every key of an INI file as the toolkit reads it, with its value streamed; read from a copy, which the
// toolkit has not seen.
QMap<QString, QByteArray> keysOf(const QString& path) {
    const QString copy = path + ".seen";
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) return {};
    QMap<QString, QByteArray> seen;
    {
        QSettings s(copy, QSettings::IniFormat);
        for (const QString& k : s.allKeys())
            seen.insert(k, streamed(s.value(k)));
    }
    QFile::remove(copy);
    return seen;
}

// The section lines of a drawn record, to name it in a failure: printable ASCII kept, the rest escaped.
QString sectionsOf(const QByteArray& raw) {
    QStringList shown;
    for (const QByteArray& line : QByteArray(raw).replace('\r', '\n').split('\n')) {
        if (!line.startsWith('[')) continue;
        QString s;
        for (const char c : line.left(40))
            s +=
                c >= 0x20 && c < 0x7f ? QString(QChar(c)) : QString("\\x%1").arg(uchar(c), 2, 16, QChar('0'));
        shown << s;
    }
    return shown.join(' ');
}

// The drawn record files, the same for every test that asks for them.
const QList<QByteArray>& drawnRecords() {
    static const QList<QByteArray> files = [] {
        std::mt19937 g(26);
        QList<QByteArray> drawn;
        for (int i = 0; i < 400; ++i)
            drawn << drawRecord(g);
        return drawn;
    }();
    return files;
}
const QMap<QString, QString> seatValues{{"player1/bank", "5"}, {"player1/games", "12"}};

// A store on `raw`, the record in `base`, with the seat's new values written and not yet saved.
std::unique_ptr<IniSettings> storeOnDrawn(const QString& base, const QByteArray& raw) {
    QDir().mkpath(base + "/" + org);
    spill(base + "/" + org + "/velplay.ini", raw);
    auto s = std::make_unique<IniSettings>(org, base);
    for (auto it = seatValues.cbegin(); it != seatValues.cend(); ++it)
        s->write("velplay", it.key().section('/', 0, 0), it.key().section('/', 1), it.value());
    return s;
}

FrmVelOptions& openOptions(Vel& v) {
    v.mnuplayer_Click();
    Q_ASSERT(v.side && v.side->frmveloptions);
    return *v.side->frmveloptions;
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
  private slots:
    void store_data();
    void store();
    void killedRunIsRestored_data();
    void killedRunIsRestored();
    void refusedWriteKeepsTheRecord_data();
    void refusedWriteKeepsTheRecord();
    void recordWithAnOddValueIsSavedAtTheEnd_data();
    void recordWithAnOddValueIsSavedAtTheEnd();
    void typedTextIsStoredAsItReadsBack_data();
    void typedTextIsStoredAsItReadsBack();
    void anyTextReadsBackAsTheGameSawIt();
    void anyRecordTheToolkitReadsIsSavedAgain();
    void anyRecordCutShortIsRefused();
    void readBackTellsWhatWentWrong_data();
    void readBackTellsWhatWentWrong();
    void unmakeableFolderIsToldOnce();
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
    QTest::newRow("an old lock of a live copy elsewhere, without a system lock")
        << "oldlive" << int(C::Busy) << "77" << false << "another copy";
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
    QTest::newRow("values the toolkit reads as other kinds")
        << "kinds" << int(C::Taken) << "77" << true << "";
    // Each read as another kind than the toolkit writes it back as: a list, a string list of one, a number
    // that equals nothing, itself included. The @Variant rows hold what QDataStream writes at Qt_4_0: the
    // type (11, a string list; 6, a double), then the value.
    QTest::newRow("values the toolkit reads as other kinds: a list whose element starts with @")
        << "odd:b=@x, y" << int(C::Taken) << "77" << true << "";
    QTest::newRow("values the toolkit reads as other kinds: a string list of one, as a @Variant")
        << "odd:b=@Variant(\\0\\0\\0\\xb\\0\\0\\0\\x1\\0\\0\\0\\x2\\0x)" << int(C::Taken) << "77" << true
        << "";
    QTest::newRow("values the toolkit reads as other kinds: a @Variant double that is not a number")
        << "odd:b=@Variant(\\0\\0\\0\\x6\\x7f\\xf8\\0\\0\\0\\0\\0\\0)" << int(C::Taken) << "77" << true << "";
    // A section the toolkit reads as General in another spelling: it names the key General/odd in the new
    // file, whatever the old file spelt.
    for (const char* spelt : {"%general", "%GENERAL", "%67eneral"})
        QTest::newRow(qPrintable(QString("a section read as General, spelt [%1]").arg(spelt)))
            << QString("section:") + spelt << int(C::Taken) << "77" << true << "";
    QTest::newRow("the recovery copy is a FIFO")
        << "recoveryfifo" << int(C::Taken) << "77" << false << "velplay-recovery.ini is not a regular file";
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
    // The file the row saves: the record, or the recovery copy beside it.
    const bool recovery = setup == "recoveryfifo";
    const QString target = recovery ? folder + "/velplay-recovery.ini" : record;
    QVERIFY(QDir().mkpath(folder));
    if (setup != "none" && setup != "fifo" && setup != "dir") spill(record, seat1);
    std::unique_ptr<QLockFile> other;
    if (setup == "holder") {
        other = std::make_unique<QLockFile>(folder + "/velplay.lock");
        QVERIFY(other->tryLock(0));
    } else if (setup == "stale") {
        leaveStaleLock(folder + "/velplay.lock");
    } else if (setup == "oldlive") {
        leaveOldLiveLock(folder + "/velplay.lock");
    } else if (setup == "runlockdir") {
        QVERIFY(QDir().mkdir(folder + "/velplay.lock"));
    } else if (setup == "fifo" || setup == "recoveryfifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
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
    } else if (setup == "kinds") {
        spill(record, seat1 +
                          "[kinds]\nlist=a, b\nbytes=@ByteArray(ab)\npoint=@Point(1 2)\nnothing=@Invalid()\n"
                          "quoted=\"x, y\"\nat=@@text\n");
    } else if (setup.startsWith("odd:")) {
        spill(record, seat1 + "[odd]\n" + setup.mid(4).toLatin1() + "\n");
    } else if (setup.startsWith("section:")) {
        spill(record, seat1 + "[" + setup.mid(8).toLatin1() + "]\nodd=1\n");
    } else if (setup == "garbage") {
        spill(record, "this is not a line of settings\n===\n[unclosed\n" + seat1 + "\x01\x02 nonsense\n");
    }
    const QByteArray before = slurp(target);
    const QString runLock = folder + "/velplay.lock";
    const QByteArray lockBefore = slurp(runLock);
    const QDateTime lockTime = QFileInfo(runLock).lastModified();

    struct Outcome {
        int claim = -1;
        QString bank, problem;
        bool readable = false, saved = false, savedAgain = false;
        qint64 tookMs = 0;
    };
    const std::optional<Outcome> o = within<Outcome>(rowDeadline, [base = tmp.path(), recovery] {
        Outcome o;
        IniSettings s(org, base);
        s.lockWaitMs = 200;
        o.claim = int(s.claim("velplay"));
        o.bank = s.read("velplay", "player1", "bank");
        o.readable = s.readable("velplay");
        auto save = [&] {
            if (recovery) return s.writeRecovery({{"bank", "5"}});
            s.write("velplay", "player1", "bank", "5");
            return s.flush("velplay");
        };
        QElapsedTimer took;
        took.start();
        o.saved = save();
        o.tookMs = took.elapsed();
        o.problem = s.problem(recovery ? IniSettings::recoveryApp : QStringLiteral("velplay"));
        // The reading's state is not the save's: a second save tells the same.
        o.savedAgain = save();
        return o;
    });
    if (!o) QFAIL(qPrintable(QString("the store's calls did not return within %1 s").arg(rowDeadline)));
    QCOMPARE(o->claim, claim);
    QCOMPARE(o->bank, readBank);
    QCOMPARE(o->readable, setup != "fifo" && setup != "dir");
    QCOMPARE(o->saved, saves);
    QVERIFY2(o->tookMs < 2000, qPrintable(QString("the save took %1 ms").arg(o->tookMs)));
    if (saves)
        QVERIFY(o->problem.isEmpty());
    else
        QVERIFY2(o->problem.contains(reason), qPrintable(o->problem));
    QCOMPARE(o->savedAgain, saves);
    if (claim != int(SettingsStore::Claim::Taken)) {
        // A lock this copy did not take is left as it lay, its age included.
        QCOMPARE(slurp(runLock), lockBefore);
        QCOMPARE(QFileInfo(runLock).lastModified(), lockTime);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    other.reset();

    if (!saves) {
        QCOMPARE(slurp(target), before);
        return;
    }
    IniSettings again(org, tmp.path());
    QCOMPARE(again.read("velplay", "player1", "bank"), QString("5"));
    if (!readBank.isEmpty()) {
        QCOMPARE(again.read("velplay", "player1", "games"), QString("4"));
        QCOMPARE(again.read("velplay", "player2", "bank"), QString("9")); // the other seats are kept
    }
    // What the game does not know of is kept too, read from a copy (the toolkit trusts what it read of a
    // path over the file).
    const QStringList others = setup == "kinds" ? QStringList{"kinds/list",    "kinds/bytes",  "kinds/point",
                                                              "kinds/nothing", "kinds/quoted", "kinds/at"}
                               : setup.startsWith("odd:")     ? QStringList{"odd/b"}
                               : setup.startsWith("section:") ? QStringList{"General/odd"}
                                                              : QStringList{};
    const QString copy = tmp.path() + "/copy.ini";
    QVERIFY(QFile::copy(record, copy));
    QSettings kept(copy, QSettings::IniFormat);
    for (const QString& k : others)
        QVERIFY2(kept.contains(k), qPrintable(k + " is gone"));
    if (setup.startsWith("section:")) QCOMPARE(kept.value("General/odd").toString(), QString("1"));
}

void TestStore::killedRunIsRestored_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<Store>("expected"); // "seat/key" -> the value stored after the restart
    auto row = [](const char* name, const char* change, const Store& expected) {
        QTest::newRow(name) << QString(change) << expected;
    };
    row("two coins", "coins", {{"1/bank", "540"}, {"1/amountinvested", "540"}});
    row("a free spin's win in a series", "freespin", {{"1/bank", "800"}, {"1/total", "300"}});
    row("payout level Loose, O.K.", "loose", {{"1/machinepay", "3"}});
    row("payout level Realistic, close box", "realistic", {{"1/machinepay", "5"}});
    row("reel speed 4, O.K.", "speed", {{"1/reelspeed", "8"}});
    row("sound on, close box", "sound", {{"1/soundonoff", "-1"}});
    row("win counter on, O.K.", "winroll", {{"1/winroll", "1"}});
    row("a typed name, the window left open", "name", {{"1/currentplayer", "Cy"}});
    row("coins, then the player deleted", "delete",
        {{"1/bank", "0"}, {"1/amountinvested", "0"}, {"1/machinepay", "5"}, {"1/currentplayer", "Ann"}});
    row("coins, then a seat switch", "switch",
        {{"1/bank", "540"}, {"2/bank", "9"}, {"2/currentplayer", "Bob"}});
    row("coins, a seat switch, then Loose", "switchloose",
        {{"1/bank", "540"}, {"2/machinepay", "3"}, {"2/currentplayer", "Bob"}});
}

// A run is dropped after a change of the seat's values, as a kill drops it: no closing step runs and its
// lock stays behind. The next start puts the newest values back, whoever made the change.
void TestStore::killedRunIsRestored() {
    QFETCH(QString, change);
    QFETCH(Store, expected);
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/" + org;
    const QString recovery = folder + "/velplay-recovery.ini";
    QVERIFY(QDir().mkpath(folder));
    spill(folder + "/velplay.ini", "[player1]\nbank=500\namountinvested=500\nmachinepay=2\nreelspeed=1\n"
                                   "soundonoff=0\nwinroll=0\ncurrentplayer=Ann\n"
                                   "[player2]\nbank=9\nmachinepay=5\nreelspeed=2\ncurrentplayer=Bob\n");
    FakeServices fakes;
    art::load();
    {
        Run first(fakes, tmp.path());
        Vel& v = first.vel;
        QVERIFY(v.Form_Load());
        QVERIFY(fakes.dialogs.boxes.isEmpty());
        if (change == "coins" || change == "delete" || change.startsWith("switch")) {
            v.COINSIN_Click();
            v.COINSIN_Click();
            QVERIFY(QFile::exists(recovery));
        }
        if (change == "freespin") {
            v.series.freespinmode = -1;
            QVERIFY(v.ledger.bookFreeSpin(300, false));
        } else if (change != "coins") {
            FrmVelOptions& w = openOptions(v);
            if (change.startsWith("switch")) w.machine[2]->click();
            if (change == "loose" || change == "switchloose") w.Amtpayout[1]->click();
            if (change == "realistic") w.Amtpayout[0]->click();
            if (change == "speed") w.setspeed[3]->click();
            if (change == "sound") w.sounds[1]->click();
            if (change == "winroll") w.wincounter[1]->click();
            if (change == "name") {
                QTest::keyClicks(w.player1, "Cy");
                QTest::keyClick(w.player1, Qt::Key_Return);
            } else if (change == "delete") {
                fakes.dialogs.answers.push_back(true);
                w.Btndeletedetails->click();
            } else if (change == "loose" || change == "speed" || change == "winroll") {
                w.btnokplayer->click();
            } else {
                w.close();
            }
        }
    }
    leaveStaleLock(folder + "/velplay.lock");
    fakes.dialogs.boxes.clear();

    Run second(fakes, tmp.path());
    Vel& v = second.vel;
    QVERIFY(v.Form_Load());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString seat = it.key().section('/', 0, 0), key = it.key().section('/', 1);
        QCOMPARE(IniSettings(org, tmp.path()).read("velplay", seatSection(seat), key), it.value());
    }
    QCOMPARE(fakes.dialogs.boxes.size(), 1);
    const QString told = fakes.dialogs.boxes[0].text;
    QVERIFY2(
        told.contains(QRegularExpression("The record of (ANN|BOB|CY) in seat [12] has been restored as it "
                                         "stood at its end: the credit of \\$ [0-9.]+, the statistics, the "
                                         "settings and the name\\.$")),
        qPrintable(told));
    v.close();
    QVERIFY(v.isUnloaded());
    QCOMPARE(v.exitStatus(), 0);
    QVERIFY(!QFile::exists(recovery)); // a clean end leaves no recovery copy
}

void TestStore::refusedWriteKeepsTheRecord_data() {
    QTest::addColumn<bool>("large");     // more than the toolkit's store buffers (16 KiB) before it writes
    QTest::addColumn<bool>("game");      // saved by the game's close box rather than by the store alone
    QTest::addColumn<bool>("lastLine");  // cut inside the new file's last line, a value carried over
    QTest::addColumn<QString>("reason"); // a part of the reason told
    const QString reported = "the file could not be written", shortened = "shorter than it was written";
    QTest::newRow("a failure the toolkit reports") << true << false << false << reported;
    QTest::newRow("a write cut short that the toolkit does not report")
        << false << false << false << shortened;
    QTest::newRow("a failure the toolkit reports, at the close box") << true << true << false << reported;
    QTest::newRow("a write cut short, at the close box") << false << true << false << shortened;
    QTest::newRow("a write cut short inside its last line") << false << false << true << shortened;
}

// The system refuses a part of the new record after everything before it went well (folder and file
// writable, lock taken, temporary file made): the save is refused, the old record stays as it was, and the
// player is told why.
void TestStore::refusedWriteKeepsTheRecord() {
    QFETCH(bool, large);
    QFETCH(bool, game);
    QFETCH(bool, lastLine);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/" + org;
    const QString record = folder + "/velplay.ini";
    QVERIFY(QDir().mkpath(folder));
    QByteArray stored;
    for (int seat = 1; seat <= 6; ++seat)
        stored += QString("[player%1]\namountinvested=5000\nbank=%2\ncurrentplayer=Player %1\ngames=321\n"
                          "howmanyspins=0\nmachinepay=5\nreelspeed=1\nsoundonoff=-1\ntotal=4100\nwager=4321\n"
                          "winroll=0\n")
                      .arg(seat)
                      .arg(seat * 1000 + 234)
                      .toUtf8();
    if (large) {
        stored += "[notes]\n";
        for (int i = 0; i < 1500; ++i)
            stored += QString("line%1=kept beside the seats\n").arg(i).toUtf8();
        QVERIFY(stored.size() > 16384);
    }
    // Last in the file, where only its line's end tells that it was cut.
    if (lastLine) stored += "[zz]\nlast=" + QByteArray(200, 'z') + "\n";
    QVERIFY(stored.size() > qsizetype(writeLimit));
    spill(record, stored);
    rlim_t limit = writeLimit;
    if (lastLine) {
        // The same save with room to spare tells how long the new file is; the limit falls inside its last
        // line.
        QTemporaryDir spare;
        QVERIFY(QDir().mkpath(spare.path() + "/" + org));
        spill(spare.path() + "/" + org + "/velplay.ini", stored);
        IniSettings s(org, spare.path());
        s.write("velplay", "player1", "bank", "5");
        QVERIFY(s.flush("velplay"));
        const QByteArray whole = slurp(spare.path() + "/" + org + "/velplay.ini");
        QVERIFY(whole.endsWith("\n[zz]\nlast=" + QByteArray(200, 'z') + "\n"));
        limit = rlim_t(whole.size() - 50);
    }

    FakeServices fakes;
    art::load();
    Run run(fakes, tmp.path());
    QString told;
    if (game) {
        Vel& v = run.vel;
        QVERIFY(v.Form_Load());
        v.COINSIN_Click();
        auto limit = std::make_unique<FileSizeLimit>(writeLimit);
        QVERIFY(limit->active);
        // Lifted at the box, so that nothing after the failed save meets it; the player quits without saving.
        fakes.dialogs.onBox = [&](const RecordingDialogs::Box&) { limit.reset(); };
        v.close();
        limit.reset();
        QCOMPARE(fakes.dialogs.boxes.size(), 1);
        QCOMPARE(fakes.dialogs.boxes[0].kind, QString("retry"));
        told = fakes.dialogs.boxes[0].text;
        QVERIFY2(told.contains(record), qPrintable(told));
        QCOMPARE(v.exitStatus(), 1);
    } else {
        IniSettings& s = run.store;
        QCOMPARE(s.claim("velplay"), SettingsStore::Claim::Taken);
        s.write("velplay", "player1", "bank", "5");
        bool saved = true;
        {
            FileSizeLimit cut(limit);
            QVERIFY(cut.active);
            saved = s.flush("velplay");
        }
        QVERIFY(!saved);
    }
    QCOMPARE(slurp(record), stored);
    const QString why = run.store.problem("velplay");
    QVERIFY2(why.contains(reason), qPrintable(why));
    if (game) QVERIFY2(told.contains("Reason: " + why + "."), qPrintable(told));
    QCOMPARE(QDir(folder).entryList({"velplay.ini.*"}, QDir::Files | QDir::Hidden), QStringList());
    if (game) return;

    // With room again the same save goes through, and keeps the other seats.
    QVERIFY(run.store.flush("velplay"));
    IniSettings again(org, tmp.path());
    QCOMPARE(again.read("velplay", "player1", "bank"), QString("5"));
    QCOMPARE(again.read("velplay", "player6", "bank"), QString("6234"));
    if (large) QCOMPARE(again.read("velplay", "notes", "line1499"), QString("kept beside the seats"));
    if (lastLine) QCOMPARE(again.read("velplay", "zz", "last"), QString(200, 'z'));
}

void TestStore::recordWithAnOddValueIsSavedAtTheEnd_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("kept"); // the key as the toolkit names it in the new file
    QTest::newRow("a list whose element starts with @") << QByteArray("[extra]\nb=@x, y\n") << "extra/b";
    QTest::newRow("a section read as General, spelt [%general]")
        << QByteArray("[%general]\nodd=1\n") << "General/odd";
}

// What the game knows nothing of, which the toolkit reads back in another form than the file spelt it (a
// list of other kinds than it writes back, a section under another name), is left in the record by hand: a
// coin and an end by a signal are saved all the same, and the key is kept.
void TestStore::recordWithAnOddValueIsSavedAtTheEnd() {
    QFETCH(QByteArray, extra);
    QFETCH(QString, kept);
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/" + org;
    const QString record = folder + "/velplay.ini";
    QVERIFY(QDir().mkpath(folder));
    spill(record, "[player1]\nbank=500\namountinvested=500\ncurrentplayer=Ann\n" + extra);
    FakeServices fakes;
    art::load();
    {
        Run run(fakes, tmp.path());
        Vel& v = run.vel;
        QVERIFY(v.Form_Load());
        v.COINSIN_Click();
        v.requestClose(Vel::CloseCause::Unattended);
        QVERIFY(v.isUnloaded());
        QCOMPARE(v.exitStatus(), 0);
        QVERIFY2(run.store.problem("velplay").isEmpty(), qPrintable(run.store.problem("velplay")));
    }
    IniSettings again(org, tmp.path());
    QCOMPARE(again.read("velplay", "player1", "bank"), QString("520"));
    const QString copy = tmp.path() + "/copy.ini";
    QVERIFY(QFile::copy(record, copy));
    QVERIFY2(QSettings(copy, QSettings::IniFormat).contains(kept), slurp(record).constData());
    QVERIFY(!QFile::exists(folder + "/velplay-recovery.ini"));
}

void TestStore::typedTextIsStoredAsItReadsBack_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QChar high(0xD83D), low(0xDE00), bom(0xFEFF), mark(QChar::ReplacementCharacter);
    QTest::newRow("a pair of surrogates") << QString("Cy") + high + low << QString("Cy") + high + low;
    QTest::newRow("a lone high surrogate at the end") << QString("Cy") + high << QString("Cy") + mark;
    QTest::newRow("a lone low surrogate alone") << QString(low) << QString(mark);
    QTest::newRow("a pair the wrong way round, between letters")
        << QString("a") + low + high + "b" << QString("a") + mark + mark + "b";
    QTest::newRow("lone surrogates beside a tab")
        << QString(low) + low + "\t" + high + "f" << QString(mark) + mark + "\t" + mark + "f";
    QTest::newRow("U+FEFF first") << QString(bom) + "Ann" << QString("Ann");
    QTest::newRow("U+FEFF after a tab") << QString("\t") + bom + "Ann" << QString("\tAnn");
    QTest::newRow("U+FEFF inside") << QString("An") + bom + "n" << QString("Ann");
    QTest::newRow("quotes, commas, @ and a line end") << QString("@\"a, b\"\n;") << QString("@\"a, b\"\n;");
}

// Whatever is typed for a name, the save goes through, and what the game reads now is what the next run
// reads.
void TestStore::typedTextIsStoredAsItReadsBack() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QTemporaryDir tmp;
    {
        IniSettings s(org, tmp.path());
        QCOMPARE(s.claim("velplay"), SettingsStore::Claim::Taken);
        s.write("velplay", "player1", "currentplayer", typed);
        QVERIFY2(s.flush("velplay"), qPrintable(s.problem("velplay")));
        QCOMPARE(s.read("velplay", "player1", "currentplayer"), stored);
        QVERIFY(s.writeRecovery({{"currentplayer", typed}}));
    }
    IniSettings again(org, tmp.path());
    QCOMPARE(again.read("velplay", "player1", "currentplayer"), stored);
    QCOMPARE(again.readRecovery().values.value("currentplayer"), stored);
}

// Many texts of the characters the toolkit escapes, quotes or encodes, in one save.
void TestStore::anyTextReadsBackAsTheGameSawIt() {
    const char16_t pool[] = {u'a',   u' ',    u'\t',   u'\n',   u'\r',  u'\0',  u'"',   u'\\',  u',',
                             u';',   u'=',    u'@',    u'#',    u'[',   u']',   u'(',   u')',   u'%',
                             u'/',   u'\x01', u'\x1f', u'\x7f', 0x80,   0xFF,   0x2028, 0xFEFF, 0xFFFE,
                             0xFFFF, 0xFFFD,  0xD83D,  0xDE00,  0xDBFF, 0xDFFF, 0x20AC, u'0',   u'f'};
    std::mt19937 g(7);
    QStringList texts;
    for (int i = 0; i < 3000; ++i) {
        QString t;
        for (int n = int(g() % 10); n > 0; --n)
            t += QChar(pool[g() % std::size(pool)]);
        texts << t;
    }
    QTemporaryDir tmp;
    QStringList seen;
    {
        IniSettings s(org, tmp.path());
        for (qsizetype i = 0; i < texts.size(); ++i)
            s.write("velplay", "texts", QString::number(i), texts[i]);
        QVERIFY2(s.flush("velplay"), qPrintable(s.problem("velplay")));
        for (qsizetype i = 0; i < texts.size(); ++i)
            seen << s.read("velplay", "texts", QString::number(i));
    }
    IniSettings again(org, tmp.path());
    for (qsizetype i = 0; i < texts.size(); ++i)
        QCOMPARE(again.read("velplay", "texts", QString::number(i)), seen[i]);
}

// Record files drawn from a fixed seed, each saved with new values of the seat's. The toolkit is the judge:
// what it reads of the old file, written afresh with the same values, must be what the saved record holds,
// key for key under the names the toolkit gives them, and value for value; the seat's values read back
// exactly.
void TestStore::anyRecordTheToolkitReadsIsSavedAgain() {
    const QList<QByteArray>& records = drawnRecords();
    QTemporaryDir tmp;
    QStringList failures;
    int withGeneral = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QByteArray& raw = records[i];
        const QString base = tmp.path() + "/" + QString::number(i);
        const QString record = base + "/" + org + "/velplay.ini";

        // The toolkit's own save of the same: every key it reads, set again in a file of its own.
        const QString judge = base + "/judge.ini";
        QVERIFY(QDir().mkpath(base));
        spill(base + "/old.ini", raw);
        {
            QSettings old(base + "/old.ini", QSettings::IniFormat);
            QSettings fresh(judge, QSettings::IniFormat);
            for (const QString& k : old.allKeys())
                if (!k.isEmpty()) fresh.setValue(k, old.value(k));
            for (auto it = seatValues.cbegin(); it != seatValues.cend(); ++it)
                fresh.setValue(it.key(), it.value());
        }
        const QMap<QString, QByteArray> expected = keysOf(judge);
        if (std::any_of(expected.keyBegin(), expected.keyEnd(),
                        [](const QString& k) { return k.startsWith("General/"); }))
            ++withGeneral;

        const auto s = storeOnDrawn(base, raw);
        QString problem;
        if (!s->flush("velplay")) {
            problem = "refused: " + s->problem("velplay");
        } else {
            const QMap<QString, QByteArray> saved = keysOf(record);
            for (auto it = seatValues.cbegin(); it != seatValues.cend() && problem.isEmpty(); ++it)
                if (saved.value(it.key()) != streamed(QVariant(it.value())))
                    problem = it.key() + " did not read back as the text " + it.value();
            for (auto it = expected.cbegin(); it != expected.cend() && problem.isEmpty(); ++it) {
                if (!saved.contains(it.key()))
                    problem = it.key() + " is gone";
                else if (saved[it.key()] != it.value())
                    problem = it.key() + " has another value";
            }
            for (auto it = saved.cbegin(); it != saved.cend() && problem.isEmpty(); ++it)
                if (!expected.contains(it.key())) problem = it.key() + " was not in the old file";
        }
        if (!problem.isEmpty()) failures << QString("file %1 (%2): %3").arg(i).arg(sectionsOf(raw), problem);
    }
    // The draw holds the spellings it is meant to: files with sections read as General in other spellings.
    QVERIFY2(withGeneral > records.size() / 10,
             qPrintable(QString("%1 files with General").arg(withGeneral)));
    QVERIFY2(failures.isEmpty(),
             qPrintable(QString("%1 of %2 files:\n").arg(failures.size()).arg(records.size()) +
                        failures.mid(0, 5).join('\n')));
}

// The same files, each saved again with the new file cut short by the system: at every line's end and inside
// every line. Every cut is refused, and the old record stays as it was.
void TestStore::anyRecordCutShortIsRefused() {
    const QList<QByteArray>& records = drawnRecords();
    std::mt19937 cuts(27);
    QTemporaryDir tmp;
    QStringList failures;
    int tried = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QByteArray& raw = records[i];
        // The whole new file, from the same save with room to spare.
        const QString spare = tmp.path() + "/whole" + QString::number(i);
        QVERIFY2(storeOnDrawn(spare, raw)->flush("velplay"), qPrintable(QString("file %1 not saved").arg(i)));
        const QByteArray whole = slurp(spare + "/" + org + "/velplay.ini");
        QList<qsizetype> at;
        for (qsizetype start = 0; start < whole.size();) {
            const qsizetype end = whole.indexOf('\n', start) + 1;
            if (end - start > 1) at << start + qsizetype(cuts() % (end - start - 1)) + 1;
            if (end < whole.size()) at << end;
            start = end;
        }
        const QString base = tmp.path() + "/" + QString::number(i);
        const auto s = storeOnDrawn(base, raw);
        for (const qsizetype n : at) {
            ++tried;
            bool saved = false;
            {
                FileSizeLimit cut{rlim_t(n)};
                QVERIFY(cut.active);
                saved = s->flush("velplay");
            }
            const QByteArray left = slurp(base + "/" + org + "/velplay.ini");
            if (saved || left != raw) {
                failures << QString("file %1 (%2), cut at %3 of %4: %5")
                                .arg(i)
                                .arg(sectionsOf(raw))
                                .arg(n)
                                .arg(whole.size())
                                .arg(saved ? "saved" : "the old record changed");
                break;
            }
        }
    }
    QVERIFY2(failures.isEmpty(),
             qPrintable(
                 QString("%1 of %2 files (%3 cuts):\n").arg(failures.size()).arg(records.size()).arg(tried) +
                 failures.mid(0, 5).join('\n')));
}

void TestStore::readBackTellsWhatWentWrong_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("own"); // "key=value"
    QTest::addColumn<QStringList>("carried");
    QTest::addColumn<int>("verdict"); // ReadBack
    const QStringList seat{"p/bank=5", "p/name=Ann Lee"};
    const QByteArray whole = "[odd]\nb=@@x, y\nlong=kept beside the seats\n\n[p]\nbank=5\nname=Ann Lee\n";
    using R = ReadBack;
    QTest::newRow("as written") << whole << seat << QStringList{"odd/b", "odd/long"} << int(R::Holds);
    QTest::newRow("nothing written, nothing there")
        << QByteArray() << QStringList{} << QStringList{} << int(R::Holds);
    QTest::newRow("a value of its own changed")
        << QByteArray(whole).replace("bank=5", "bank=6") << seat << QStringList{"odd/b"} << int(R::Differs);
    QTest::newRow("a value of its own read as another kind")
        << QByteArray(whole).replace("bank=5", "bank=5, 6") << seat << QStringList{"odd/b"}
        << int(R::Differs);
    QTest::newRow("cut inside its last line")
        << whole.left(whole.size() - 3) << seat << QStringList{"odd/b"} << int(R::CutShort);
    QTest::newRow("cut at a line's end")
        << whole.left(whole.indexOf("name=")) << seat << QStringList{"odd/b"} << int(R::CutShort);
    QTest::newRow("cut inside the last line, a value carried over")
        << QByteArray("[p]\nbank=5\n\n[z]\nlong=kept beside") << QStringList{"p/bank=5"}
        << QStringList{"z/long"} << int(R::CutShort);
    QTest::newRow("a key carried over missing")
        << whole << seat << QStringList{"odd/b", "odd/gone"} << int(R::CutShort);
    QTest::newRow("empty, where something was written")
        << QByteArray() << seat << QStringList{} << int(R::CutShort);
    // Keys carried from sections the toolkit read as General in other spellings, which it writes as General.
    const QByteArray general = "[%General]\nodd=1\n\n" + whole;
    QTest::newRow("keys carried over from sections read as General, under the new file's name")
        << general << seat << QStringList{"general/odd", "GENERAL/odd", "General/odd", "odd/b"}
        << int(R::Holds);
    QTest::newRow("a key carried over from a section read as General, missing")
        << general << seat << QStringList{"general/odd", "general/gone"} << int(R::CutShort);
    QTest::newRow("a key carried over in another letter case than the new file's")
        << general << seat << QStringList{"general/ODD"} << int(R::CutShort);
    QTest::newRow("a key carried over from another section in another letter case")
        << whole << seat << QStringList{"Odd/b"} << int(R::CutShort);
    QTest::newRow("a key carried over with its slashes in another form")
        << whole << seat << QStringList{"/odd//b/"} << int(R::Holds);
}

// The verdict on a file just written, on files made to order.
void TestStore::readBackTellsWhatWentWrong() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, own);
    QFETCH(QStringList, carried);
    QFETCH(int, verdict);
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/back.ini";
    spill(path, file);
    StoreContents contents;
    for (const QString& kv : own)
        contents.own.append({kv.section('=', 0, 0), kv.section('=', 1)});
    for (const QString& k : carried)
        contents.carried.append({k, QVariant()});
    QString differing;
    QCOMPARE(int(readBack(path, contents, differing)), verdict);
    if (verdict == int(ReadBack::Differs)) QCOMPARE(differing, QString("p/bank"));
}

// The configuration folder lies under a file, as when XDG_CONFIG_HOME names a path inside one: nothing can be
// read or kept, and the player is told so once, with that reason, and again only when the close cannot save.
void TestStore::unmakeableFolderIsToldOnce() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/file";
    spill(file, "a file, not a folder\n");
    FakeServices fakes;
    art::load();
    Run run(fakes, file + "/config");
    Vel& v = run.vel;
    QVERIFY(v.Form_Load());
    const QString reason =
        QString("the folder %1/config/%2 cannot be made: %1 is a file, where a folder should be")
            .arg(file, org);
    QCOMPARE(fakes.dialogs.boxes.size(), 1);
    QVERIFY2(fakes.dialogs.boxes[0].text.contains(reason), qPrintable(fakes.dialogs.boxes[0].text));
    QVERIFY(!fakes.dialogs.boxes[0].text.contains("regular file"));
    v.COINSIN_Click();
    QCOMPARE(fakes.dialogs.boxes.size(), 1);
    v.close(); // quit without saving
    QCOMPARE(fakes.dialogs.boxes.size(), 2);
    QCOMPARE(fakes.dialogs.boxes[1].kind, QString("retry"));
    QVERIFY2(fakes.dialogs.boxes[1].text.contains(reason), qPrintable(fakes.dialogs.boxes[1].text));
    QCOMPARE(v.exitStatus(), 1);
    QCOMPARE(slurp(file), QByteArray("a file, not a folder\n"));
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
