/*
 * Explains why a file with a .jpg name was refused, from its first 64 KiB. refusedPictureFormat
 * compares the opening bytes with the signatures of other picture formats, and data that does
 * start as JPEG goes on to jpegFrame, which looks for a lossless or non-8-bit frame. An empty
 * string means that neither gave an explanation, as also happens when the file cannot be opened.
 */
#include "tools/vetrina-check/PictureFormat.h"

#include <cstring>
#include <fstream>
#include <string_view>

namespace check {

namespace {

// The precision and kind of the first frame of JPEG data, read from its SOF marker.
std::string jpegFrame(std::string_view bytes) {
    // Starts past the two-byte start marker, which the caller has already matched.
    for (std::size_t at = 2; at + 9 < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            return {};
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        const std::size_t length = std::size_t(static_cast<unsigned char>(bytes[at + 2])) << 8 |
                                   static_cast<unsigned char>(bytes[at + 3]);
        // C4, C8 and CC lie in the range of the frame markers but do not start a frame: C4 holds
        // Huffman tables, for instance.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const int precision = static_cast<unsigned char>(bytes[at + 4]);
            const bool lossless =
                marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF;
            if (lossless)
                return "a lossless JPEG, which the program cannot show: save it as an ordinary "
                       "JPEG";
            if (precision != 8)
                return "a " + std::to_string(precision) +
                       "-bit JPEG, which the program cannot show: save it as an ordinary 8-bit "
                       "JPEG";
            return {};
        }
        // The length counts its own two bytes but not the two of the marker: a block at 2 with
        // length 16 is followed by one at 20. The step is at least 2, so the loop ends.
        at += 2 + length;
    }
    return {};
}

} // namespace

std::string refusedPictureFormat(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(64 * 1024, '\0');
    file.read(bytes.data(), std::streamsize(bytes.size()));
    // A short file leaves the rest of the buffer as zeros; cutting it to what was read keeps them
    // out of the comparisons.
    bytes.resize(std::size_t(file.gcount()));
    const std::string_view data = bytes;
    const auto at = [&](std::size_t offset, std::string_view magic) {
        return data.size() >= offset + magic.size() && data.substr(offset, magic.size()) == magic;
    };
    if (at(0, "\x89PNG"))
        return "PNG data under a .jpg name";
    if (at(0, "GIF8"))
        return "GIF data under a .jpg name";
    if (at(0, "BM"))
        return "Windows bitmap data under a .jpg name";
    // These signatures contain a zero byte, so their length is given explicitly.
    if (at(0, std::string_view("II*\0", 4)) || at(0, std::string_view("MM\0*", 4)))
        return "TIFF data under a .jpg name";
    // Bytes 4 to 7 hold the file's own size and are skipped.
    if (at(0, "RIFF") && at(8, "WEBP"))
        return "WebP data under a .jpg name";
    if (at(4, "ftyp")) {
        for (const char* brand : {"heic", "heix", "hevc", "hevx", "mif1", "msf1"})
            if (at(8, brand))
                return "HEIC, a phone's picture format, under a .jpg name";
        if (at(8, "avif"))
            return "AVIF data under a .jpg name";
    }
    if (at(0, "\xFF\xD8"))
        return jpegFrame(data);
    return {};
}

} // namespace check
