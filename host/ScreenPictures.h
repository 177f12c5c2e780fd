#pragma once
// Pictures of the screens for a person to look at: with the GLES2 back end on,
// a PNG of the screen a few frames after each scene change and after each dialog
// (a layer that appears in a running scene) has opened, and one at the end.
#include "engine/base/Ref.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace phone {

class ScreenPictures {
public:
    // Frames between the change and its picture (opening animations run meanwhile);
    // a dialog still animating waits for its animation to end, up to kMaxSettleFrames.
    static constexpr int kSettleFrames = 12;
    static constexpr int kMaxSettleFrames = 90;

    // dir: the folder the pictures go to (made when missing).
    explicit ScreenPictures(std::string dir);
    ~ScreenPictures();
    // Watches every frame from now on (an end-of-frame hook of the director).
    void start();
    // Writes what is still due and the final picture; stops watching.
    void finish();
    std::size_t picturesWritten() const { return written_; }

private:
    void afterFrame();
    void write(const std::string& what);
    std::set<engine::Node*> layersOf(engine::Scene* scene) const;

    std::string dir_;
    int hook_ = 0;
    engine::RefPtr<engine::Scene> scene_;
    std::set<engine::Node*> layers_;
    struct Due {
        std::uint64_t since;           // the frame it appeared in
        engine::Node* dialog;    // null for a scene; read only while in layers_
        std::string what;
        std::vector<std::uint8_t> early;  // the last frame that showed it opening
        int width = 0, height = 0;
    };
    void writePixels(const std::string& what, const std::vector<std::uint8_t>& rgba, int width, int height);
    std::vector<Due> due_;
    std::size_t written_ = 0;
};

// Whether the arguments ask for drawing, and the back end chosen ("null" or
// "gles2"); false with a message when the GLES2 back end cannot start.
bool chooseRenderer(const std::string& name, bool picturesWanted, std::string& error);

}  // namespace phone
