/*
 * Fills scenes from code for looking at the renderer and timing it. Small helpers create one game
 * object each for a camera, a sun or a shape; the two builders lay these out at fixed positions
 * and return the camera. Characters are skinned capsules on a chain of bones. AnimateCharacters
 * finds them again through the renderer's list rather than through pointers kept here, so it moves
 * whatever skinned mesh the given scene holds.
 */
#include "engine/render/RenderShowcase.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Engine {
namespace {

std::shared_ptr<Material> Colored(Color c, bool lit = true) {
    auto m = std::make_shared<Material>();
    m->BaseColor = c;
    m->Lit = lit;
    return m;
}

Camera* AddCamera(Scene& scene, Vector3 position, Vector3 euler) {
    GameObject* go = scene.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    go->transform().SetRotation(Rotation::Euler(euler));
    auto* camera = go->AddComponent<Camera>();
    camera->FarClipPlane = 300;
    return camera;
}

void AddSun(Scene& scene) {
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().SetRotation(Rotation::Euler(50, -30, 0));
    sun->AddComponent<Light>();
}

// Takes the material as a shared pointer so that many shapes can be given the same one; the
// renderer groups its draws by material.
MeshRenderer* AddShape(Scene& scene, PrimitiveType type, Vector3 position, std::shared_ptr<Material> material,
                       Vector3 scale = Vector3(1)) {
    GameObject* go = scene.CreateGameObject(std::string(EnumName(type)));
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->Primitive = type;
    r->SharedMaterial = std::move(material);
    return r;
}

}  // namespace

// The meshes and the material are made on the first call and shared by later characters, which
// lets the renderer batch characters of the same detail level together.
Transform* RenderShowcase::AddCharacter(Scene& scene, Vector3 position) {
    // Untextured: no seams.
    static const std::shared_ptr<const Mesh> mesh = SkinnedMeshRenderer::BuildSkinnedCapsule(5, 0, false);
    // Holds details 1 to 4, so index 0 is detail 1; detail 0 is the SharedMesh itself.
    static const std::vector<std::shared_ptr<const Mesh>> coarser = [] {
        std::vector<std::shared_ptr<const Mesh>> levels;
        for (int detail = 1; detail < Primitives::DetailLevels; ++detail)
            levels.push_back(SkinnedMeshRenderer::BuildSkinnedCapsule(5, detail, false));
        return levels;
    }();
    static const std::shared_ptr<Material> material = Colored({0.85f, 0.55f, 0.3f, 1});
    GameObject* root = scene.CreateGameObject("Character");
    root->transform().SetPosition(position);
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->SharedMesh = mesh;
    skin->LodMeshes = coarser;
    skin->SharedMaterial = material;
    // A chain of bones 0.5 apart from the feet up; the capsule's bottom sits on the root.
    GameObject* parent = root;
    for (int b = 0; b < 5; ++b) {
        GameObject* bone = scene.CreateGameObject("Bone" + std::to_string(b));
        bone->SetParent(parent, false);
        // Positions are local and add up along the chain: the bones end up 0, 0.5, 1, 1.5 and 2
        // above the root.
        bone->transform().SetLocalPosition({0, b == 0 ? 0.0f : 0.5f, 0});
        skin->Bones.push_back(&bone->transform());
        parent = bone;
    }
    return &root->transform();
}

// The pose depends on `time` alone, not on the pose before, so calling it twice with one time
// changes nothing. Bone 0 is left alone to keep the feet planted. Each further bone swings up to
// 12 degrees about z, one radian of phase after its parent, which makes a wave.
void RenderShowcase::AnimateCharacters(Scene& scene, float time) {
    for (SkinnedMeshRenderer* skin : RenderList<SkinnedMeshRenderer>::Items()) {
        // The list spans the whole runtime, so skins of other scenes are passed over.
        if (skin->gameObject().GetScene() != &scene) continue;
        for (size_t i = 1; i < skin->Bones.size(); ++i)
            if (Transform* bone = skin->Bones[i].Get())
                bone->SetLocalRotation(Rotation::Euler(0, 0, 12.0f * std::sin(time * 2 + float(i))));
    }
}

