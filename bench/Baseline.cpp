#include "bench/Baseline.h"

#include "app/album/FitRule.h"
#include "app/album/JpegFile.h"

#include <cstdio>
#include <jpeglib.h>

namespace {

// One thread of libjpeg-turbo decoding a whole JPEG into rgb: at its full size, or with area
// given, at the scale that covers the picture fitted into that area, as the program decodes it.
void decodeRows(const unsigned char* bytes, std::size_t size, const QSize* area,
                std::vector<std::uint8_t>& rgb) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (area != nullptr) {
        const QSize full(int(info.image_width), int(info.image_height));
        info.scale_num = unsigned(coveringEighths(full, fitPicture(full, *area).scaledSize));
        info.scale_denom = 8;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Left to the allocator, the rows' place would decide libjpeg-turbo's stores, and with them
    // some 6 % of a small picture's time, from one run to the next.
    const JpegRowLayout layout = jpegRowLayout(std::size_t(info.output_width) * 3);
    rgb.resize(layout.stride * info.output_height + JpegRowLayout::alignment);
    std::uint8_t* const first = layout.firstRow(rgb.data());
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = first + info.output_scanline * layout.stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

} // namespace

void decodeBaseline(const QByteArray& jpeg, std::vector<std::uint8_t>& rgb) {
    decodeRows(reinterpret_cast<const unsigned char*>(jpeg.constData()), std::size_t(jpeg.size()),
               nullptr, rgb);
}

void decodeLimit(const std::string& path, QSize area, std::vector<std::uint8_t>& rgb) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    decodeRows(bytes.data(), bytes.size(), &area, rgb);
}
