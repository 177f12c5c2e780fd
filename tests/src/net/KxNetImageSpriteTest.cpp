/*
 * Drives the network picture sprite against a local HTTP server, with the real texture cache and
 * disk cache behind it. A load asks the texture cache first, then the disk if allowed, and only
 * then downloads; a downloaded picture that decodes goes into the texture cache and, if allowed,
 * onto the disk. Completions are delivered in a Director frame, so tests call settle before they
 * look at the result. The disk cache lives for the whole run, so served URLs get fresh paths,
 * while the Director and the texture cache are reset around each test.
 */
#include "src/net/KxNetImageSprite.h"

#include "src/net/KxLocalImageFile.h"
#include "tests/src/net/GifBuilder.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestHttpServer.h"

#include "engine/base/FileUtils.h"
#include "engine/base/MainThread.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::Director;
using engine::HttpClient;
using engine::Image;
using engine::RefPtr;
using engine::Size;
using engine::Texture2D;
using engine::TextureCache;
using testsupport::Reply;
using testsupport::TestHttpServer;
using namespace std::chrono_literals;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The PNG bytes of a w × h picture of one colour.
std::string pngBytes(int w, int h, Rgba colour) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), colour.begin(), colour.end());
    RefPtr<Image> image(Image::createWithRgba(px.data(), w, h));
    return image->encodePng();
}

// Rows are packed with four bytes a pixel, so pixel (10, 10) of a picture 100 wide starts at (10 *
// 100 + 10) * 4 = 4040. The coordinates are not checked against the size.
Rgba pixelOf(Texture2D* texture, int x, int y) {
    const auto& data = texture->getImage()->getData();
    const std::size_t at = (static_cast<std::size_t>(y) * texture->getPixelsWide() + x) * 4;
    return {data[at], data[at + 1], data[at + 2], data[at + 3]};
}

std::string text(const giftest::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Stored bytes of a URL in the process's disk cache ("<none>" when not indexed).
std::string diskBytes(const std::string& url) {
    // getImageData leaves the string alone for an unknown URL, so the marker tells a miss from a
    // picture stored with no bytes.
    std::string data = "<none>";
    KxLocalImageFile::getInstance()->getImageData(url, data);
    return data;
}

// Counts pictures only, as the index database has another extension. A second store of the same
// URL takes a new file, so an unwanted write shows up here even if the bytes are equal.
std::size_t cachedFileCount() {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::FileUtils::instance().writablePath() +
                                                                 "localImageFiles"))
        if (entry.path().extension() == ".im") ++n;
    return n;
}

const Rgba kDefaultColour{90, 90, 90, 255};
// This side is the divisor in the expected scales of the default picture: a target 200 wide gives
// 200 / 64 = 3.125.
constexpr int kDefaultSide = 64;

// One writable folder (the disk cache is a process-wide single instance) and one
// resource folder with "headDefault.png" for the whole run, plus a CA for HTTPS.
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/td-avatar-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/writable");
        std::filesystem::create_directories(root + "/res");
        // The disk cache builds its folder under this path when its single instance is set up, so
        // the path has to be in place before a test first uses the cache.
        engine::FileUtils::instance().setWritablePath(root + "/writable");
        engine::FileUtils::instance().setSearchPaths({root + "/res/"});
        std::ofstream(root + "/res/headDefault.png", std::ios::binary)
            << pngBytes(kDefaultSide, kDefaultSide, kDefaultColour);
        std::string error;
        ASSERT_TRUE(testsupport::writeTestCertificates(root + "/certs", &certs, &error)) << error;
        engine::MainThread::instance().adoptCurrentThread();
        engine::HttpSettings settings;
        // The HTTPS test's server uses a certificate from this run's own CA, which the client
        // would otherwise have no reason to accept.
        settings.caBundlePath = certs.caCertPath;
        HttpClient::shared().setSettings(settings);
    }
    void TearDown() override {
        // The client goes first, so no transfer is left that could complete into the Director or
        // the texture cache while they are cleared. The folder goes last.
        HttpClient::destroyShared();
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
        std::filesystem::remove_all(root);
    }
    static inline std::string root;
    static inline testsupport::TestCertificates certs;
};

