#include "platform/inisettings.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace velora {

IniSettings::IniSettings(QString organization, QString folder)
    : org(std::move(organization)), folder(std::move(folder)) {}

// Nothing is written here: what the game wants stored it flushes itself, and a write that failed must not be
// tried again where nobody can be told.
IniSettings::~IniSettings() = default;

namespace {

enum class Kind { Missing, Regular, Other };

// A path under a file that stands where one of its folders should be holds nothing: that is told when the
// folder is to be made.
Kind kindOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

// Why `dir` could not be made, from the nearest part of its path that exists.
QString whyNoFolder(const QString& dir) {
    const QString shown = QDir::toNativeSeparators(dir);
    QString at = QDir::cleanPath(dir);
    struct stat st {};
    while (::stat(QFile::encodeName(at).constData(), &st) != 0) {
        const QString up = QFileInfo(at).path();
        if (up == at) return QStringLiteral("the folder %1 cannot be made").arg(shown);
        at = up;
    }
    const QString blocker = QDir::toNativeSeparators(at);
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("the folder %1 cannot be made: %2 cannot be written").arg(shown, blocker);
    return QStringLiteral("the folder %1 cannot be made: %2 is a file, where a folder should be")
        .arg(shown, blocker);
}

// Write permission as the player set it: also the superuser, who may write anywhere, keeps off a file or
// folder that has no write permission at all.
bool writable(const QString& path) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    return ::stat(p.constData(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) &&
           ::access(p.constData(), W_OK) == 0;
}

QString kindProblem(const QString& path) {
    return QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
}

// The record's lock as the INI settings of the toolkit take it: the lock file's name, beside the file.
QString writeLockOf(const QString& path) {
    return path + QStringLiteral(".lock");
}

// A section the toolkit reads as its general one, in any letter case: it writes every such section under one
// spelling, General, which it reads back as that name.
bool readsAsGeneral(QStringView section) {
    constexpr char16_t general[] = u"general";
    if (section.size() != qsizetype(std::size(general)) - 1) return false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const char16_t c = section[i].unicode();
        if ((c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c) != general[i]) return false;
    }
    return true;
}

// A key as it is named in a file the toolkit wrote: with the toolkit's own form of its slashes (none at
// either end, never two together) and a first section that reads as General in one spelling. The old file
// may spell a key otherwise than the new one names it, and two keys it spelt apart may be one in the new
// file.
QString writtenName(const QString& key) {
    QStringList parts = key.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() > 1 && readsAsGeneral(parts[0])) parts[0] = QStringLiteral("General");
    return parts.join(u'/');
}

} // namespace

ReadBack readBack(const QString& path, const StoreContents& contents, QString& differing) {
    // Every line the toolkit writes ends with a line end, and every key stands on a line of its own: a file
    // cut short ends inside a line, or has lost whole lines and with them keys. A value carried over may come
    // back in another form (the toolkit reads some values as other kinds than it writes), so only its key is
    // asked, under the name the new file gives it.
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly)) return ReadBack::CutShort;
    const qint64 size = raw.size();
    char last = 0;
    if (size > 0 && !(raw.seek(size - 1) && raw.getChar(&last))) return ReadBack::CutShort;
    raw.close();
    if (contents.own.isEmpty() && contents.carried.isEmpty() ? size != 0 : last != '\n')
        return ReadBack::CutShort;
    QSettings back(path, QSettings::IniFormat);
    back.setFallbacksEnabled(false);
    QHash<QString, QString> named; // the name of each key of the new file -> its key there
    for (const QString& k : back.allKeys())
        named.insert(writtenName(k), k);
    for (const auto& [k, v] : contents.carried)
        if (!named.contains(writtenName(k))) return ReadBack::CutShort;
    for (const auto& [k, v] : contents.own)
        if (!named.contains(writtenName(k))) return ReadBack::CutShort;
    for (const auto& [k, v] : contents.own) {
        const QVariant read = back.value(named.value(writtenName(k)));
        if (read.typeId() != QMetaType::QString || read.toString() != v) {
            differing = k;
            return ReadBack::Differs;
        }
    }
    return ReadBack::Holds;
}

// A lone surrogate is written in a form that depends on what stands beside it, and comes back as the
// replacement character, as something else or as nothing; it is stored as the replacement character. U+FEFF
// shows nothing, and is left out.
QString storable(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept += c;
            kept += text[++i];
        } else if (c.isSurrogate()) {
            kept += QChar::ReplacementCharacter;
        } else if (c != QChar::ByteOrderMark) {
            kept += c;
        }
    }
    return kept;
}

QString IniSettings::folderPath() const {
    if (!folder.isEmpty()) return folder + "/" + org;
    // Where the toolkit's INI settings of the user lie, found without opening any file there.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" + org;
}

