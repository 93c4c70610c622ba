#pragma once

#include <optional>
#include <string>

// How a JPEG file stores its colours.
enum class JpegColourSpace { Grey, YCbCr, Rgb, Cmyk, Ycck, Other };

// What a JPEG file's header says beyond the picture itself.
struct JpegHeader {
    JpegColourSpace colourSpace = JpegColourSpace::Other;
    int orientation = 1;           // the EXIF orientation tag; 1, upright, when there is none
    bool orientationInXmp = false; // the orientation came from an XMP block, no EXIF one
    int width = 0;                 // as the frame header declares it
    int height = 0;
};

// Reads the header of the JPEG data that starts at the first FF D8 FF of the file; nothing when
// there is none or the header cannot be read. Never prints.
std::optional<JpegHeader> readJpegHeader(const std::string& path);

// The colour space in plain words: "grey", "colour (YCbCr)", ...
const char* colourSpaceName(JpegColourSpace space);
