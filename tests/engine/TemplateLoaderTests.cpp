// Authored files: prefabs with nested prefabs and overrides, references, and bad files that
// are reported once and never half-loaded.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ScopedTempDirectory.h"
#include "support/RuntimeFixture.h"

using namespace Engine;

namespace {

enum class Kind { Plain, Special };

// Has one field of each kind the loader is tested with: number, enum, colour, rotation, references
// to a component and to an object, and a list. Files may write the type as "Part", though it is
// registered as "Tests.Part".
class Part : public Component {
    RAILSHOT_TYPE(Part, "Tests.Part")
public:
    int count = 0;
    Kind kind = Kind::Plain;
    Color tint;
    Quaternion turn{1, 0, 0, 0};
    Ref<Part> other;
    Ref<GameObject> anchor;
    std::vector<float> weights;
    // These strings are the keys used in the JSON. A key that is not visited here is reported as
    // an unknown field, so renaming one means changing the files too.
    void Visit(FieldVisitor& v) override {
        v("count", count);
        v("kind", kind);
        v("tint", tint);
        v("turn", turn);
        v("other", other);
        v("anchor", anchor);
        v("weights", weights);
    }
};

// A data asset, written as "asset" with fields instead of "object". Its fields reach other files
// in three ways: a single template, a list of templates, and a list of assets of its own type,
// which lets a file include itself.
class Settings final : public Asset {
    RAILSHOT_TYPE(Settings, "Tests.Settings")
public:
    std::string title;
    Ref<Part> templatePart;
    std::vector<Ref<Part>> pieces;
    std::vector<std::shared_ptr<Settings>> presets;
    void Visit(FieldVisitor& v) override {
        v("title", title);
        v("templatePart", templatePart);
        v("pieces", pieces);
        v("presets", presets);
    }
};

}  // namespace

// The names follow the order of the enumerators. "Special" in a file becomes Kind::Special, and an
// unknown name is answered with this list.
RAILSHOT_ENUM_NAMES(Kind, "Plain", "Special");

