#pragma once
// GIF to PNG conversion for avatar pictures: the engine's decoder does not read
// GIF, so a downloaded GIF is rewritten in place as a PNG of its last image.
#include <cstddef>

// Reads the GIF file at path and writes, in the same file, the PNG of its last
// image. Returns 0 on success; 1 when the file cannot be read as a GIF, holds no
// image, its PNG cannot be written, or memory runs out. On 1 the file may still
// hold the GIF or the PNG of an earlier image. Diagnostics go to stderr.
// Main thread only: one conversion at a time.
int gifConvertPng(const char* path);

// The interlace method of every PNG written in a run follows the first image
// converted. Tests only: forget that choice, as in a new run.
void gifConvertResetInterlace();

// Memory a single conversion may hold for pixels and extension data; a GIF that
// needs more is refused as out of memory.
constexpr std::size_t kGifConvertMemoryLimit = std::size_t(1) << 28;

// Tests only: changes that limit (0 restores the default).
void gifConvertSetMemoryLimit(std::size_t bytes);

// Tests only: off decodes every value through the code tables, one at a time,
// instead of copying strings that already stand in the pixels (the result is
// the same; on is the default).
void gifConvertSetRunDecoding(bool on);
