// Feeds arbitrary bytes to the GIF to PNG converter. A conversion that reports
// success must leave a PNG that libpng reads back completely. The converter's
// diagnostics go to /dev/null (the stderr stream is swapped for the call only,
// so sanitizer reports, which write to the descriptor, still show).
#include "src/net/GifToPng.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string gPath;
FILE* gQuiet = nullptr;

void checkPng(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        fprintf(stderr, "converted file is not a PNG: %s\n", image.message);
        abort();
    }
    image.format = PNG_FORMAT_RGBA;
    size_t size = PNG_IMAGE_SIZE(image);
    void* pixels = malloc(size);
    if (!pixels || !png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
        fprintf(stderr, "converted PNG does not decode: %s\n", image.message);
        abort();
    }
    free(pixels);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(dir) + "/fuzz-gif-XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) abort();
    close(fd);
    gPath = tmpl;
    gQuiet = fopen("/dev/null", "w");
    if (!gQuiet) abort();
    atexit([] { unlink(gPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = fopen(gPath.c_str(), "wb");
    if (!f) abort();
    if (size) fwrite(data, 1, size, f);
    fclose(f);
    gifConvertResetInterlace();
    FILE* loud = stderr;
    stderr = gQuiet;
    const int result = gifConvertPng(gPath.c_str());
    stderr = loud;
    if (result == 0) checkPng(gPath.c_str());
    return 0;
}
