#pragma once
// A picture node for remote pictures (avatars): it shows a default picture, then
// the picture of a URL, taken from the texture cache when it was shown before in
// this run, else from the picture disk cache, else downloaded. Bytes that do not
// decode but begin like a GIF are converted to PNG first. Whatever its size, the
// picture is stretched to the node's target size.
//
//   auto* head = KxNetImageSprite::create(user.avatarUrl.c_str(), "headDefault.png",
//                                         engine::Size(164, 164), true);
//   parent->addChild(head);
//
// While a download is pending the node holds a reference on itself, so it may be
// removed from the screen and released meanwhile; the completion then runs on the
// living node and drops that reference. A download belongs to the URL it was
// started for: loading another URL drops it, so its picture is never shown or
// cached for a different URL. Failures are silent: the shown picture stays.
// Main thread only.
#include "engine/http/HttpClient.h"
#include "engine/nodes/Sprite.h"

#include <optional>
#include <string>

class KxNetImageSprite : public engine::Sprite {
public:
    // url and defaultPicture may be null. Without a default picture the node starts
    // empty. Null when the default picture cannot be loaded. Autoreleased.
    static KxNetImageSprite* create(const char* url, const char* defaultPicture,
                                    const engine::Size& targetSize, bool useDiskCache);

    // The steps of create after construction (for subclasses made through
    // engine::createAutoreleasedWith).
    bool initWithUrl(const char* url, const char* defaultPicture, const engine::Size& targetSize,
                     bool useDiskCache);

    // Scales the node so that a picture of the given size fills the target size
    // (x and y separately); scale 1 when a side of either is 0.
    void setImageScale(const engine::Size& size);
    // Shows the picture of the URL (texture cache, disk cache when asked, download).
    // A URL that does not begin with "http" loads nothing and leaves the picture shown.
    void loadImage(const std::string& url, bool useDiskCache);
    // Shows the whole texture at the target size.
    void setImageTexture(engine::Texture2D* texture);
    // Decodes picture bytes (a GIF through a PNG conversion), caches the texture
    // under the node's URL and shows it; stores the bytes in the disk cache when
    // asked. Undecodable bytes change nothing.
    void setImageData(const std::string& bytes);
    // Completion of the download (main thread).
    void onRequestComplete(engine::HttpClient* client, engine::HttpResponse* response);

    // The URL being shown; none after a failed download or a non-http URL.
    bool hasUrl() const { return mUrl.has_value(); }
    const std::string& getUrl() const;
    const engine::Size& getTargetSize() const { return mTargetSize; }
    bool isUsingDiskCache() const { return mUseDiskCache; }
    bool isDownloadPending() const { return mRequest.get() != nullptr; }

    // Full path of the one temporary file that GIF pictures are converted in.
    static std::string gifTempPath();

    KxNetImageSprite() = default;
    ~KxNetImageSprite() override;

private:
    // Drops a pending download: its completion never runs and its hold on the node
    // ends with the current frame.
    void dropDownload();

    std::optional<std::string> mUrl;
    engine::Size mTargetSize;
    bool mUseDiskCache = false;
    engine::RefPtr<engine::HttpRequest> mRequest;  // the pending download
};
