#include "platform/scene/World.h"
int main() {
    tw::World world;
    world.Frame(0.016);
    return 0;
}
