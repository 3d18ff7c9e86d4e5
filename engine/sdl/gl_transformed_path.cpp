// The transformed path of the OpenGL device: meshes and 3D particles drawn through the game's
// world, view and projection matrices with fixed-function lighting. The game's matrices use row
// vectors, which is the same memory layout as OpenGL's column-major matrices for column
// vectors, so they load as they are; only the projection gets a conversion of its clip space.

#include <SDL2/SDL_opengl.h>

#include <algorithm>

#include "engine/sdl/gl_render_device.h"

namespace {

void ArgbToFloats(uint32_t argb, float out[4]) {
    out[0] = static_cast<float>((argb >> 16) & 255) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 255) / 255.0f;
    out[2] = static_cast<float>(argb & 255) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 255) / 255.0f;
}

}  // namespace

void GlRenderDevice::SetTransform(TransformKind kind, const Matrix4& matrix) {
    transforms_[static_cast<int>(kind)] = matrix;
}

const Matrix4& GlRenderDevice::Transform(TransformKind kind) const { return transforms_[static_cast<int>(kind)]; }

void GlRenderDevice::ConvertMeshVertices(const MeshVertex* in, int count, GlMeshVertex* out) {
    for (int i = 0; i < count; ++i) {
        const MeshVertex& v = in[i];
        out[i] = {v.x,
                  v.y,
                  v.z,
                  v.nx,
                  v.ny,
                  v.nz,
                  static_cast<uint8_t>(v.diffuse >> 16),
                  static_cast<uint8_t>(v.diffuse >> 8),
                  static_cast<uint8_t>(v.diffuse),
                  static_cast<uint8_t>(v.diffuse >> 24),
                  v.u,
                  v.v};
    }
}

VertexBufferId GlRenderDevice::CreateVertexBuffer(const MeshVertex* vertices, int count) {
    if (!vertices || count <= 0) return 0;
    std::vector<GlMeshVertex> converted(static_cast<size_t>(count));
    ConvertMeshVertices(vertices, count, converted.data());
    const VertexBufferId id = nextVertexBuffer_++;
    vertexBuffers_[id] = std::move(converted);
    return id;
}

void GlRenderDevice::ReleaseVertexBuffer(VertexBufferId buffer) { vertexBuffers_.erase(buffer); }

void GlRenderDevice::DrawVertexBuffer(VertexBufferId buffer, int firstVertex, int triangleCount, TextureId texture) {
    auto found = vertexBuffers_.find(buffer);
    if (found == vertexBuffers_.end() || firstVertex < 0 || triangleCount <= 0 ||
        triangleCount > kMaxPrimitiveCount) {
        return;
    }
    const size_t end = static_cast<size_t>(firstVertex) + 3 * static_cast<size_t>(triangleCount);
    if (end > found->second.size()) return;
    DrawMeshVertices(found->second.data() + firstVertex, 3 * triangleCount, texture);
}

void GlRenderDevice::DrawTransformed(const MeshVertex* vertices, int count, TextureId texture) {
    count -= count % 3;
    if (!vertices || count <= 0) return;
    transformedScratch_.resize(static_cast<size_t>(count));
    ConvertMeshVertices(vertices, count, transformedScratch_.data());
    DrawMeshVertices(transformedScratch_.data(), count, texture);
}

void GlRenderDevice::DrawMeshVertices(const GlMeshVertex* vertices, int count, TextureId texture) {
    if (texture && textures_.find(texture) == textures_.end()) return;
    Flush();
    BeginTransformed(texture);
    glVertexPointer(3, GL_FLOAT, sizeof(GlMeshVertex), &vertices->x);
    glNormalPointer(GL_FLOAT, sizeof(GlMeshVertex), &vertices->nx);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GlMeshVertex), &vertices->r);
    glTexCoordPointer(2, GL_FLOAT, sizeof(GlMeshVertex), &vertices->u);
    glDrawArrays(GL_TRIANGLES, 0, count);
    EndTransformed(texture);
}

