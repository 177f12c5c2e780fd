/*
 * Keeps the cells of the board as fixed positions whose contents, a sprite with its colour and
 * special kind, move from cell to cell. Plain tile sprites and hearts come from shared static
 * pools and go back to them hidden, with their actions stopped and their scale reset.
 * initBatchNodes must run before the cells get sprites, because without the pools
 * getSpriteFromCache gives null. Removal empties the cell at once, while the old sprite, the burst
 * and the heart finish on their own through static callbacks.
 */
#include "src/duel/KxClearTile.h"

#include "engine/nodes/SpriteBatchNode.h"
#include "src/duel/KxBoardRules.h"
#include "src/duel/KxPictures.h"

#include <memory>

const char* const kTileNames[6] = {"nk_blu.png", "nk_gre.png", "nk_or.png",
                                   "nk_pur.png", "nk_red.png", "nk_yel.png"};

int KxClearTile::mBoxCheckedFlag = 0;
engine::Layer* KxClearTile::mTileLayer = nullptr;
engine::Layer* KxClearTile::mAnimationLayer = nullptr;

namespace {
constexpr int kBatchCapacity = 29;
constexpr int kTilePoolStart = 12;
constexpr int kHeartPoolStart = 8;
// The top row is centred at 90 * 6 + 65 = 605 and a cell reaches 45 further up, which gives 650.
constexpr float kGridTop = 650.f;
const engine::Vec2 kHeartTarget(320.f, 761.f);

// The pools. A batch is a sprite batch of its picture, or a plain node when the
// picture cannot be loaded (its pictures then have no texture).
struct Pools {
    std::vector<engine::RefPtr<engine::Node>> tileBatchNodes;
    std::vector<std::vector<engine::RefPtr<engine::Sprite>>> tilePools;
    engine::Node* xinBatchNode = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> xinPool;
};
std::unique_ptr<Pools> gPools;
engine::RefPtr<engine::Animation> gAnimation;

engine::Node* makeBatch(const char* file) {
    if (auto* b = engine::SpriteBatchNode::create(file, kBatchCapacity)) return b;
    return engine::Node::create();
}

engine::Sprite* newPicture(engine::Node* batch, const char* file, int z) {
    engine::Sprite* s = kxPicture(file);
    batch->addChild(s, z);
    return s;
}
}  // namespace


// ---------------------------------------------------------------- class data

void KxClearTile::initBatchNodes(engine::Layer* tileLayer, engine::Layer* topLayer) {
    // The pools are shared by all cells and built once; while they exist, a further call keeps the
    // first layers and ignores the new ones.
    if (!gPools) {
        gPools = std::make_unique<Pools>();
        for (int c = 0; c < kTileColours; ++c) {
            engine::Node* batch = makeBatch(kTileNames[c]);
            gPools->tileBatchNodes.emplace_back(batch);
            tileLayer->addChild(batch, 0);
            std::vector<engine::RefPtr<engine::Sprite>> pool;
            pool.reserve(kTilePoolStart);
            for (int i = 0; i < kTilePoolStart; ++i) {
                engine::Sprite* s = newPicture(batch, kTileNames[c], 0);
                // A pooled sprite stays a child of its batch, so it has to be hidden while unused.
                s->setVisible(false);
                pool.emplace_back(s);
            }
            gPools->tilePools.push_back(std::move(pool));
        }
        mTileLayer = tileLayer;
        mAnimationLayer = engine::Layer::create();
        topLayer->addChild(mAnimationLayer, 1);
        gPools->xinBatchNode = makeBatch("xhXin.png");
        mAnimationLayer->addChild(gPools->xinBatchNode, 1);
        gPools->xinPool.reserve(kHeartPoolStart);
        for (int i = 0; i < kHeartPoolStart; ++i) {
            engine::Sprite* h = newPicture(gPools->xinBatchNode, "xhXin.png", 1);
            h->setVisible(false);
            gPools->xinPool.emplace_back(h);
        }
    }
    initAnimation();
}

void KxClearTile::initAnimation() {
    if (!gAnimation) gAnimation = kxAnimation("xhAnimate1_0%d.png", 1, 6, 0.05f);
}

void KxClearTile::clearBatchNodes() {
    // Gives up the pool references and the layer pointers, but detaches no sprite from its parent.
    // Callbacks that come later check gPools, so a sprite whose removal ends after this is taken
    // out of the scene instead of pooled.
    gPools.reset();
    gAnimation = nullptr;
    mTileLayer = nullptr;
    mAnimationLayer = nullptr;
}

