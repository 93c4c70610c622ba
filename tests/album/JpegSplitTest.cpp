#include "app/album/DecodeHelpers.h"
#include "app/album/AlbumEngine.h"
#include "app/album/JpegFile.h"
#include "tests/album/JpegTestFiles.h"
#include "tests/app/TemporaryFile.h"

#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// How the parts handed to helpers get run.
enum class Runner {
    AtOnce,      // one helper, whose job runs before the loading thread goes on
    AtOnceThree, // three, the first of which finds the others' parts free and goes on with them
    TooLate,     // three that start only once the load is over, when there is nothing left
    Threads,     // three real threads
};

const char* nameOf(Runner runner) {
    switch (runner) {
    case Runner::AtOnce:
        return "atOnce";
    case Runner::AtOnceThree:
        return "atOnceThree";
    case Runner::TooLate:
        return "tooLate";
    case Runner::Threads:
        return "threads";
    }
    return "?";
}

class TestHelpers final : public DecodeHelpers {
public:
    explicit TestHelpers(Runner runner) : runner_(runner) {
        if (runner == Runner::Threads)
            threads_ = std::make_unique<AlbumEngine>(3);
    }

    std::size_t count() const override { return runner_ == Runner::AtOnce ? 1 : 3; }

    void post(std::function<void()> job) override {
        ++posted_;
        if (runner_ == Runner::TooLate)
            late_.push_back(std::move(job));
        else if (threads_)
            threads_->post(std::move(job));
        else
            job();
    }

    // Runs the jobs held back.
    void runLateJobs() {
        for (auto& job : late_)
            job();
        late_.clear();
    }

    int posted() const { return posted_; }

private:
    Runner runner_;
    std::unique_ptr<AlbumEngine> threads_;
    std::vector<std::function<void()>> late_;
    int posted_ = 0;
};

// Over the size below which a load is never split, 1024 x 512 is still a quick test.
constexpr int width = 1024, height = 512;

std::string colourNoise(int horizontal, int vertical, int restartRows = 0) {
    return encodeJpeg(noise(width, height),
                      {JCS_YCbCr, false, true, horizontal, vertical, restartRows});
}

std::string cutAt(std::string jpeg, double share) {
    return jpeg.substr(0, std::size_t(double(jpeg.size()) * share));
}

std::string scribbledAt(std::string jpeg, double share) {
    const auto from = std::size_t(double(jpeg.size()) * share);
    for (std::size_t i = from; i < from + 64; ++i)
        jpeg[i] = char(0x13 * i);
    return jpeg;
}

struct SplitCase {
    const char* name;
    std::function<std::string()> file;
    bool split; // whether helpers are handed parts
    std::int64_t pixelLimit = jpegPixelLimit;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<SplitCase> splitCases() {
    return {
        {"chromaHalvedBothWays", [] { return colourNoise(2, 2); }, true},
        {"chromaFull", [] { return colourNoise(1, 1); }, true},
        {"chromaHalvedAcross", [] { return colourNoise(2, 1); }, true},
        {"chromaHalvedDown", [] { return colourNoise(1, 2); }, true},
        {"grey", [] { return encodeJpeg(noise(width, height, 1), {JCS_GRAYSCALE}); }, true},
        {"cmyk", [] { return encodeJpeg(noise(width, height, 4), {JCS_CMYK}); }, true},
        {"sizeOffTheBlocks",
         [] {
             return encodeJpeg(noise(1031, 517), {JCS_YCbCr, false, true, 2, 2});
         },
         true},
        {"restartEveryBlockRow", [] { return colourNoise(2, 2, 1); }, true},
        // Decoded at seven eighths: block rows of 14 output rows.
        {"scaledDown",
         [] {
             return encodeJpeg(noise(1600, 800), {JCS_YCbCr, false, true, 2, 2});
         },
         true, 1'000'000},
        {"cutInTheHelpersRows", [] { return cutAt(colourNoise(2, 2), 0.85); }, true},
        {"cutInTheLoadingThreadsRows", [] { return cutAt(colourNoise(2, 2), 0.3); }, true},
        {"cutWithRestarts", [] { return cutAt(colourNoise(2, 2, 1), 0.85); }, true},
        {"scribbledInTheHelpersRows", [] { return scribbledAt(colourNoise(2, 2), 0.8); }, true},
        {"scribbledWithRestarts", [] { return scribbledAt(colourNoise(2, 2, 1), 0.8); }, true},
        // Read whole before its first row: there is nothing to gain.
        {"progressive",
         [] {
             return encodeJpeg(noise(width, height), {JCS_YCbCr, true, true, 2, 2});
         },
         false},
        {"belowTheSizeWorthSplitting",
         [] {
             return encodeJpeg(noise(320, 240), {JCS_YCbCr, false, true, 2, 2});
         },
         false},
    };
}

class JpegSplitTest : public testing::TestWithParam<std::tuple<SplitCase, Runner>> {
protected:
    QTemporaryDir folder;
};

// Split or not, however the helpers run, and whatever the file's damage, a load gives what one
// decoder from the top gives: the same pixels, the same result, into new memory and reused.
TEST_P(JpegSplitTest, GivesWhatOneDecoderGives) {
    const auto& [c, runner] = GetParam();
    const std::string path = writeTemporaryFile(folder, "photo.jpg", c.file());
    QImage alone;
    const JpegLoadResult expected = loadJpegFile(path, alone, c.pixelLimit);
    ASSERT_NE(expected, JpegLoadResult::NotDecoded);

    TestHelpers helpers(runner);
    QImage picture;
    for (const char* into : {"new memory", "the memory of the last load"}) {
        SCOPED_TRACE(into);
        EXPECT_EQ(loadJpegFile(path, picture, c.pixelLimit, &helpers), expected);
        EXPECT_EQ(picture, alone);
        // A helper that starts only now finds nothing to do, and writes nothing.
        picture.fill(Qt::black);
        helpers.runLateJobs();
        QImage black(picture.size(), picture.format());
        black.fill(Qt::black);
        EXPECT_EQ(picture, black);
    }
    EXPECT_EQ(helpers.posted() > 0, c.split);
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegSplitTest,
                         testing::Combine(testing::ValuesIn(splitCases()),
                                          testing::Values(Runner::AtOnce, Runner::AtOnceThree,
                                                          Runner::TooLate, Runner::Threads)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    nameOf(std::get<1>(info.param));
                         });

TEST(AlbumEngineTest, RunsEveryWaitedForJobPostedBeforeItEnds) {
    std::atomic<int> done{0};
    {
        AlbumEngine helpers(2);
        EXPECT_EQ(helpers.count(), 2u);
        for (int i = 0; i < 100; ++i)
            helpers.post([&] { ++done; });
    }
    EXPECT_EQ(done, 100);
}

} // namespace