namespace {

class TemplateLoaderTest : public ::testing::Test {
protected:
    // The types are registered before any file is loaded, since the loader looks components and
    // assets up by name. The runtime is made last because its content directory is the temporary
    // folder.
    TemplateLoaderTest() {
        TypeRegistry::Register(TypeInfoOf<Transform>());
        TypeRegistry::Register(TypeInfoOf<Part>());
        TypeRegistry::Register(TypeInfoOf<Settings>());
        RuntimeOptions options;
        options.contentDirectory = folder.Path();
        runtime = std::make_unique<Runtime>(options);
    }
    // Takes a resource path without folder or extension: "Thing" becomes Resources/Thing.json. The
    // file is closed when the last statement ends, so it can be loaded right away.
    void Write(const std::string& path, const std::string& json) {
        auto file = folder / ("Resources/" + path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    Resources& resources() { return runtime->GetResources(); }

    // Members are destroyed in reverse order: the runtime goes first, while its content folder and
    // the log capture still exist.
    ScopedLogCapture log;
    EngineTests::ScopedTempDirectory folder;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(TemplateLoaderTest, FieldsTransformsAndReferencesLoad) {
    // Part refers to "child", which stands further down in the file, so a reference may point
    // ahead. "root/Child" starts at an id and then goes down by name.
    Write("Thing", R"({"object": {"name": "ignored", "id": "root", "layer": 3, "tag": "Enemy",
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "Part", "fields": {"count": 4, "kind": "Special", "tint": "#ff000080",
                        "turn": [0, 0, 90], "other": {"ref": "child", "type": "Part"}, "anchor": {"ref": "root/Child"},
                        "weights": [0.5, 1]}}],
        "children": [{"name": "Child", "id": "child", "active": false, "components": [{"type": "Part", "enabled": false}]}]}})");
    auto prefab = resources().LoadPrefab("Thing");
    ASSERT_TRUE(prefab);
    GameObject* root = prefab->Root();
    EXPECT_EQ(root->Name(), "Thing");  // a template is named after its file
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_EQ(root->Tag(), "Enemy");
    EXPECT_TRUE(Vec::Equal(root->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Vec::Equal(root->transform().localScale(), {2, 2, 2}));
    auto* part = root->GetComponent<Part>();
    EXPECT_EQ(part->count, 4);
    EXPECT_EQ(part->kind, Kind::Special);
    // The last two hex digits are alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(part->tint.a, 128 / 255.0f, 1e-6f);
    // Three numbers are angles in degrees: 90 about z turns right (1, 0, 0) into up (0, 1, 0).
    EXPECT_TRUE(Vec::Equal(Rotation::Rotate(part->turn, Vec3::Right), Vec3::Up));
    GameObject* child = root->FindChild("Child");
    // The reference named an object and a type, and resolves to that object's component; anchor
    // resolves to the object itself.
    EXPECT_EQ(part->other.Get(), child->GetComponent<Part>());
    EXPECT_EQ(part->anchor.Get(), child);
    EXPECT_EQ(part->weights, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(child->GetComponent<Part>()->IsEnabled());
    EXPECT_EQ(resources().LoadPrefab("Thing"), prefab);  // cached
}

TEST_F(TemplateLoaderTest, NestedPrefabsTakeOverridesAndExtraChildren) {
    // Inner has count 1 on its root and 2 on Leaf. The values below replace these in instance A
    // alone.
    Write("Inner", R"({"object": {"components": [{"type": "Part", "fields": {"count": 1}}],
                       "children": [{"name": "Leaf", "components": [{"type": "Part", "fields": {"count": 2}}]}]}})");
    // "components" beside "prefab" changes the instance's root, "overrides" reaches an object
    // inside it by path, and "children" adds new ones. A's anchor names "b", which comes later in
    // the file.
    Write("Outer", R"({"object": {"children": [
        {"prefab": "Inner", "name": "A", "id": "a", "position": [5, 0, 0],
         "components": [{"type": "Part", "fields": {"count": 10, "anchor": {"ref": "b"}}}],
         "overrides": [{"path": "Leaf", "active": false, "components": [{"type": "Part", "fields": {"count": 20}}]}],
         "children": [{"name": "Extra"}]},
        {"prefab": "Inner", "name": "B", "id": "b"}]}})");
    auto prefab = resources().LoadPrefab("Outer");
    ASSERT_TRUE(prefab);
    GameObject* a = prefab->Root()->FindChild("A");
    GameObject* b = prefab->Root()->FindChild("B");
    ASSERT_TRUE(a && b);
    // The existing Part takes the new count: 1 becomes 10 here, and 2 becomes 20 on Leaf.
    EXPECT_EQ(a->GetComponent<Part>()->count, 10);
    EXPECT_EQ(a->GetComponent<Part>()->anchor.Get(), b);
    EXPECT_EQ(a->FindChild("Leaf")->GetComponent<Part>()->count, 20);
    EXPECT_FALSE(a->FindChild("Leaf")->activeSelf());
    EXPECT_NE(a->FindChild("Extra"), nullptr);
    EXPECT_EQ(b->GetComponent<Part>()->count, 1);  // the other instance keeps the prefab's values
    EXPECT_EQ(b->FindChild("Leaf")->GetComponent<Part>()->count, 2);
    EXPECT_TRUE(Vec::Equal(a->transform().localPosition(), {5, 0, 0}));
}

TEST_F(TemplateLoaderTest, DataAssetsReferToTemplatesAndKeepThemLoaded) {
    Write("Piece", R"({"object": {"components": [{"type": "Part", "fields": {"count": 3}}]}})");
    Write("Config", R"({"asset": "Settings", "fields": {"title": "x", "templatePart": {"asset": "Piece"}}})");
    auto settings = resources().LoadAsset<Settings>("Config");
    ASSERT_TRUE(settings);
    ASSERT_TRUE(settings->templatePart);
    EXPECT_EQ(settings->templatePart->count, 3);
    EXPECT_EQ(resources().UnloadUnusedAssets(), 0);  // Piece is held by Config
    settings.reset();
    // One call frees both. Config goes because nothing outside the cache holds it any more, and
    // with it goes the reference that kept Piece.
    EXPECT_EQ(resources().UnloadUnusedAssets(), 2);
    EXPECT_EQ(resources().CachedCount(), 0u);
}

