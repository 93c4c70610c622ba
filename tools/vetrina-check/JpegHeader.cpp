/*
 * Finds the JPEG data in a file and takes its colour space, size and orientation from the header,
 * without decoding the picture. readJpegHeader searches the bytes for the start of the data and
 * hands the rest to readHeader, where libjpeg parses the header and keeps the APP1 blocks. Those
 * blocks are then searched for an orientation, first as EXIF and, while the answer is still 1, as
 * XMP. A libjpeg error jumps back into readHeader and comes out as an empty result.
 */
#include "tools/vetrina-check/JpegHeader.h"

#include "content/JpegErrors.h"
#include "content/RegularFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <string_view>
#include <vector>

namespace {

JpegColourSpace colourSpaceOf(J_COLOR_SPACE space) {
    switch (space) {
    case JCS_GRAYSCALE:
        return JpegColourSpace::Grey;
    case JCS_YCbCr:
        return JpegColourSpace::YCbCr;
    case JCS_RGB:
        return JpegColourSpace::Rgb;
    case JCS_CMYK:
        return JpegColourSpace::Cmyk;
    case JCS_YCCK:
        return JpegColourSpace::Ycck;
    default:
        return JpegColourSpace::Other;
    }
}

// The orientation tag (0112) of IFD0 in an APP1 "Exif" block, or 1 when it has none.
int exifOrientation(const unsigned char* data, std::size_t size) {
    constexpr std::size_t exifHeader = 6; // "Exif" and two zero bytes
    // The length is tested first, so memcmp does not read past a short block. The 8 further bytes
    // are the TIFF header, with the byte order and the offset read below.
    if (size < exifHeader + 8 || std::memcmp(data, "Exif\0\0", exifHeader) != 0)
        return 1;
    const unsigned char* tiff = data + exifHeader;
    const std::size_t length = size - exifHeader;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    const auto read16 = [&](std::size_t at) -> unsigned {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
    };
    const auto read32 = [&](std::size_t at) -> std::uint32_t {
        return little ? std::uint32_t(read16(at)) | std::uint32_t(read16(at + 2)) << 16
                      : std::uint32_t(read16(at)) << 16 | std::uint32_t(read16(at + 2));
    };
    const std::uint32_t ifd = read32(4);
    // length is at least 8 here, so the subtraction cannot wrap, and an accepted offset leaves two
    // bytes for the entry count.
    if (ifd > length - 2)
        return 1;
    const unsigned entries = read16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + 12 * std::size_t(i);
        // A count larger than the block can hold ends the search here. With ifd at 8, entry 0
        // covers bytes 10 to 21 and entry 1 bytes 22 to 33.
        if (entry + 12 > length)
            break;
        constexpr unsigned orientationTag = 0x0112;
        constexpr unsigned shortType = 3;
        // A short value fills the first two of the four value bytes in either byte order. It is
        // returned as stored; orientationOf gives no turn for a value outside 2 to 8.
        if (read16(entry) == orientationTag && read16(entry + 2) == shortType)
            return int(read16(entry + 8));
    }
    return 1;
}

// The tiff:Orientation of an APP1 XMP block, as an attribute or an element; 1 when it has none.
int xmpOrientation(const unsigned char* data, std::size_t size) {
    constexpr std::string_view xmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!text.starts_with(xmpHeader))
        return 1;
    const std::size_t name = text.find("tiff:Orientation");
    if (name == std::string_view::npos)
        return 1;
    // The name has 16 characters: in tiff:Orientation="6" the digit is at name + 18, in the
    // element form at name + 17. The limit below keeps a digit from further on in the text from
    // being taken.
    const std::size_t digit = text.find_first_of("12345678", name + 16);
    if (digit == std::string_view::npos || digit > name + 20)
        return 1;
    return text[digit] - '0';
}

// Runs libjpeg's header read. No object with a destructor may live in this function: an error
// jumps back into it past the end of any such object's scope.
bool readHeader(const unsigned char* data, std::size_t size, JpegHeader* header) {
    jpeg_decompress_struct info{};
    content::JpegErrors errors;
    // Set before jpeg_create_decompress, which can already report an error.
    info.err = content::quietJpegErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Must come before jpeg_read_header, which skips APP1 blocks it was not asked to save.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    header->colourSpace = colourSpaceOf(info.jpeg_color_space);
    header->width = int(info.image_width);
    header->height = int(info.image_height);
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            header->orientation = exifOrientation(marker->data, marker->data_length);
            if (header->orientation != 1)
                break;
        }
    }
    // Some editors write the note only in XMP; viewers turn the picture by it all the same.
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker && header->orientation == 1;
         marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            header->orientation = xmpOrientation(marker->data, marker->data_length);
            header->orientationInXmp = header->orientation != 1;
        }
    }
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::optional<JpegHeader> readJpegHeader(const std::string& path) {
    // As far as the program would read it: a file that never ends is no picture.
    const std::string read =
        content::RegularFile(path, content::readCeiling::kPicture).readAll().value_or("");
    const std::vector<unsigned char> bytes(read.begin(), read.end());
    constexpr unsigned char start[] = {0xFF, 0xD8, 0xFF};
    // Bytes before the JPEG data are skipped. An empty or unreadable file has no match and ends
    // below.
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(start), std::end(start));
    if (at == bytes.end())
        return std::nullopt;
    JpegHeader header;
    const std::size_t offset = std::size_t(at - bytes.begin());
    if (!readHeader(bytes.data() + offset, bytes.size() - offset, &header))
        return std::nullopt;
    return header;
}

const char* colourSpaceName(JpegColourSpace space) {
    switch (space) {
    case JpegColourSpace::Grey:
        return "grey";
    case JpegColourSpace::YCbCr:
        return "colour (YCbCr)";
    case JpegColourSpace::Rgb:
        return "colour (RGB)";
    case JpegColourSpace::Cmyk:
        return "CMYK";
    case JpegColourSpace::Ycck:
        return "CMYK (YCCK)";
    case JpegColourSpace::Other:
        break;
    }
    return "an unusual colour space";
}
