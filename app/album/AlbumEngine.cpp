#include "app/album/AlbumEngine.h"

#include "platform/Processors.h"
#include "platform/Resources.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>

AlbumEngine::AlbumEngine(std::size_t helpers) {
    helpers_.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i)
        helpers_.emplace_back([this] { serve(false); });
    neighbours_ = std::thread([this] {
        // Behind the window's own work and anything else the machine does.
        lowerThisThreadsPriority();
        // Nor does it keep memory from what the visitor waits for.
        giveWayInJpegDecodes();
        serve(true);
    });
}

AlbumEngine::~AlbumEngine() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        jobs_[int(Priority::ZoomNeighbours)].clear();
        jobs_[int(Priority::AlbumNeighbours)].clear();
    }
    work_.notify_all();
    neighbourWork_.notify_all();
    for (std::thread& thread : helpers_)
        thread.join();
    neighbours_.join();
}

AlbumEngine& AlbumEngine::shared() {
    static AlbumEngine& engine = [] () -> AlbumEngine& {
        // Decodes take and free blocks of megabytes on every thread: each goes back to the
        // system when freed, so that the memory resident stays what the decodes under way hold.
        returnLargeBlocksAtOnce(1024 * 1024);
        static AlbumEngine shared(usableProcessorCount() - 1);
        return shared;
    }();
    return engine;
}

void AlbumEngine::post(Priority priority, std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_[int(priority)].push_back(std::move(job));
    }
    if (priority != Priority::Visible) {
        neighbourWork_.notify_one();
        return;
    }
    work_.notify_one();
    helped_.notify_all();
    if (helpers_.empty())
        neighbourWork_.notify_one();
}

void AlbumEngine::serve(bool neighbours) {
    // The waited-for threads take only waited-for work; the neighbours' thread takes the
    // neighbours in their order, and waited-for work only where no other thread is there for it.
    const auto next = [&]() -> std::deque<std::function<void()>>* {
        if (!neighbours || helpers_.empty()) {
            if (!jobs_[int(Priority::Visible)].empty())
                return &jobs_[int(Priority::Visible)];
        }
        if (neighbours) {
            for (const Priority p : {Priority::ZoomNeighbours, Priority::AlbumNeighbours}) {
                if (!jobs_[int(p)].empty())
                    return &jobs_[int(p)];
            }
        }
        return nullptr;
    };
    std::unique_lock lock(mutex_);
    for (;;) {
        std::deque<std::function<void()>>* queue = nullptr;
        (neighbours ? neighbourWork_ : work_).wait(lock, [&] {
            return (queue = next()) != nullptr || ending_;
        });
        if (!queue)
            return;
        std::function<void()> job = std::move(queue->front());
        queue->pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}

void AlbumEngine::helpUntil(const std::function<bool()>& done) {
    auto& waited = jobs_[int(Priority::Visible)];
    std::unique_lock lock(mutex_);
    for (;;) {
        helped_.wait(lock, [&] { return !waited.empty() || done(); });
        if (waited.empty())
            return;
        std::function<void()> job = std::move(waited.front());
        waited.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
}

void AlbumEngine::update(const std::function<void()>& change) {
    {
        const std::lock_guard lock(mutex_);
        change();
    }
    helped_.notify_all();
}

namespace {

// A page being decoded. Shared with the jobs posted for it, since a thread may come to one
// after the page is done: it then finds no slot left and touches nothing else.
struct Page {
    std::vector<SlotLoad>* loads;
    std::size_t size;
    std::atomic<std::size_t> next{0};
    std::size_t done = 0; // under the engine's lock
};

void decodeSlot(SlotLoad& load, DecodeHelpers& helpers) {
    try {
        load.result = loadJpegFile(load.path, load.picture, jpegPixelLimit, &helpers, &load.fit);
    } catch (const content::FileOpenError& error) {
        load.openError = error;
    } catch (...) {
        load.failure = std::current_exception();
    }
}

// Decodes the next slot no thread has taken; false when there is none.
bool decodeNext(Page& page, AlbumEngine& engine) {
    const std::size_t i = page.next++;
    if (i >= page.size)
        return false;
    decodeSlot((*page.loads)[i], engine);
    engine.update([&] { ++page.done; });
    return true;
}

// Above this much decoding still ahead, a page is worth sharing with other threads. Below it
// this thread goes on alone: a thread that has taken a slot on a machine whose other core is busy
// can keep the whole page waiting for far longer than the slot takes.
constexpr std::chrono::microseconds worthSharing{4000};

} // namespace

void decodePage(std::vector<SlotLoad>& loads, AlbumEngine& engine) {
    if (loads.empty())
        return;
    const auto page = std::make_shared<Page>();
    page->loads = &loads;
    page->size = loads.size();
    const auto start = std::chrono::steady_clock::now();
    while (decodeNext(*page, engine)) {
        const std::size_t taken = page->next;
        if (engine.count() == 0 || taken >= loads.size())
            continue;
        const auto ahead =
            (std::chrono::steady_clock::now() - start) / taken * (loads.size() - taken);
        if (ahead > worthSharing) {
            for (std::size_t i = 0; i < engine.count(); ++i) {
                engine.post([page, &engine] {
                    while (decodeNext(*page, engine)) {
                    }
                });
            }
            while (decodeNext(*page, engine)) {
            }
            break;
        }
    }
    // The parts of pictures still being decoded elsewhere come to this thread too.
    engine.helpUntil([&] { return page->done == page->size; });
}
