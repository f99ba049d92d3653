#pragma once
// The player record's store: INI files per application, replaced whole at each save and read back before
// they stand in for the old file.

#include "platform/services.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVariant>

#include <map>
#include <memory>

class QLockFile;
class QSettings;

namespace velora {

// What a save puts in a file: the values this save wrote, which must read back exactly as they were written,
// and the keys it only carries over from the file as it was, whose values the toolkit may read back in
// another form and which need only still be there.
struct StoreContents {
    QList<QPair<QString, QString>> own;
    QList<QPair<QString, QVariant>> carried;
};

// How an INI file just written reads back: as written, short of what was written (its end or some of its keys
// missing), or with a value of this save's own in another form (`differing` names its key).
enum class ReadBack { Holds, CutShort, Differs };
ReadBack readBack(const QString& path, const StoreContents& contents, QString& differing);

// A text as the toolkit's INI files can keep it: they hold UTF-8, in which a lone surrogate cannot stand, and
// their reader drops a U+FEFF at the start of a value's text as a byte-order mark.
QString storable(const QString& text);

// INI files per application under the user's configuration folder; fallbacks off.
//
// A file is read once, when its application is first used, and only when it is a regular file; writes are
// kept in memory until flush(), which replaces the whole file at once (a new file, read back, renamed over
// the old one). While the run is claimed, a lock file beside the record (`<app>.lock`) tells other copies
// that this one runs.
class IniSettings : public SettingsStore {
  public:
    // The files lie in the user's configuration folder, or in `folder` when one is given.
    explicit IniSettings(QString organization = "Velora", QString folder = {});
    ~IniSettings() override;
    QString read(const QString& app, const QString& section, const QString& key) override;
    bool write(const QString& app, const QString& section, const QString& key, const QString& value) override;
    bool flush(const QString& app) override;
    Claim claim(const QString& app) override;
    bool readable(const QString& app) override;
    QString problem(const QString& app) override;
    QString location(const QString& app) override;
    QString kept(const QString& text) override { return storable(text); }
    bool writeRecovery(const QMap<QString, QString>& values) override;
    Recovery readRecovery() override;
    bool removeRecovery() override;
    QString recoveryLocation() override;

    // How long a write waits for the lock of a file another program holds.
    int lockWaitMs = 3000;
    // The recovery copy's application name; its file lies beside the record's.
    static inline const QString recoveryApp = QStringLiteral("velplay-recovery");

  private:
    struct File {
        QString path;
        std::unique_ptr<QSettings> view; // what the file held when it was read; none when it could not be
        QHash<QString, QString> written; // "section/key" -> text, newer than the view
        QString unreadable;              // why it could not be read
        QString problem;                 // why the last write failed
    };
    File& file(const QString& app);
    QString folderPath() const;
    // Replaces `path` with the given contents; false with `why` set when it could not be done.
    bool replace(const QString& path, const StoreContents& contents, QString& why);

    QString org;
    QString folder;
    std::map<QString, File> files;
    std::unique_ptr<QLockFile> runLock;
    bool claimed = false; // claim() was asked
    QString claimProblem; // why the run could not be claimed; empty when it was
};

} // namespace velora
