/*
 * Runs the Android audio back end against a recorder that turns each request to the shell into a
 * line of text, so the tests can compare what was sent and in which order. Source files lie in one
 * temporary folder; the back end copies them into its sound folder under another, and the requests
 * name the copies. Music is held back by mute and by the background state while its name is kept,
 * whereas effects have a switch of their own.
 */
#include "src/media/KxAudioEngineInterfaceAndroid.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <dirent.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "src/media/KxAudioEngine.h"
#include "tests/engine/data/TempDir.h"

namespace {

// Writes into a list it does not own, which must outlive it.
class RecordingSoundManager : public SoundManagerCalls {
public:
    explicit RecordingSoundManager(std::vector<std::string>* calls) : calls_(calls) {}
    void playBackgroundMusic(const std::string& path, int value) override {
        calls_->push_back("music " + path + " " + std::to_string(value));
    }
    void stopBackgroundMusic() override { calls_->push_back("stop"); }
    void playEffect(const std::string& path, int volume) override {
        calls_->push_back("effect " + path + " " + std::to_string(volume));
    }

private:
    std::vector<std::string>* calls_;
};

// A folder that cannot be opened gives an empty list, just like an empty one. readdir promises no
// order, so the tests compare at most one name.
std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

class AudioBackEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWritable_ = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(writable.path());
        // Built after the writable path is set, because the copies go below it. The callback reads
        // storedMute when it is called, so a test can still change the value after this.
        audio = std::make_unique<KxAudioEngineInterfaceAndroid>(std::make_unique<RecordingSoundManager>(&calls),
                                                                [this] { return storedMute; });
        res.write("a.mp3", "AAAA");
        res.write("b.mp3", "BBBB");
    }
    void TearDown() override {
        // The back end goes before the path it worked under is put back.
        audio.reset();
        engine::FileUtils::instance().setWritablePath(savedWritable_);
    }
    std::string copyOf(const std::string& name) const { return audio->soundFolder() + "/" + name; }
    // Volume 1.0 reaches the shell as 10 for music, while effect volumes are sent unscaled.
    std::string music(const std::string& name) const { return "music " + copyOf(name) + " 10"; }

    testutil::TempDir writable;
    testutil::TempDir res;
    std::vector<std::string> calls;
    bool storedMute = false;
    // Declared after calls and storedMute, which it uses, so that it is also destroyed before
    // them.
    std::unique_ptr<KxAudioEngineInterfaceAndroid> audio;

private:
    std::string savedWritable_;
};

TEST_F(AudioBackEndTest, TheSameTrackDoesNotRestartAnotherReplacesIt) {
    audio->playBackgroudMusic(res.file("a.mp3"), 1.0f);
    // Another volume does not count as a change either: nothing is sent for the track already
    // playing.
    audio->playBackgroudMusic(res.file("a.mp3"), 0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{music("a.mp3")});
    audio->playBackgroudMusic(res.file("b.mp3"), 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{music("a.mp3"), "stop", music("b.mp3")}));
    audio->stopBackgroundMusic();
    EXPECT_EQ(calls.back(), "stop");
    EXPECT_EQ(audio->getCurrentMusic(), "");
    audio->stopBackgroundMusic();  // no track: the shell is not asked
    // Music, stop, music, stop: the second stop request adds nothing.
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(AudioBackEndTest, ATrackHeldWhileMutedOrInBackgroundStartsOnlyWhenNeitherHolds) {
    audio->setMute(true);
    audio->appInBackground(true);
    audio->playBackgroudMusic(res.file("a.mp3"), 1.0f);
    EXPECT_TRUE(calls.empty());
    // The name is recorded even though nothing was sent; this is what lets the track start later.
    EXPECT_EQ(audio->getCurrentMusic(), res.file("a.mp3"));
    audio->appInBackground(false);  // still muted: silent
    EXPECT_TRUE(calls.empty());
    audio->setMute(true);  // unchanged: nothing
    audio->setMute(false);
    EXPECT_EQ(calls, std::vector<std::string>{music("a.mp3")});
    // Background stops the track and keeps its name; the return restarts it.
    audio->appInBackground(true);
    audio->appInBackground(false);
    EXPECT_EQ(calls, (std::vector<std::string>{music("a.mp3"), "stop", music("a.mp3")}));
    // Unmuting restarts from the beginning.
    audio->setMute(true);
    audio->setMute(false);
    // The three calls from above plus a stop from muting and a start from unmuting.
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back(), music("a.mp3"));
}

