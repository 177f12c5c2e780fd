#pragma once
// A fresh temporary folder for one test, removed with everything in it.
#include <cstdlib>
#include <string>

#include "engine/base/FileUtils.h"

namespace testutil {

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/engine-data-XXXXXX";
        char* made = mkdtemp(tmpl);
        path_ = made ? made : "/tmp";
        path_ += "/";
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    std::string read(const std::string& name) const {
        return engine::FileUtils::instance().getFileData(file(name)).value_or("<unreadable>");
    }
    void write(const std::string& name, const std::string& bytes) const {
        engine::FileUtils::writeFileAtomic(file(name), bytes);
    }

private:
    std::string path_;
};

}  // namespace testutil
