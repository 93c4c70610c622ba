/*
 * Decodes wanted pictures on one background thread and keeps the results until a view takes them.
 * A call to want queues jobs, run decodes them one at a time, and store receives each result
 * through Qt's event queue on the thread this object lives in. The prepared pictures and wanted
 * lists have no lock, so want, take and isPrepared must be called on that same thread. Only the
 * job queue and the ending flag are shared under the mutex, while the generation counters are
 * atomic.
 */
#include "app/album/NeighbourPictures.h"

#include "content/ContentFolder.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::size_t index(NeighbourPictures::Group group) {
    return group == NeighbourPictures::Group::Album ? 0 : 1;
}

// Decodes the file as a view's load would; nothing when it did not stay one file meanwhile or
// cannot be opened.
template <typename Entry> std::optional<Entry> prepare(const std::string& path, QSize area) {
    if (!content::isPresent(path))
        return std::nullopt;
    // The identity is read before and after decoding: a file replaced in between could give pixels
    // that belong to neither identity.
    const std::optional<FileIdentity> before = fileIdentity(path);
    if (!before)
        return std::nullopt;
    Entry entry;
    JpegViewFit fit{area};
    try {
        entry.picture.result =
            loadJpegFile(path, entry.picture.picture, jpegPixelLimit, nullptr, &fit);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    entry.picture.fullSize = fit.fullSize;
    // A failed decode still becomes an entry, with a null picture, so take can report NotDecoded
    // without another attempt.
    if (entry.picture.result == JpegLoadResult::NotDecoded)
        entry.picture.picture = QImage();
    if (fileIdentity(path) != before)
        return std::nullopt;
    entry.identity = *before;
    return entry;
}

} // namespace

NeighbourPictures::NeighbourPictures(QObject* parent) : QObject(parent) {
    // Started in the body, when every member that run uses has been constructed.
    thread_ = std::thread([this] { run(); });
}

NeighbourPictures::~NeighbourPictures() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void NeighbourPictures::want(Group group, std::vector<Wanted> wanted) {
    const std::size_t g = index(group);
    const std::vector<Wanted> wantedInOrder = wanted;
    // Sorted for the binary searches here and in store; the copy keeps the likeliest-first order
    // for the queue.
    std::sort(wanted.begin(), wanted.end());
    std::erase_if(ready_[g], [&](const auto& entry) {
        return !std::binary_search(wanted.begin(), wanted.end(), entry.first);
    });
    wanted_[g] = wanted;
    // Raised before the lock is taken, so a job of this group already popped but not yet begun
    // fails stillWanted.
    const unsigned generation = ++generation_[g];
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(jobs_, [&](const Job& job) { return job.group == group; });
        // The newest view's neighbours go first, in the order given.
        std::vector<Job> first;
        for (const Wanted& w : wantedInOrder) {
            if (!ready_[g].contains(w))
                first.push_back({group, generation, w});
        }
        // With Zoom's z and Album's old a queued, wanting Album's c and b while b is ready leaves
        // c, z.
        jobs_.insert(jobs_.begin(), first.begin(), first.end());
    }
    changed_.notify_all();
}

std::optional<PreparedPicture> NeighbourPictures::take(const std::string& path, QSize area) {
    for (auto& ready : ready_) {
        const auto found = ready.find({path, area});
        if (found == ready.end())
            continue;
        Entry entry = std::move(found->second);
        // The entry goes even when its identity no longer matches; the other group's entry is then
        // tried.
        ready.erase(found);
        if (fileIdentity(path) == entry.identity)
            return std::move(entry.picture);
    }
    return std::nullopt;
}

bool NeighbourPictures::stillWanted(const Job& job) const {
    return generation_[index(job.group)] == job.generation;
}

void NeighbourPictures::run() {
    // Behind the window's own work and anything else the machine does: the niceness of this
    // thread alone, which Linux keeps per thread.
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (ending_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (!stillWanted(job))
            continue;
        std::optional<Entry> entry = prepare<Entry>(job.wanted.path, job.wanted.area);
        QMetaObject::invokeMethod(
            this, [this, job, entry = std::move(entry)]() mutable { store(job, std::move(entry)); },
            Qt::QueuedConnection);
    }
}

void NeighbourPictures::store(const Job& job, std::optional<Entry> entry) {
    const std::size_t g = index(job.group);
    // The wanted list decides here, not the generation: a decode overtaken by a newer want is kept
    // if its picture is still listed.
    if (!entry || !std::binary_search(wanted_[g].begin(), wanted_[g].end(), job.wanted))
        return;
    ready_[g].insert_or_assign(job.wanted, std::move(*entry));
}

bool NeighbourPictures::isPrepared(const std::string& path, QSize area) const {
    return std::any_of(std::begin(ready_), std::end(ready_), [&](const auto& ready) {
        return ready.contains({path, area});
    });
}
