/*
 * Compresses a QImage to a JPEG file through libjpeg's C interface. writeJpeg prepares the pixels
 * and owns the file handle, while encode does the library work. A libjpeg failure travels from
 * onError by longjmp back into encode, which returns false with the message, and writeJpeg turns
 * that into its error text.
 */
#include "jpeg_writer.h"

#include <QFile>
#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace {

struct ErrorManager {
    // Must stay the first member: onError receives a pointer to it and casts that to the whole
    // struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default error exit ends the process; jump back to the caller instead.
void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings would go to stderr; a generator run should stay quiet.
void onMessage(j_common_ptr) {}

// Kept free of C++ objects with destructors: longjmp would skip them.
bool encode(std::FILE* out, const unsigned char* pixels, int width, int height, int stride,
            int quality, char* message) {
    jpeg_compress_struct info;
    ErrorManager err;
    // Zeroed so that the destroy call in the error branch finds null pointers if
    // jpeg_create_compress itself fails.
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.output_message = onMessage;
    // Has to come before the first call that can fail, since onError jumps to this point.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::strncpy(message, err.message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the colour space set above, and resets the sampling factors, so those must follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // 4:2:0 is the library default for colour; stated so a change of default cannot alter it.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    info.comp_info[1].h_samp_factor = 1;
    info.comp_info[1].v_samp_factor = 1;
    info.comp_info[2].h_samp_factor = 1;
    info.comp_info[2].v_samp_factor = 1;
    info.density_unit = 1;
    info.X_density = 72;
    info.Y_density = 72;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Steps by stride, not width * 3, because QImage pads rows to 4 bytes: 5 pixels take 15
        // bytes but the stride is 16.
        JSAMPROW row =
            const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QString writeJpeg(const QImage& image, const QString& path, int quality) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (out == nullptr) {
        return QStringLiteral("cannot create %1").arg(path);
    }
    char message[JMSG_LENGTH_MAX] = {};
    const bool encoded = encode(out, rgb.constBits(), rgb.width(), rgb.height(),
                                static_cast<int>(rgb.bytesPerLine()), quality, message);
    // Closed on both paths, before any return; buffered data may fail to reach the disk only here.
    const bool closed = std::fclose(out) == 0;
    if (!encoded) {
        return QStringLiteral("cannot encode %1: %2").arg(path, QString::fromLocal8Bit(message));
    }
    if (!closed) {
        return QStringLiteral("cannot write %1").arg(path);
    }
    return {};
}
