#include "app/album/JpegFile.h"

#include "app/album/DecodeHelpers.h"
#include "app/album/FitRule.h"
#include "content/Errors.h"
#include "content/JpegErrors.h"
#include "content/RegularFile.h"
#include "platform/Resources.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <jerror.h>
#include <jpeglib.h>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace {

// libjpeg's working memory beside a progressive file's coefficients: row buffers and tables.
// Beyond its limit the decoder fails instead of swapping, since it has no backing store.
constexpr long decoderMemoryMargin = 32L * 1024 * 1024;

// A decode that reserved this much hands its freed memory back to the system once done.
constexpr std::int64_t largeDecode = 16LL * 1024 * 1024;

// The memory budget of the decodes under way, shared by every thread: a decode starts once its
// estimated peak fits beside the others', or alone when it never would. A decode that gives way
// starts only while no other waits.
class DecoderMemory {
public:
    // Takes the bytes if they can be had now.
    bool tryTake(std::int64_t bytes, bool givingWay) {
        const std::lock_guard lock(mutex_);
        if (!admits(bytes, givingWay))
            return false;
        inUse_ += bytes;
        return true;
    }

    // Takes the bytes once they can be had.
    void take(std::int64_t bytes, bool givingWay) {
        std::unique_lock lock(mutex_);
        if (!givingWay)
            ++waiting_;
        freed_.wait(lock, [&] { return admits(bytes, givingWay); });
        inUse_ += bytes;
        if (!givingWay && --waiting_ == 0)
            freed_.notify_all();
    }

    void give(std::int64_t bytes) {
        if (bytes == 0)
            return;
        {
            const std::lock_guard lock(mutex_);
            inUse_ -= bytes;
        }
        freed_.notify_all();
    }

    // Whether a decode that does not give way waits for memory.
    bool othersWaiting() const { return waiting_.load(std::memory_order_relaxed) > 0; }

private:
    bool admits(std::int64_t bytes, bool givingWay) const {
        if (givingWay && waiting_ > 0)
            return false;
        return inUse_ == 0 || inUse_ + bytes <= jpegDecodeBudget;
    }

    std::mutex mutex_;
    std::condition_variable freed_;
    std::int64_t inUse_ = 0;        // under mutex_
    std::atomic<int> waiting_{0};   // changed under mutex_
};

// Whether decodes on this thread give way to the others'.
thread_local bool givingWay = false;

DecoderMemory& decoderMemory() {
    static DecoderMemory memory;
    return memory;
}

// What a multi-scan file's decoder holds for its coefficients: every block of every component,
// whole sampling units, 64 coefficients of two bytes each. Known once the header is read.
std::int64_t coefficientBytes(const jpeg_decompress_struct& info) {
    std::int64_t bytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        const auto whole = [](std::int64_t blocks, std::int64_t unit) {
            return (blocks + unit - 1) / unit * unit;
        };
        bytes += whole(component.width_in_blocks, component.h_samp_factor) *
                 whole(component.height_in_blocks, component.v_samp_factor) * DCTSIZE2 *
                 std::int64_t(sizeof(JCOEF));
    }
    return bytes;
}

constexpr std::size_t markerSearchLength = 100;

// Encoders write about ten scans, and each scan of a progressive file is a pass over the whole
// picture: a crafted file of thousands would hold one load for many seconds. A file may have as
// many scans as keep its passes within this many pixels, at least as many as any encoder
// writes and never more than the most that a small picture could sensibly have.
constexpr std::int64_t scanPixelBudget = 256'000'000;
constexpr int fewestScansAllowed = 16;
constexpr int mostScansAllowed = 100;

int scanLimit(const jpeg_decompress_struct& info) {
    const std::int64_t pixels =
        std::max<std::int64_t>(1, std::int64_t(info.image_width) * info.image_height);
    return int(
        std::clamp<std::int64_t>(scanPixelBudget / pixels, fewestScansAllowed, mostScansAllowed));
}

// The colour of rows a damaged file never reached: what libjpeg makes of missing data.
constexpr QRgb missingRowColour = 0xFF808080;

// Decoding straight into Format_RGB32 memory, whose bytes run B, G, R, A on little-endian.
constexpr J_COLOR_SPACE rgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// The shared error handling, and what the decoder notes of a file that ran short.
struct ErrorManager {
    content::JpegErrors errors; // first, where libjpeg's pointer points
    bool endOfFile = false;     // the file ran out
    bool endOfScan = false;     // the compressed data of a scan ended before its last block
    volatile bool abandoned = false; // given up for a decode that waits for its memory
};

