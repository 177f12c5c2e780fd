/*
 * Implements the effects as chains of timed steps. prepareEffect gets its cells from a kxeffects
 * function, stores their tiles in mClearArray and puts the pictures on the board; runEffect starts
 * the chain, whose steps remove tiles and schedule what follows, until stepOver takes the pictures
 * away and calls effectEnd. A null mSprite, or a false mHaveFlyers for the fire balls, marks an
 * effect with nothing left to stop.
 */
#include "src/duel/effects/KxClearEffects.h"

#include "src/duel/KxBoardTiles.h"
#include "src/duel/KxPictures.h"
#include "src/duel/effects/KxEffectCells.h"
#include "src/media/KxAudioEngine.h"

namespace {
// The object is autoreleased, so the caller must take a reference to keep it; the manager does so
// by storing it in a RefPtr.
template <class T>
T* make() {
    auto* e = new T();
    e->init();
    e->autorelease();
    return e;
}

// Take-off point of the balls in the two effects that do not launch from the centre tile.
const engine::Vec2 kSkillButton(550.f, -88.f);
}  // namespace

// ---------------------------------------------------------------- rabbit

KxClearEffect01* KxClearEffect01::create() { return make<KxClearEffect01>(); }

void KxClearEffect01::prepareEffect(KxClearBox* box) {
    mBox = box;
    KxBoardTiles grid{box};
    KxCellList<9> cells;
    kxeffects::rabbitCells(grid, cells);
    for (int g = 0; g < 3; ++g) {
        std::vector<KxClearTile*> triple;
        // The nine cells come as three runs of three: cells 3 to 5 make the second triple. The
        // rabbit visits one triple per jump.
        for (int i = 0; i < 3; ++i) triple.push_back(grid.at(cells[g * 3 + i].col, cells[g * 3 + i].row));
        mClearArray.push_back(std::move(triple));
    }
    mSprite = kxPicture("xhTuzi.png");
    mSprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // Column 5 serves only to read the row's height; the rabbit waits at x = 640, its feet 45
    // below the tile's position.
    mSprite->setPosition(640.f, grid.at(5, cells[0].row)->pixPosition().y - 45.f);
    box->topLayer()->addChild(mSprite.get(), 2);
}

void KxClearEffect01::runEffect() {
    if (endWhenEmpty()) return;
    mStep = 0;
    effectStep();
}

// Each call jumps to the next triple and clears the one just left. Step 0 jumps to triple 0 and
// clears nothing, steps 1 and 2 jump on and clear triples 0 and 1, and step 3 leaves for x = -260
// and clears triple 2. The 0.2 s wait equals the jump time, so a step starts as the rabbit lands;
// stepOver follows 0.7 s after the start.
void KxClearEffect01::effectStep() {
    const float x = mStep < 3 ? mClearArray[static_cast<std::size_t>(mStep)][0]->pixPosition().x : -260.f;
    mSprite->runAction(engine::JumpTo::create(0.2f, engine::Vec2(x, mSprite->getPositionY()), 80.f, 1));
    if (mStep > 0) removeCells(mClearArray[static_cast<std::size_t>(mStep - 1)]);
    if (mStep == 3) after(0.1f, [this] { stepOver(); });
    else after(0.2f, [this] { effectStep(); });
    ++mStep;
}

void KxClearEffect01::stepOver() {
    mSprite->removeFromParentAndCleanup(true);
    mSprite = nullptr;
    effectEnd();
}

void KxClearEffect01::stopEffectAction() {
    if (!mSprite) return;
    stopAllActions();
    mSprite->stopAllActions();
}

// ---------------------------------------------------------------- fire balls

void KxClearEffectFlyers::addFlyer(KxClearTile* cell, const engine::Vec2& from, float seconds) {
    // The ball is placed on the board at once, but its flight is only stored; runEffect starts it.
    // Each cell forms a group of its own, so there are as many balls as groups.
    mHaveFlyers = true;
    engine::Node* ball = kxFireBall();
    ball->setPosition(from);
    engine::Action* flight = engine::Sequence::create(engine::MoveTo::create(seconds, cell->pixPosition()),
                                                      engine::Call::create([this] { effectStep(); }));
    mFlyers.push_back({ball, flight});
    mClearArray.push_back({cell});
    mBox->topLayer()->addChild(ball);
}

void KxClearEffectFlyers::runEffect() {
    if (endWhenEmpty() || !mHaveFlyers) return;
    mArrived = 0;
    for (Flyer& f : mFlyers) f.ball->runAction(f.flight.get());
}

void KxClearEffectFlyers::effectStep() {
    // Called once by each landing ball. With ten balls the first nine calls return here and the
    // tenth clears all cells together.
    if (++mArrived != static_cast<int>(mFlyers.size())) return;
    for (Flyer& f : mFlyers) f.ball->removeFromParentAndCleanup(true);
    for (const auto& group : mClearArray) removeCells(group);
    // The flyers are let go only in stepOver, because this code runs from inside one of the
    // flights they hold.
    after(0.1f, [this] { stepOver(); });
}