IniSettings::File& IniSettings::file(const QString& app) {
    auto it = files.find(app);
    if (it != files.end()) return it->second;
    File& f = files[app];
    f.path = folderPath() + "/" + app + ".ini";
    switch (kindOf(f.path)) {
    case Kind::Missing:
        break;
    case Kind::Other:
        // A pipe, a folder or a device: opening it could wait for ever, so it is never opened.
        f.unreadable = kindProblem(f.path);
        break;
    case Kind::Regular:
        if (!QFileInfo(f.path).isReadable())
            f.unreadable = QStringLiteral("it cannot be read (permission denied)");
        break;
    }
    if (f.unreadable.isEmpty()) {
        f.view = std::make_unique<QSettings>(f.path, QSettings::IniFormat);
        f.view->setFallbacksEnabled(false);
    }
    return f;
}

QString IniSettings::read(const QString& app, const QString& section, const QString& key) {
    File& f = file(app);
    const QString path = section + "/" + key;
    if (auto w = f.written.constFind(path); w != f.written.cend()) return *w;
    if (!f.view) return {};
    const QVariant v = f.view->value(path);
    return v.typeId() == QMetaType::QString || v.canConvert<QString>() ? v.toString() : QString();
}

bool IniSettings::write(const QString& app, const QString& section, const QString& key,
                        const QString& value) {
    file(app).written.insert(section + "/" + key, kept(value));
    return true;
}

bool IniSettings::flush(const QString& app) {
    File& f = file(app);
    if (!f.unreadable.isEmpty()) {
        // What could not be read is never replaced: it may hold other seats' records.
        f.problem = f.unreadable;
        return false;
    }
    StoreContents contents;
    if (f.view)
        for (const QString& k : f.view->allKeys())
            if (!k.isEmpty() && !f.written.contains(k)) contents.carried.append({k, f.view->value(k)});
    for (auto it = f.written.cbegin(); it != f.written.cend(); ++it)
        contents.own.append({it.key(), it.value()});
    f.problem.clear();
    return replace(f.path, contents, f.problem);
}

