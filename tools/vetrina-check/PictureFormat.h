#pragma once

#include <string>

namespace check {

// What a picture file that the program's JPEG load refused holds, in words for the report:
// "PNG data under a .jpg name", "a 12-bit JPEG, which the program cannot show: save it as an
// ordinary 8-bit JPEG"; empty when the content says nothing known.
std::string refusedPictureFormat(const std::string& path);

} // namespace check
