/*
 * Gives a test a clean picture environment and undoes it afterwards. The constructor makes a
 * folder, saves the search paths, sets the folder in their place and empties the texture and
 * sprite frame caches; the destructor empties the caches again and restores the paths. Paths and
 * caches belong to the whole process, so hold one PictureFolder at a time.
 */
#pragma once
// Small pictures written with libpng for tests, in a fresh folder that is put
// first on the resource search path.
#include "engine/base/FileUtils.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/graphics/TextureCache.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine::test {

class PictureFolder {
public:
    PictureFolder() {
        static int counter = 0;
        // The process id separates test runs going on side by side, and the counter separates
        // folders within one run.
        dir_ = std::filesystem::temp_directory_path() /
               ("td-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        saved_ = FileUtils::instance().searchPaths();
        FileUtils::instance().setSearchPaths({dir_.string() + "/"});
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeSpriteFrames();
    }
    ~PictureFolder() {
        // Drained first, so that autoreleased objects drop their references before the caches are
        // emptied.
        AutoreleasePool::instance().drain();
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeSpriteFrames();
        FileUtils::instance().setSearchPaths(saved_);
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A w × h PNG; pixel (x, y) (y from the top) gets alpha(x, y), colour from x and y.
    template <class Alpha>
    std::string png(const std::string& name, int w, int h, Alpha alpha) const {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are packed, four bytes a pixel: at a width of 5, pixel (2, 1) starts at
                // byte (1 * 5 + 2) * 4 = 28.
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                // Wraps at 256, so column 37 gets 259 - 256 = 3.
                p[0] = static_cast<std::uint8_t>(x * 7);
                p[1] = static_cast<std::uint8_t>(y * 5);
                p[2] = 128;
                p[3] = static_cast<std::uint8_t>(alpha(x, y));
            }
        png_image img;
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        img.width = static_cast<png_uint_32>(w);
        img.height = static_cast<png_uint_32>(h);
        img.format = PNG_FORMAT_RGBA;
        png_image_write_to_file(&img, path(name).c_str(), 0, px.data(), 0, nullptr);
        // Returning the name lets a call stand directly as the argument of a loader.
        return name;
    }
    std::string png(const std::string& name, int w, int h) const {
        return png(name, w, h, [](int, int) { return 255; });
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        FileUtils::writeFileAtomic(path(name), bytes, 0644);
        return name;
    }

private:
    std::filesystem::path dir_;
    std::vector<std::string> saved_;
};

}  // namespace engine::test
