/*
 * Keeps numbered copies of a source folder and decides when a new one takes over, by comparing
 * sorted lists of the source's files. start() must come first: it takes the lock and makes the
 * running copy. Each look() then compares the source with the lists kept from before, and a change
 * that holds still and passes the check becomes the pending copy. switched() makes that one the
 * running copy.
 */
#include "app/modes/ContentCache.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QString withSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Copies the files and folders under from into to, which exists; symbolic links are taken for
// what they point to, as the program would read them.
bool copyTree(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    const QDir base(from);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = to + QLatin1Char('/') + base.relativeFilePath(path);
        const QFileInfo info = files.fileInfo();
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (info.isFile()) {
            // QFile::copy neither overwrites nor creates folders, so the target must start empty.
            if (!QFile::copy(path, target))
                return false;
        }
    }
    return true;
}

} // namespace

ContentCache::ContentCache(QString source, QString cacheFolder, Check check)
    : source_(withSeparator(std::move(source))), cacheFolder_(std::move(cacheFolder)),
      check_(std::move(check)) {}

QStringList ContentCache::fingerprint() const {
    QStringList entries;
    QDirIterator files(source_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir base(source_);
    while (files.hasNext()) {
        files.next();
        const QFileInfo info = files.fileInfo();
        entries << QStringLiteral("%1\t%2\t%3")
                       .arg(base.relativeFilePath(info.filePath()))
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // The iterator promises no order; unsorted, the same files could look like a change.
    entries.sort();
    return entries;
}

QString ContentCache::copySource() {
    // The number grows even when a copy fails, so a new copy never lands on the running or pending
    // one.
    const QString copy = cacheFolder_ + QLatin1Char('/') + QString::number(++lastNumber_);
    QDir(copy).removeRecursively();
    if (!QDir().mkpath(copy) || !copyTree(source_, copy)) {
        QDir(copy).removeRecursively();
        return {};
    }
    return withSeparator(copy);
}

QString ContentCache::start() {
    QDir().mkpath(QFileInfo(cacheFolder_).path());
    // The lock lies beside the cache folder, not in it, so it outlives the removal below.
    lock_ = std::make_unique<QLockFile>(cacheFolder_ + QStringLiteral(".lock"));
    if (!lock_->tryLock(0))
        return {};
    // Whatever an earlier run left, stopped half-way or not.
    QDir(cacheFolder_).removeRecursively();
    if (!QFileInfo(source_).isDir())
        return {};
    // Listed before copying, so that a file changed meanwhile shows up as a difference at a later
    // look.
    taken_ = fingerprint();
    running_ = copySource();
    return running_;
}

ContentCache::Look ContentCache::look() {
    if (!QFileInfo(source_).isDir()) {
        candidate_.clear();
        if (gone_)
            return {};
        gone_ = true;
        return {Change::Gone, {}};
    }
    gone_ = false;
    const QStringList now = fingerprint();
    if (now == taken_ || now == refused_) {
        candidate_.clear();
        return {};
    }
    // With A taken, a first look at B only notes it and a second one copies it; if the second
    // finds C, C waits for a third.
    if (now != candidate_) {
        candidate_ = now;
        return {};
    }
    candidate_.clear();
    const QString copy = copySource();
    // Changed while it was copied: the next looks take it once it is still.
    if (copy.isEmpty() || fingerprint() != now) {
        QDir(copy).removeRecursively();
        return {};
    }
    const QString error = check_(copy);
    if (!error.isEmpty()) {
        QDir(copy).removeRecursively();
        refused_ = now;
        return {Change::Refused, error};
    }
    if (!pending_.isEmpty())
        QDir(pending_).removeRecursively();
    pending_ = copy;
    // Later looks compare with the pending copy: a source gone back to what is running counts as a
    // change.
    taken_ = now;
    return {Change::Ready, {}};
}

void ContentCache::switched() {
    if (pending_.isEmpty())
        return;
    if (!running_.isEmpty())
        QDir(running_).removeRecursively();
    running_ = pending_;
    pending_.clear();
}
