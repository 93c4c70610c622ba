#pragma once

#include "app/album/DecodeHelpers.h"
#include "app/album/JpegFile.h"
#include "content/Errors.h"

#include <QImage>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The album's one pool of decoding threads and its one queue, in order of priority: what the
// visitor waits for (the visible page, the zoom's photo, the parts of a large picture), then the
// zoom's neighbours, then the album's neighbouring pages. Waited-for work goes to threads at the
// window's own priority, one for each processor this process may use beside the window's thread;
// neighbours go to one thread of lowered priority, so that preparing never takes a core from
// what the visitor waits for. How much memory the decodes take at once is the decoder's budget
// (see JpegFile.h), shared by all of them.
class AlbumEngine final : public DecodeHelpers {
public:
    enum class Priority { Visible, ZoomNeighbours, AlbumNeighbours };

    // The given number of waited-for threads, and the neighbours' thread.
    explicit AlbumEngine(std::size_t helpers);
    // Runs the waited-for jobs already posted, drops the neighbours' not yet started, then ends
    // the threads.
    ~AlbumEngine() override;
    AlbumEngine(const AlbumEngine&) = delete;
    AlbumEngine& operator=(const AlbumEngine&) = delete;

    // The program's engine, started when first asked for, sized from the usable processors.
    static AlbumEngine& shared();

    std::size_t count() const override { return helpers_.size(); }
    void post(std::function<void()> job) override { post(Priority::Visible, std::move(job)); }
    void post(Priority priority, std::function<void()> job);

    // Runs waited-for jobs on the calling thread as they come, and returns once none is waiting
    // and `done` holds. `done` is read under the queue's lock, whenever a job is posted or an
    // update made.
    void helpUntil(const std::function<bool()>& done);

    // Makes a change that a `done` reads, under the queue's lock, and wakes helpUntil's threads.
    void update(const std::function<void()>& change);

private:
    void serve(bool neighbours);

    std::mutex mutex_;
    // Each kind of thread is woken only for what it waits for: a page's progress, told after
    // every slot, wakes no helper.
    std::condition_variable work_;           // for the waited-for threads
    std::condition_variable neighbourWork_;  // for the neighbours' thread
    std::condition_variable helped_;         // for a thread in helpUntil
    std::deque<std::function<void()>> jobs_[3]; // by priority, under mutex_
    bool ending_ = false;                       // under mutex_
    std::vector<std::thread> helpers_;
    std::thread neighbours_;
};

// One slot of a page fill: decoded on any thread, handed to its view on the window's thread.
struct SlotLoad {
    std::string path;
    QImage picture; // the view's own, decoded into where the new picture fits it
    JpegViewFit fit;
    JpegLoadResult result = JpegLoadResult::NotDecoded;
    std::optional<content::FileOpenError> openError;
    std::exception_ptr failure; // anything else, for the caller to rethrow in slot order
};

// Decodes every slot of a page: on the calling thread alone while the page is quick, on the
// engine's threads too once it proves worth sharing. Returns once all are done.
void decodePage(std::vector<SlotLoad>& loads, AlbumEngine& engine = AlbumEngine::shared());