// Counts corrupt-data warnings as libjpeg's default does, without printing them.
void countWarning(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    ++info->err->num_warnings;
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (info->err->msg_code == JWRN_JPEG_EOF)
        errors->endOfFile = true;
    else if (info->err->msg_code == JWRN_HIT_MARKER)
        errors->endOfScan = true;
}

// Routes libjpeg's errors back to the caller's setjmp and counts its warnings silently. Only
// whether it failed matters here, not why: the message is not formatted.
void quietErrors(jpeg_decompress_struct& info, ErrorManager& errors) {
    info.err = content::quietJpegErrors(errors.errors);
    errors.errors.base.error_exit = content::jumpBack;
    errors.errors.base.emit_message = countWarning;
}

// Called by libjpeg as it reads: a file with more scans than its size allows is refused.
void limitScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > scanLimit(*decompress))
        content::jumpBack(info);
    // Only a multi-scan file's decode holds much memory, and only its reading is watched.
    if (givingWay && decoderMemory().othersWaiting()) {
        reinterpret_cast<ErrorManager*>(info->err)->abandoned = true;
        content::jumpBack(info);
    }
}

// The whole file, read at once into memory kept for the next file: reading a large file a few
// kilobytes at a time, or into new memory, costs a noticeable part of a decode.
struct FileBytes {
    const unsigned char* data;
    std::size_t size;
};

// Every decoder of a file reads it from the same memory.
void readFrom(jpeg_decompress_struct& info, const FileBytes& jpeg) {
    jpeg_mem_src(&info, jpeg.data, static_cast<unsigned long>(jpeg.size));
}

// Memory for whole files, kept from one load to the next up to a bound however many threads load.
class FileMemory {
public:
    static constexpr std::size_t kept = 16u * 1024 * 1024;

    // The kept buffer closest above the size, else the largest; an empty one when none is kept.
    std::vector<unsigned char> take(std::size_t size) {
        const std::lock_guard lock(mutex_);
        if (buffers_.empty())
            return {};
        auto best = buffers_.begin();
        for (auto it = buffers_.begin(); it != buffers_.end(); ++it) {
            const bool fits = it->capacity() >= size, bestFits = best->capacity() >= size;
            if (fits ? !bestFits || it->capacity() < best->capacity()
                     : !bestFits && it->capacity() > best->capacity())
                best = it;
        }
        std::vector<unsigned char> taken = std::move(*best);
        buffers_.erase(best);
        held_ -= taken.capacity();
        return taken;
    }

    // Keeps the buffer if it fits the bound; frees it otherwise.
    void give(std::vector<unsigned char> buffer) {
        const std::lock_guard lock(mutex_);
        if (held_ + buffer.capacity() > kept)
            return;
        held_ += buffer.capacity();
        buffers_.push_back(std::move(buffer));
    }

private:
    std::mutex mutex_;
    std::vector<std::vector<unsigned char>> buffers_;
    std::size_t held_ = 0; // capacity of the kept buffers
};

FileMemory& fileMemory() {
    static FileMemory memory;
    return memory;
}

// A whole file in memory taken from the kept buffers, given back when done with.
class FileRead {
public:
    explicit FileRead(const std::string& path) { read(path); }
    ~FileRead() { release(); }
    FileRead(const FileRead&) = delete;
    FileRead& operator=(const FileRead&) = delete;

    void read(const std::string& path);
    void release() {
        fileMemory().give(std::move(bytes_));
        bytes_ = {};
        size_ = 0;
    }

    FileBytes bytes() const { return {bytes_.data(), size_}; }

private:
    std::vector<unsigned char> bytes_;
    std::size_t size_ = 0;
};

void FileRead::read(const std::string& path) {
    // Only an ordinary file: a folder opens on POSIX, and a FIFO would block for good.
    content::RegularFile file(path, content::readCeiling::kPicture);
    if (!file.isOpen())
        throw content::FileOpenError(path);
    const auto expected = std::size_t(std::max<std::int64_t>(file.size(), 0));
    bytes_ = fileMemory().take(expected + 1);
    size_ = 0;
    for (;;) {
        // One byte more than expected, so that the read that meets the end is the first.
        if (bytes_.size() < std::max(expected + 1, size_ + 65536))
            bytes_.resize(std::max(expected + 1, size_ + 65536));
        const std::size_t wanted = bytes_.size() - size_;
        const long long got = file.read(reinterpret_cast<char*>(bytes_.data() + size_), wanted);
        // A file that goes on past its bound (a link into /proc) cannot be read.
        if (got < 0)
            throw content::FileOpenError(path);
        if (got == 0)
            break;
        size_ += std::size_t(got);
        // Short of what was asked, at the size the file had when it opened: that is its end.
        if (std::size_t(got) < wanted && size_ == expected)
            break;
    }
}

