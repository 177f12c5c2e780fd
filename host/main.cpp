// The headless phone: runs the system as a phone would, without a screen.
#include "engine/base/Log.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::stoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: headless_phone [--frames N]\n");
            return 0;
        }
    }
    engine::log("headless phone: %d frames", frames);
    return 0;
}
