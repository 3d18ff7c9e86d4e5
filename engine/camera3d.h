#pragma once
// The 3D minigame's camera: five placement values (their meaning belongs to the minigame that
// owns the camera) and a left-handed perspective projection.

#include "engine/matrix4.h"

class RenderDevice;

struct Camera3D {
    float placement[5] = {0.0f, -0.3f, 0.0f, -50.0f, 200.0f};
    float fieldOfView = 3.1415927f / 4.0f;
    float aspect = 4.0f / 3.0f;
    float nearPlane = 1.0f;
    float farPlane = 1000.0f;

    // Row-major 4 × 4, row vectors (a point is the row [x y z 1] times the matrix): x scale
    // cot(fov/2) ÷ aspect, y scale cot(fov/2), z far ÷ (far − near), w translation
    // −near × far ÷ (far − near), and w = z.
    void ProjectionMatrix(float matrix[16]) const;
    Matrix4 Projection() const;
    // Sets the projection as the device's projection transform.
    void Apply(RenderDevice& device) const;
};
