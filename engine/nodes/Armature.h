#pragma once
// Skeletal animations from exported animation files. The engine needs of such a
// file only what timing depends on, so its format is this JSON document:
//
//   { "frameRate": 60,                       // frames a second (default 60)
//     "armatures": [
//       { "name": "skarn_flat",              // the animation node's name
//         "width": 200, "height": 300,       // content size (default 0 × 0)
//         "picture": "skarn_flat.png",       // optional: drawn over the content
//         "movements": [
//           { "name": "chuxian", "frames": 30, "loop": false, "blend": 0,
//             "pictures": ["a.png", "b.png"] } ] } ] }  // optional, spread over the frames
//
// A movement lasts frames / frameRate seconds; "loop" (default false) and "blend"
// (frames of transition, default 0) are the defaults that play(name, -1, -1) uses.
// Other members are ignored, so richer exports load as long as these are present.
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct MovementData {
    std::string name;
    int frames = 0;
    bool loop = false;
    int blendFrames = 0;
    std::vector<std::string> pictures;
};

struct ArmatureData {
    std::string name;
    Size size;
    std::string picture;
    int frameRate = 60;
    std::vector<MovementData> movements;
    const MovementData* findMovement(const std::string& movement) const;
};

class ArmatureDataManager {
public:
    static ArmatureDataManager& instance();

    // Loads a file (resolved through FileUtils). Loading a loaded file again is a
    // no-op. False when it is missing or is not such a document; nothing is kept then.
    bool addArmatureFileInfo(const std::string& file);
    // Forgets a file's armatures (nodes already made keep their data).
    void removeArmatureFileInfo(const std::string& file);
    // Parses a document's text; false when it is not one. Armatures already
    // present under a name are replaced.
    bool addArmatureData(const std::string& text, const std::string& sourceKey);
    // Null when no loaded file has the name.
    const ArmatureData* getArmatureData(const std::string& name) const;
    bool isFileLoaded(const std::string& file) const;
    void removeAll();

private:
    ArmatureDataManager() = default;
    std::unordered_map<std::string, ArmatureData> armatures_;
    std::unordered_map<std::string, std::vector<std::string>> byFile_;
};

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

// The movement player of one armature node. Time advances only while the node runs.
class ArmatureAnimation {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string& movement)>;

    // Plays a movement from its first frame. durationTo: transition frames (−1: the
    // file's); loop: −1 the file's, 0 once, 1 (or more) forever. False (nothing
    // changes) when the armature has no such movement.
    bool play(const std::string& movement, int durationTo = -1, int loop = -1);
    bool playWithIndex(int index, int durationTo = -1, int loop = -1);
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return current_ != nullptr && !paused_; }
    bool isPaused() const { return paused_; }
    // True when the last movement played to its end (not looping).
    bool isComplete() const { return complete_; }
    const std::string& getCurrentMovementID() const;
    // The frame shown, 0-based.
    int getCurrentFrameIndex() const;
    int getMovementCount() const;
    void setSpeedScale(float scale) { speed_ = scale < 0 ? 0 : scale; }
    float getSpeedScale() const { return speed_; }
    // Called when a movement starts, each time a looping one wraps, and when a
    // movement that does not loop ends. The callback may stop, replay or remove the node.
    void setMovementEventCallFunc(MovementCallback callback) { callback_ = std::move(callback); }

    void advance(float dt);

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature* owner) : owner_(owner) {}
    void notify(MovementEventType type, const std::string& movement);

    Armature* owner_;
    const MovementData* current_ = nullptr;
    Ticks elapsed_ = 0;
    Ticks length_ = 0;
    bool loop_ = false;
    bool paused_ = false;
    bool complete_ = false;
    int blend_ = 0;
    float speed_ = 1.f;
    MovementCallback callback_;
};

class Armature : public Node {
public:
    // Null when no loaded file holds an armature of the name.
    static Armature* create(const std::string& name);
    bool initWithName(const std::string& name);

    ArmatureAnimation* getAnimation() { return &animation_; }
    const ArmatureData& getArmatureData() const { return data_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // The picture drawn now: the current movement's picture for its frame, else the armature's.
    Texture2D* getShownPicture() const;
    const char* getDescriptionKind() const override { return "Armature"; }
    std::string getDescriptionDetail() const override;

    Armature() : animation_(this) {}

private:
    ArmatureData data_;  // a copy: forgetting the file leaves the node working
    RefPtr<Texture2D> picture_;
    std::unordered_map<std::string, std::vector<RefPtr<Texture2D>>> moviePictures_;
    ArmatureAnimation animation_;
};

}  // namespace engine
