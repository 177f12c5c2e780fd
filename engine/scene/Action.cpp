/*
 * Keeps the clock of finite actions and steps the actions of all nodes once per frame. A step adds
 * ticks to the elapsed time, which updateTicks turns into the progress given to update. The
 * manager lists nodes, and each node stores its own slot; entries removed during a walk become
 * null holes, closed up once the walk is over.
 */
#include "engine/scene/Action.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    // A zero-length action has elapsed_ >= duration_ from the start; this flag keeps it from being
    // done before its first step.
    stepped_ = false;
}

void FiniteTimeAction::step(Ticks dt) {
    stepped_ = true;
    elapsed_ = std::min(duration_, elapsed_ + std::max<Ticks>(dt, 0));
    updateTicks(elapsed_);
}

void FiniteTimeAction::updateTicks(Ticks elapsed) { update(progress(elapsed, duration_)); }

// ---------------------------------------------------------------- manager

void ActionManager::addTarget(Node* node) {
    node->actionSlot_ = static_cast<int>(targets_.size());
    targets_.push_back(node);
}

void ActionManager::removeTarget(Node* node) {
    int slot = node->actionSlot_;
    node->actionSlot_ = -1;
    // The slot is checked against the list, so removing a node twice does nothing.
    if (slot < 0 || static_cast<std::size_t>(slot) >= targets_.size() || targets_[slot] != node) return;
    if (walking_) {
        targets_[slot] = nullptr;
        hasHoles_ = true;
        return;
    }
    targets_[slot] = nullptr;
    hasHoles_ = true;
    compactTargets();
}

void ActionManager::compactTargets() {
    if (!hasHoles_ || walking_) return;
    std::size_t w = 0;
    for (Node* n : targets_) {
        if (!n) continue;
        n->actionSlot_ = static_cast<int>(w);
        targets_[w++] = n;
    }
    targets_.resize(w);
    hasHoles_ = false;
}

void ActionManager::update(Ticks dt, std::uint64_t frame) {
    walking_ = true;
    // Nodes added during the walk land beyond n and wait for the next frame.
    const std::size_t n = targets_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Node* node = targets_[i];
        if (!node || node->paused_) continue;
        RefPtr<Node> keepNode(node);
        ++node->actionsWalking_;
        // Actions started during this walk wait for the next frame.
        const std::size_t m = node->actions_.size();
        // The size is read again because a step may shrink the list.
        for (std::size_t j = 0; j < m && j < node->actions_.size(); ++j) {
            Action* a = node->actions_[j].get();
            if (!a || a->startFrame_ >= frame) continue;
            // Not retained here: if the step stops it, the node retires it to the graveyard.
            a->step(dt);
            // The slot is compared first, since the step may already have removed this action.
            if (j < node->actions_.size() && node->actions_[j].get() == a && a->isDone()) {
                RefPtr<Action> done = std::move(node->actions_[j]);
                node->actions_[j] = nullptr;
                node->actionHoles_ = true;
                a->managed_ = false;
                a->stop();
            }
            if (node->paused_) break;  // the step paused (or exited) its own node
        }
        --node->actionsWalking_;
        node->compactActions();
    }
    walking_ = false;
    std::vector<RefPtr<Action>> retired;
    // Swapped out first, so destructors run with graveyard_ already empty.
    retired.swap(graveyard_);
    retired.clear();
    compactTargets();
}

void ActionManager::removeAllActions() {
    // Stopping actions can change targets_, so the loop runs over retained copies.
    std::vector<RefPtr<Node>> nodes;
    for (Node* n : targets_) {
        if (n) nodes.emplace_back(n);
    }
    for (auto& n : nodes) n->stopAllActions();
}

std::size_t ActionManager::targetCount() const {
    return static_cast<std::size_t>(std::count_if(targets_.begin(), targets_.end(), [](Node* n) { return n; }));
}

}  // namespace engine