Camera* RenderShowcase::BuildShowcase(Scene& scene) {
    Camera* camera = AddCamera(scene, {0, 1.6f, -2}, {8, 0, 0});
    AddSun(scene);
    auto* settings = scene.CreateGameObject("Render Settings")->AddComponent<RenderSettings>();
    settings->Fog = true;
    settings->FogColor = {0.78f, 0.82f, 0.88f, 1};
    settings->FogDensity = 0.035f;
    AddShape(scene, PrimitiveType::Plane, {0, 0, 20}, Colored({0.45f, 0.5f, 0.42f, 1}), {4, 1, 4});
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                    PrimitiveType::Cylinder, PrimitiveType::Quad};
    const Color colors[] = {{0.9f, 0.3f, 0.25f, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.95f, 0.8f, 0.3f, 1},
                            {0.5f, 0.8f, 0.4f, 1}, {0.8f, 0.4f, 0.85f, 1}};
    for (int i = 0; i < 5; ++i) {
        // Five shapes from x = -3.2 to 3.2, centred in front of the camera.
        float x = -3.2f + 1.6f * float(i);
        // Capsules and cylinders are twice as tall as the others, so they are raised more: at
        // scale 0.6 their centre is at 0.7 and their foot at 0.1.
        float y = shapes[i] == PrimitiveType::Capsule || shapes[i] == PrimitiveType::Cylinder ? 1.0f : 0.6f;
        auto* r = AddShape(scene, shapes[i], {x, y * 0.6f + 0.1f, 4}, Colored(colors[i]), Vector3(0.6f));
        if (shapes[i] == PrimitiveType::Quad) r->transform().SetPosition({x, 0.7f, 4});
        if (shapes[i] == PrimitiveType::Cube) r->transform().SetRotation(Rotation::Euler(0, 30, 0));
        if (shapes[i] == PrimitiveType::Sphere) {
            auto* outline = r->gameObject().AddComponent<Outline>();
            outline->OutlineColor = {1, 0.9f, 0.1f, 1};
            outline->OutlineWidth = 4;
            outline->GlowColor = {1, 1, 0.6f, 0.6f};
        }
    }
    // Columns fading into the fog.
    for (int i = 0; i < 6; ++i) {
        // The columns stand 10 to 50 units ahead of the camera. At density 0.035 the fog formula
        // leaves about 0.88 of the first pair visible and about 0.05 of the last.
        AddShape(scene, PrimitiveType::Cylinder, {-4.0f, 1, 8.0f + 8.0f * float(i)}, Colored({0.7f, 0.7f, 0.72f, 1}));
        AddShape(scene, PrimitiveType::Cylinder, {4.0f, 1, 8.0f + 8.0f * float(i)}, Colored({0.7f, 0.7f, 0.72f, 1}));
    }
    AddCharacter(scene, {0.8f, 0, 5.5f});
    // Bends the bones once, so that even a single still picture shows skinning.
    AnimateCharacters(scene, 0.7f);
    GameObject* sparks = scene.CreateGameObject("Sparks");
    sparks->transform().SetPosition({2.2f, 1.6f, 5});
    sparks->transform().SetRotation(Rotation::Euler(-90, 0, 0));
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->StartColor = {1, 0.6f, 0.1f, 1};
    particles->StartSpeed = 2;
    particles->StartSize = 0.08f;
    particles->StartLifetime = 2;
    particles->GravityModifier = 0.1f;
    particles->Bursts.push_back({0, 60});
    particles->Play();
    // Runs the system ahead so that the first frame already shows the sparks in flight.
    particles->Simulate(0.4f);
    return camera;
}

Camera* RenderShowcase::BuildBenchmark(Scene& scene, int objects, int characters) {
    Camera* camera = AddCamera(scene, {0, 12, -30}, {22, 0, 0});
    camera->ClearFlags = CameraClearFlags::Skybox;
    AddSun(scene);
    std::shared_ptr<Material> materials[4] = {Colored({0.8f, 0.3f, 0.3f, 1}), Colored({0.3f, 0.7f, 0.4f, 1}),
                                              Colored({0.3f, 0.4f, 0.8f, 1}), Colored({0.8f, 0.8f, 0.7f, 1})};
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                    PrimitiveType::Capsule};
    // The smallest square grid that holds all objects: 100 give a side of 10, 101 a side of 11.
    // With no objects the side is 0, but then the loop that divides by it does not run.
    int side = int(std::ceil(std::sqrt(float(objects))));
    for (int i = 0; i < objects; ++i) {
        float x = (float(i % side) - side * 0.5f) * 1.2f, z = float(i / side) * 1.2f - 10;
        // The shape changes with each object and the material with every fourth, so all 16 pairs
        // occur before the pattern repeats.
        AddShape(scene, shapes[i % 4], {x, 0.5f, z}, materials[(i / 4) % 4], Vector3(0.5f));
    }
    // Rows of ten, x from -11.25 to 11.25, each further row 2.5 units deeper.
    for (int c = 0; c < characters; ++c)
        AddCharacter(scene, {(float(c % 10) - 4.5f) * 2.5f, 0, -14.0f + 2.5f * float(c / 10)});
    return camera;
}

}  // namespace Engine
