/*
 * Builds pictures as raw bytes, compresses them in memory with libjpeg and samples decoded images,
 * so that JPEG tests need no picture files of their own. Pixels go from quadrants or noise through
 * encodeJpeg into a string of file bytes, which withDeclaredSize can then alter. quadrantCentres
 * and closeColours serve the other end, once a decoder has made a QImage. The functions share no
 * state.
 */
#include "tests/album/JpegTestFiles.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

RawPicture quadrants(const std::vector<std::vector<unsigned char>>& colours) {
    RawPicture picture{32, 32, int(colours.front().size()), {}};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Numbered row by row: x = 20, y = 5 gives 0 * 2 + 1 = 1, the top-right. There must be
            // four entries, as long as the first, whose length set the component count.
            const auto& colour = colours[std::size_t((y / 16) * 2 + x / 16)];
            picture.bytes.insert(picture.bytes.end(), colour.begin(), colour.end());
        }
    }
    return picture;
}

RawPicture noise(int width, int height, int components) {
    RawPicture picture{width, height, components, {}};
    // A fixed seed, so every run gets the same pixels.
    std::mt19937 random(7);
    for (int i = 0; i < width * height * components; ++i)
        picture.bytes.push_back(static_cast<unsigned char>(random()));
    return picture;
}

std::string encodeJpeg(const RawPicture& picture, const JpegEncoding& encoding) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The buffer starts null, so libjpeg allocates it and it must be freed here.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = picture.components;
    switch (encoding.space) {
    case JCS_GRAYSCALE:
        info.in_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info.in_color_space = JCS_CMYK;
        break;
    default:
        info.in_color_space = JCS_RGB;
    }
    // Reads in_color_space, so it comes after the switch, and resets what the lines below set, so
    // it comes before them.
    jpeg_set_defaults(&info);
    // The file's own colour space: RGB is stored as RGB, not turned into YCbCr.
    jpeg_set_colorspace(&info, encoding.space);
    jpeg_set_quality(&info, 100, TRUE);
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    info.comp_info[0].h_samp_factor = encoding.horizontalSampling;
    info.comp_info[0].v_samp_factor = encoding.verticalSampling;
    info.restart_in_rows = encoding.restartRows;
    // Cleared after jpeg_set_colorspace, which turns the marker on for CMYK and YCCK.
    if (!encoding.adobeMarker)
        info.write_Adobe_marker = FALSE;
    if (encoding.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t(picture.width * picture.components);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<unsigned char*>(&picture.bytes[info.next_scanline * stride]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied before the buffer is freed; size is final once jpeg_finish_compress has run.
    std::string file(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}

std::string withDeclaredSize(std::string jpeg, int width, int height) {
    // The frame header: FF Cn, length (2), precision (1), height (2), width (2).
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        // C0 marks a baseline frame and C2 a progressive one. The sizes are big-endian: 1000 is
        // stored as 03 E8.
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header");
}

std::vector<QRgb> quadrantCentres(const QImage& picture) {
    // For 32 pixels these are 8 and 24, well inside 0-15 and 16-31, away from the edges that
    // compression blurs.
    const int x0 = picture.width() / 4, x1 = picture.width() * 3 / 4;
    const int y0 = picture.height() / 4, y1 = picture.height() * 3 / 4;
    return {picture.pixel(x0, y0), picture.pixel(x1, y0), picture.pixel(x0, y1),
            picture.pixel(x1, y1)};
}

bool closeColours(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
