#pragma once
// Files: ordered resource search folders, full-path resolution, whole-file
// reads, the writable folder and a few crash-safe write helpers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // Folder that relative search paths are resolved against (default: $TD_RESOURCE_DIR,
    // else the working folder). Always ends in '/'.
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return resourceRoot_; }

    // Search folders, tried in the order added; a relative one is taken below the
    // resource root. The resource root itself is always tried last.
    void addSearchPath(const std::string& dir);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // An absolute path that exists is returned as is; otherwise the first search
    // folder holding the file wins. Empty when the file is found nowhere.
    std::string fullPathForFilename(std::string_view name) const;

    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // Whole-file read of a full path; nullopt when it cannot be read.
    std::optional<std::string> getFileData(const std::string& path) const;

    // The process's writable folder, ending in '/'. Default: $TD_WRITABLE_DIR (made
    // 0700 when missing, kept), else a fresh folder "td-writable-XXXXXX" that this
    // process makes with mode 0700 under $TMPDIR (else /tmp) on first use and
    // removes, with everything in it, at exit.
    const std::string& writablePath();
    void setWritablePath(const std::string& dir);
    // Removes the fresh folder this process made now (for ends that skip exit
    // handlers, after the last write). Nothing else is ever removed.
    void removeMadeWritableFolder();

    // Makes the folder and missing parents with the given mode (the file-creation
    // mask is never changed). True when it exists as a folder afterwards.
    static bool createDirectories(const std::string& dir, unsigned mode = 0700);
    // Writes the bytes to a temporary of this writer's own beside the target
    // ("<path>.tmp.<pid>.<n>", locked while in use), flushes them to disk and
    // renames it over the target, so the file is always either the old or a new
    // one whole, however many processes write it. False on any failure, in which
    // case no temporary is left behind; temporaries that killed writers left are
    // removed by the next write of the same target.
    static bool writeFileAtomic(const std::string& path, std::string_view bytes, unsigned mode = 0600);
    static bool removeFile(const std::string& path);

private:
    FileUtils();
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string madeFolder_;  // the fresh folder this process made, until removed
    int madeBy_ = 0;          // the process that made it
};

}  // namespace engine
