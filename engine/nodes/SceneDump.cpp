/*
 * Writes a node tree as indented text for reading or comparing. dumpSceneGraph starts walk at the
 * root, walk recurses through the children, and describeNode builds each line, ending with the
 * detail the node itself supplies. Node kinds quote their picture names with dumpQuote, which
 * keeps control characters from breaking the line layout.
 */
#include "engine/nodes/SceneDump.h"

#include "engine/scene/Node.h"

#include <cstdio>

namespace engine {

namespace {

void walk(Node* node, int depth, const SceneDumpOptions& options, std::string& out) {
    // Tested before anything is written, so a hidden root gives an empty text.
    if (!options.includeInvisible && !node->isVisible()) return;
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += describeNode(node);
    out += '\n';
    // Tested after the node's own line, so maxDepth 0 still prints the root, without its children.
    if (depth >= options.maxDepth) return;
    for (Node* child : node->getChildren()) walk(child, depth + 1, options, out);
}

}  // namespace

std::string dumpQuote(const std::string& s) {
    std::string out = "\"";
    // The unsigned type matters: where char is signed, bytes from 0x80 up, as in UTF-8 text, would
    // be negative and be escaped as control bytes. A line feed becomes \x0a.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string describeNode(Node* node) {
    if (!node) return "null";
    char buf[192];
    const Vec2& p = node->getPosition();
    const Size& s = node->getContentSize();
    std::string out = node->getDescriptionKind();
    if (node->getTag() != Node::kInvalidTag) out += " tag=" + std::to_string(node->getTag());
    if (!node->getName().empty()) out += " name=" + dumpQuote(node->getName());
    std::snprintf(buf, sizeof buf, " pos=(%g,%g) size=(%g,%g) visible=%d z=%d", p.x, p.y, s.width, s.height,
                  node->isVisible() ? 1 : 0, node->getLocalZOrder());
    out += buf;
    const Vec2& a = node->getAnchorPoint();
    // From here on, values are written only when they differ from the usual ones, to keep lines
    // short.
    if (a.x != 0.5f || a.y != 0.5f) {
        std::snprintf(buf, sizeof buf, " anchor=(%g,%g)", a.x, a.y);
        out += buf;
    }
    if (node->getScaleX() != 1.f || node->getScaleY() != 1.f) {
        std::snprintf(buf, sizeof buf, " scale=(%g,%g)", node->getScaleX(), node->getScaleY());
        out += buf;
    }
    if (node->getRotation() != 0.f) {
        std::snprintf(buf, sizeof buf, " rotation=%g", node->getRotation());
        out += buf;
    }
    if (node->getOpacity() != 255) out += " opacity=" + std::to_string(node->getOpacity());
    std::string detail = node->getDescriptionDetail();
    if (!detail.empty()) out += " " + detail;
    return out;
}

std::string dumpSceneGraph(Node* root, const SceneDumpOptions& options) {
    std::string out;
    if (root) walk(root, 0, options, out);
    return out;
}

}  // namespace engine
