/*
 * Registers the spawn marker, whose Reflect is empty, as a component.
 */
#include "level/SpawnPoint.h"

TW_REGISTER_COMPONENT(SpawnPoint)