int KxClearTile::poolSize(int colour) {
    return gPools ? static_cast<int>(gPools->tilePools[static_cast<std::size_t>(colour)].size()) : -1;
}

int KxClearTile::heartPoolSize() { return gPools ? static_cast<int>(gPools->xinPool.size()) : -1; }

engine::Node* KxClearTile::tileBatch(int colour) {
    return gPools ? gPools->tileBatchNodes[static_cast<std::size_t>(colour)].get() : nullptr;
}

engine::Sprite* KxClearTile::getSpriteFromCache(int colour, int special) {
    if (!gPools || colour < 0 || colour >= kTileColours) return nullptr;
    if (special == 0) {
        auto& pool = gPools->tilePools[static_cast<std::size_t>(colour)];
        if (!pool.empty()) {
            engine::RefPtr<engine::Sprite> s = pool.back();
            pool.pop_back();
            s->setVisible(true);
            return s.get();
        }
        // An empty pool is a normal case: the new sprite joins the pool when it is given back, so
        // the pool grows to the peak demand.
        return newPicture(gPools->tileBatchNodes[static_cast<std::size_t>(colour)].get(), kTileNames[colour], 0);
    }
    // Sprites with a hat are built anew each time, since the pools hold bare pictures only. They
    // go on the tile layer at z 1, above the batches at 0.
    engine::Sprite* s = kxPicture(kTileNames[colour]);
    engine::Sprite* hat = kxPicture(special == 1 ? "nk_maozi_tu.png" : "nk_maozi_niu.png");
    const engine::Size size = s->getContentSize();
    hat->setPosition(size.width / 2, size.height / 2);
    s->addChild(hat);
    if (mTileLayer) mTileLayer->addChild(s, 1);
    return s;
}

void KxClearTile::putSpriteToCache(engine::Sprite* sprite, int colour, int special) {
    if (!sprite) return;
    sprite->stopAllActions();
    if (special == 0 && gPools && colour >= 0 && colour < kTileColours) {
        sprite->setVisible(false);
        // removeSprite has shrunk the sprite to 0, so without this reset its next user would show
        // nothing.
        sprite->setScale(1.0f);
        gPools->tilePools[static_cast<std::size_t>(colour)].emplace_back(sprite);
        return;
    }
    sprite->removeFromParentAndCleanup(true);
}

engine::Sprite* KxClearTile::getAnimateSpriteFromCache() {
    if (!gPools) return nullptr;
    if (!gPools->xinPool.empty()) {
        engine::RefPtr<engine::Sprite> h = gPools->xinPool.back();
        gPools->xinPool.pop_back();
        h->setVisible(true);
        return h.get();
    }
    return newPicture(gPools->xinBatchNode, "xhXin.png", 1);
}

