#pragma once
#include "app/CommandLine.h"

class GameRuntime;

// Runs the world in a window (SDL2, OpenGL 3.3) until the player closes it or --frames frames have run,
// drawing every frame; --screenshot writes the last one. Returns the process exit code.
int RunWindowed(const Options& options, GameRuntime& runtime);
