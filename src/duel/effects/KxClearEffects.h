#pragma once
// The clearing effects: the rabbit (0), three fire balls (1), the row or column
// sweep (5, 6, 7), the cow (8), ten random cells (9), every tile of one colour
// (10) and a 3 × 3 block (11).
#include "src/duel/effects/KxClearEffect.h"

// The rabbit: three L-shaped triples, cleared as it jumps from right to left.
class KxClearEffect01 : public KxClearEffect {
public:
    static KxClearEffect01* create();
    void prepareEffect(KxClearBox* box) override;
    void runEffect() override;
    void stopEffectAction() override;
    engine::Sprite* sprite() const { return mSprite.get(); }

private:
    void effectStep();
    void stepOver();
    int mStep = 0;
    engine::RefPtr<engine::Sprite> mSprite;  // held: the top layer may go first
};

// Fire balls that fly to their cells and clear them all when the last arrives.
class KxClearEffectFlyers : public KxClearEffect {
public:
    void runEffect() override;
    void stopEffectAction() override;
    std::size_t flyerCount() const { return mFlyers.size(); }

protected:
    void addFlyer(KxClearTile* cell, const engine::Vec2& from, float seconds);
    void effectStep();
    void stepOver();
    struct Flyer {
        engine::RefPtr<engine::Node> ball;
        engine::RefPtr<engine::Action> flight;
    };
    std::vector<Flyer> mFlyers;
    bool mHaveFlyers = false;
    int mArrived = 0;
};

// A line of four: one cell in each of columns 1, 3 and 5.
class KxClearEffect04 : public KxClearEffectFlyers {
public:
    static KxClearEffect04* create();
    void prepareEffect(KxClearBox* box) override;
};

// A line of five: the centre's row (5) or column (6) swept outward.
class KxClearEffect05_03 : public KxClearEffect {
public:
    static KxClearEffect05_03* create();
    void setEffectType(int type) override;
    void prepareEffect(KxClearBox* box) override;
    void runEffect() override;
    void stopEffectAction() override;
    engine::Sprite* sprite() const { return mSprite.get(); }

private:
    void effectStep();
    void stepOver();
    int mStep = 0;
    engine::RefPtr<engine::Sprite> mSprite;  // held: the top layer may go first
};

// The cow: it peeks in, then runs across trailing fire and clears the bottom rows.
class KxClearEffect06 : public KxClearEffect {
public:
    static KxClearEffect06* create();
    void prepareEffect(KxClearBox* box) override;
    void runEffect() override;
    void stopEffectAction() override;
    engine::Sprite* sprite() const { return mSprite; }

private:
    void animationStart();
    void animationEnd();
    void effectStep();
    void stepOver();
    engine::Sprite* mSprite = nullptr;
};

// Ten random cells, fire balls from the skill button.
class KxClearEffectRand10 : public KxClearEffectFlyers {
public:
    static KxClearEffectRand10* create();
    void prepareEffect(KxClearBox* box) override;
};

// Every tile of one random colour, fire balls from the skill button.
class KxClearEffectRandType : public KxClearEffectFlyers {
public:
    static KxClearEffectRandType* create();
    void prepareEffect(KxClearBox* box) override;
};

// A random 3 × 3 block under an animation.
class KxClearEffectSquare : public KxClearEffect {
public:
    static KxClearEffectSquare* create();
    void prepareEffect(KxClearBox* box) override;
    void runEffect() override;
    void stopEffectAction() override;
    engine::Sprite* sprite() const { return mSprite.get(); }

private:
    void effectStep();
    void stepOver();
    int mStep = 0;
    engine::RefPtr<engine::Sprite> mSprite;
    int mOverCount = 0;
};
