/*
 * Writes generated pictures through content::writeJpeg into a temporary folder and judges the
 * files from outside. One parameterised test takes its settings from SettingsCase rows, fills a
 * picture with pattern(), and compares what readHeader() finds in the file with the row. Two
 * further tests compare file sizes and check the error text. An empty string from writeJpeg means
 * success, so it is asserted before the file is looked at.
 */
#include "content/JpegWriter.h"

#include "tests/content/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <vector>

namespace {

// What a JPEG file says of itself.
struct Header {
    // These defaults come back when the file does not open, and they fail the test: width 0 is not
    // 61, and unit -1 is in no row.
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = true;
    int lumaSampling = 0; // horizontal x 10 + vertical
    int densityUnit = -1;
    int xDensity = 0;
};

// The header of a file this writer made; libjpeg's own error exit is fine for such a file.
Header readHeader(const std::string& path) {
    Header header;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return header;
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before the create call, which can already report errors
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    header = {int(info.image_width),
              int(info.image_height),
              info.num_components,
              bool(info.progressive_mode),
              info.comp_info[0].h_samp_factor * 10 + info.comp_info[0].v_samp_factor,
              info.density_unit,
              info.X_density};
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return header;
}

// A picture of detail enough that fitted tables make a difference.
std::vector<std::uint8_t> pattern(int width, int height) {
    std::vector<std::uint8_t> pixels;
    // Rows have no padding, so the stride is width x 3. Values above 255 wrap: at x 60, y 42 the
    // sums 462, 2520 and 126 become the bytes 206, 216 and 126.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (const int value : {x * 7 + y, x * y, y * 3})
                pixels.push_back(std::uint8_t(value));
    return pixels;
}

struct SettingsCase {
    const char* name;
    content::JpegSettings settings;
    int densityUnit;
    int xDensity;
    bool progressive = false;
};

class JpegWriterTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(JpegWriterTest, WritesA420FileWithTheResolutionAndScansAsked) {
    const TempFolder folder;
    const std::string path = (folder.path() / "picture.jpg").string();
    // Neither side is a multiple of 16, so the last 4:2:0 blocks are only partly filled; the
    // header must still give 61 x 43, not 64 x 48.
    const std::vector<std::uint8_t> pixels = pattern(61, 43);
    ASSERT_EQ(content::writeJpeg(path, {pixels.data(), 61, 43, 61 * 3}, GetParam().settings), "");
    const Header header = readHeader(path);
    EXPECT_EQ(header.width, 61);
    EXPECT_EQ(header.height, 43);
    EXPECT_EQ(header.components, 3);
    EXPECT_EQ(header.progressive, GetParam().progressive);
    EXPECT_EQ(header.lumaSampling, 22);
    EXPECT_EQ(header.densityUnit, GetParam().densityUnit);
    EXPECT_EQ(header.xDensity, GetParam().xDensity);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, JpegWriterTest,
    testing::Values(SettingsCase{"NoResolution", {90, true}, 0, 1},
                    SettingsCase{"DotsPerInch", {85, false, 72}, 1, 72},
                    SettingsCase{"Progressive", {92, false, 0, true}, 0, 1, true}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST(JpegWriterFileTest, FittedTablesMakeASmallerFile) {
    const TempFolder folder;
    const std::vector<std::uint8_t> pixels = pattern(160, 120);
    const content::RgbRows rows{pixels.data(), 160, 120, 160 * 3};
    const std::string plain = (folder.path() / "plain.jpg").string();
    const std::string fitted = (folder.path() / "fitted.jpg").string();
    ASSERT_EQ(content::writeJpeg(plain, rows, {90, false}), "");
    ASSERT_EQ(content::writeJpeg(fitted, rows, {90, true}), "");
    EXPECT_LT(std::filesystem::file_size(fitted), std::filesystem::file_size(plain));
}

TEST(JpegWriterFileTest, AFileThatCannotBeCreatedIsNamed) {
    const TempFolder folder;
    const std::string path = (folder.path() / "missing" / "picture.jpg").string();
    const std::uint8_t pixel[3] = {1, 2, 3};
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(content::writeJpeg(path, {pixel, 1, 1, 3}, {90}).rfind("cannot create " + path, 0),
              0u);
}

} // namespace
