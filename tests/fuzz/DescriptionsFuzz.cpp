// The descriptions splitter over any bytes: every byte before the first NUL that is not a line
// break lands in exactly one line, in order, and no line holds a break.
#include "content/Descriptions.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const content::DescriptionList lines = content::splitDescriptionLines(bytes);

    std::string expected;
    for (const char c : bytes.substr(0, bytes.find('\0'))) {
        if (c != '\r' && c != '\n')
            expected.push_back(c);
    }
    std::string joined;
    for (const std::string& line : lines) {
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            std::abort();
        joined += line;
    }
    if (joined != expected || lines.size() > size)
        std::abort();
    return 0;
}
