#include "src/net/KxLocalImageFile.h"

#include "engine/base/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

const char kFolder[] = "localImageFiles";
const char kIndexEnd[] = "imageIndexEnd";

// The leading decimal number of a text as atoi reads it (0 when there is none),
// saturating instead of overflowing.
long long leadingNumber(const std::string& text) { return strtoll(text.c_str(), nullptr, 10); }

}  // namespace

KxLocalImageFile* KxLocalImageFile::mImageFile = nullptr;

KxLocalImageFile* KxLocalImageFile::getInstance() {
    if (!mImageFile) {
        mImageFile = new KxLocalImageFile();
        mImageFile->initFile();
    }
    return mImageFile;
}

void KxLocalImageFile::initFile() {
    mWritablePath = engine::FileUtils::instance().writablePath();
    std::string folder = mWritablePath + kFolder;
    if (createImagePath(folder)) {
        mFolderReady = true;
        mStore.open(folder + "/localFile.db");
    } else {
        mFolderReady = false;
    }
}

bool KxLocalImageFile::createImagePath(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return true;
    // Owner only; the process file-creation mask is left alone.
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

void KxLocalImageFile::addImageData(const std::string& url, const std::string& data) {
    if (!mFolderReady) return;
    std::string endText = mStore.getItem(kIndexEnd);
    long long last = endText.empty() ? -1 : leadingNumber(endText);
    if (last == LLONG_MAX) return;  // no number left to use
    std::string name = std::string(kFolder) + "/i_" + std::to_string(last + 1) + ".im";

    FILE* file = fopen((mWritablePath + name).c_str(), "wb+");
    if (!file) {
        fputs("Cannot write image file!", stdout);
        return;
    }
    // Unbuffered, so the one write below reaches the file or reports why not.
    setvbuf(file, nullptr, _IONBF, 0);
    size_t written = data.empty() ? 0 : fwrite(data.data(), 1, data.size(), file);
    bool closed = fclose(file) == 0;
    if (written < data.size() || !closed) {
        fputs("write image file failed!", stdout);
        return;
    }
    mStore.setItem(kIndexEnd, std::to_string(last + 1));
    mStore.setItem(url, name);
}

void KxLocalImageFile::getImageData(const std::string& url, std::string& data) {
    if (!mFolderReady) return;
    std::string name = mStore.getItem(url);
    if (name.empty()) return;
    data = engine::FileUtils::instance().getFileData(mWritablePath + name).value_or(std::string());
}
