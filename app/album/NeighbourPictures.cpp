/*
 * Decodes the pictures a view is likely to show next on the engine's jobs and holds them until the
 * view takes them. A call to want prunes the group's finished pictures and posts a job for each
 * one still lacking; run decodes outside the lock, then queues store to the owner's thread, where
 * take later finds the result. The jobs share a Link with the owner, which outlives it and tells
 * them whether their work still counts.
 */
#include "app/album/NeighbourPictures.h"

#include "content/ContentFolder.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>

namespace {

std::size_t index(NeighbourPictures::Group group) {
    return group == NeighbourPictures::Group::Album ? 0 : 1;
}

// Decodes the file as a view's load would; nothing when it did not stay one file meanwhile or
// cannot be opened.
template <typename Entry> std::optional<Entry> prepare(const std::string& path, QSize area) {
    if (!content::isPresent(path))
        return std::nullopt;
    // The identity is read before and after the decode; a file replaced or removed in between
    // gives a different value, so pixels of one file are never kept under the identity of another.
    const std::optional<FileIdentity> before = fileIdentity(path);
    if (!before)
        return std::nullopt;
    Entry entry;
    JpegViewFit fit{area};
    try {
        entry.picture.result =
            loadJpegFile(path, entry.picture.picture, jpegPixelLimit, nullptr, &fit);
    } catch (const std::exception&) {
        // A decode given up for another thread's (JpegDecodeAbandoned) ends here too; the picture
        // is tried again only when a later want names it.
        return std::nullopt;
    }
    entry.picture.fullSize = fit.fullSize;
    if (entry.picture.result == JpegLoadResult::NotDecoded)
        entry.picture.picture = QImage();
    if (fileIdentity(path) != before)
        return std::nullopt;
    entry.identity = *before;
    return entry;
}

} // namespace

NeighbourPictures::NeighbourPictures(QObject* parent, AlbumEngine& engine)
    : QObject(parent), engine_(engine), link_(std::make_shared<Link>()) {
    link_->owner = this;
}

NeighbourPictures::~NeighbourPictures() {
    // Jobs not yet begun will find no owner and return; those already decoding are waited for, so
    // this can last as long as a decode.
    std::unique_lock lock(link_->mutex);
    link_->owner = nullptr;
    link_->changed.wait(lock, [this] { return link_->running == 0; });
}

void NeighbourPictures::want(Group group, std::vector<Wanted> wanted) {
    const std::size_t g = index(group);
    // Sorting serves the binary searches here and in store; this copy keeps the caller's order for
    // posting.
    const std::vector<Wanted> wantedInOrder = wanted;
    std::sort(wanted.begin(), wanted.end());
    std::erase_if(ready_[g], [&](const auto& entry) {
        return !std::binary_search(wanted.begin(), wanted.end(), entry.first);
    });
    wanted_[g] = wanted;
    // Jobs of an earlier generation are dropped as the engine comes to them; the newest view's
    // neighbours go first, in the order given.
    const unsigned generation = ++link_->generation[g];
    const auto priority = group == Group::Zoom ? AlbumEngine::Priority::ZoomNeighbours
                                               : AlbumEngine::Priority::AlbumNeighbours;
    for (const Wanted& w : wantedInOrder) {
        if (!ready_[g].contains(w))
            engine_.post(priority, [link = link_, job = Job{group, generation, w}] {
                run(link, job);
            });
    }
}

std::optional<PreparedPicture> NeighbourPictures::take(const std::string& path, QSize area) {
    for (auto& ready : ready_) {
        const auto found = ready.find({path, area});
        if (found == ready.end())
            continue;
        Entry entry = std::move(found->second);
        // The entry goes even when the file has changed since, as a stale picture is of no further
        // use.
        ready.erase(found);
        if (fileIdentity(path) == entry.identity)
            return std::move(entry.picture);
    }
    return std::nullopt;
}

void NeighbourPictures::run(const std::shared_ptr<Link>& link, const Job& job) {
    const auto stillWanted = [&] {
        return link->owner && link->generation[index(job.group)] == job.generation;
    };
    {
        const std::lock_guard lock(link->mutex);
        if (!stillWanted())
            return;
        ++link->running;
    }
    std::optional<Entry> entry = prepare<Entry>(job.wanted.path, job.wanted.area);
    {
        const std::lock_guard lock(link->mutex);
        // Queued under the lock, so the destructor cannot finish between this check and the call.
        if (link->owner) {
            NeighbourPictures* owner = link->owner;
            QMetaObject::invokeMethod(
                owner,
                [owner, job, entry = std::move(entry)]() mutable {
                    owner->store(job, std::move(entry));
                },
                Qt::QueuedConnection);
        }
        --link->running;
    }
    link->changed.notify_all();
}

void NeighbourPictures::store(const Job& job, std::optional<Entry> entry) {
    const std::size_t g = index(job.group);
    // Asks what is wanted now, not the job's generation: if A, B was followed by B, C while B was
    // decoding, B is still kept.
    if (!entry || !std::binary_search(wanted_[g].begin(), wanted_[g].end(), job.wanted))
        return;
    ready_[g].insert_or_assign(job.wanted, std::move(*entry));
}

bool NeighbourPictures::isPrepared(const std::string& path, QSize area) const {
    return std::any_of(std::begin(ready_), std::end(ready_), [&](const auto& ready) {
        return ready.contains({path, area});
    });
}
