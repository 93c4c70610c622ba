#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A kiosk's own copy of the content folder it was given, so that a stick pulled out changes
// nothing on screen, and the new copy made when the content there changes, for the kiosk to
// switch to once nobody is there. Content with an error is refused, and the last good copy goes
// on.
class ContentCache {
public:
    // The first error found in a folder, or an empty text when it has none.
    using Check = std::function<QString(const QString& folder)>;

    // The copies go in folders numbered from 1 under the cache folder, which is the kiosk's own.
    ContentCache(QString source, QString cacheFolder, Check check);

    // Copies the source for the start, whatever it holds, as the program would run from it, and
    // removes the copies of earlier runs. Returns the copy, ending in its separator; empty when
    // the source cannot be copied or another kiosk of the user holds the cache, and the kiosk
    // runs from the source itself.
    QString start();

    enum class Change {
        None,    // nothing new, or a change still under way
        Ready,   // a new good copy waits for the switch
        Refused, // the new content has an error: the copy runs on
        Gone,    // the source is not there any more: the copy runs on
    };
    struct Look {
        Change change = Change::None;
        QString why; // for a refusal, the error
    };

    // Looks at the source. A change is taken once the source stayed the same from one look to
    // the next, so that a folder still being copied or synchronised is not caught half-way.
    Look look();

    // The good copy a Ready look made, ending in its separator; empty when there is none.
    const QString& pending() const { return pending_; }
    // The copy shown now.
    const QString& running() const { return running_; }

    // The pending copy is shown now: the copy before it goes.
    void switched();

private:
    // What the source holds, file by file: the names, sizes and times of change.
    QStringList fingerprint() const;
    // A copy of the source in the next numbered folder; empty when it failed.
    QString copySource();

    const QString source_;
    const QString cacheFolder_;
    const Check check_;
    int lastNumber_ = 0;
    QString running_;
    QString pending_;
    QStringList taken_;     // the source as last copied, for the running or the pending copy
    QStringList candidate_; // a change seen at the last look
    QStringList refused_;   // the source as last refused
    bool gone_ = false;
    std::unique_ptr<QLockFile> lock_; // the cache is one kiosk's at a time
};