void KxClearEffectFlyers::stepOver() {
    mFlyers.clear();
    mHaveFlyers = false;
    effectEnd();
}

void KxClearEffectFlyers::stopEffectAction() {
    if (!mHaveFlyers) return;
    stopAllActions();
    // The flights run on the balls, not on the effect, so each ball has to be stopped as well.
    for (Flyer& f : mFlyers) f.ball->stopAllActions();
    mFlyers.clear();
    mHaveFlyers = false;
}

KxClearEffect04* KxClearEffect04::create() { return make<KxClearEffect04>(); }

void KxClearEffect04::prepareEffect(KxClearBox* box) {
    mBox = box;
    KxBoardTiles grid{box};
    KxCellList<3> cells;
    kxeffects::fireBallCells(grid, cells);
    mFlyers.reserve(3);
    // The balls start from the centre tile, which must therefore be set before this call.
    for (const KxCell& c : cells) addFlyer(grid.at(c.col, c.row), mCenterTile->pixPosition(), 0.1f);
}

KxClearEffectRand10* KxClearEffectRand10::create() { return make<KxClearEffectRand10>(); }

void KxClearEffectRand10::prepareEffect(KxClearBox* box) {
    mBox = box;
    KxBoardTiles grid{box};
    KxCellList<kBoardCells> cells;
    kxeffects::randomTenCells(grid, cells);
    mFlyers.reserve(10);
    for (const KxCell& c : cells) addFlyer(grid.at(c.col, c.row), kSkillButton, 0.2f);
}

KxClearEffectRandType* KxClearEffectRandType::create() { return make<KxClearEffectRandType>(); }

void KxClearEffectRandType::prepareEffect(KxClearBox* box) {
    mBox = box;
    KxBoardTiles grid{box};
    KxCellList<kBoardCells> cells;
    kxeffects::oneColourCells(grid, cells);
    // Only a first capacity; the list grows when the colour has more than ten cells.
    mFlyers.reserve(10);
    for (const KxCell& c : cells) addFlyer(grid.at(c.col, c.row), kSkillButton, 0.2f);
}

// ---------------------------------------------------------------- sweep

KxClearEffect05_03* KxClearEffect05_03::create() { return make<KxClearEffect05_03>(); }

// Settles the direction when the type is set, before prepareEffect passes it to sweepCells and
// places the picture by it.
void KxClearEffect05_03::setEffectType(int type) { mEffectType = kxeffects::sweepDirection(type); }

void KxClearEffect05_03::prepareEffect(KxClearBox* box) {
    mBox = box;
    KxBoardTiles grid{box};
    const KxCell centre(mCenterTile->getCol(), mCenterTile->getRow());
    // Room for seven groups of at most two cells; counts holds the size of each, and n says how
    // many are filled.
    KxCell groups[7][2];
    int counts[7];
    const int n = kxeffects::sweepCells(grid, centre, mEffectType, groups, counts);
    for (int g = 0; g < n; ++g) {
        std::vector<KxClearTile*> group;
        for (int i = 0; i < counts[g]; ++i) group.push_back(grid.at(groups[g][i].col, groups[g][i].row));
        mClearArray.push_back(std::move(group));
    }
    mSprite = engine::Sprite::create();
    const engine::Vec2 at = mCenterTile->pixPosition();
    // Type 5 lies along the centre tile's row; otherwise the picture is turned upright on its
    // column.
    if (mEffectType == 5) {
        mSprite->setPosition(320.f, at.y);
    } else {
        mSprite->setRotation(90.f);
        mSprite->setPosition(at.x, 335.f);
    }
    box->topLayer()->addChild(mSprite.get());
}

void KxClearEffect05_03::runEffect() {
    if (endWhenEmpty()) return;
    mStep = 0;
    effectStep();
}

// The first call clears a group and starts the animation; later calls come every 0.03 s and only
// clear. Seven groups are gone after 0.18 s, and one more call finds the list empty and schedules
// nothing. The end of the animation, 12 frames of 0.08 s or 0.96 s, is what finishes the effect.
void KxClearEffect05_03::effectStep() {
    if (!mClearArray.empty()) {
        removeCells(mClearArray.front());
        mClearArray.erase(mClearArray.begin());
        after(0.03f, [this] { effectStep(); });
    }
    if (mStep == 0)
        mSprite->runAction(engine::Sequence::create(engine::Animate::create(kxAnimation("effect5_%02d.png", 1, 12, 0.08f)),
                                                    engine::Call::create([this] { stepOver(); })));
    ++mStep;
}

void KxClearEffect05_03::stepOver() {
    mSprite->removeFromParentAndCleanup(true);
    mSprite = nullptr;
    effectEnd();
}

void KxClearEffect05_03::stopEffectAction() {
    if (!mSprite) return;
    stopAllActions();
    mSprite->stopAllActions();
}

// ---------------------------------------------------------------- cow

KxClearEffect06* KxClearEffect06::create() { return make<KxClearEffect06>(); }

