#include "bench/Baseline.h"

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
