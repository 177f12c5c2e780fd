/*
 * Keeps pictures as numbered files and finds them through a key-value index that also holds the
 * last number used. Adding writes and syncs the file first, then commits the entry and the new
 * number together. Setup relies on that order: a file numbered above the committed end has no
 * entry and can be deleted.
 */
#include "src/net/KxLocalImageFile.h"

#include "engine/base/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

const char kFolder[] = "localImageFiles";
// Shares the key space of the URLs, so no picture may be stored under this text.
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
        // The store must be open before the clean-up, which compares file names with the index end
        // kept in it.
        removeUnnamedFiles();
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
    long long last = indexEnd();
    if (last == LLONG_MAX) return;  // no number left to use
    // An end of 7 gives "localImageFiles/i_8.im"; an empty index gives -1 and so "i_0.im". A URL
    // added again also gets a new number.
    const std::string next = std::to_string(last + 1);
    const std::string name = std::string(kFolder) + "/i_" + next + ".im";
    const std::string path = mWritablePath + name;

    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        fputs("Cannot write image file!", stdout);
        return;
    }
    bool ok = true;
    // A write may take only part of the bytes, so the loop resumes at done; empty data skips it
    // and leaves an empty file.
    for (std::size_t done = 0; ok && done < data.size();) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // On disk before any entry names it.
    ok = ok && fsync(fd) == 0;
    // close stands first so that the descriptor is closed even when an earlier step failed.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        fputs("write image file failed!", stdout);
        unlink(path.c_str());
        return;
    }
    // The index end and the entry together, or neither.
    if (!mStore.setItems({{kIndexEnd, next}, {url, name}})) unlink(path.c_str());
}

long long KxLocalImageFile::indexEnd() const {
    std::string endText = mStore.getItem(kIndexEnd);
    return endText.empty() ? -1 : leadingNumber(endText);
}

void KxLocalImageFile::removeUnnamedFiles() {
    // Numbers above the index end were never committed: no entry names them.
    if (!mStore.isOpen()) return;
    const long long last = indexEnd();
    DIR* dir = opendir((mWritablePath + kFolder).c_str());
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        // Six characters is the shortest match: "i_", one digit and ".im".
        if (n.size() < 6 || n.compare(0, 2, "i_") != 0 || n.compare(n.size() - 3, 3, ".im") != 0) continue;
        // For "i_12.im", 7 characters long, this takes 2 from offset 2: "12".
        const std::string digits = n.substr(2, n.size() - 5);
        // Up to 18 digits fit a long long, so stoll cannot throw; longer numbers are left alone.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 18) continue;
        // The file numbered exactly last is committed and stays.
        if (std::stoll(digits) > last) unlinkat(dirfd(dir), n.c_str(), 0);
    }
    closedir(dir);
}

void KxLocalImageFile::getImageData(const std::string& url, std::string& data) {
    if (!mFolderReady) return;
    std::string name = mStore.getItem(url);
    if (name.empty()) return;
    // The index holds names relative to the writable folder, so its path is put in front on each
    // read.
    data = engine::FileUtils::instance().getFileData(mWritablePath + name).value_or(std::string());
}