// Initialising this constant registers the environment before main starts the tests. GoogleTest
// takes ownership of the object and deletes it, so nothing here may.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// A node that reports its destruction.
class TrackedSprite : public KxNetImageSprite {
public:
    // Writes through the pointer without a check, so the flag has to outlive the node. The tests
    // declare it before the RefPtr that holds the node.
    ~TrackedSprite() override { *destroyed_ = true; }
    static TrackedSprite* create(bool* destroyed, const char* url, const Size& target, bool useDiskCache) {
        return engine::createAutoreleasedWith<TrackedSprite>([&](TrackedSprite* node) {
            // Set before initWithUrl, because the destructor needs the pointer even if
            // initialising fails and the node is thrown away.
            node->destroyed_ = destroyed;
            return node->initWithUrl(url, "headDefault.png", target, useDiskCache);
        });
    }

private:
    bool* destroyed_ = nullptr;
};

class KxNetImageSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
        ASSERT_TRUE(server_.start());
        // The texture of the default picture is keyed by its full path, whereas downloaded
        // pictures are keyed by URL. Comparing keys therefore tells which one a node shows.
        defaultKey_ = engine::FileUtils::instance().fullPathForFilename("headDefault.png");
    }
    void TearDown() override {
        // Checked before the clean-up below, because a transfer still running would reach into the
        // next test and keep its node alive.
        EXPECT_EQ(HttpClient::shared().pendingCount(), 0u) << "a download outlived its test";
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
    }

    // A path no earlier test used: the disk cache lives for the whole run and
    // loopback ports are reused.
    std::string uniquePath(const std::string& name) {
        // Static, because GoogleTest builds a new fixture object for each test and a plain member
        // would start again at the same number.
        static int counter = 0;
        return "/t" + std::to_string(++counter) + "/" + name;
    }
    // Routes a fresh path to the bytes and returns its URL.
    std::string serve(const std::string& name, const std::string& bytes, int status = 200) {
        const std::string path = uniquePath(name);
        server_.route(path, testsupport::reply(status, bytes));
        return server_.url(path);
    }

    // Lets every transfer finish and steps the frame that delivers the completions.
    void settle() {
        // A failed ASSERT returns from settle only, so after a timeout the calling test still runs
        // on to its own checks.
        ASSERT_TRUE(HttpClient::shared().waitUntilIdle(10s));
        Director::instance().step();
    }

    // The two axes are scaled apart: a target of 128 × 32 over the 64 × 64 default picture gives
    // 2.0 and 0.5.
    void expectDefaultPicture(const KxNetImageSprite* node, const Size& target) {
        ASSERT_NE(node->getTexture(), nullptr);
        EXPECT_EQ(node->getTexture()->getKey(), defaultKey_);
        EXPECT_FLOAT_EQ(node->getScaleX(), target.width / kDefaultSide);
        EXPECT_FLOAT_EQ(node->getScaleY(), target.height / kDefaultSide);
    }

    TestHttpServer server_;
    std::string defaultKey_;
};

TEST_F(KxNetImageSpriteTest, DownloadShowsPictureAtTargetSizeAndFillsBothCaches) {
    const std::string png = pngBytes(100, 50, {255, 0, 0, 255});
    const std::string url = serve("a.png", png);
    RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(url.c_str(), "headDefault.png", Size(200, 200), true));
    ASSERT_TRUE(node);
    // The default picture has to be there at once, before any frame is stepped; the download
    // replaces it later.
    expectDefaultPicture(node.get(), Size(200, 200));
    EXPECT_TRUE(node->isDownloadPending());
    EXPECT_EQ(node->getUrl(), url);

    settle();
    EXPECT_FALSE(node->isDownloadPending());
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture(), TextureCache::instance().getTextureForKey(url));
    EXPECT_EQ(node->getTexture()->getPixelsWide(), 100);
    EXPECT_EQ(node->getTexture()->getPixelsHigh(), 50);
    EXPECT_EQ(node->getTextureRect().size, Size(100, 50));
    // The scale is worked out again for the new picture: 200 / 100 = 2 across and 200 / 50 = 4
    // down.
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4.0f);
    EXPECT_EQ(pixelOf(node->getTexture(), 10, 10), (Rgba{255, 0, 0, 255}));
    // The disk holds the bytes exactly as the server sent them, not an encoding made from the
    // decoded picture.
    EXPECT_EQ(diskBytes(url), png);

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(KxNetImageSpriteTest, HttpsPictureDownloads) {
    TestHttpServer secure(Environment::certs.loopback);
    ASSERT_TRUE(secure.start());
    const std::string path = uniquePath("s.png");
    secure.route(path, testsupport::reply(200, pngBytes(8, 8, {0, 0, 255, 255})));
    RefPtr<KxNetImageSprite> node(
        KxNetImageSprite::create(secure.url(path).c_str(), "headDefault.png", Size(52, 52), true));
    settle();
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture()->getKey(), secure.url(path));
    // The picture is 8 wide, so 52 / 8 = 6.5. The default picture would give 52 / 64 instead.
    EXPECT_FLOAT_EQ(node->getScaleX(), 6.5f);
}

