// The bitmap loader over any bytes: it returns a picture or throws one of its two errors.
#include "app/BitmapFile.h"
#include "tests/fuzz/FuzzTarget.h"

#include <QtGlobal>
#include <cstdlib>

namespace {

// The image reader warns about every broken file; millions of them say nothing new.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto previous = qInstallMessageHandler(quiet);
    (void)previous;
    try {
        const QImage picture =
            decodeBitmapBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (size == 0 ? !picture.isNull() : picture.isNull())
            std::abort();
        // Reading the corners proves the picture's memory is whole.
        if (!picture.isNull())
            (void)(picture.pixel(0, 0) ^ picture.pixel(picture.width() - 1, picture.height() - 1));
    } catch (const StreamReadError&) {
    } catch (const InvalidGraphicError&) {
    }
    return 0;
}
