/*
 * Builds the camera's perspective matrix from its four projection fields and hands it either to a
 * flat array or to a render device.
 */
#include "engine/camera3d.h"

#include "engine/render_device.h"

Matrix4 Camera3D::Projection() const { return PerspectiveMatrix(fieldOfView, aspect, nearPlane, farPlane); }

void Camera3D::ProjectionMatrix(float matrix[16]) const {
    const Matrix4 p = Projection();
    for (int i = 0; i < 16; ++i) matrix[i] = p.m[i / 4][i % 4];
}

void Camera3D::Apply(RenderDevice& device) const { device.SetTransform(TransformKind::Projection, Projection()); }
