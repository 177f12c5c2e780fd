/*
 * Gives a test a folder to work in, with helpers that read, write and list files there by bare
 * name. The folder lives as long as its TempDir object, so declare that object before anything
 * that uses the files.
 */
#pragma once
// A fresh temporary folder for one test, removed with everything in it.
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"

namespace testutil {

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place, so this has to be a writable array.
        char tmpl[] = "/tmp/engine-data-XXXXXX";
        char* made = mkdtemp(tmpl);
        path_ = made ? made : "/tmp";
        path_ += "/";
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    std::string read(const std::string& name) const {
        // The fixed text stands for a failed read, which lets a test check that a file is absent.
        return engine::FileUtils::instance().getFileData(file(name)).value_or("<unreadable>");
    }
    void write(const std::string& name, const std::string& bytes) const {
        engine::FileUtils::writeFileAtomic(file(name), bytes);
    }

private:
    std::string path_;
};

}  // namespace testutil