TEST_F(TemplateLoaderTest, BadFilesAreReportedOnceWithTheirPlaceAndNotLoaded) {
    // Five levels are open before the first '[', which is at column 67. Bracket n is therefore
    // level 5 + n at column 66 + n, and level 257 is reached with n = 252, column 318. The string
    // is a named variable because the case below keeps a pointer into it.
    const std::string deep = R"({"object": {"components": [{"type": "Part", "fields": {"weights": )" +
                             std::string(300, '[') + std::string(300, ']') + "}}]}}";
    // Faults in the JSON text are reported by line and column, faults in its meaning by the path
    // to the value, with list positions counted from 0. In "Malformed" the comma at column 24
    // calls for another key, so the brace at column 25 is the error. 1e999 is too big for a double
    // and fails as text, while 1e300 fits a double but not a float and fails at its field.
    struct Case {
        const char* name;
        const char* json;
        const char* expected;  // part of the one error line
    } cases[] = {
        {"Malformed", R"({"object": {"name": "x",})", "line 1, column 25: malformed JSON"},
        {"NoObject", R"({"thing": 1})", "expected {\"object\""},
        {"UnknownType", R"({"object": {"components": [{"type": "Nope"}]}})", "/object/components/0/type: unknown component type 'Nope'"},
        {"WrongFieldType", R"({"object": {"components": [{"type": "Part", "fields": {"count": "many"}}]}})",
         "/object/components/0/fields/count: expected a 32-bit integer, found string \"many\""},
        {"UnknownField", R"({"object": {"components": [{"type": "Part", "fields": {"cuont": 1}}]}})",
         "/object/components/0/fields/cuont: unknown field"},
        {"BadEnum", R"({"object": {"components": [{"type": "Part", "fields": {"kind": "Odd"}}]}})",
         "/object/components/0/fields/kind: expected one of Plain Special"},
        {"DanglingRef", R"({"object": {"components": [{"type": "Part", "fields": {"other": {"ref": "ghost"}}}]}})",
         "/object/components/0/fields/other: no object with id 'ghost' in this file"},
        {"WrongRefKind", R"({"object": {"id": "me", "children": [{"name": "C", "id": "c"}],
                              "components": [{"type": "Part", "fields": {"other": {"ref": "c"}}}]}})",
         "/object/components/0/fields/other: 'c' has no Tests.Part"},
        {"MissingPrefab", R"({"object": {"children": [{"prefab": "Ghost"}]}})", "/object/children/0/prefab: prefab 'Ghost' not found"},
        {"MissingAsset", R"({"object": {"components": [{"type": "Part", "fields": {"other": {"asset": "Ghost"}}}]}})",
         "/object/components/0/fields/other: resource 'Ghost' not found"},
        {"NumberBeyondDouble", R"({"object": {"position": [1e999, 0, 0]}})", "line 1, column 30: number overflow parsing '1e999'"},
        {"NumberBeyondFloat", R"({"object": {"position": [1e300, 0, 0]}})", "/object/position: expected [x, y, z]"},
        {"FieldBeyondFloat", R"({"object": {"components": [{"type": "Part", "fields": {"weights": [1e39]}}]}})",
         "/object/components/0/fields/weights/0: number 1e+39 is outside the float range"},
        {"NestedTooDeep", deep.c_str(),
         "line 1, column 318: nested deeper than 256 levels"},
        {"SelfNesting", R"({"object": {"children": [{"prefab": "SelfNesting"}]}})", "includes itself"},
        {"BadLayer", R"({"object": {"layer": 40}})", "/object/layer: expected a layer number 0..31"},
        {"BadVector", R"({"object": {"position": [1, 2]}})", "/object/position: expected [x, y, z]"},
        {"ListEntryWithItsOwnFault", R"({"asset": "Settings", "fields": {"pieces": [{"asset": "Ghost"}, 5]}})",
         "/fields/pieces/1: expected null"},
        {"ListEntryIncludingItself", R"({"asset": "Settings", "fields": {"presets": ["ListEntryIncludingItself"]}})",
         "/fields/presets/0: resource 'ListEntryIncludingItself' includes itself"},
    };
    for (auto& c : cases) {
        // The file carries the name of its case, which is what lets the two self-including cases
        // refer to themselves.
        Write(c.name, c.json);
        // Cleared after writing, so the counts below belong to this case alone.
        log.Sink().Clear();
        EXPECT_FALSE(resources().Load(c.name)) << c.name;
        EXPECT_EQ(log.Sink().Count(LogLevel::Error, c.expected), 1) << c.name << ": " <<
            (log.Sink().Lines().empty() ? "" : log.Sink().Lines().back().message);
        // This also covers "ListEntryWithItsOwnFault": the 5 refuses the whole file, and the
        // missing "Ghost" before it adds no line of its own.
        EXPECT_EQ(log.Sink().Lines().size(), 1u) << c.name;  // one line, not one per layer
        EXPECT_FALSE(resources().IsCached(c.name)) << c.name;
    }
}

