#include "bench/Baseline.h"

#include "app/album/FitRule.h"
#include "app/album/JpegFile.h"

#include <cstdio>
#include <jpeglib.h>

void decodeBaseline(const QByteArray& jpeg, std::vector<std::uint8_t>& rgb) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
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

void decodeLimit(const std::string& path, QSize area, std::vector<std::uint8_t>& rgb) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const QSize size(int(info.image_width), int(info.image_height));
    info.scale_num = unsigned(coveringEighths(size, fitPicture(size, area).scaledSize));
    info.scale_denom = 8;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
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
