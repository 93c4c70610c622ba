#pragma once

#include "app/album/AlbumEngine.h"
#include "app/album/FileIdentity.h"
#include "app/album/JpegFile.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A picture decoded ahead for a view, as the view's own load would decode it.
struct PreparedPicture {
    QImage picture;
    QSize fullSize;
    JpegLoadResult result = JpegLoadResult::NotDecoded;
};

// Pictures the visitor is likely to step to next, decoded by the album engine's neighbours' thread
// while the window waits for input: the zoom's before the album's. A prepared picture is handed out only while its file is still the
// file that was decoded; otherwise the caller loads it as it would have.
class NeighbourPictures : public QObject {
    Q_OBJECT

public:
    // Each group of views has its own neighbours: the album's pages and the zoom's photos.
    enum class Group { Album, Zoom };

    // A file to decode for a view of the given area.
    struct Wanted {
        std::string path;
        QSize area;
        friend bool operator<(const Wanted& a, const Wanted& b) {
            return std::pair(a.path, std::pair(a.area.width(), a.area.height())) <
                   std::pair(b.path, std::pair(b.area.width(), b.area.height()));
        }
    };

    explicit NeighbourPictures(QObject* parent = nullptr,
                               AlbumEngine& engine = AlbumEngine::shared());
    // Waits for the decode under way, if any; the rest is dropped.
    ~NeighbourPictures() override;
    NeighbourPictures(const NeighbourPictures&) = delete;
    NeighbourPictures& operator=(const NeighbourPictures&) = delete;

    // The group's neighbours are now these, the likeliest first: pictures of the group no longer
    // wanted are dropped, and those not yet prepared are queued (the zoom's ahead of the album's).
    void want(Group group, std::vector<Wanted> wanted);

    // Takes the prepared picture of the file for a view of the area, when there is one and the
    // file the path opens now is the one decoded.
    std::optional<PreparedPicture> take(const std::string& path, QSize area);

    // Whether a picture of the file for a view of the area has been prepared.
    bool isPrepared(const std::string& path, QSize area) const;

private:
    struct Entry {
        PreparedPicture picture;
        FileIdentity identity;
    };
    struct Job {
        Group group;
        unsigned generation;
        Wanted wanted;
    };

    // What the engine's jobs share with this object, which may be gone before they run.
    struct Link {
        std::mutex mutex;
        std::condition_variable changed;
        NeighbourPictures* owner = nullptr; // under mutex; null once this object is going
        int running = 0;                    // jobs decoding, under mutex
        std::atomic<unsigned> generation[2]{};
    };

    static void run(const std::shared_ptr<Link>& link, const Job& job);
    void store(const Job& job, std::optional<Entry> entry);

    AlbumEngine& engine_;
    std::shared_ptr<Link> link_;
    std::map<Wanted, Entry> ready_[2];
    std::vector<Wanted> wanted_[2];
};
