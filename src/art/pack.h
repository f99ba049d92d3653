#pragma once
// The layout of the baked picture pack: a header, one record per picture in catalog order, then the rows of
// every picture exactly as a pixmap holds them, each picture starting on a 64-byte boundary.

#include <cstdint>

namespace velora::art::pack {

constexpr char magic[8] = {'V', 'E', 'L', 'A', 'R', 'T', '0', '1'};

struct Header {
    char magic[8];
    std::uint32_t count;
    std::uint32_t reserved;
};

struct Record {
    char name[24]; // zero-padded
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerLine;
    std::uint32_t format; // a QImage::Format
    std::uint64_t offset; // from the start of the pack
};

constexpr std::uint64_t alignment = 64;

} // namespace velora::art::pack