void KxClearTile::putAnimateSpriteToCache(engine::Sprite* heart) {
    if (!heart) return;
    heart->setVisible(false);
    heart->setScale(1.0f);
    heart->stopAllActions();
    if (gPools) gPools->xinPool.emplace_back(heart);
    else heart->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- cells

KxClearTile* KxClearTile::create(int col, int row) {
    auto* t = new KxClearTile();
    if (t->init(col, row)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool KxClearTile::init(int col, int row) {
    if (!engine::Node::init()) return false;
    mCol = col;
    mRow = row;
    mType = kEmptyType;
    mSpecialType = 0;
    mTileSprite = nullptr;
    mRowMark = mColMark = mBoxCheckedFlag == 0 ? 1 : 0;
    mReadyToRemove = false;
    return true;
}

void KxClearTile::setType(int colour, int special) {
    if (mType == colour && mSpecialType == special) return;
    const int oldType = mType, oldSpecial = mSpecialType;
    mType = colour;
    mSpecialType = special;
    // The sprite goes back under its old kind, as that picks the pool. From plain colour 2 to
    // colour 4 with special 1, the old sprite returns to pool 2 and the new one is built with a
    // hat.
    if (mTileSprite) putSpriteToCache(mTileSprite, oldType, oldSpecial);
    mTileSprite = getSpriteFromCache(colour, special);
    if (mTileSprite) mTileSprite->setPosition(pixPosition());
    mReadyToRemove = false;
}

// Takes over the source's contents and leaves it empty. The sprite is not moved on screen; the
// fall action already started on it does that. The source must be another cell, because this
// cell's own sprite is given up first.
void KxClearTile::fetch(KxClearTile* source) {
    if (mTileSprite) putSpriteToCache(mTileSprite, mType, mSpecialType);
    mTileSprite = source->mTileSprite;
    mType = source->mType;
    mSpecialType = source->mSpecialType;
    mReadyToRemove = false;
    source->mTileSprite = nullptr;
    source->mType = kEmptyType;
    source->mSpecialType = 0;
}

// Only the contents change places. Sprite positions, ready flags and marks stay as they are, so
// the caller has to bring the sprites to their new cells.
void KxClearTile::exchange(KxClearTile* other) {
    std::swap(mTileSprite, other->mTileSprite);
    std::swap(mType, other->mType);
    std::swap(mSpecialType, other->mSpecialType);
}

// True for one step along a row or column: (2,3) and (3,3) are neighbours, while the diagonal
// (3,4) and the cell itself are not.
bool KxClearTile::isNeighbour(const KxClearTile* other) const {
    if (!other) return false;
    if (mRow == other->mRow) return mCol - other->mCol == 1 || other->mCol - mCol == 1;
    if (mCol == other->mCol) return mRow - other->mRow == 1 || other->mRow - mRow == 1;
    return false;
}

// The grid starts at (5, 20) and 45 is half a cell: cell (3,2) gives x 270 + 50 = 320 and y 180 +
// 65 = 245.
engine::Vec2 KxClearTile::pixPosition() const {
    return engine::Vec2(90.f * static_cast<float>(mCol) + 5.f + 45.f, 90.f * static_cast<float>(mRow) + 20.f + 45.f);
}

void KxClearTile::setSpritePosition(const engine::Vec2& p) {
    if (mTileSprite) mTileSprite->setPosition(p);
}

void KxClearTile::setSpriteVisible(bool visible) {
    if (mTileSprite) mTileSprite->setVisible(visible);
}

void KxClearTile::runSpriteAction(engine::Action* action) {
    if (mTileSprite && action) mTileSprite->runAction(action);
}

bool KxClearTile::spriteInBoxArea() const { return mTileSprite && mTileSprite->getPositionY() <= kGridTop; }

void KxClearTile::removeSprite(float seconds, bool burst) {
    if (mTileSprite) {
        engine::Sprite* s = mTileSprite;
        s->stopAllActions();
        // Copied, because the cell is emptied below before the shrink ends and may already hold a
        // new tile when the callback gives the sprite back.
        const int colour = mType, special = mSpecialType;
        s->runAction(engine::Sequence::create(
            engine::ScaleTo::create(seconds, 0.f),
            engine::CallWithNode::create([colour, special](engine::Node* n) { removeNode(n, colour, special); })));
        mTileSprite = nullptr;
        mType = kEmptyType;
        mSpecialType = 0;
        if (burst && mAnimationLayer && gAnimation) {
            const engine::Vec2 at = pixPosition();
            engine::Sprite* b = engine::Sprite::create();
            b->setPosition(at);
            mAnimationLayer->addChild(b, 0);
            b->runAction(engine::Sequence::create(engine::Animate::create(gAnimation.get()),
                                                  engine::CallWithNode::create(&KxClearTile::removeAnimateSp)));
            // This runs on the burst sprite, so the heart would be lost if the animation removed
            // that sprite within 0.15 s.
            b->runAction(engine::Sequence::create(engine::Delay::create(0.15f),
                                                  engine::Call::create([at] { runXinAction(at); })));
        }
    }
    mReadyToRemove = false;
}

void KxClearTile::removeNode(engine::Node* sprite, int colour, int special) {
    putSpriteToCache(static_cast<engine::Sprite*>(sprite), colour, special);
}

void KxClearTile::removeAnimateSp(engine::Node* burst) { burst->removeFromParentAndCleanup(true); }

void KxClearTile::runXinAction(const engine::Vec2& from) {
    engine::Sprite* heart = getAnimateSpriteFromCache();
    if (!heart) return;
    heart->setPosition(from);
    heart->setVisible(true);
    heart->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.3f, kHeartTarget), engine::ScaleTo::create(0.3f, 0.2f)),
        engine::CallWithNode::create(&KxClearTile::removeXinSp)));
}

void KxClearTile::removeXinSp(engine::Node* heart) { putAnimateSpriteToCache(static_cast<engine::Sprite*>(heart)); }

void KxClearTile::tipAction() {
    if (!mTileSprite) return;
    // Each pulse takes 0.6 s and ends at scale 1. Three take 1.8 s, so one hint is over before the
    // board's timer can show the next, three 1 s ticks later.
    mTileSprite->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1.0f)), 3));
}