void GlRenderDevice::BeginTransformed(TextureId texture) {
    // Clip space: the game's z runs 0 .. w where OpenGL's runs −w .. w, and its pixel centres
    // lie on whole screen coordinates where OpenGL's lie half a pixel further right and down
    // (the same half-pixel rule as the pre-transformed path). Drawing into a render target
    // is upside down (texture rows run bottom-up), which turns the winding round as well.
    int width = screenWidth_, height = screenHeight_;
    if (renderTarget_) {
        const TextureInfo& target = textures_[renderTarget_];
        width = target.width;
        height = target.height;
    }
    const float flip = renderTarget_ ? -1.0f : 1.0f;
    Matrix4 toGl;
    toGl.m[1][1] = flip;
    toGl.m[2][2] = 2.0f;
    toGl.m[3][0] = 1.0f / static_cast<float>(width);
    toGl.m[3][1] = -flip / static_cast<float>(height);
    toGl.m[3][2] = -1.0f;
    const Matrix4 projection = Multiply(transforms_[static_cast<int>(TransformKind::Projection)], toGl);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixf(&projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    const Matrix4& view = transforms_[static_cast<int>(TransformKind::View)];
    if (states_.lighting) {
        glEnable(GL_LIGHTING);
        // Lights are placed in world space: set with the view alone as the model-view matrix.
        glLoadMatrixf(&view.m[0][0]);
        if (light_.enabled) {
            float colour[4];
            ArgbToFloats(light_.diffuse, colour);
            const float none[4] = {0, 0, 0, 1};
            // OpenGL's directional light is given by the direction towards the light.
            const Vector3 towards = Normalise(light_.direction) * -1.0f;
            const float position[4] = {towards.x, towards.y, towards.z, 0.0f};
            glLightfv(GL_LIGHT0, GL_DIFFUSE, colour);
            glLightfv(GL_LIGHT0, GL_AMBIENT, none);
            glLightfv(GL_LIGHT0, GL_SPECULAR, none);
            glLightfv(GL_LIGHT0, GL_POSITION, position);
            glEnable(GL_LIGHT0);
        } else {
            glDisable(GL_LIGHT0);
        }
        float ambient[4];
        ArgbToFloats(ambient_, ambient);
        ambient[3] = 1.0f;
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        if (material_.coloursFromVertex) {
            glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            glDisable(GL_COLOR_MATERIAL);
            float diffuse[4], materialAmbient[4];
            ArgbToFloats(material_.diffuse, diffuse);
            ArgbToFloats(material_.ambient, materialAmbient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, materialAmbient);
        }
    }
    const Matrix4 worldView = Multiply(transforms_[static_cast<int>(TransformKind::World)], view);
    glLoadMatrixf(&worldView.m[0][0]);

    if (states_.cull != CullMode::None) {
        glEnable(GL_CULL_FACE);
        // On the screen OpenGL's counter-clockwise is the game's counter-clockwise.
        glFrontFace(renderTarget_ ? GL_CW : GL_CCW);
        glCullFace(states_.cull == CullMode::Clockwise ? GL_BACK : GL_FRONT);
    }
    if (states_.shade == ShadeMode::Flat) {
        if (provokingVertex_) provokingVertex_(0x8E4D);  // GL_FIRST_VERTEX_CONVENTION
        glShadeModel(GL_FLAT);
    }
    glEnableClientState(GL_NORMAL_ARRAY);

    if (texture) {
        TextureInfo& info = textures_[texture];
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, info.glName);
        ApplyTextureParams(info);
        if (states_.alphaSource == AlphaSource::Texture) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
        }
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

void GlRenderDevice::EndTransformed(TextureId texture) {
    glDisableClientState(GL_NORMAL_ARRAY);
    if (texture && states_.alphaSource == AlphaSource::Texture) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
