/*
 * Builds and combines the 4 × 4 matrices and the small vector helpers declared in matrix4.h. Each
 * function returns a new value or fills the given output, and none keeps state.
 */
#include "engine/matrix4.h"

#include <cmath>

Matrix4 IdentityMatrix() { return Matrix4{}; }

Matrix4 TranslationMatrix(float x, float y, float z) {
    Matrix4 t;
    // With row vectors the translation sits in the bottom row, where the point's w of 1 picks it
    // up.
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    return t;
}

Matrix4 RotationXMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix4 RotationYMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix4 ScalingMatrix(float x, float y, float z) {
    Matrix4 s;
    s.m[0][0] = x;
    s.m[1][1] = y;
    s.m[2][2] = z;
    return s;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 p;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            // Entry (row, column) is a row of a times a column of b, so a row vector times the
            // result equals the vector times a, then b.
            for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][column];
            p.m[row][column] = sum;
        }
    }
    return p;
}

Matrix4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    Matrix4 p;
    const float yScale = 1.0f / std::tan(fieldOfView / 2.0f);
    const float depth = farPlane / (farPlane - nearPlane);
    p.m[0][0] = yScale / aspect;
    p.m[1][1] = yScale;
    p.m[2][2] = depth;
    // This 1 copies the input z into w. With near 1 and far 101, depth is 1.01, so z 1 gives 1.01
    // − 1.01 = 0 and z 101 gives 102.01 − 1.01 = 101, which equals w. Depth is therefore 0 at the
    // near plane and 1 at the far one.
    p.m[2][3] = 1.0f;
    p.m[3][2] = -nearPlane * depth;
    p.m[3][3] = 0.0f;
    return p;
}

void TransformPoint(const Matrix4& matrix, const Vector3& point, float out[4]) {
    const float in[4] = {point.x, point.y, point.z, 1.0f};
    for (int column = 0; column < 4; ++column) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += in[k] * matrix.m[k][column];
        out[column] = sum;
    }
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }

Vector3 Normalise(const Vector3& v) {
    const float length = Length(v);
    // The negated test also catches a NaN length.
    if (!(length > 0.0f) || !std::isfinite(length)) return {};
    return v * (1.0f / length);
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
