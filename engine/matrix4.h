#pragma once
// 4 × 4 matrices for the transformed drawing path, in the row-vector convention: a point is
// the row [x y z 1] times the matrix, so Multiply(a, b) applies a first and then b. Axes are
// left-handed with y up; the projection leaves z between 0 and w.

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // [row][column]
};

Matrix4 IdentityMatrix();
Matrix4 TranslationMatrix(float x, float y, float z);
// Positive angles turn y towards z (about x) and z towards x (about y): clockwise when
// looking along the axis towards the origin, as left-handed rotations go.
Matrix4 RotationXMatrix(float angle);
Matrix4 RotationYMatrix(float angle);
Matrix4 ScalingMatrix(float x, float y, float z);
// a first, then b.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
// Left-handed perspective: x scale cot(fov/2) ÷ aspect, y scale cot(fov/2), z far ÷ (far − near),
// z's w translation −near × far ÷ (far − near), and w = z.
Matrix4 PerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);

// The point (w = 1) through the matrix, giving x, y, z and w.
void TransformPoint(const Matrix4& matrix, const Vector3& point, float out[4]);
// Zero for a zero vector.
Vector3 Normalise(const Vector3& v);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
float Length(const Vector3& v);
inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
