// The bitmap loader over any bytes: it returns a whole opaque picture or throws one of its two
// errors.
#include "app/BitmapFile.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>

namespace {

// Small enough that pictures declared large but held by a few RLE codes do not slow the search;
// the limit's own check is the same at any size.
constexpr std::int64_t fuzzPixelLimit = 4'000'000;

} // namespace

// AddressSanitizer fills new memory with 0xBE, but only its first 4 KB unless told otherwise: a
// pixel the reader left unwritten then shows as one that is not opaque.
extern "C" const char* __asan_default_options() {
    return "max_malloc_fill_size=67108864";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const QImage picture = decodeBitmapBytes(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
            fuzzPixelLimit);
        if (size == 0 ? !picture.isNull() : picture.isNull())
            std::abort();
        if (picture.isNull())
            return 0;
        if (picture.format() != QImage::Format_RGB32 ||
            std::int64_t(picture.width()) * picture.height() > fuzzPixelLimit)
            std::abort();
        // Every pixel written and opaque.
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(row[x]) != 255)
                    std::abort();
            }
        }
    } catch (const content::StreamReadError&) {
    } catch (const content::InvalidGraphicError&) {
    }
    return 0;
}
