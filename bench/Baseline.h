#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// The yardstick of every JPEG figure: the shortest plain libjpeg loop, decoding the bytes to RGB
// into a buffer the caller keeps from run to run, its rows laid out as the program lays out a
// picture's.
void decodeBaseline(const QByteArray& jpeg, std::vector<std::uint8_t>& rgb);