TEST_F(AudioBackEndTest, TheStoredMuteKeepsMusicFromTheShell) {
    storedMute = true;
    audio->playBackgroudMusic(res.file("a.mp3"), 1.0f);
    // Coming to the foreground is a point where held music would start, but the stored mute still
    // applies.
    audio->appInBackground(false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(audio->getCurrentMusic(), res.file("a.mp3"));
}

TEST_F(AudioBackEndTest, EffectsOffGiveMinusOneAndTouchNoFile) {
    audio->enableEffect(false);
    EXPECT_EQ(audio->playEffect(res.file("a.mp3"), 0.f), -1);
    EXPECT_TRUE(calls.empty());
    // The switch is checked before the copy is made, so the folder stays empty.
    EXPECT_TRUE(folderEntries(audio->soundFolder()).empty());
    audio->enableEffect(true);
    EXPECT_EQ(audio->playEffect(res.file("a.mp3"), 0.f), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"effect " + copyOf("a.mp3") + " 0"});
}

TEST_F(AudioBackEndTest, EffectVolumesAreCutTowardZero) {
    // The fraction is dropped, so 2.9 gives 2 and -1.5 gives -1. NaN becomes 0 and values beyond
    // int stop at its limits; a plain cast of these would be undefined in C++.
    const std::pair<float, const char*> cases[] = {{0.125f, "0"},  {2.0f, "2"},        {2.9f, "2"},
                                                   {-1.5f, "-1"}, {NAN, "0"},          {1e12f, "2147483647"},
                                                   {-1e12f, "-2147483648"}};
    for (const auto& [volume, sent] : cases) {
        calls.clear();
        audio->playEffect(res.file("a.mp3"), volume);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], "effect " + copyOf("a.mp3") + " " + sent) << volume;
    }
}

