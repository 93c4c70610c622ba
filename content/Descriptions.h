#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace content {

// Description lines in file order; line k describes the k-th photo of the catalogue.
using DescriptionList = std::vector<std::string>;

// Splits 8-bit text into lines at CR, LF or CR LF; a NUL byte ends the text.
DescriptionList splitDescriptionLines(std::string_view bytes);

// Replaces list with the lines of the file at path; throws FileOpenError and leaves list as it
// was when the file cannot be opened or read.
void readDescriptions(const std::string& path, DescriptionList& list);

} // namespace content
