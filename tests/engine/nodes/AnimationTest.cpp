// Particles and skeletal animations.
#include "../graphics/PictureFixtures.h"
#include "../scene/SceneFixture.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/SceneDump.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class AnimationTest : public SceneTest {
protected:
    // The armature data lives in a singleton, so whatever a test loads would still be there for
    // the next one.
    void TearDown() override {
        ArmatureDataManager::instance().removeAll();
        SceneTest::TearDown();
    }
    PictureFolder pics;
};

TEST_F(AnimationTest, ParticlePresetsKeepTheirVisibleState) {
    Scene* scene = runScene();
    pics.png("xhFire.png", 8, 8);
    ParticleSun* sun = ParticleSun::createWithTotalParticles(300);
    ASSERT_NE(sun, nullptr);
    EXPECT_TRUE(sun->setTexture("xhFire.png"));
    // A failed load returns false and leaves the sun with a texture, as the check below shows.
    EXPECT_FALSE(sun->setTexture("missing.png"));
    EXPECT_NE(sun->getTexture(), nullptr);
    EXPECT_EQ(sun->getTotalParticles(), 300);
    EXPECT_STREQ(sun->getDescriptionKind(), "ParticleSun");
    ParticleFire* fire = ParticleFire::createWithTotalParticles(250);
    fire->setGravity(Vec2(-500, 0));
    EXPECT_EQ(fire->getGravity(), Vec2(-500, 0));
    EXPECT_EQ(ParticleSystem::createWithTotalParticles(0), nullptr);

    scene->addChild(sun);
    EXPECT_EQ(sun->getParticleCount(), 0);
    steps(30);
    EXPECT_EQ(sun->getParticleCount(), 150);  // 300 a second for half a second
    // That makes two seconds in all, and 300 births and 300 deaths a second balance at the total.
    steps(90);
    EXPECT_EQ(sun->getParticleCount(), 300);  // full; each lives one second
    sun->stopSystem();
    // Stopping ends emission but leaves living particles alone. The youngest needs its full
    // second, 60 steps, and one step more is allowed.
    steps(61);
    EXPECT_EQ(sun->getParticleCount(), 0);

    // The reference keeps the burst alive after the scene drops it, so its parent can still be
    // read at the end.
    RefPtr<ParticleExplosion> burst = ParticleExplosion::create();
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst.get());
    steps(10);
    EXPECT_FALSE(burst->isActive());
    EXPECT_GT(burst->getParticleCount(), 0);
    steps(60 * 5 + 1);
    EXPECT_EQ(burst->getParent(), nullptr);
}

// Frames divide by the file's rate of 30: Animation1 lasts 0.5 s and Animation2 0.2 s, which is 30
// and 12 steps. chuxian has no loop entry and no frames.
const char* kFile = R"({
  "frameRate": 30,
  "armatures": [
    {"name": "SKARN_hudie", "width": 120, "height": 80,
     "movements": [{"name": "Animation1", "frames": 15, "loop": false},
                   {"name": "Animation2", "frames": 6, "loop": true},
                   {"name": "chuxian", "frames": 0}]},
    {"name": "other", "movements": []}
  ]
})";

TEST_F(AnimationTest, DataManagerLoadsAndForgetsFiles) {
    auto& mgr = ArmatureDataManager::instance();
    EXPECT_FALSE(mgr.addArmatureFileInfo("SKARN_hudie.ExportJson"));
    EXPECT_EQ(Armature::create("SKARN_hudie"), nullptr);
    // Well-formed JSON of the wrong shape, a number where the list belongs, is refused like a
    // missing file.
    pics.write("bad.ExportJson", "{\"armatures\": 3}");
    EXPECT_FALSE(mgr.addArmatureFileInfo("bad.ExportJson"));
    pics.write("SKARN_hudie.ExportJson", kFile);
    ASSERT_TRUE(mgr.addArmatureFileInfo("SKARN_hudie.ExportJson"));
    EXPECT_TRUE(mgr.addArmatureFileInfo("SKARN_hudie.ExportJson"));  // again: no-op
    Armature* fly = Armature::create("SKARN_hudie");
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->getContentSize(), Size(120, 80));
    EXPECT_EQ(fly->getAnimation()->getMovementCount(), 3);
    mgr.removeArmatureFileInfo("SKARN_hudie.ExportJson");
    EXPECT_EQ(Armature::create("SKARN_hudie"), nullptr);
    EXPECT_TRUE(fly->getAnimation()->play("Animation1"));  // the node keeps its data
}