// Offset of the first FF D8 FF that begins within the file's first 100 bytes.
std::optional<std::size_t> findStartMarker(const FileBytes& file) {
    for (std::size_t i = 0; i < markerSearchLength && i + 2 < file.size; ++i) {
        if (file.data[i] == 0xFF && file.data[i + 1] == 0xD8 && file.data[i + 2] == 0xFF)
            return i;
    }
    return std::nullopt;
}

// The largest eighth of the size (8 for full size) whose pixels stay within the limit, or 0.
int scaleEighths(std::int64_t width, std::int64_t height, std::int64_t pixelLimit) {
    for (int eighths = 8; eighths >= 1; --eighths) {
        // Rounded up, as libjpeg sizes its scaled output.
        const std::int64_t scaledWidth = (width * eighths + 7) / 8;
        const std::int64_t scaledHeight = (height * eighths + 7) / 8;
        if (scaledWidth * scaledHeight <= pixelLimit)
            return eighths;
    }
    return 0;
}

bool laidOut(const QImage& picture) {
    const JpegRowLayout layout = jpegRowLayout(std::size_t(picture.width()) * 4);
    return std::size_t(picture.bytesPerLine()) == layout.stride &&
           reinterpret_cast<std::uintptr_t>(picture.constBits()) % JpegRowLayout::alignment ==
               layout.offset;
}

void freeMemory(void* memory) {
    std::free(memory);
}

// A Format_RGB32 picture with its rows laid out for the decoder; null when the memory cannot be
// had.
QImage newPicture(JDIMENSION width, JDIMENSION height) {
    const JpegRowLayout layout = jpegRowLayout(std::size_t(width) * 4);
    void* memory = std::malloc(layout.stride * height + JpegRowLayout::alignment);
    if (!memory)
        return {};
    QImage picture(layout.firstRow(static_cast<unsigned char*>(memory)), int(width), int(height),
                   qsizetype(layout.stride), QImage::Format_RGB32, freeMemory, memory);
    // The picture frees its memory only once it holds it.
    if (picture.isNull())
        std::free(memory);
    return picture;
}

// Averages the decoder's rows in blocks of factor x factor pixels (fewer at the right and bottom
// edges) as they come, so that a picture far larger than its view is never held whole.
class RowReducer {
public:
    static constexpr JDIMENSION batchRows = 16;

