#pragma once
// What the board calls on the duel controller (KxBrindolay implements it).
class KxClearBoxOwner {
public:
    virtual ~KxClearBoxOwner() = default;
    // The ready-go countdown has ended.
    virtual void startPlay() = 0;
    // Once per clear, with the number of cells it clears (its effects' included).
    virtual void selfHeartsAdd(int count) = 0;
    // 1.1 s after the board has ended.
    virtual void subLayerClean() = 0;
};
