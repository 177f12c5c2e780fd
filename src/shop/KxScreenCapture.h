#pragma once
// Screen capture to a picture file, reported later on the main thread with
// success and the file's path. The engine's capture does the work; tests put
// their own in its place.
#include <functional>
#include <string>

using KxCaptureDone = std::function<void(bool succeeded, const std::string& path)>;
using KxCaptureFunction = std::function<void(const std::string& path, KxCaptureDone done)>;

// Captures the screen as drawn into the file at path (JPEG for ".jpg").
void kxCaptureScreen(const std::string& path, KxCaptureDone done);
// Replaces the capture (null restores the engine's).
void kxSetScreenCapture(KxCaptureFunction capture);
