#pragma once
#include "services/CGPoint.h"

// The other platform's rectangle type, mirrored for its overlay calls.
struct CGRect {
    struct Size {
        float width = 0.0f;
        float height = 0.0f;
    };
    CGPoint origin;
    Size size;
};