// An entry that names a missing or broken resource costs just that entry, unlike an entry of the
// wrong form, which refuses the file.
TEST_F(TemplateLoaderTest, AListEntryNamingAnUnavailableResourceIsLeftOutAndTheRestLoads) {
    Write("Piece", R"({"object": {"components": [{"type": "Part", "fields": {"count": 3}}]}})");
    // The text stops after the colon, so the file exists but cannot be parsed.
    Write("Broken", R"({"object": {"name": )");
    Write("Config", R"({"asset": "Settings", "fields": {"title": "kept",
        "pieces": [{"asset": "Ghost"}, {"asset": "Piece"}, {"asset": "Broken"}, {"asset": "Piece"}],
        "presets": ["Nowhere"]}})");
    auto settings = resources().LoadAsset<Settings>("Config");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title, "kept");
    // Entries 0 and 2 are dropped and 1 and 3 stay. Both name Piece, so a repeated resource is
    // kept twice.
    ASSERT_EQ(settings->pieces.size(), 2u);
    for (const auto& piece : settings->pieces) EXPECT_EQ(piece->count, 3);
    EXPECT_TRUE(settings->presets.empty());
    const auto& sink = log.Sink();
    EXPECT_EQ(sink.Count(LogLevel::Error, "Config.json: /fields/pieces/0: resource 'Ghost' not found; the entry is left out"), 1);
    // The position is the one in the file: 2, although entry 0 has already been left out.
    EXPECT_EQ(sink.Count(LogLevel::Error, "Config.json: /fields/pieces/2: resource 'Broken' could not be loaded; the entry is left out"), 1);
    EXPECT_EQ(sink.Count(LogLevel::Error, "Config.json: /fields/presets/0: resource 'Nowhere' not found; the entry is left out"), 1);
    EXPECT_EQ(sink.Count(LogLevel::Error, "Broken.json: line 1"), 1);  // the broken file's own reason
    // Three lines for entries left out and one from parsing Broken.json. A missing resource gives
    // one line, a broken one two.
    EXPECT_EQ(sink.Lines().size(), 4u);
}

TEST_F(TemplateLoaderTest, UnsafeOrMissingPathsAreRefused) {
    // Going up a folder, starting at the root and using a backslash are refused with the same
    // message.
    for (const char* path : {"../outside", "/etc/passwd", "a\\b", ""}) {
        log.Sink().Clear();
        EXPECT_FALSE(resources().Load(path)) << path;
        EXPECT_EQ(log.Sink().Count(LogLevel::Error, "is not a path below the content folder"), 1) << path;
    }
    EXPECT_FALSE(resources().Load("Missing"));
    // The log was not cleared after the loop, which does no harm as this text differs from the one
    // counted there.
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "resource 'Missing' not found"), 1);
}

TEST_F(TemplateLoaderTest, ABadSceneFileLeavesTheLoadedScenesAsTheyWere) {
    auto file = folder / "Scenes/Broken.json";
    std::filesystem::create_directories(file.parent_path());
    // The first object is valid and the second is not, so the load fails when part of the scene
    // could already have been built.
    std::ofstream(file) << R"({"objects": [{"name": "ok"}, {"components": [{"type": "Nope"}]}]})";
    size_t before = runtime->Scenes().SceneCount();
    EXPECT_EQ(runtime->Scenes().LoadScene("Broken"), nullptr);
    // An unchanged count shows that no scene holding just the first object was left behind.
    EXPECT_EQ(runtime->Scenes().SceneCount(), before);
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "Broken.json: /objects/1/components/0/type: unknown component type 'Nope'"), 1);
    EXPECT_EQ(runtime->Scenes().LoadScene("Absent"), nullptr);
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "scene 'Absent' not found"), 1);
}

TEST_F(TemplateLoaderTest, AsyncSceneLoadsReadFirstAndWakeInTheNextFrame) {
    auto file = folder / "Scenes/Later.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"objects": [{"name": "thing", "components": [{"type": "Part"}]}]})";
    auto operation = runtime->Scenes().LoadSceneAsync("Later");
    // Asking for the scene does not finish the load; it moves on with the calls to Frame.
    EXPECT_FALSE(operation->IsDone());
    runtime->Frame();
    // The first frame takes the load to half, with the scene not yet to be found by name. The
    // second one finishes it.
    EXPECT_FLOAT_EQ(operation->Progress(), 0.5f);
    EXPECT_EQ(runtime->Scenes().GetSceneByName("Later"), nullptr);
    runtime->Frame();
    EXPECT_TRUE(operation->IsDone());
    ASSERT_NE(runtime->Scenes().GetSceneByName("Later"), nullptr);
    auto failed = runtime->Scenes().LoadSceneAsync("Nowhere");
    runtime->Frame();
    // A missing file ends the operation after a single frame. IsDone is true for a failure too, so
    // a caller has to ask Succeeded before using the scene.
    EXPECT_TRUE(failed->IsDone());
    EXPECT_FALSE(failed->Succeeded());
}

}  // namespace
