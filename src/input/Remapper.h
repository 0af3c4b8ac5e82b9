#pragma once

// The two value mappings contraptions use.
class Remapper {
public:
    // oMin + (oMax − oMin)·t, t = (value − iMin)/(iMax − iMin) clamped to 0..1 (0 when iMin equals iMax).
    static float Remap(float iMin, float iMax, float oMin, float oMax, float value);
    // min + (max − min)·clamp01(input): despite the name, onto any integer range (−1..1 for its caller).
    static float ZeroOneToNegOneOne(float input, int min, int max);
};
