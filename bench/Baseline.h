#pragma once

#include <QByteArray>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

// The yardstick of every JPEG figure: the shortest plain libjpeg loop, decoding the bytes to RGB
// into a buffer the caller keeps from run to run, its rows laid out as the program lays out a
// picture's.
void decodeBaseline(const QByteArray& jpeg, std::vector<std::uint8_t>& rgb);

// The limit for what a view of the area shows: one thread of libjpeg-turbo opening, reading and
// closing the file and decoding it at the scale that covers the picture's drawn size, into a
// buffer the caller keeps (or a new one each time, for a first use).
void decodeLimit(const std::string& path, QSize area, std::vector<std::uint8_t>& rgb);
