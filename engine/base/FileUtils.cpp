/*
 * Resolves resource names against search folders, reads whole files, keeps a writable folder that
 * is chosen on first use, and replaces files atomically. An atomic write clears dead temporaries,
 * makes and locks its own, fills and syncs it, renames it over the target and then syncs the
 * folder. The file lock is what lets the clean-up tell a live writer from a dead one. The
 * singleton's paths have no mutex, so calls that change them must not overlap with other uses.
 */
#include "engine/base/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <atomic>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// An empty string turns into "/", the root of the file system, which is why fullPathForFilename
// tests for an empty search path first.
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
    // A variable that is set but empty counts as unset. It is read once, when the singleton is
    // made.
    if (const char* env = std::getenv("TD_RESOURCE_DIR"); env && *env) {
        resourceRoot_ = withSlash(env);
    } else {
        char buf[4096];
        // getcwd fails if the folder is gone or its path doesn't fit; the root is then "./" and
        // follows later changes of the working folder.
        resourceRoot_ = withSlash(getcwd(buf, sizeof buf) ? buf : ".");
    }
}

void FileUtils::setResourceRoot(const std::string& dir) { resourceRoot_ = withSlash(dir); }

void FileUtils::addSearchPath(const std::string& dir) { searchPaths_.push_back(dir); }

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) { searchPaths_ = dirs; }

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    std::string n(name);
    // An absolute name skips the search folders, so a missing one gives an empty string at once.
    if (n.front() == '/') return isFileExist(n) ? n : std::string();
    for (const auto& sp : searchPaths_) {
        // With root "/app/" and name "a.png", the search path "img" gives "/app/img/a.png",
        // "/data" gives "/data/a.png" and an empty one gives "/app/a.png".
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
    // stat follows symbolic links, so a link to a regular file counts, while a folder or device
    // does not.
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
    // Checked on the open descriptor, so the test and the reads concern the same file. Opening a
    // folder for reading succeeds, and this is where it is turned away.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // The size is just a hint. The loop reads until end of file, so a file that grows or reports
    // size 0 is still read to its end.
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

namespace {

// nftw stops at the first non-zero result, so one failed removal ends the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Registered after the singleton was built, so it runs before the singleton's destructor and
// madeFolder_ is still usable.
void removeMadeFolderAtExit() { FileUtils::instance().removeMadeWritableFolder(); }

}  // namespace

const std::string& FileUtils::writablePath() {
    if (writablePath_.empty()) {
        if (const char* env = std::getenv("TD_WRITABLE_DIR"); env && *env) {
            writablePath_ = withSlash(env);
            createDirectories(writablePath_);
        } else {
            // A fresh folder of this process's own (mkdtemp makes it 0700), gone at
            // exit: handlers registered now run after the destructors of objects
            // made later, the user-defaults store's last flush among them.
            const char* tmp = std::getenv("TMPDIR");
            std::string made = tmp && *tmp ? tmp : "/tmp";
            while (made.size() > 1 && made.back() == '/') made.pop_back();
            // Trailing slashes were stripped above, so "/tmp//" gives "/tmp/td-writable-..."; a
            // bare "/" keeps its slash and must not get a second one.
            made += made == "/" ? "td-writable-XXXXXX" : "/td-writable-XXXXXX";
            // mkdtemp replaces the X's inside the string itself. madeFolder_ is set on success
            // alone, so removal never touches a folder made by someone else.
            if (::mkdtemp(made.data())) {
                madeFolder_ = made;
                madeBy_ = ::getpid();
                static const bool registered = std::atexit(removeMadeFolderAtExit) == 0;
                (void)registered;
            }
            writablePath_ = withSlash(made);
        }
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // A fresh folder made earlier stays recorded in madeFolder_ and is still removed at exit.
    writablePath_ = withSlash(dir);
    createDirectories(writablePath_);
}

void FileUtils::removeMadeWritableFolder() {
    // A forked child leaves its parent's folder alone.
    if (madeFolder_.empty() || madeBy_ != ::getpid()) return;
    ::nftw(madeFolder_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    // Clearing the name makes a second call, such as the exit handler after an explicit one, do
    // nothing.
    madeFolder_.clear();
}

// Tries mkdir on each longer prefix: "a/b/" gives "a", "a/b" and "a/b/". The empty prefix before a
// leading slash is skipped.
bool FileUtils::createDirectories(const std::string& dir, unsigned mode) {
    if (dir.empty()) return false;
    std::string path;
    size_t pos = 0;
    while (pos <= dir.size()) {
        size_t next = dir.find('/', pos);
        if (next == std::string::npos) next = dir.size();
        path = dir.substr(0, next);
        if (!path.empty()) {
            // EEXIST is also reported when a plain file has the name, so the stat at the end
            // decides.
            if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
        }
        pos = next + 1;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Removes the temporaries of `path` that no live writer holds: a writer keeps its
// temporary locked until it is renamed or removed, so one that can be locked
// was left by a writer that was killed.
void removeDeadTemporaries(const std::string& path) {
    size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = base + ".tmp";
    DIR* dir = ::opendir(folderOf(path).c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // For the target "save" this accepts "save.tmp" and "save.tmp.12.0" but leaves "save.tmpl"
        // alone.
        if (name.size() != prefix.size() && name[prefix.size()] != '.') continue;
        // O_NONBLOCK keeps the open from hanging on a pipe of that name, and O_NOFOLLOW refuses a
        // symbolic link.
        int fd = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // Between the open and the lock the name may have passed to another file. Equal inode and
        // device show that the name still means the locked file.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::fstatat(::dirfd(dir), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Makes and locks a temporary beside `path` that no other writer uses.
int createTemporary(const std::string& path, unsigned mode, std::string& tmp) {
    static std::atomic<unsigned long> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates processes and the counter separates threads and successive
        // writes within one.
        tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Another writer's clean-up may have taken it before the lock: then it is
        // gone from the folder, and a new one is made.
        struct stat held {}, named {};
        // This lock waits, since a clean-up may hold it for a moment.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    return -1;
}

}  // namespace

bool FileUtils::writeFileAtomic(const std::string& path, std::string_view bytes, unsigned mode) {
    removeDeadTemporaries(path);
    std::string tmp;
    int fd = createTemporary(path, mode, tmp);
    if (fd < 0) return false;
    // The creation mask may have removed bits at open; fchmod sets the requested mode exactly.
    bool ok = ::fchmod(fd, mode & 0777) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // A write may take fewer bytes than asked: if 6 of 10 go out, the next round starts at
        // byte 6.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (ok) ok = ::fsync(fd) == 0;
    // Renamed (or removed) while still locked, so no clean-up takes it meanwhile.
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    if (::close(fd) != 0) ok = false;
    if (!ok) return false;
    // Make the rename itself durable.
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the folder doesn't change the result, as the new file is already in
    // place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace engine
