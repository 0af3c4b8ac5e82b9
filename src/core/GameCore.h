#pragma once
#include "core/CoreObject.h"

// The hub of the core scene: one authored reference to each major global object, and the screen class.
class GameCore : public CoreObject {
public:
    static void Reflect(tw::TypeBuilder<GameCore>& type);
};
