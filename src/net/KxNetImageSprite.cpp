#include "src/net/KxNetImageSprite.h"

#include "engine/base/FileUtils.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/graphics/TextureCache.h"
#include "src/net/GifToPng.h"
#include "src/net/KxLocalImageFile.h"

#include <cstdio>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::Image;
using engine::RefPtr;
using engine::Size;
using engine::Texture2D;

namespace {

const char kGifTempName[] = "myFennicarAvater";

bool beginsLikeGif(const std::string& bytes) {
    return bytes.size() >= 6 &&
           (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0);
}

}  // namespace

KxNetImageSprite* KxNetImageSprite::create(const char* url, const char* defaultPicture,
                                           const Size& targetSize, bool useDiskCache) {
    return engine::createAutoreleasedWith<KxNetImageSprite>([&](KxNetImageSprite* node) {
        return node->initWithUrl(url, defaultPicture, targetSize, useDiskCache);
    });
}

bool KxNetImageSprite::initWithUrl(const char* url, const char* defaultPicture, const Size& targetSize,
                                   bool useDiskCache) {
    mTargetSize = targetSize;
    if (!(defaultPicture ? initWithFile(defaultPicture) : init())) return false;
    setImageScale(getContentSize());
    if (url) loadImage(url, useDiskCache);
    return true;
}

KxNetImageSprite::~KxNetImageSprite() {
    // Only reachable with a download pending when the client was shut down and will
    // never complete it; make sure nothing could call back into this node.
    if (mRequest) mRequest->setCompletion(nullptr);
}

const std::string& KxNetImageSprite::getUrl() const {
    static const std::string none;
    return mUrl ? *mUrl : none;
}

std::string KxNetImageSprite::gifTempPath() {
    return engine::FileUtils::instance().writablePath() + kGifTempName;
}

void KxNetImageSprite::setImageScale(const Size& size) {
    if (mTargetSize.width != 0 && mTargetSize.height != 0 && size.width != 0 && size.height != 0) {
        setScaleX(mTargetSize.width / size.width);
        setScaleY(mTargetSize.height / size.height);
    } else {
        setScale(1.0f);
    }
}

void KxNetImageSprite::dropDownload() {
    if (!mRequest) return;
    HttpClient::shared().cancel(mRequest.get());
    mRequest->setCompletion(nullptr);
    mRequest.reset();
    // The download's hold on the node; deferred, since the caller may hold no other.
    autorelease();
}

void KxNetImageSprite::loadImage(const std::string& url, bool useDiskCache) {
    dropDownload();
    mUseDiskCache = useDiskCache;
    if (Texture2D* texture = engine::TextureCache::instance().getTextureForKey(url)) {
        setImageTexture(texture);
        return;
    }
    mUrl = url;
    if (url.rfind("http", 0) != 0) {
        mUrl.reset();
        return;
    }
    if (mUseDiskCache) {
        std::string bytes;
        KxLocalImageFile::getInstance()->getImageData(url, bytes);
        if (!bytes.empty()) {
            mUseDiskCache = false;  // these bytes are in the cache already
            setImageData(bytes);
            return;
        }
    }

    auto request = RefPtr<HttpRequest>::adopt(new HttpRequest());
    request->setUrl(url);
    request->setMethod(HttpRequest::Method::Get);
    request->setCompletion(
        [this](HttpClient* client, HttpResponse* response) { onRequestComplete(client, response); });
    retain();  // held until the completion has run
    mRequest = request;
    if (!HttpClient::shared().send(request.get())) {
        // No completion will come: treat it as a failed download.
        mRequest.reset();
        mUrl.reset();
        autorelease();
    }
}

void KxNetImageSprite::onRequestComplete(HttpClient*, HttpResponse* response) {
    // A download that was dropped is cancelled and never completes; anything else
    // is not this node's.
    if (!response || !mRequest || response->request() != mRequest.get()) return;
    mRequest.reset();
    if (response->succeeded()) {
        setImageData(response->body());
    } else {
        mUrl.reset();
    }
    release();  // may destroy this node: nothing may follow
}

void KxNetImageSprite::setImageTexture(Texture2D* texture) {
    if (!texture) return;
    const Size pixels(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    setSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(engine::Vec2(), pixels)));
    setImageScale(pixels);
}

void KxNetImageSprite::setImageData(const std::string& bytes) {
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithImageData(bytes.data(), bytes.size())) {
        if (!beginsLikeGif(bytes)) return;
        // The one temporary file, owner-only and replaced whole, never followed
        // through a link; the conversion rewrites it as a PNG.
        const std::string path = gifTempPath();
        if (!engine::FileUtils::writeFileAtomic(path, bytes, 0600)) {
            fputs("Cannot write gif file!", stdout);
            return;
        }
        if (gifConvertPng(path.c_str()) != 0) return;
        if (!image->initWithImageFile(path)) return;
    }

    // A picture without a URL is shown but not cached: an empty key would hand it
    // to every later node that asks for an empty URL.
    RefPtr<Texture2D> texture = mUrl ? engine::TextureCache::instance().addImage(image.get(), *mUrl)
                                     : Texture2D::createWithImage(image.get(), std::string());
    image.reset();
    if (!texture) return;
    setImageTexture(texture.get());
    if (mUseDiskCache && mUrl) KxLocalImageFile::getInstance()->addImageData(*mUrl, bytes);
}