TEST_F(AudioBackEndTest, CopiesAreMadeOnceByBaseNameAndKept) {
    engine::FileUtils::createDirectories(res.file("other"));
    res.write("other/a.mp3", "OTHER");
    audio->playEffect(res.file("a.mp3"), 0.f);
    audio->playEffect(res.file("other/a.mp3"), 0.f);
    EXPECT_EQ(calls[0], calls[1]);  // one copy for both
    // The second file has the same base name, so the copy made first is used and its content is
    // not replaced by "OTHER".
    EXPECT_EQ(engine::FileUtils::instance().getFileData(copyOf("a.mp3")).value_or(""), "AAAA");
    struct stat st {};
    ASSERT_EQ(stat(audio->soundFolder().c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions: access for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(folderEntries(audio->soundFolder()), std::vector<std::string>{"a.mp3"});
}

TEST_F(AudioBackEndTest, APathWithoutSlashIsCopiedUnderItsWholeName) {
    std::string path = "plain.mp3";
    // The argument is rewritten in place to the path of the copy.
    audio->getSoundFile(path);
    EXPECT_EQ(path, copyOf("plain.mp3"));
}

TEST_F(AudioBackEndTest, AFailedCopyLeavesNothingAndFails) {
    engine::LogCapture log;
    EXPECT_EQ(audio->playEffect(res.file("missing.mp3"), 0.f), -1);
    EXPECT_TRUE(log.contains("get effectFile Failed"));
    res.write("empty.mp3", "");
    EXPECT_EQ(audio->playEffect(res.file("empty.mp3"), 0.f), -1);
    // A target that cannot be written (a folder stands in its place).
    engine::FileUtils::createDirectories(copyOf("b.mp3"));
    EXPECT_FALSE(KxAudioEngineInterfaceAndroid::uncompress(res.file("b.mp3"), copyOf("b.mp3")));
    // The one entry is the folder made above, not a remainder of a copy.
    EXPECT_EQ(folderEntries(audio->soundFolder()), std::vector<std::string>{"b.mp3"});
    // A write that fails after its first bytes (files may not grow past 1 KiB here)
    // leaves no part of the copy behind.
    res.write("big.mp3", std::string(8192, 'B'));
    // Runs in the child process of EXPECT_EXIT, since the lowered limit and the ignored signal
    // would otherwise stay in force for all later tests.
    auto copyUnderLimit = [&] {
        // By default this signal ends the process at the size limit; when it is ignored, the write
        // returns an error that the copy code has to handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool copied = KxAudioEngineInterfaceAndroid::uncompress(res.file("big.mp3"), copyOf("big.mp3"));
        // Leaves without running exit handlers or destructors. Status 0 needs both a reported
        // failure and no file at the target.
        _exit(!copied && !engine::FileUtils::instance().isFileExist(copyOf("big.mp3")) ? 0 : 1);
    };
    EXPECT_EXIT(copyUnderLimit(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(folderEntries(audio->soundFolder()), std::vector<std::string>{"b.mp3"});
    EXPECT_TRUE(calls.empty());
    // Music whose copy fails stays current, so a later resume tries again.
    audio->playBackgroudMusic(res.file("missing.mp3"), 1.0f);
    EXPECT_EQ(audio->getCurrentMusic(), res.file("missing.mp3"));
    res.write("missing.mp3", "LATE");
    // Going to the background and back is the resume that tries the copy again, now that the file
    // exists.
    audio->appInBackground(true);
    audio->appInBackground(false);
    EXPECT_EQ(calls.back(), music("missing.mp3"));
}

TEST_F(AudioBackEndTest, TheFileCreationMaskIsNeverChanged) {
    // umask can only be read by setting it, so the later call both fetches the current mask and
    // restores the old one.
    const mode_t before = umask(022);
    // Rebuilt under the known mask so that the constructor is covered as well as the copying.
    audio = std::make_unique<KxAudioEngineInterfaceAndroid>(std::make_unique<RecordingSoundManager>(&calls),
                                                            [] { return false; });
    audio->playEffect(res.file("a.mp3"), 0.f);
    const mode_t now = umask(before);
    EXPECT_EQ(now, 022u);
}

TEST_F(AudioBackEndTest, TheFacadeSkipsMissingMusicAndResolvesNames) {
    auto& files = engine::FileUtils::instance();
    const std::string savedRoot = files.resourceRoot();
    files.setResourceRoot(res.path());
    // Both strings are built before release(), because music() and copyOf() go through audio,
    // which is null afterwards.
    const std::string musicA = music("a.mp3");
    const std::string effectB = "effect " + copyOf("b.mp3") + " 2";
    KxAudioEngineInterfaceAndroid* own = audio.release();
    // replaceInterface takes over the new back end and hands back the previous one, which is kept
    // here until the end of the test.
    std::unique_ptr<KxAudioEngineInterfaceAndroid> old(KxAudioEngine::replaceInterface(own));
    KxAudioEngine* facade = KxAudioEngine::getInstance();
    EXPECT_EQ(facade->getInterface(), own);
    facade->playBackgroudMusic("a.mp3", 1.0f);
    facade->playBackgroudMusic("nowhere.mp3", 1.0f);  // not found: the track continues
    EXPECT_EQ(calls, std::vector<std::string>{musicA});
    EXPECT_EQ(facade->playEffect("b.mp3", 2.0f), 0);
    EXPECT_EQ(calls.back(), effectB);
    facade->setMute(true);
    EXPECT_TRUE(own->isMuted());
    facade->enableEffect(false);
    EXPECT_EQ(facade->playEffect("b.mp3", 0.f), -1);
    // The previous back end returns to the facade and the fixture owns its own again, so TearDown
    // destroys it as usual.
    audio.reset(KxAudioEngine::replaceInterface(old.release()));
    files.setResourceRoot(savedRoot);
}

}  // namespace
