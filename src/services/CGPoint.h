#pragma once

// The other platform's point type, mirrored for its overlay calls.
struct CGPoint {
    float x = 0.0f;
    float y = 0.0f;
    float GetX() const { return x; }
    float GetY() const { return y; }
    void SetX(float v) { x = v; }
    void SetY(float v) { y = v; }
};
