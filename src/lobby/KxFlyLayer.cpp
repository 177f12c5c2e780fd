/*
 * Keeps one armature in motion: a flight takes its direction from the armature's present x,
 * follows a random Bezier curve and ends with a call that starts the next. startFly enters this
 * loop; a second call during a flight would run a second sequence on the same node, as flyMove
 * stops only the armature's movement.
 */
#include "src/lobby/KxFlyLayer.h"

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/scene/Actions.h"
#include "src/util/KxNodes.h"

KxFlyLayer* KxFlyLayer::create() { return engine::createAutoreleased<KxFlyLayer>(); }

bool KxFlyLayer::init() {
    if (!initWithColor(engine::Color4B(255, 255, 255, 0), 640, 1136)) return false;
    mFlyArmature = kxArmature("SKARN_hudie.ExportJson", "SKARN_hudie");
    mFlyArmature->setScale(0.4f);
    addChild(mFlyArmature);
    return true;
}

void KxFlyLayer::startFly() { flyMove(); }

void KxFlyLayer::flyMove() {
    kxStopMovement(mFlyArmature);
    const float a = 80.0f + float(engine::arc4random() % 200);
    const float b = 360.0f + float(engine::arc4random() % 200);
    float firstX = a, secondX = b, endX = 670.0f;
    // A flight ends at 670 or -30, so comparing with 320 turns the next one back. Leftward, the
    // control points swap: b (360 to 559) comes before a (80 to 279).
    if (mFlyArmature->getPositionX() > 320.0f) {
        kxPlayMovement(mFlyArmature, "Animation1");
        firstX = b;
        secondX = a;
        endX = -30.0f;
    } else {
        kxPlayMovement(mFlyArmature, "Animation2");
    }
    const float y1 = float(engine::arc4random() % 540);
    const float y2 = float(engine::arc4random() % 540);
    const float y3 = 120.0f + float(engine::arc4random() % 300);
    engine::BezierConfig path{{firstX, y1}, {secondX, y2}, {endX, y3}};
    mFlyArmature->runAction(engine::Sequence::create(engine::BezierTo::create(kFlightSeconds, path),
                                                     engine::Call::create([this] { flyMove(); })));
}
