#pragma once
// A scene graph as text, one node a line, children indented by two spaces in
// drawing order:
//   Sprite tag=3 name="board" pos=(320,568) size=(640,650) visible=1 z=0 picture="bg.png" ...
// Each node kind tells its own kind and content (Node::getDescriptionKind / Detail).
#include <string>

namespace engine {

class Node;

struct SceneDumpOptions {
    bool includeInvisible = true;  // false leaves hidden subtrees out
    int maxDepth = 64;
};

std::string dumpSceneGraph(Node* root, const SceneDumpOptions& options = {});
// A text in double quotes with " and \ escaped and control bytes as \xNN;
// other bytes pass unchanged.
std::string dumpQuote(const std::string& text);
// One line for one node (no indentation, no line feed).
std::string describeNode(Node* node);

}  // namespace engine
