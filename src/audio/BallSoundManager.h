#pragma once
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// The ball's sound events, on the ball. The game plays BallHit on impacts and BallRollMedium while the
// ball rolls; the switches let a level author silence either for one level's ball.
class BallSoundManager : public tw::Component {
public:
    bool HitSoundOn = true;
    std::string BallHit = "event:/SFX/Ball/BallImpact";
    std::string BallHitMagnet = "event:/SFX/Ball/BallMagGrab";
    std::vector<std::string> BallHitCustom;
    bool RollSoundOn = true;
    std::string BallRollLarge = "event:/SFX/Ball/BallRoll";
    std::string BallRollMedium = "event:/SFX/Ball/BallRoll";
    std::string BallRollSmall = "event:/SFX/Ball/BallRoll";

    static void Reflect(tw::TypeBuilder<BallSoundManager>& type);
};
