// The placeholder resource generator, run on a small code folder: every resource
// the code names comes out readable by the engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/data/PropertyList.h"
#include "engine/graphics/Image.h"
#include "engine/nodes/Armature.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own source tree and output folder, made in SetUp() and deleted in TearDown();
// the generator itself runs only when a test calls generate().
class PlaceholderResourcesTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("td-placeholders-" + std::to_string(::getpid()));
    // Must stay declared after root, because members are initialised in order of declaration.
    fs::path src = root / "src", out = root / "out";
    void SetUp() override {
        // Clears what an aborted run with the same process id may have left behind.
        fs::remove_all(root);
        fs::create_directories(src / "screens");
        // The stream is local, so the file is flushed and closed before generate() reads it.
        std::ofstream code(src / "screens" / "Sample.cpp");
        // Each line names a resource in a different way: plain literals, a literal with a size, a
        // numbered pattern, a localised picture, an armature and its movement, a sound, and text
        // keys in a call and in an array.
        code << "auto* bg = Sprite::create(\"menu_bg.png\");\n"
                "auto* box = Sprite::create(\"ts_bg.png\");\n"
                "auto* sized = kxSprite(\"cardFrame.png\", engine::Size(300, 90));\n"
                "auto* b = Sprite::create(\"okBtn.png\");\n"
                "auto f = format(\"spark_%02d.png\", i);\n"
                "auto t = KxLocalize::locPictureFile(\"title_m\");\n"
                "ArmatureDataManager::instance().addArmatureFileInfo(\"SKARN_TEST.ExportJson\");\n"
                "arm->getAnimation()->play(\"chuxian\");\n"
                "play(\"tap.mp3\");\n"
                "label->setString(KxLocalize::locString(\"loginFailedTip\"));\n"
                "const char* const kSampleKeys[] = {\"pet01Name\", \"skill0\"};\n";
    }
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        fs::remove_all(root);
    }
    void generate() {
        // TD_SOURCE_DIR must point at the folder that holds tools/. It is checked first because a
        // null pointer cannot be joined to a string.
        const char* sourceDir = std::getenv("TD_SOURCE_DIR");
        ASSERT_NE(sourceDir, nullptr);
        // The quotes let the paths contain spaces. Only standard output is discarded, so error
        // messages still show.
        const std::string cmd = std::string("/usr/bin/python3 ") + sourceDir +
                                "/tools/make-placeholder-resources.py --src '" + src.string() + "' --out '" +
                                out.string() + "' > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
};

TEST_F(PlaceholderResourcesTest, EveryNamedResourceIsMadeInAReadableForm) {
    generate();
    struct Picture {
        const char* path;
        int width, height;
    };
    // The cardFrame.png size comes from the Size(300, 90) in the sample. The pattern
    // spark_%02d.png is checked at 00 and 12, and title_m must exist once per language with its
    // own suffix.
    for (const Picture& p : {Picture{"clearPic/menu_bg.png", 640, 1136}, Picture{"clearPic/okBtn.png", 200, 80},
                             Picture{"clearPic/ts_bg.png", 490, 300}, Picture{"clearPic/cardFrame.png", 300, 90},
                             Picture{"clearPic/spark_00.png", 90, 90}, Picture{"clearPic/spark_12.png", 90, 90},
                             Picture{"clearPicEn/title_m_en.png", 240, 64}, Picture{"clearPic/title_m_cn.png", 240, 64},
                             Picture{"clearPicAr/title_m_ar.png", 240, 64}}) {
        engine::Image* image = engine::Image::createWithFile((out / p.path).string());
        ASSERT_NE(image, nullptr) << p.path;
        EXPECT_EQ(image->getWidth(), p.width) << p.path;
        EXPECT_EQ(image->getHeight(), p.height) << p.path;
    }
    auto& armatures = engine::ArmatureDataManager::instance();
    ASSERT_TRUE(armatures.addArmatureFileInfo((out / "clearAnimate/SKARN_TEST.ExportJson").string()));
    const engine::ArmatureData* arm = armatures.getArmatureData("SKARN_TEST");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->findMovement("chuxian"), nullptr);
    EXPECT_EQ(arm->findMovement("chuxian")->pictures.size(), 2u);
    // Picture names are relative to the folder of the armature file.
    for (const std::string& p : arm->findMovement("chuxian")->pictures)
        EXPECT_TRUE(fs::exists(out / "clearAnimate" / p));
    EXPECT_TRUE(fs::exists(out / "clearAnimate" / arm->picture));
    // The manager is shared by the whole process, so its data would outlive this test; arm is not
    // used after this.
    armatures.removeAll();

    // Checks only that the sound file has some content, not that it can be played.
    EXPECT_GT(fs::file_size(out / "clearMusic/tap.mp3"), 400u);
    // All three languages get the same text, made from the key: loginFailedTip splits at its
    // capitals into "Login failed tip", while digits stay attached, as in "Pet01 name".
    for (const char* table : {"stringCn.plist", "stringEn.plist", "stringAr.plist"}) {
        engine::PropertyList::Status status;
        engine::Value texts = engine::PropertyList::readDictionary((out / "clearPic" / table).string(), &status);
        ASSERT_EQ(status, engine::PropertyList::Status::Ok) << table;
        EXPECT_EQ(texts["loginFailedTip"].asString(), "Login failed tip");
        EXPECT_EQ(texts["pet01Name"].asString(), "Pet01 name");
        EXPECT_EQ(texts["skill0"].asString(), "Skill0");
    }
}

}  // namespace