TEST_F(AnimationTest, MovementsRunOnTheFileTimingAndReportTheirEnd) {
    pics.write("SKARN_hudie.ExportJson", kFile);
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("SKARN_hudie.ExportJson"));
    Scene* scene = runScene();
    Armature* fly = Armature::create("SKARN_hudie");
    scene->addChild(fly);
    std::vector<std::string> events;
    fly->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType type, const std::string& m) {
        // Indexed by the enum's value, so the order of these names must match the order of
        // MovementEventType.
        static const char* const kinds[] = {"start", "complete", "loop"};
        events.push_back(m + ":" + kinds[static_cast<int>(type)]);
    });
    EXPECT_FALSE(fly->getAnimation()->play("nope"));
    ASSERT_TRUE(fly->getAnimation()->play("Animation1", -1, -1));  // 15 frames at 30: 0.5 s
    // 29 steps are 29/60 s, and at 30 frames a second that is 14.5 frames, so index 14, the last
    // of 15. The 30th step completes the movement.
    steps(29);
    EXPECT_EQ(fly->getAnimation()->getCurrentFrameIndex(), 14);
    EXPECT_EQ(events, (std::vector<std::string>{"Animation1:start"}));
    steps(1);
    EXPECT_EQ(events.back(), "Animation1:complete");
    EXPECT_TRUE(fly->getAnimation()->isComplete());
    EXPECT_FALSE(fly->getAnimation()->isPlaying());

    events.clear();
    fly->getAnimation()->play("Animation2");  // loops by the file: 0.2 s a loop
    steps(24);
    EXPECT_EQ(events, (std::vector<std::string>{"Animation2:start", "Animation2:loop", "Animation2:loop"}));
    // The last argument overrides the file's loop setting: 0 plays once, while -1 leaves the
    // choice to the file.
    fly->getAnimation()->play("Animation2", -1, 0);  // once, whatever the file says
    steps(12);
    EXPECT_EQ(events.back(), "Animation2:complete");

    // Paused with the node: a node that leaves the scene stops advancing.
    fly->getAnimation()->play("Animation1");
    // Leaving the parent gives up the parent's reference; this one keeps the node valid until the
    // release below.
    fly->retain();
    fly->removeFromParent();
    // A second is twice the length of Animation1, enough to finish it if it still advanced.
    steps(60);
    EXPECT_EQ(fly->getAnimation()->getCurrentMovementID(), "Animation1");
    EXPECT_NE(describeNode(fly).find("movement=\"Animation1\""), std::string::npos);
    fly->release();
}

TEST_F(AnimationTest, EndCallbackMayRemoveTheNode) {
    // Armature::create looks up the name inside the JSON, so the file's own name need not match
    // it.
    pics.write("a.ExportJson", kFile);
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("a.ExportJson"));
    Scene* scene = runScene();
    Node* holder = Node::create();
    scene->addChild(holder);
    Armature* fly = Armature::create("SKARN_hudie");
    holder->addChild(fly);
    int ends = 0;
    fly->getAnimation()->setMovementEventCallFunc([&](Armature* a, MovementEventType type, const std::string&) {
        if (type != MovementEventType::Complete) return;
        ++ends;
        // The animation calls this from its own update, so the update has to survive the loss of
        // its node.
        a->getParent()->removeFromParent();  // the whole dialog goes, armature with it
    });
    fly->getAnimation()->play("chuxian");  // zero frames: ends at the next frame
    steps(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine::test
