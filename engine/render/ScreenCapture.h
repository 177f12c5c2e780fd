#pragma once
// Screen capture: the pixels of the frame, as drawn, written to a PNG or JPEG
// file at a full path (JPEG when the name ends in ".jpg" / ".jpeg", any case).
// The picture is taken when the frame being run (or the next one, when called
// between frames) has been drawn; the completion runs on the main thread in a
// later frame with success and the path. Without a back end that makes pixels
// (the null renderer) the completion reports failure. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GLRenderer;

using CaptureCallback = std::function<void(bool succeeded, const std::string& path)>;

void captureScreen(const std::string& path, CaptureCallback done);

// The last frame's pixels of the director's renderer (RGBA, rows from the top);
// false under a renderer that makes none.
bool readScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

// Writes RGBA pixels (rows from the top, or from the bottom when bottomUp) as PNG
// or JPEG by the name's extension, replacing the file atomically.
bool writePixels(const std::string& path, const std::uint8_t* rgba, int width, int height, bool bottomUp = false);

// The director's frame as drawn, written to the file; false without pixels.
bool writeScreen(const std::string& path);

}  // namespace engine