TEST_F(KxNetImageSpriteTest, TextureCacheComesFirstWithoutDiskOrNetworkAndKeepsTheUrl) {
    const std::string url = serve("t.png", pngBytes(20, 20, {0, 255, 0, 255}));
    // The disk holds another picture for the URL; the texture cache must win.
    KxLocalImageFile::getInstance()->addImageData(url, pngBytes(30, 30, {0, 0, 255, 255}));
    // Server, disk and texture cache each hold a picture of another size, so the scale shows which
    // one was used. This one gives 80 / 40 = 2 and 80 / 10 = 8; the 30 × 30 one on disk would give
    // the same value on both axes.
    const std::string memory = pngBytes(40, 10, {9, 9, 9, 255});
    Texture2D* cached = TextureCache::instance().addImageData(memory.data(), memory.size(), url);
    ASSERT_NE(cached, nullptr);
    // Counted after the picture was put on disk above, so any further file comes from the node.
    const std::size_t files = cachedFileCount();

    // Made without a URL, loaded later (as the video-connecting panel does).
    RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(nullptr, "headDefault.png", Size(80, 80), true));
    EXPECT_FALSE(node->hasUrl());
    node->loadImage(url, true);
    EXPECT_EQ(node->getTexture(), cached);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 8.0f);
    EXPECT_FALSE(node->hasUrl()) << "a texture-cache hit leaves the URL as it was";
    EXPECT_FALSE(node->isDownloadPending());
    settle();
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_EQ(cachedFileCount(), files);
}