    // The decoder's rows, width pixels of four bytes each, go reduced to the picture's rows.
    bool start(int factor, JDIMENSION width, unsigned char* bits, std::size_t stride) {
        factor_ = JDIMENSION(factor);
        width_ = width;
        bits_ = bits;
        stride_ = stride;
        try {
            batch_.resize(std::size_t(width) * 4 * batchRows);
            sums_.assign(std::size_t(reducedSide(width, factor)) * 4, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    int factor() const { return int(factor_); }
    static JDIMENSION reducedSide(JDIMENSION side, int factor) {
        return (side + JDIMENSION(factor) - 1) / JDIMENSION(factor);
    }

    // Where the decoder writes the given row of its next batch.
    unsigned char* batchRow(JDIMENSION row) {
        return batch_.data() + std::size_t(row) * width_ * 4;
    }

    // Takes the first rows of the batch, as decoded.
    void add(JDIMENSION rows) {
        for (JDIMENSION row = 0; row < rows; ++row) {
            const unsigned char* pixel = batchRow(row);
            std::uint32_t* sum = sums_.data();
            for (JDIMENSION x = 0; x < width_; sum += 4) {
                const JDIMENSION end = std::min(width_, x + factor_);
                for (; x < end; ++x, pixel += 4) {
                    sum[0] += pixel[0];
                    sum[1] += pixel[1];
                    sum[2] += pixel[2];
                    sum[3] += pixel[3];
                }
            }
            if (++band_ == factor_)
                finish();
        }
    }

    // Writes the rows summed so far as one reduced row.
    void finish() {
        if (band_ == 0)
            return;
        unsigned char* out = bits_ + std::size_t(rows_) * stride_;
        const std::uint32_t* sum = sums_.data();
        for (JDIMENSION x = 0; x < width_; x += factor_, sum += 4, out += 4) {
            const std::uint32_t count = std::min(factor_, width_ - x) * band_;
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<unsigned char>((sum[c] + count / 2) / count);
        }
        std::fill(sums_.begin(), sums_.end(), 0);
        band_ = 0;
        ++rows_;
    }

    int rows() const { return rows_; }

private:
    JDIMENSION factor_ = 1;
    JDIMENSION width_ = 0;
    unsigned char* bits_ = nullptr;
    std::size_t stride_ = 0;
    std::vector<unsigned char> batch_;
    std::vector<std::uint32_t> sums_;
    std::uint32_t band_ = 0; // rows summed into sums_
    int rows_ = 0;           // reduced rows written
};

// Where the decoder writes. The caller's picture is reused when it is unshared and of the size
// and layout, since first writes to new memory cost more than the decode; otherwise a new
// picture takes its place once decoded. While the caller's picture is reused, the first rows
// go to memory this thread keeps, so that a file failing before its first rows leaves the
// caller's picture as it was.
struct Output {
    QImage* picture; // the caller's
    QImage* other;   // the new picture, when the caller's is not reused
    RowReducer* reducer;
    JpegViewFit* fit; // null: decoded at full resolution
    unsigned char* firstRows = nullptr;
    bool reused = false;
    std::int64_t reservedMemory = 0; // of the shared decoder memory, for the caller to give back
    QSize fullSize{};                // the size the fit rule takes
    std::int64_t memoryWanted = 0;   // more than it holds, to wait for without the file's memory
    unsigned char* bits = nullptr;   // of the picture decoded into
    std::size_t stride = 0;

    // The memory the decoder writes to is there.
    bool made() const { return reused ? firstRows != nullptr : !other->isNull(); }
};

bool fits(const QImage& picture, JDIMENSION width, JDIMENSION height) {
    return picture.isDetached() && picture.format() == QImage::Format_RGB32 &&
           picture.width() == int(width) && picture.height() == int(height) && laidOut(picture);
}

// Gives the decoder its output; false when the memory cannot be had.
bool makePicture(Output* output, JDIMENSION width, JDIMENSION height, JDIMENSION firstRows) {
    output->reused = fits(*output->picture, width, height);
    if (output->reused) {
        const JpegRowLayout layout = jpegRowLayout(std::size_t(width) * 4);
        thread_local std::vector<unsigned char> scratch;
        try {
            scratch.resize(layout.stride * firstRows + JpegRowLayout::alignment);
        } catch (const std::bad_alloc&) {
            return false;
        }
        output->firstRows = layout.firstRow(scratch.data());
    } else {
        *output->other = newPicture(width, height);
    }
    return output->made();
}

// What one decode left in its picture.
struct Decoded {
    int rows = 0;         // rows written from the top
    bool damaged = false; // a warning or an error on the way
    bool cmyk = false;    // pixels are C, M, Y, K bytes still to be converted
    bool adobeCmyk = false;
    bool abandoned = false; // given up for another decode: nothing to show for it
};

Decoded outcome(const jpeg_decompress_struct& info, bool made, bool failed) {
    Decoded decoded;
    decoded.rows = made ? int(info.output_scanline) : 0;
    decoded.damaged = failed || info.err->num_warnings > 0;
    decoded.cmyk = info.out_color_space == JCS_CMYK;
    decoded.adobeCmyk = info.saw_Adobe_marker;
    return decoded;
}

// A picture's rows split into parts decoded side by side. The loading thread decodes the first
// part from the top; a helper's decoder skips to its own part, reading through the compressed
// data above it without decoding it. A decoder that finishes its part goes on with the next if
// no one has taken it. Only when every part came out clean is the picture complete this way:
// otherwise the loading thread decodes the rest itself, which gives what one decoder gives.
class PictureParts {
public:
    // What each decoder decodes, and where it writes.
    struct Source {
        FileBytes jpeg;
        int eighths;
        J_COLOR_SPACE space;
        unsigned char* bits;
        std::size_t stride;
    };

    // Part k holds rows bounds[k] up to bounds[k + 1]; the loading thread holds the first.
    PictureParts(const Source& source, std::vector<JDIMENSION> bounds)
        : source_(source), bounds_(std::move(bounds)), states_(bounds_.size() - 1, State::Free) {
        states_[0] = State::Taken;
    }

    const Source& source() const { return source_; }
    JDIMENSION start(std::size_t part) const { return bounds_[part]; }
    JDIMENSION end(std::size_t part) const { return bounds_[part + 1]; }
    bool stopping() const { return stopping_.load(std::memory_order_relaxed); }

    // Takes a part no one has taken yet; false when there is none such.
    bool take(std::size_t part) {
        const std::lock_guard lock(mutex_);
        if (part >= states_.size() || states_[part] != State::Free)
            return false;
        states_[part] = State::Taken;
        return true;
    }

    // Reports a part a helper took as done.
    void finish(std::size_t part, bool clean) {
        {
            const std::lock_guard lock(mutex_);
            states_[part] = clean ? State::Clean : State::Damaged;
        }
        changed_.notify_all();
    }

    // Waits until every part after the loading thread's own is done, or one came out damaged;
    // true when all came out clean.
    bool waitForRest(std::size_t own) {
        std::unique_lock lock(mutex_);
        const auto rest = states_.begin() + std::ptrdiff_t(own) + 1;
        const auto is = [](State state) { return [state](State s) { return s == state; }; };
        changed_.wait(lock, [&] {
            return std::any_of(rest, states_.end(), is(State::Damaged)) ||
                   std::all_of(rest, states_.end(), is(State::Clean));
        });
        return std::all_of(rest, states_.end(), is(State::Clean));
    }

    // Leaves every part after the loading thread's own to it: nothing more is taken, helpers
    // stop at their next rows, and this returns once none is writing.
    void stop(std::size_t own) {
        stopping_ = true;
        std::unique_lock lock(mutex_);
        const auto rest = states_.begin() + std::ptrdiff_t(own) + 1;
        std::replace(rest, states_.end(), State::Free, State::Damaged);
        changed_.wait(
            lock, [&] { return std::find(rest, states_.end(), State::Taken) == states_.end(); });
    }

private:
    enum class State { Free, Taken, Clean, Damaged };

    const Source source_;
    const std::vector<JDIMENSION> bounds_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<State> states_;
    std::atomic<bool> stopping_{false};
};

// A helper's decoder: the given part, already taken, then each next part no one has taken.
void decodeParts(PictureParts& parts, std::size_t first) {
    const PictureParts::Source& source = parts.source();
    jpeg_decompress_struct info{};
    ErrorManager errors;
    quietErrors(info, errors);
    volatile std::size_t part = first;
    if (setjmp(errors.errors.jump)) {
        jpeg_destroy_decompress(&info);
        parts.finish(part, false);
        return;
    }

    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = decoderMemoryMargin;
    readFrom(info, source.jpeg);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = source.space;
    info.scale_num = unsigned(source.eighths);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    jpeg_skip_scanlines(&info, parts.start(part));
    for (;;) {
        const JDIMENSION end = parts.end(part);
        JSAMPROW rows[16];
        while (info.output_scanline < end && !parts.stopping()) {
            const JDIMENSION from = info.output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(JDIMENSION(std::size(rows)), end - from);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = source.bits + (from + i) * source.stride;
            if (jpeg_read_scanlines(&info, rows, count) == 0)
                break;
        }
        const bool reached = info.output_scanline == end;
        if (reached && end == info.output_height)
            jpeg_finish_decompress(&info);
        const bool clean = reached && info.err->num_warnings == 0;
        const std::size_t done = part;
        const bool goOn = clean && parts.take(done + 1);
        if (goOn)
            part = done + 1;
        parts.finish(done, clean);
        if (!goOn)
            break;
    }
    jpeg_destroy_decompress(&info);
}

// Below about this many pixels a helper, which may first have to be woken, gains little or
// loses: measured here, a 640 x 480 photo split came to 0.93 of one decoder's time, 320 x 240
// to 1.2, 1024 x 768 to 0.75.
constexpr std::int64_t splitPixelMinimum = 500'000;

// Reading through the data above a part, without decoding it, takes about this share of the
// time decoding it would.
constexpr double skipShare = 0.4;

// Where the parts of a picture begin and end, for parts that each take about as long, on whole
// groups of 16 rows and block rows so that the loading thread reads as it would alone. Fewer
// than two parts when splitting cannot pay.
std::vector<JDIMENSION> partBounds(JDIMENSION height, JDIMENSION blockRowHeight,
                                   std::size_t helpers) {
    std::vector<double> lengths;
    double above = 0;
    for (std::size_t part = 0; part <= helpers; ++part) {
        const double length = 1 - skipShare * above;
        lengths.push_back(length);
        above += length;
    }
    const JDIMENSION step = std::lcm(JDIMENSION(16), blockRowHeight);
    std::vector<JDIMENSION> bounds{0};
    double start = 0;
    for (const double length : lengths) {
        start += length;
        const auto rows = JDIMENSION(start / above * height / step + 0.5) * step;
        if (rows > bounds.back() && rows < height)
            bounds.push_back(rows);
    }
    bounds.push_back(height);
    return bounds;
}

// What a decode that may be split keeps outside the function that calls setjmp.
struct Split {
    DecodeHelpers* helpers = nullptr;
    std::shared_ptr<PictureParts> parts;
    std::size_t own = 0; // the part the loading thread is decoding
};

// Hands the parts of the picture below the loading thread's first one to helpers. Returns the
// row where the loading thread's part ends: the picture's last when it is not split.
JDIMENSION splitPicture(Split* split, const PictureParts::Source& source,
                        const jpeg_decompress_struct& info) {
    const JDIMENSION height = info.output_height;
    if (!split->helpers || split->helpers->count() == 0 ||
        std::int64_t(info.output_width) * height < splitPixelMinimum)
        return height;
    try {
        std::vector<JDIMENSION> bounds =
            partBounds(height, JDIMENSION(info.max_v_samp_factor * info.min_DCT_scaled_size),
                       split->helpers->count());
        if (bounds.size() < 3)
            return height;
        const std::size_t count = bounds.size() - 1;
        split->parts = std::make_shared<PictureParts>(source, std::move(bounds));
        split->own = 0;
        for (std::size_t part = 1; part < count; ++part) {
            split->helpers->post([parts = split->parts, part] {
                if (parts->take(part))
                    decodeParts(*parts, part);
            });
        }
    } catch (const std::exception&) {
        // Without memory for the jobs, the loading thread decodes the picture alone.
        if (split->parts)
            split->parts->stop(0);
        split->parts.reset();
        return height;
    }
    return split->parts->end(0);
}

// Once this returns no helper writes to the picture.
void endSplit(Split* split) {
    if (split->parts)
        split->parts->stop(split->own);
    split->parts.reset();
}

// The scale a decode runs at.
struct Scale {
    int eighths = 0; // libjpeg's, in eighths; 0 when the picture is too large even at an eighth
    int factor = 1;  // the reduction after it, while the rows come
};

int atEighths(JDIMENSION side, int eighths) {
    return int((std::int64_t(side) * eighths + 7) / 8);
}

// Reads the header and sets what the decoder puts out. Returns whether the file has one scan.
bool readHeader(jpeg_decompress_struct& info, const FileBytes& jpeg, jpeg_progress_mgr& progress) {
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = decoderMemoryMargin;
    readFrom(info, jpeg);
    jpeg_read_header(&info, TRUE);
    // Only a multi-scan file reads further scans; a single-scan file meeting another scan fails
    // at once. The monitor stays off the common case, where it costs about 1 % of a thumbnail.
    const bool singleScan = !jpeg_has_multiple_scans(&info);
    progress.progress_monitor = limitScans;
    if (!singleScan)
        info.progress = &progress;
    // libjpeg has no CMYK to RGB conversion: those come out as CMYK and are converted after.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : rgb32Space;
    return singleScan;
}

// The smallest scale that covers the view's drawn picture, within the pixel limit; sets the
// size the fit rule takes.
Scale chooseScale(const jpeg_decompress_struct& info, Output* output, std::int64_t pixelLimit) {
    const int limitEighths = scaleEighths(info.image_width, info.image_height, pixelLimit);
    if (limitEighths == 0)
        return {};
    // The size a full decode gives, within the limit: the fit rule's.
    output->fullSize = {atEighths(info.image_width, limitEighths),
                        atEighths(info.image_height, limitEighths)};
    Scale scale{limitEighths, 1};
    if (output->fit) {
        // Covering the fitted size before clipping keeps a part clipped by the one-per-cent
        // floor as sharp as the rest of the picture would be.
        const QSize declared(int(info.image_width), int(info.image_height));
        const QSize drawn = fitPicture(output->fullSize, output->fit->area).scaledSize;
        scale.eighths = std::min(limitEighths, coveringEighths(declared, drawn));
        if (scale.eighths == 1)
            scale.factor = coveringReduction(
                {atEighths(info.image_width, 1), atEighths(info.image_height, 1)}, drawn);
    }
    return scale;
}

// Takes the decode's share of the decoders' memory: a multi-scan file's coefficients, held whole
// whatever the scale, and the picture. False when the file is refused, before its memory is
// taken (one declaring a huge size), or when the share cannot be had now: then the output says
// how much more to wait for.
bool reserveMemory(jpeg_decompress_struct& info, Output* output, bool singleScan, Scale scale) {
    const std::int64_t coefficients = singleScan ? 0 : coefficientBytes(info);
    if (coefficients > jpegDecoderMemory)
        return false;
    const std::int64_t side = scale.factor;
    const std::int64_t picture = (atEighths(info.image_width, scale.eighths) + side - 1) / side *
                                 ((atEighths(info.image_height, scale.eighths) + side - 1) / side) *
                                 4;
    const std::int64_t more = coefficients + picture - output->reservedMemory;
    if (more > 0) {
        if (!decoderMemory().tryTake(more, givingWay)) {
            output->memoryWanted = more;
            return false;
        }
        output->reservedMemory += more;
    }
    info.mem->max_memory_to_use = long(coefficients) + decoderMemoryMargin;
    return true;
}

// Starts the decoder at the scale and gives it its output; false when the memory cannot be had.
bool startOutput(jpeg_decompress_struct& info, Output* output, Scale scale) {
    info.scale_num = unsigned(scale.eighths);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    const int factor = scale.factor;
    const bool made =
        factor > 1 ? makePicture(output, RowReducer::reducedSide(info.output_width, factor),
                                 RowReducer::reducedSide(info.output_height, factor), 0)
                   : makePicture(output, info.output_width, info.output_height,
                                 RowReducer::batchRows);
    if (!made)
        return false;
    QImage* const picture = output->reused ? output->picture : output->other;
    output->bits = picture->bits();
    output->stride = std::size_t(picture->bytesPerLine());
    // The reducer writes only whole decoded rows, so it may write to the caller's picture.
    return factor == 1 ||
           output->reducer->start(factor, info.output_width, output->bits, output->stride);
}

// Where the reading of rows stands.
struct Reading {
    FileBytes jpeg;
    int eighths;
    bool singleScan;
    bool reducing;
    bool splittable;
    JDIMENSION blockRowHeight;
    JDIMENSION stopAt; // rows from here on hold no data, and are left to the caller to grey
    JDIMENSION ownEnd; // of the rows this thread decodes
    bool helpersFinished = false;
};

// Reads the next rows up to the end given into the picture: through the reducer, or through
// the first rows' memory while the caller's picture is reused. Returns how many were read.
JDIMENSION readBatch(jpeg_decompress_struct& info, Output* output, const Reading& reading) {
    JSAMPROW rows[RowReducer::batchRows];
    RowReducer* const reducer = output->reducer;
    const JDIMENSION first = info.output_scanline;
    const JDIMENSION count = std::min(RowReducer::batchRows, reading.ownEnd - first);
    const bool intoFirstRows = !reading.reducing && output->reused && first == 0;
    unsigned char* const target = intoFirstRows ? output->firstRows : output->bits;
    for (JDIMENSION i = 0; i < count; ++i)
        rows[i] = reading.reducing ? reducer->batchRow(i) : target + (first + i) * output->stride;
    const JDIMENSION read = jpeg_read_scanlines(&info, rows, count);
    if (reading.reducing)
        reducer->add(read);
    if (intoFirstRows)
        std::copy(target, target + read * output->stride, output->bits);
    return read;
}

// After rows from `first` were read: stops a single-scan file whose data ended, hands parts of
// the picture to helpers once the first rows are in, and moves on to the next part at the end of
// this thread's. False once reading is over.
bool afterBatch(const jpeg_decompress_struct& info, const ErrorManager& errors, Output* output,
                Split* split, Reading& reading, JDIMENSION first) {
    // Once a scan's data ends libjpeg decodes empty (grey) blocks for every row still declared,
    // which takes seconds for a small file declaring a huge size. In a single-scan file nothing
    // after that point can hold data (a restart marker could resume it, but not past the end of
    // the file), so reading stops two block rows later and the caller greys the rest. A
    // multi-scan file was read whole before its first row and is left whole.
    const bool dataEnded = errors.endOfFile || (errors.endOfScan && info.restart_interval == 0);
    if (reading.singleScan && dataEnded && reading.stopAt == info.output_height)
        reading.stopAt =
            std::min(info.output_height, info.output_scanline + 2 * reading.blockRowHeight);
    const bool clean = info.err->num_warnings == 0;
    // Helpers start once the first rows are in, so that a file failing before them still
    // leaves the caller's picture as it was; and only on a clean single-scan file, since a
    // multi-scan one is read whole before its first row.
    if (first == 0 && reading.singleScan && clean && reading.splittable)
        reading.ownEnd = splitPicture(
            split, {reading.jpeg, reading.eighths, info.out_color_space, output->bits, output->stride},
            info);
    if (info.output_scanline != reading.ownEnd || !split->parts)
        return true;
    if (clean && split->parts->take(split->own + 1)) {
        reading.ownEnd = split->parts->end(++split->own);
    } else if (clean && split->parts->waitForRest(split->own)) {
        reading.helpersFinished = true;
        return false;
    } else {
        endSplit(split);
        reading.ownEnd = info.output_height;
    }
    return true;
}

// What the rows read came to, once no helper writes any more.
Decoded finishReading(jpeg_decompress_struct& info, Output* output, Split* split,
                      const Reading& reading) {
    endSplit(split);
    const bool complete = reading.helpersFinished || info.output_scanline == info.output_height;
    if (info.output_scanline == info.output_height)
        jpeg_finish_decompress(&info);
    Decoded done = outcome(info, true, !complete);
    if (reading.helpersFinished)
        done.rows = int(info.output_height);
    if (reading.reducing) {
        output->reducer->finish();
        done.rows = output->reducer->rows();
    }
    return done;
}

// Runs libjpeg over the file from its current position. No object with a destructor may live
// in this function or those it calls: an error jumps back into it past the end of any such
// object's scope.
Decoded decode(const FileBytes& jpeg, Output* output, std::int64_t pixelLimit, Split* split) {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    quietErrors(info, errors);
    jpeg_progress_mgr progress{};
    if (setjmp(errors.errors.jump)) {
        endSplit(split);
        Decoded failed = outcome(info, output->made(), true);
        failed.abandoned = errors.abandoned;
        if (output->reducer->factor() > 1) {
            output->reducer->finish();
            failed.rows = output->reducer->rows();
        }
        jpeg_destroy_decompress(&info);
        return failed;
    }

    const bool singleScan = readHeader(info, jpeg, progress);
    const Scale scale = chooseScale(info, output, pixelLimit);
    if (scale.eighths == 0 || !reserveMemory(info, output, singleScan, scale) ||
        !startOutput(info, output, scale)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    // A helper reads through the data above its part; at a reduced scale that reading is a
    // larger share of the work. Measured on two busy cores, splitting a 12-megapixel photo
    // decoded at a quarter, or a 3-megapixel one at a half, took about 1.5 times the processor
    // time and the wall time of one decoder: only a picture decoded at its full size is split.
    const bool reducing = scale.factor > 1;
    Reading reading{jpeg,
                    scale.eighths,
                    singleScan,
                    reducing,
                    !reducing && scale.eighths == scaleEighths(info.image_width, info.image_height,
                                                               pixelLimit),
                    JDIMENSION(info.max_v_samp_factor * info.min_DCT_scaled_size),
                    info.output_height,
                    info.output_height};
    while (info.output_scanline < reading.stopAt) {
        const JDIMENSION first = info.output_scanline;
        if (readBatch(info, output, reading) == 0 ||
            !afterBatch(info, errors, output, split, reading, first))
            break;
    }
    const Decoded done = finishReading(info, output, split, reading);
    jpeg_destroy_decompress(&info);
    return done;
}

// Turns the decoded C, M, Y, K bytes of the top rows into RGB. Files with an Adobe marker hold
// the inks inverted (0 is full ink); others hold them plain.
void convertCmyk(QImage& picture, int rows, bool adobe) {
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const unsigned char* bytes = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x, bytes += 4) {
            int c = bytes[0], m = bytes[1], ye = bytes[2], k = bytes[3];
            if (!adobe) {
                c = 255 - c;
                m = 255 - m;
                ye = 255 - ye;
                k = 255 - k;
            }
            line[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (ye * k + 127) / 255);
        }
    }
}

} // namespace

JpegRowLayout jpegRowLayout(std::size_t rowBytes) {
    constexpr std::size_t alignment = JpegRowLayout::alignment;
    return {(rowBytes + alignment - 1) / alignment * alignment, alignment / 2};
}

unsigned char* JpegRowLayout::firstRow(unsigned char* memory) const {
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    return memory + ((offset - address) & (alignment - 1));
}

void giveWayInJpegDecodes() {
    givingWay = true;
}

JpegLoadResult loadJpegFile(const std::string& path, QImage& picture, std::int64_t pixelLimit,
                            DecodeHelpers* helpers, JpegViewFit* fit) {
    FileRead file(path);
    QImage other;
    RowReducer reducer;
    Output output{&picture, &other, &reducer, fit};
    Split split;
    split.helpers = helpers;
    Decoded result;
    for (;;) {
        const FileBytes bytes = file.bytes();
        const std::optional<std::size_t> start = findStartMarker(bytes);
        if (!start)
            break;
        output.memoryWanted = 0;
        result = decode({bytes.data + *start, bytes.size - *start}, &output, pixelLimit, &split);
        if (output.memoryWanted == 0)
            break;
        // Waits for its memory without holding the file's, then reads the file again.
        file.release();
        decoderMemory().take(output.memoryWanted, givingWay);
        output.reservedMemory += output.memoryWanted;
        try {
            file.read(path);
        } catch (...) {
            decoderMemory().give(output.reservedMemory);
            throw;
        }
    }
    decoderMemory().give(output.reservedMemory);
    // A large decode's buffers, freed, would otherwise stay resident in the allocator's arenas.
    if (output.reservedMemory >= largeDecode)
        returnFreedMemory();
    if (result.abandoned)
        throw JpegDecodeAbandoned();
    if (result.rows == 0)
        return JpegLoadResult::NotDecoded;
    if (fit)
        fit->fullSize = output.fullSize;
    QImage& decoded = output.reused ? picture : other;
    if (result.cmyk)
        convertCmyk(decoded, result.rows, result.adobeCmyk);
    for (int y = result.rows; y < decoded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(decoded.scanLine(y));
        std::fill(line, line + decoded.width(), missingRowColour);
    }
    if (!output.reused)
        picture = std::move(other);
    return result.damaged ? JpegLoadResult::Damaged : JpegLoadResult::Loaded;
}
