#pragma once
// Disk cache of downloaded pictures: one numbered file per picture in the folder
// "localImageFiles" of the writable folder, and a URL-to-file index in the
// key-value store "localFile.db" inside it. A picture is synced to disk before
// its entry and the index end are committed together; files numbered above the
// index end (left by a process killed between the two) are removed by the next
// initFile. Otherwise files are only ever added. Main thread only.
#include "engine/data/KeyValueStore.h"

#include <string>

class KxLocalImageFile {
public:
    // The process-wide cache, made and set up on first use.
    static KxLocalImageFile* getInstance();

    // A cache of its own (tests); call initFile before use.
    KxLocalImageFile() = default;

    // Makes the cache folder (mode 0700) and opens the index. A folder that cannot
    // be made disables the cache.
    void initFile();
    // True when something (a folder or any other entry) exists at path afterwards.
    bool createImagePath(const std::string& path);
    // Stores the bytes (any bytes, zeros included) for the URL under a new number.
    void addImageData(const std::string& url, const std::string& data);
    // Replaces data with the stored bytes of the URL; leaves it as it was when the
    // URL is not indexed, and empties it when the indexed file cannot be read.
    void getImageData(const std::string& url, std::string& data);

private:
    static KxLocalImageFile* mImageFile;

    // The last number used (-1: none yet).
    long long indexEnd() const;
    void removeUnnamedFiles();

    bool mFolderReady = false;
    std::string mWritablePath;
    engine::KeyValueStore mStore;
};
