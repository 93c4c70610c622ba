// Writes the crafted JPEG files of the hostile-content cases:
//   make_hostile_jpeg scans OUT WIDTH HEIGHT SCANS   a flat grey progressive picture whose last
//                                                    scan is repeated until the file holds SCANS
//   make_hostile_jpeg giant OUT WIDTH HEIGHT         a 16 x 16 baseline picture whose header
//                                                    declares WIDTH x HEIGHT
//   make_hostile_jpeg giant-progressive OUT WIDTH HEIGHT   the same, progressive
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes encodeGrey(int width, int height, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width), 128);
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// Offsets of every marker segment that starts a scan (FF DA), found by walking the segments
// and skipping entropy-coded data.
std::vector<std::size_t> scanStarts(const Bytes& jpeg) {
    std::vector<std::size_t> starts;
    std::size_t i = 2;
    while (i + 4 <= jpeg.size()) {
        if (jpeg[i] != 0xFF)
            throw std::runtime_error("lost in the marker segments");
        const unsigned char marker = jpeg[i + 1];
        if (marker == 0xD9)
            break;
        const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (marker != 0xDA) {
            i += 2 + length;
            continue;
        }
        starts.push_back(i);
        i += 2 + length;
        // Entropy-coded data ends at the first marker that is neither a stuffed zero nor a
        // restart.
        while (i + 1 < jpeg.size() && !(jpeg[i] == 0xFF && jpeg[i + 1] != 0x00 &&
                                        (jpeg[i + 1] < 0xD0 || jpeg[i + 1] > 0xD7)))
            ++i;
    }
    return starts;
}

Bytes repeatedScans(int width, int height, int scans) {
    Bytes jpeg = encodeGrey(width, height, true);
    const std::vector<std::size_t> starts = scanStarts(jpeg);
    if (starts.empty() || int(starts.size()) > scans)
        throw std::runtime_error("too few scans asked for");
    const std::size_t end = jpeg.size() - 2; // the closing FF D9
    const Bytes last(jpeg.begin() + std::ptrdiff_t(starts.back()),
                     jpeg.begin() + std::ptrdiff_t(end));
    Bytes out(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(end));
    for (int i = int(starts.size()); i < scans; ++i)
        out.insert(out.end(), last.begin(), last.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

Bytes giantDeclared(int width, int height, bool progressive) {
    Bytes jpeg = encodeGrey(16, 16, progressive);
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == (progressive ? 0xC2 : 0xC0)) {
            // FF C0, length (2), precision (1), height (2), width (2)
            jpeg[i + 5] = std::uint8_t(height >> 8);
            jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8);
            jpeg[i + 8] = std::uint8_t(width);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header");
}

void write(const char* path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0)
        throw std::runtime_error(std::string("cannot write ") + path);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string_view mode = argc > 1 ? argv[1] : "";
        if (mode == "scans" && argc == 6) {
            write(argv[2],
                  repeatedScans(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])));
            return 0;
        }
        if ((mode == "giant" || mode == "giant-progressive") && argc == 5) {
            write(argv[2], giantDeclared(std::atoi(argv[3]), std::atoi(argv[4]),
                                         mode == "giant-progressive"));
            return 0;
        }
        std::fprintf(stderr, "usage: make_hostile_jpeg scans OUT WIDTH HEIGHT SCANS | "
                             "giant OUT WIDTH HEIGHT | giant-progressive OUT WIDTH HEIGHT\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_hostile_jpeg: %s\n", error.what());
    }
    return 1;
}
