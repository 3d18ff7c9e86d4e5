/*
 * Places a ship, a table and targets in one 3D scene and animates it, with the ship's position and
 * heading kept in public fields. Load reads the meshes and textures and sets the directional
 * light, which is set nowhere else. Update advances the target spin, the frame counter and both
 * particle emitters. Draw gives each object its own world transform under a view built from the
 * ship. The static ScreenPoint and ShipPoint build the same view and ship matrices, so their
 * results match what Draw renders.
 */
#include "tools/engine-check/bounce_scene.h"

#include <cmath>

#include "engine/draw_context.h"
#include "engine/picture.h"

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

BounceScene::BounceScene(DrawContext& context, int targetCount)
    : context_(context),
      ship_(context),
      table_(context),
      target_(context),
      sparks_(context, 300, "dat\\flare-white.bmp", 20.0f),
      exhaust_(context, 300, "dat\\flare-white.bmp", 20.0f) {
    exhaust_.speedRange = {0.0f, 0.1f};
    exhaust_.lifeRange = {40.0f, 80.0f};
    for (int i = 0; i < targetCount; ++i) targets.push_back(TargetPlace(i));
}

Vector3 BounceScene::TargetPlace(int index) {
    // Ahead of the ship (which looks towards −z), in rows of five; the first a little to the
    // side, so that the ship does not hide it.
    const float column = static_cast<float>(index % 5) - 2.0f;
    const float row = static_cast<float>(index / 5);
    // Index 0 would fall at column −2, x = −320, so it is placed at x = −120 instead; index 7 has
    // column 7 % 5 − 2 = 0 and row 1, giving (0, 0, −550).
    if (index == 0) return {-120.0f, 0.0f, -330.0f};
    return {column * 160.0f, 0.0f, -330.0f - row * 220.0f};
}

bool BounceScene::Load() {
    bool loaded = ship_.LoadQel("dat\\ship1.qel");
    ship_.textureName = "dat\\racerTexture1.png";
    ship_.SmoothNormals();
    // The load call comes before &&, so a failed mesh does not skip the loads after it; loaded
    // only records whether all of them worked.
    loaded = table_.LoadAse("dat\\bounceTable.ASE") && loaded;
    table_.textureName = "dat\\bounceFloor.png";
    table_.SmoothNormals();
    table_.Scale(20.0f, 20.0f, 20.0f);
    loaded = target_.LoadAse("dat\\bounceTarget.ASE") && loaded;
    target_.textureName = "dat\\target1.png";
    target_.SetColour(0, 0, 255, 255);
    for (const char* texture : {"dat\\racerTexture1.png", "dat\\bounceFloor.png", "dat\\target1.png",
                                "dat\\flare-white.bmp"}) {
        loaded = context_.GetPicture(texture) != nullptr && loaded;
    }

    RenderDevice& device = context_.Device();
    DirectionalLight light;
    light.enabled = true;
    light.diffuse = 0xFFFFFFFFu;
    light.direction = Normalise({-4.0f, 0.0f, 2.0f});
    device.SetLight(light);
    device.SetAmbient(PackColour(88, 88, 88, 255));
    RenderStates states = device.States();
    states.lighting = true;
    device.SetStates(states);
    return loaded;
}

void BounceScene::Update() {
    spin_ += 0.1f;
    // frame_ is tested before it is incremented, so bursts come on the 1st, 41st and 81st call and
    // so on, always at the first target; the empty check guards targets[0].
    if (frame_++ % 40 == 0 && !targets.empty()) {
        sparks_.spawn = {targets[0].x, 0.0f, targets[0].z};
        sparks_.Emit(100, 1.0f, 0.25f, 0.0f, 1.0f);
    }
    // The exhaust spawns 60 units from the ship along (sin heading, cos heading); with heading 0
    // that is +z, behind a ship that faces −z.
    exhaust_.spawn = {shipX + std::sin(heading) * 60.0f, 0.0f, shipZ + std::cos(heading) * 60.0f};
    exhaust_.Emit(1, 1.0f, 1.0f, 0.0f, 1.0f);
    sparks_.Update();
    exhaust_.Update();
}

Matrix4 BounceScene::View(float shipX, float shipZ, float heading) {
    Matrix4 view = TranslationMatrix(-shipX, kPlayHeight, -shipZ);
    view = Multiply(view, RotationYMatrix(kPi));
    view = Multiply(view, RotationYMatrix(-heading));
    view = Multiply(view, TranslationMatrix(0.0f, -180.0f, 320.0f));
    return Multiply(view, RotationXMatrix(-0.4f));
}

Vector3 BounceScene::ShipPoint(float shipX, float shipZ, float heading, const Vector3& local) {
    float out[4];
    // This is the same world matrix Draw uses for the ship, so a local mesh point maps to where it
    // is drawn.
    TransformPoint(Multiply(RotationYMatrix(heading - kPi), TranslationMatrix(shipX, kPlayHeight, shipZ)), local, out);
    return {out[0], out[1], out[2]};
}

bool BounceScene::ScreenPoint(float shipX, float shipZ, float heading, const Vector3& world, float& x, float& y) {
    float clip[4];
    TransformPoint(Multiply(View(shipX, shipZ, heading), Camera3D().Projection()), world, clip);
    // A w of zero or below means the point is at or behind the camera, so it has no screen
    // position.
    if (clip[3] <= 0.0f) return false;
    // Maps normalised coordinates onto 800 × 600 with y flipped so that +1 is the top row; the
    // centre (0, 0) becomes (400, 300).
    x = (clip[0] / clip[3] + 1.0f) * 400.0f;
    y = (1.0f - clip[1] / clip[3]) * 300.0f;
    return true;
}

void BounceScene::Draw() {
    RenderDevice& device = context_.Device();
    context_.SetTextureAddress(TextureAddress::Wrap);
    camera_.Apply(device);
    device.SetTransform(TransformKind::View, View(shipX, shipZ, heading));

    device.SetTransform(TransformKind::World,
                        Multiply(RotationYMatrix(heading - kPi), TranslationMatrix(shipX, kPlayHeight, shipZ)));
    ship_.Draw();
    for (const Vector3& t : targets) {
        device.SetTransform(TransformKind::World,
                            Multiply(RotationYMatrix(spin_ - kPi), TranslationMatrix(t.x, kPlayHeight, t.z)));
        target_.Draw();
    }
    device.SetTransform(TransformKind::World, IdentityMatrix());
    table_.Draw();
    sparks_.Draw();
    exhaust_.Draw();

    RenderStates states = device.States();
    states.depthWrite = true;
    states.lighting = true;
    states.cull = CullMode::None;
    states.blend = BlendMode::Alpha;
    states.shade = ShadeMode::Gouraud;
    device.SetStates(states);
}
