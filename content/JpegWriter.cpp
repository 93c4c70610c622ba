#include "content/JpegWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace content {

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default error exit ends the process; jump back to the caller instead.
void failJpeg(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings would go to the terminal of whoever runs the writer.
void ignoreMessage(j_common_ptr) {}

// Kept apart from writeJpeg so that no object with a destructor lives across the jump.
bool compress(const RgbRows& picture, const JpegSettings& settings, std::FILE* file,
              char* message) {
    jpeg_compress_struct info;
    JpegError error;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = failJpeg;
    error.manager.output_message = ignoreMessage;
    if (setjmp(error.jump)) {
        std::memcpy(message, error.message, JMSG_LENGTH_MAX);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, settings.quality, TRUE);
    // 4:2:0 is the library's default for colour; stated so a change of default cannot alter it.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = settings.fittedTables ? TRUE : FALSE;
    if (settings.dotsPerInch > 0) {
        info.density_unit = 1;
        info.X_density = UINT16(settings.dotsPerInch);
        info.Y_density = UINT16(settings.dotsPerInch);
    }
    if (settings.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(picture.pixels + info.next_scanline * picture.bytesPerRow);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string writeJpeg(const std::string& path, const RgbRows& picture,
                      const JpegSettings& settings) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return "cannot create " + path + ": " + std::strerror(errno);
    char message[JMSG_LENGTH_MAX] = "";
    const bool written = compress(picture, settings, file, message);
    const bool closed = std::fclose(file) == 0;
    if (!written)
        return "cannot write " + path + ": " + message;
    if (!closed)
        return "cannot write " + path + ": " + std::strerror(errno);
    return {};
}

} // namespace content