void KxClearEffect06::prepareEffect(KxClearBox* box) {
    mBox = box;
    KxBoardTiles grid{box};
    KxCellList<14> cells;
    kxeffects::cowCells(grid, cells);
    for (const KxCell& c : cells) mClearArray.push_back({grid.at(c.col, c.row)});
    mSprite = kxPicture("xhNainiu01.png");
    mSprite->setPosition(0.f, -176.f);
    box->addChild(mSprite);
}

void KxClearEffect06::runEffect() {
    if (endWhenEmpty()) return;
    animationStart();
    KxAudioEngine::getInstance()->playEffect("cow_cry.mp3", 2.0f);
}

// First act, with no tile removed yet: the cow slides in from the left, pauses and backs out
// again, 1.0 s in all, before animationEnd starts the charge.
void KxClearEffect06::animationStart() {
    const engine::Size s = mSprite->getContentSize();
    mSprite->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveTo::create(0.3f, engine::Vec2(s.width / 2, s.height / 2 - 176.f)), 3.f),
        engine::Delay::create(0.4f), engine::MoveTo::create(0.3f, engine::Vec2(-s.width / 2, s.height / 2 - 176.f)),
        engine::Call::create([this] { animationEnd(); })));
}

void KxClearEffect06::animationEnd() {
    mSprite->setTexture("xhNainiu02.png");
    // Measured after the change of texture, so the start and end points fit the new picture.
    const engine::Size s = mSprite->getContentSize();
    mSprite->setPosition(-s.width / 2, s.height / 2);
    // Repeats without end; the cleanup in stepOver stops it.
    mSprite->runAction(engine::RepeatForever::create(
        engine::Animate::create(kxAnimation({"xhNainiu02.png", "xhNainiu03.png"}, 0.1f))));
    engine::Node* fire = kxTrailFire();
    fire->setPosition(0.f, s.height / 4);
    mSprite->addChild(fire);
    mSprite->runAction(engine::MoveTo::create(1.05f, engine::Vec2(s.width / 2 + 640.f, mSprite->getPositionY())));
    effectStep();
}

void KxClearEffect06::effectStep() {
    // Takes two cells from the back every 0.15 s. Fourteen cells need seven rounds, the last at
    // 0.9 s, and stepOver comes at 1.0 s, just within the 1.05 s charge. An odd last cell goes
    // alone.
    for (int i = 0; i < 2 && !mClearArray.empty(); ++i) {
        removeCells(mClearArray.back());
        mClearArray.pop_back();
    }
    if (!mClearArray.empty()) after(0.15f, [this] { effectStep(); });
    else after(0.1f, [this] { stepOver(); });
}

void KxClearEffect06::stepOver() {
    mSprite->removeFromParentAndCleanup(true);
    mSprite = nullptr;
    effectEnd();
}

void KxClearEffect06::stopEffectAction() {
    if (!mSprite) return;
    stopAllActions();
    mSprite->stopAllActions();
    // Stopping the sprite does not reach its children, and the fire hangs below it as one.
    for (engine::Node* child : mSprite->getChildren()) child->stopAllActions();
}

// ---------------------------------------------------------------- block

KxClearEffectSquare* KxClearEffectSquare::create() { return make<KxClearEffectSquare>(); }

void KxClearEffectSquare::prepareEffect(KxClearBox* box) {
    mBox = box;
    KxBoardTiles grid{box};
    KxCellList<9> cells;
    // Fills the list and also returns the middle cell, on which the animation is centred.
    const KxCell middle = kxeffects::squareCells(grid, cells);
    for (const KxCell& c : cells) mClearArray.push_back({grid.at(c.col, c.row)});
    mSprite = engine::Sprite::create();
    mSprite->setPosition(grid.at(middle.col, middle.row)->pixPosition());
    box->topLayer()->addChild(mSprite.get());
}

void KxClearEffectSquare::runEffect() {
    if (endWhenEmpty()) return;
    mStep = 0;
    mOverCount = 0;
    effectStep();
}

// Runs twice. The first call starts the animation and books the second for 0.4 s later; that one
// clears the cells and books a stepOver 0.2 s after.
void KxClearEffectSquare::effectStep() {
    if (mStep == 0) {
        after(0.4f, [this] { effectStep(); });
        mStep = 1;
        mSprite->runAction(engine::Sequence::create(engine::Animate::create(kxAnimation("bullSkill%02d.png", 0, 10, 0.1f)),
                                                    engine::Call::create([this] { stepOver(); })));
        return;
    }
    for (const auto& group : mClearArray) removeCells(group);
    after(0.2f, [this] { stepOver(); });
}

void KxClearEffectSquare::stepOver() {
    // Two chains end here: the clearing at about 0.6 s and the animation of 11 frames at about 1.1
    // s. Only the second arrival finishes the effect, whichever it is, so the picture is not cut
    // short and no tile is left out.
    if (++mOverCount < 2) return;
    stopAllActions();
    mSprite->removeFromParentAndCleanup(true);
    mSprite = nullptr;
    effectEnd();
}

void KxClearEffectSquare::stopEffectAction() {
    if (!mSprite) return;
    stopAllActions();
    mSprite->stopAllActions();
}
