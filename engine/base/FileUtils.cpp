#include "engine/base/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

FileUtils::FileUtils() {
    if (const char* env = std::getenv("TD_RESOURCE_DIR"); env && *env) {
        resourceRoot_ = withSlash(env);
    } else {
        char buf[4096];
        resourceRoot_ = withSlash(getcwd(buf, sizeof buf) ? buf : ".");
    }
}

void FileUtils::setResourceRoot(const std::string& dir) { resourceRoot_ = withSlash(dir); }

void FileUtils::addSearchPath(const std::string& dir) { searchPaths_.push_back(dir); }

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) { searchPaths_ = dirs; }

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    std::string n(name);
    if (n.front() == '/') return isFileExist(n) ? n : std::string();
    for (const auto& sp : searchPaths_) {
        std::string base = sp.empty() ? resourceRoot_
                           : sp.front() == '/' ? withSlash(sp)
                                               : resourceRoot_ + withSlash(sp);
        std::string candidate = base + n;
        if (isFileExist(candidate)) return candidate;
    }
    std::string candidate = resourceRoot_ + n;
    return isFileExist(candidate) ? candidate : std::string();
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> FileUtils::getFileData(const std::string& path) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

const std::string& FileUtils::writablePath() {
    if (writablePath_.empty()) {
        if (const char* env = std::getenv("TD_WRITABLE_DIR"); env && *env) {
            writablePath_ = withSlash(env);
        } else {
            const char* tmp = std::getenv("TMPDIR");
            writablePath_ = withSlash(std::string(tmp && *tmp ? tmp : "/tmp") + "/td-writable-" +
                                      std::to_string(::getpid()));
        }
        createDirectories(writablePath_);
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir);
    createDirectories(writablePath_);
}

bool FileUtils::createDirectories(const std::string& dir, unsigned mode) {
    if (dir.empty()) return false;
    std::string path;
    size_t pos = 0;
    while (pos <= dir.size()) {
        size_t next = dir.find('/', pos);
        if (next == std::string::npos) next = dir.size();
        path = dir.substr(0, next);
        if (!path.empty()) {
            if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
        }
        pos = next + 1;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::writeFileAtomic(const std::string& path, std::string_view bytes, unsigned mode) {
    // One fixed temporary name per target: a writer killed mid-write leaves at
    // most one stale temporary, which the next write replaces. Writers of this
    // process take turns, so two never share the temporary.
    static std::mutex writers;
    std::lock_guard<std::mutex> lock(writers);
    std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode & 0777) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace engine