bool IniSettings::replace(const QString& path, const StoreContents& contents, QString& why) {
    const QString dir = QFileInfo(path).path();
    const QString shownDir = QDir::toNativeSeparators(dir);
    if (claimed && !claimProblem.isEmpty()) {
        why = claimProblem;
        return false;
    }
    if (!QDir().mkpath(dir)) {
        why = whyNoFolder(dir);
        return false;
    }
    switch (kindOf(path)) {
    case Kind::Other:
        why = kindProblem(path);
        return false;
    case Kind::Regular:
        if (!writable(path)) {
            why = QStringLiteral("the file is read-only");
            return false;
        }
        break;
    case Kind::Missing:
        break;
    }
    if (!writable(dir)) {
        why = QStringLiteral("the folder %1 cannot be written").arg(shownDir);
        return false;
    }
    // Other programs that write the file take this lock; its wait is bounded, and a lock that is not a file
    // can never be taken.
    const QString lockPath = writeLockOf(path);
    if (kindOf(lockPath) == Kind::Other) {
        why = kindProblem(lockPath);
        return false;
    }
    QLockFile lock(lockPath);
    if (!lock.tryLock(lockWaitMs)) {
        why = lock.error() == QLockFile::LockFailedError
                  ? QStringLiteral("its lock %1 is held by another program")
                        .arg(QDir::toNativeSeparators(lockPath))
                  : QStringLiteral("the folder %1 cannot be written").arg(shownDir);
        return false;
    }
    // The new file is written under one name and read back under another: the toolkit keeps what it wrote
    // to a file and trusts that over the file itself.
    QTemporaryFile fresh(path + QStringLiteral(".XXXXXX"));
    QTemporaryFile check(path + QStringLiteral(".XXXXXX"));
    if (!fresh.open() || !check.open()) {
        why = QStringLiteral("the folder %1 cannot be written").arg(shownDir);
        return false;
    }
    fresh.close();
    check.close();
    bool written = false;
    {
        // A store of its own for the new file, so its status tells of this write alone. What this save wrote
        // goes last: a key carried over that the toolkit takes for the same one never stands in its place.
        QSettings out(fresh.fileName(), QSettings::IniFormat);
        out.setFallbacksEnabled(false);
        for (const auto& [k, v] : contents.carried)
            out.setValue(k, v);
        for (const auto& [k, v] : contents.own)
            out.setValue(k, v);
        out.sync();
        written = out.status() == QSettings::NoError;
    }
    if (written)
        written = ::rename(QFile::encodeName(fresh.fileName()).constData(),
                           QFile::encodeName(check.fileName()).constData()) == 0;
    const auto diskFull = [&] {
        const qint64 free = QStorageInfo(dir).bytesAvailable();
        return free >= 0 && free < 65536;
    };
    if (!written) {
        why =
            diskFull() ? QStringLiteral("the disk is full") : QStringLiteral("the file could not be written");
        return false;
    }
    // A write cut short at its end (a size limit, a disk's last free block) leaves a short file and no error
    // status when the toolkit buffered all of it: only reading it back tells. A value that comes back in
    // another form says nothing of the disk.
    QString differing;
    switch (readBack(check.fileName(), contents, differing)) {
    case ReadBack::Holds:
        break;
    case ReadBack::Differs:
        why = QStringLiteral("the new file did not read back as it was written (%1)").arg(differing);
        return false;
    case ReadBack::CutShort:
        why = diskFull() ? QStringLiteral("the disk is full")
                         : QStringLiteral("the new file came out shorter than it was written");
        return false;
    }
    if (::rename(QFile::encodeName(check.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    check.setAutoRemove(false);
    return true;
}

SettingsStore::Claim IniSettings::claim(const QString& app) {
    claimed = true;
    const QString dir = folderPath();
    const QString lockPath = dir + "/" + app + ".lock";
    const QString shownLock = QDir::toNativeSeparators(lockPath);
    if (!QDir().mkpath(dir)) {
        claimProblem = whyNoFolder(dir);
        return Claim::Unavailable;
    }
    if (kindOf(lockPath) == Kind::Other) {
        claimProblem = kindProblem(lockPath);
        return Claim::Unavailable;
    }
    runLock = std::make_unique<QLockFile>(lockPath);
    // Held for the whole run, however long: only a holder that is gone makes it stale, never its age.
    runLock->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (runLock->tryLock(0)) {
            claimProblem.clear();
            return Claim::Taken;
        }
        if (runLock->error() != QLockFile::LockFailedError) {
            claimProblem = QStringLiteral("the lock %1 cannot be made").arg(shownLock);
            return Claim::Unavailable;
        }
        qint64 pid = 0;
        QString host, holder;
        if (runLock->getLockInfo(&pid, &host, &holder)) {
            claimProblem = QStringLiteral("another copy of the game holds %1").arg(shownLock);
            return Claim::Busy;
        }
        // A lock whose holder cannot be read: a copy that is just writing it, or what a crash left half
        // written. Only the second grows old.
        const qint64 age = QFileInfo(lockPath).lastModified().msecsTo(QDateTime::currentDateTime());
        if (age > 2000) {
            QFile::remove(lockPath);
        } else if (waited.elapsed() > 3000) {
            claimProblem = QStringLiteral("the lock %1 cannot be read").arg(shownLock);
            return Claim::Unavailable;
        }
        QThread::msleep(20);
        if (waited.elapsed() > 6000) {
            claimProblem = QStringLiteral("the lock %1 cannot be taken").arg(shownLock);
            return Claim::Unavailable;
        }
    }
}

bool IniSettings::readable(const QString& app) {
    return file(app).unreadable.isEmpty();
}

QString IniSettings::problem(const QString& app) {
    File& f = file(app);
    if (!f.problem.isEmpty()) return f.problem;
    if (!f.unreadable.isEmpty()) return f.unreadable;
    // A store that could not be claimed will take no write: that is its problem before any is tried.
    return claimed ? claimProblem : QString();
}

QString IniSettings::location(const QString& app) {
    return QDir::toNativeSeparators(folderPath() + "/" + app + ".ini");
}

QString IniSettings::recoveryLocation() {
    return location(recoveryApp);
}

bool IniSettings::writeRecovery(const QMap<QString, QString>& values) {
    StoreContents contents;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        contents.own.append({QStringLiteral("recovery/") + it.key(), storable(it.value())});
    File& f = file(recoveryApp);
    f.problem.clear();
    return replace(f.path, contents, f.problem);
}

SettingsStore::Recovery IniSettings::readRecovery() {
    Recovery r;
    File& f = file(recoveryApp);
    if (!f.unreadable.isEmpty()) {
        r.state = Recovery::State::Unreadable;
        r.problem = f.unreadable;
        return r;
    }
    if (!f.view || !QFileInfo::exists(f.path)) return r;
    f.view->beginGroup(QStringLiteral("recovery"));
    for (const QString& k : f.view->childKeys())
        r.values.insert(k, f.view->value(k).toString());
    f.view->endGroup();
    r.state = Recovery::State::Found;
    return r;
}

bool IniSettings::removeRecovery() {
    File& f = file(recoveryApp);
    switch (kindOf(f.path)) {
    case Kind::Missing:
        return true;
    case Kind::Other:
        f.problem = kindProblem(f.path);
        return false;
    case Kind::Regular:
        break;
    }
    if (!QFile::remove(f.path)) {
        f.problem = QStringLiteral("it cannot be removed");
        return false;
    }
    return true;
}

} // namespace velora
