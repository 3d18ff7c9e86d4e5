#include "engine/camera3d.h"

#include <cmath>

void Camera3D::ProjectionMatrix(float matrix[16]) const {
    for (int i = 0; i < 16; ++i) matrix[i] = 0.0f;
    const float yScale = 1.0f / std::tan(fieldOfView / 2.0f);
    const float depth = farPlane / (farPlane - nearPlane);
    matrix[0] = yScale / aspect;
    matrix[5] = yScale;
    matrix[10] = depth;
    matrix[11] = 1.0f;
    matrix[14] = -nearPlane * depth;
}