TEST_F(KxNetImageSpriteTest, DiskCacheComesBeforeDownloadAndIsNotWrittenAgain) {
    const std::string disk = pngBytes(30, 60, {0, 0, 255, 255});
    const std::string url = serve("d.png", pngBytes(20, 20, {0, 255, 0, 255}));
    // The disk copy is blue and 30 × 60, the served one green and 20 × 20, so colour and scale
    // both show where the picture came from.
    KxLocalImageFile::getInstance()->addImageData(url, disk);
    const std::size_t files = cachedFileCount();

    RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(url.c_str(), "headDefault.png", Size(60, 60), true));
    EXPECT_FALSE(node->isDownloadPending());
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture()->getKey(), url);
    EXPECT_EQ(pixelOf(node->getTexture(), 0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    // The node was created with the disk cache on, but a disk hit turns the flag off. The bytes
    // just read are then not stored a second time under a new number.
    EXPECT_FALSE(node->isUsingDiskCache());
    settle();
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_EQ(cachedFileCount(), files);

    // A later node of the same URL takes the texture the first one cached.
    RefPtr<KxNetImageSprite> again(KxNetImageSprite::create(url.c_str(), nullptr, Size(30, 30), true));
    EXPECT_EQ(again->getTexture(), node->getTexture());
    // The target height is 30 and the cached picture is 60 high, so 30 / 60 = 0.5.
    EXPECT_FLOAT_EQ(again->getScaleY(), 0.5f);
}

TEST_F(KxNetImageSpriteTest, WithoutDiskCacheTheDiskIsNeitherReadNorWritten) {
    const std::string url = serve("n.png", pngBytes(20, 20, {0, 255, 0, 255}));
    // A blue picture waits on the disk under the same URL, so a read that should not happen would
    // show blue instead of the served green.
    KxLocalImageFile::getInstance()->addImageData(url, pngBytes(30, 30, {0, 0, 255, 255}));
    const std::size_t files = cachedFileCount();
    RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(url.c_str(), "headDefault.png", Size(20, 20), false));
    EXPECT_TRUE(node->isDownloadPending());
    settle();
    EXPECT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(pixelOf(node->getTexture(), 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(cachedFileCount(), files);
}

TEST_F(KxNetImageSpriteTest, ScaleIsTargetOverPictureOrOneWhenASizeIsZero) {
    // A zero in either size sets both axes to 1, even the axis whose own numbers are usable: {200,
    // 0} over {100, 50} gives 1 across and not 2. Otherwise each axis is target over picture, as
    // in 52 / 104 = 0.5 and 52 / 26 = 2.
    struct Case {
        Size target, picture;
        float sx, sy;
    } cases[] = {
        {{200, 200}, {100, 50}, 2.0f, 4.0f},   {{164, 164}, {164, 164}, 1.0f, 1.0f},
        {{52, 52}, {104, 26}, 0.5f, 2.0f},     {{0, 0}, {100, 50}, 1.0f, 1.0f},
        {{200, 0}, {100, 50}, 1.0f, 1.0f},     {{200, 200}, {0, 50}, 1.0f, 1.0f},
        {{200, 200}, {100, 0}, 1.0f, 1.0f},    {{200, 200}, {0, 0}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.width << "x" << c.target.height << " over "
                                        << c.picture.width << "x" << c.picture.height);
        RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(nullptr, nullptr, c.target, true));
        // Starts from a scale that no case expects, so a result of 1 proves that setImageScale
        // wrote it and did not just return early.
        node->setScale(3.0f);
        node->setImageScale(c.picture);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.sy);
    }

    // Through create: the default picture is stretched; an empty node keeps scale 1.
    RefPtr<KxNetImageSprite> stretched(KxNetImageSprite::create(nullptr, "headDefault.png", Size(32, 128), true));
    // 32 / 64 = 0.5 across and 128 / 64 = 2 down.
    EXPECT_FLOAT_EQ(stretched->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(stretched->getScaleY(), 2.0f);
    RefPtr<KxNetImageSprite> unsized(KxNetImageSprite::create(nullptr, "headDefault.png", Size(0, 0), true));
    EXPECT_FLOAT_EQ(unsized->getScaleX(), 1.0f);
    RefPtr<KxNetImageSprite> empty(KxNetImageSprite::create(nullptr, nullptr, Size(100, 100), true));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_FLOAT_EQ(empty->getScaleX(), 1.0f);
    // A default picture that is named but cannot be found makes create fail, whereas a null name,
    // as just above, gives a valid empty node.
    EXPECT_EQ(KxNetImageSprite::create(nullptr, "noSuchPicture.png", Size(10, 10), true), nullptr);
}

TEST_F(KxNetImageSpriteTest, GifIsConvertedToPngOfItsLastFrameAndStoredAsGif) {
    const std::vector<giftest::Rgb> map = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};
    // The first frame fills the 8 × 8 screen with colour 0, red. The second is 6 × 4 at (2, 2) in
    // colour 2, blue, which needs 6 * 4 = 24 pixel values.
    const giftest::Bytes gif = giftest::GifBuilder("89a")
                                   .screen(8, 8, map)
                                   .graphicControl(1, false, 10)
                                   .image(giftest::ImageSpec().sized(8, 8).with(giftest::Bytes(64, 0)).code(2))
                                   .graphicControl(1, false, 10)
                                   .image(giftest::ImageSpec().at(2, 2).sized(6, 4).with(giftest::Bytes(24, 2)).code(2))
                                   .trailer()
                                   .bytes();
    const std::string url = serve("g.gif", text(gif));
    RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(url.c_str(), "headDefault.png", Size(60, 60), true));
    settle();
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture()->getKey(), url);
    // The last frame is taken alone at its own size and not drawn onto the 8 × 8 screen. The scale
    // follows from that: 60 / 6 = 10 and 60 / 4 = 15.
    EXPECT_EQ(node->getTexture()->getPixelsWide(), 6);
    EXPECT_EQ(node->getTexture()->getPixelsHigh(), 4);
    EXPECT_EQ(pixelOf(node->getTexture(), 5, 3), (Rgba{0, 0, 200, 255}));
    EXPECT_FLOAT_EQ(node->getScaleX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 15.0f);
    EXPECT_EQ(diskBytes(url), text(gif)) << "the disk keeps the GIF as received";

    // The temporary file: in the writable folder, owner only, now a PNG.
    struct stat st;
    // lstat does not follow a link, so a link at this path would fail the regular file check even
    // if it pointed to one.
    ASSERT_EQ(lstat(KxNetImageSprite::gifTempPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(KxNetImageSprite::gifTempPath()).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);

    // From the disk in a later run (texture cache empty): converted again.
    TextureCache::instance().removeAllTextures();
    RefPtr<KxNetImageSprite> later(KxNetImageSprite::create(url.c_str(), "headDefault.png", Size(6, 4), true));
    // No settle is needed here, since a picture found on the disk is decoded and shown within
    // create.
    ASSERT_NE(later->getTexture(), nullptr);
    EXPECT_EQ(later->getTexture()->getPixelsWide(), 6);
    // Still the one request of the first node, so the second picture was made from the GIF on the
    // disk.
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(KxNetImageSpriteTest, GifTemporaryFileReplacesALinkInsteadOfFollowingIt) {
    const std::string victim = Environment::root + "/victim.txt";
    std::ofstream(victim) << "keep me";
    const std::string temp = KxNetImageSprite::gifTempPath();
    // Creating the link fails if the path is taken, and an earlier GIF test may have left its file
    // there. remove does not mind if there is none.
    std::filesystem::remove(temp);
    std::filesystem::create_symlink(victim, temp);

    const giftest::Bytes gif = giftest::GifBuilder("87a")
                                   .screen(2, 2, {{0, 0, 0}, {255, 255, 255}})
                                   .image(giftest::ImageSpec().sized(2, 2).with({0, 1, 1, 0}).code(2))
                                   .trailer()
                                   .bytes();
    const std::string url = serve("l.gif", text(gif));
    RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(url.c_str(), "headDefault.png", Size(4, 4), true));
    settle();
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture()->getKey(), url);
    // The pixels are 0, 1 in the first row and 1, 0 in the second, so (1, 0) has colour 1, white.
    EXPECT_EQ(pixelOf(node->getTexture(), 1, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(readFile(victim), "keep me");
    struct stat st;
    // The target of the link kept its text, and the path now names a regular file, so the link
    // itself was replaced and not written through.
    ASSERT_EQ(lstat(temp.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(KxNetImageSpriteTest, FailedLoadsKeepTheDefaultPictureAndCacheNothing) {
    const std::string png = pngBytes(10, 10, {1, 2, 3, 255});
    // The same small picture as in the link test, but with no trailer, so it counts as broken
    // although its pixel data is complete.
    const giftest::Bytes noTrailer = giftest::GifBuilder("89a")
                                         .screen(2, 2, {{0, 0, 0}, {255, 255, 255}})
                                         .image(giftest::ImageSpec().sized(2, 2).with({0, 1, 1, 0}).code(2))
                                         .bytes();
    testsupport::RefusingPort refusing;
    const std::string dropPath = uniquePath("drop.png");
    Reply dropped = testsupport::reply(200, png);
    dropped.behaviour = Reply::Behaviour::DropMidBody;
    server_.route(dropPath, dropped);
    // requested says whether server_ sees the request; the refused one goes to another port and so
    // does not count. keepsUrl separates two kinds of failure: a failed transfer or an unsuitable
    // URL clears the node's URL, while a 200 reply that cannot be decoded leaves it set.
    struct Case {
        std::string name;
        std::string url;
        bool requested;
        bool keepsUrl;
    } cases[] = {
        {"404 with a picture body", serve("404.png", png, 404), true, false},
        {"500", serve("500.png", png, 500), true, false},
        {"connection dropped mid-body", server_.url(dropPath), true, false},
        {"refused connection", refusing.url(uniquePath("r.png")), false, false},
        {"not a picture", serve("x.png", "hello, not a picture"), true, true},
        {"GIF signature then garbage", serve("bad.gif", "GIF89a\x01\x02garbage"), true, true},
        {"GIF without trailer", serve("nt.gif", text(noTrailer)), true, true},
        {"empty body", serve("e.png", ""), true, true},
        {"empty URL", "", false, false},
        {"not http", "ftp://127.0.0.1/a.png", false, false},
        {"upper-case scheme", "HTTP://127.0.0.1/a.png", false, false},
        {"resource name", "headDefault", false, false},
    };
    // The server's list grows over the whole loop, so the expected number is a running total and
    // not one per case.
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(c.url.c_str(), "headDefault.png", Size(128, 32), true));
        settle();
        // The first round delivers the failure. If that had started another download, the second
        // round would let it reach the server and be counted.
        settle();
        expectDefaultPicture(node.get(), Size(128, 32));
        EXPECT_EQ(node->hasUrl(), c.keepsUrl);
        EXPECT_FALSE(node->isDownloadPending());
        EXPECT_EQ(TextureCache::instance().getTextureForKey(c.url), nullptr);
        EXPECT_EQ(diskBytes(c.url), "<none>");
        if (c.requested) ++requests;
        EXPECT_EQ(server_.requests().size(), requests) << "nothing is retried";
    }
}

TEST_F(KxNetImageSpriteTest, NodeReleasedWhileDownloadPendingLivesUntilCompletion) {
    const std::string png = pngBytes(16, 16, {0, 128, 255, 255});
    const std::string path = uniquePath("held.png");
    Reply held = testsupport::reply(200, png);
    held.behaviour = Reply::Behaviour::Hold;
    server_.route(path, held);

    engine::Scene* scene = engine::Scene::create();
    Director::instance().runWithScene(scene);
    Director::instance().step();
    bool destroyed = false;
    TrackedSprite* node = TrackedSprite::create(&destroyed, server_.url(path).c_str(), Size(32, 32), true);
    scene->addChild(node);
    // Waits until the server holds the request, so the node is certainly removed in the middle of
    // a download.
    ASSERT_TRUE(server_.waitForWaiting(1));

    // The screen drops it: removed with cleanup, its last outside reference gone.
    node->removeFromParent();
    // Stepping frames drains the autorelease pool, so afterwards the pending download has the only
    // reference left.
    for (int i = 0; i < 5; ++i) Director::instance().step();
    ASSERT_FALSE(destroyed) << "the pending download keeps the node alive";
    // The raw pointer is still valid here only because the download holds the node. After the
    // completion it must not be used, so the checks below go through the flag and the caches.
    EXPECT_TRUE(node->isDownloadPending());

    server_.releaseHeld();
    settle();
    EXPECT_TRUE(destroyed) << "the completion released the node";
    Texture2D* texture = TextureCache::instance().getTextureForKey(server_.url(path));
    ASSERT_NE(texture, nullptr) << "the completion ran on the living node";
    EXPECT_EQ(texture->getPixelsWide(), 16);
    EXPECT_EQ(diskBytes(server_.url(path)), png);
}

TEST_F(KxNetImageSpriteTest, FailedDownloadOfAReleasedNodeStillReleasesIt) {
    const std::string path = uniquePath("held404.png");
    Reply held = testsupport::reply(404, "gone");
    held.behaviour = Reply::Behaviour::Hold;
    server_.route(path, held);
    bool destroyed = false;
    // The result is dropped on purpose: only the autorelease pool and the download refer to the
    // node, and the pool lets go in the next step.
    TrackedSprite::create(&destroyed, server_.url(path).c_str(), Size(32, 32), true);
    ASSERT_TRUE(server_.waitForWaiting(1));
    Director::instance().step();  // drains the autorelease pool
    ASSERT_FALSE(destroyed);
    server_.releaseHeld();
    settle();
    // The reference taken for the download has to be given back on the failure path too, or the
    // node would leak with each failed picture.
    EXPECT_TRUE(destroyed);
}

// A download keeps the URL it was started for.
TEST_F(KxNetImageSpriteTest, UrlChangedWhileDownloadPending) {
    // The three pictures differ in size and colour, so a late first reply that got through would
    // be seen on the node.
    const std::string first = pngBytes(10, 10, {255, 0, 0, 255});
    const std::string second = pngBytes(20, 40, {0, 255, 0, 255});
    const std::string cached = pngBytes(8, 8, {0, 0, 255, 255});
    enum class Next { Download, NotHttp, TextureCache };
    for (Next next : {Next::Download, Next::NotHttp, Next::TextureCache}) {
        SCOPED_TRACE(static_cast<int>(next));
        const std::string heldPath = uniquePath("first.png");
        Reply held = testsupport::reply(200, first);
        held.behaviour = Reply::Behaviour::Hold;
        server_.route(heldPath, held);
        const std::string firstUrl = server_.url(heldPath);
        const std::string secondUrl = serve("second.png", second);
        const std::string cachedUrl = serve("cached.png", cached);
        TextureCache::instance().addImageData(cached.data(), cached.size(), cachedUrl);

        bool destroyed = false;
        RefPtr<TrackedSprite> node(TrackedSprite::create(&destroyed, firstUrl.c_str(), Size(40, 40), true));
        // The first request has to be held at the server before the URL changes; otherwise it
        // might finish early and there would be nothing to drop.
        ASSERT_TRUE(server_.waitForWaiting(1));
        switch (next) {
            case Next::Download: node->loadImage(secondUrl, true); break;
            case Next::NotHttp: node->loadImage("", true); break;
            // A hit in the texture cache starts no transfer of its own, yet it still has to end
            // the one that is pending.
            case Next::TextureCache: node->loadImage(cachedUrl, true); break;
        }
        // The server still holds the first reply here, so the client can only become idle if
        // loadImage really dropped that transfer. Ignoring its result later would not be enough:
        // settle would time out.
        settle();
        server_.releaseHeld();
        // Settles again once the held reply is let go, so that a late answer would have its chance
        // to change the node or fill the caches before the checks.
        settle();
        for (int i = 0; i < 3; ++i) Director::instance().step();

        EXPECT_FALSE(node->isDownloadPending());
        EXPECT_EQ(TextureCache::instance().getTextureForKey(firstUrl), nullptr);
        EXPECT_EQ(diskBytes(firstUrl), "<none>");
        ASSERT_NE(node->getTexture(), nullptr);
        switch (next) {
            case Next::Download:
                EXPECT_EQ(node->getTexture()->getKey(), secondUrl);
                EXPECT_EQ(pixelOf(node->getTexture(), 0, 0), (Rgba{0, 255, 0, 255}));
                // The second picture is 20 × 40, so the height gives 40 / 40 = 1; the first, 10 ×
                // 10, would give 4.
                EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
                EXPECT_EQ(diskBytes(secondUrl), second);
                EXPECT_EQ(node->getUrl(), secondUrl);
                break;
            case Next::NotHttp:
                expectDefaultPicture(node.get(), Size(40, 40));
                EXPECT_FALSE(node->hasUrl());
                break;
            case Next::TextureCache:
                EXPECT_EQ(node->getTexture()->getKey(), cachedUrl);
                // The cached picture is 8 wide, so 40 / 8 = 5.
                EXPECT_FLOAT_EQ(node->getScaleX(), 5.0f);
                // This picture was put into the texture cache only, and showing it from there does
                // not write it to the disk.
                EXPECT_EQ(diskBytes(cachedUrl), "<none>");
                break;
        }
        // Gives up the test's own reference; if the dropped download still held one, the node
        // would survive the next frame.
        node.reset();
        Director::instance().step();
        EXPECT_TRUE(destroyed) << "the dropped download let go of the node";
        TextureCache::instance().removeAllTextures();
    }
}

TEST_F(KxNetImageSpriteTest, PictureWithoutUrlIsShownButNotCachedUnderAnEmptyKey) {
    RefPtr<KxNetImageSprite> node(KxNetImageSprite::create(nullptr, "headDefault.png", Size(10, 10), true));
    node->setImageData(pngBytes(5, 5, {7, 7, 7, 255}));
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture()->getPixelsWide(), 5);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    // Stored under an empty key, this picture would be found by the next node created with an
    // empty URL, which would show it instead of the default picture.
    EXPECT_EQ(TextureCache::instance().getTextureForKey(""), nullptr);

    // So an empty avatar URL still shows the default picture.
    RefPtr<KxNetImageSprite> other(KxNetImageSprite::create("", "headDefault.png", Size(64, 64), true));
    expectDefaultPicture(other.get(), Size(64, 64));
}

}  // namespace
