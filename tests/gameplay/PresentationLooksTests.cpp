// The game's rendering budget, the rooms hidden at a level's end, blood recolouring and the
// colours of headshot numbers.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "presentation/BloodEffect.h"
#include "presentation/BloodFXReplacement.h"
#include "presentation/HeadshotIndicatorColors.h"
#include "presentation/QualitySetup.h"
#include "presentation/Room.h"
#include "presentation/TimeScaleBasedFX.h"
#include "support/RuntimeFixture.h"

namespace Railshot::Testing {
namespace {

using namespace Classes::Impl;
using Engine::Color;
using Presentation::BloodFXReplacement;
using Presentation::QualitySetup;
using Presentation::ReplacementMode;

class PresentationLooksTest : public RuntimeFixture {
protected:
    // This is the live service that a setup writes to. Tests read its results here and also spoil
    // its values on purpose, to see which ones a later setup writes again.
    Engine::RenderQuality& Quality() { return runtime().Service<Engine::RenderQuality>(); }

    QualitySetup* MakeQualitySetup(bool high) {
        Engine::GameObject* object = Create("QualitySetup");
        // The component does its work when its object becomes active. Keeping the object inactive
        // until HighQuality is set stops it from running with the default value.
        object->SetActive(false);
        auto* setup = object->AddComponent<QualitySetup>();
        setup->HighQuality = high;
        object->SetActive(true);
        return setup;
    }
};

TEST_F(PresentationLooksTest, ATallPhoneScreenRendersAtHalfItsSize) {
    EXPECT_EQ(QualitySetup::ScaledResolution(1080, 2340, 0.5f), (QualitySetup::Resolution{540, 1170}));
    // 1281 * 0.5 is 640.5 and 721 * 0.5 is 360.5. Both lose their fraction, so neither side is
    // rounded up.
    EXPECT_EQ(QualitySetup::ScaledResolution(1281, 721, 0.5f), (QualitySetup::Resolution{640, 360})) << "truncated";
}

TEST_F(PresentationLooksTest, TheResolutionIsSetOncePerProcessAndTheFeaturesEveryTime) {
    // The screen size must be known before the setup runs, because the native size is taken from
    // it. The test also needs a start where no resolution has been chosen yet, as an earlier
    // choice would stick.
    runtime().GetInput().SetScreenSize({1280, 720});
    MakeQualitySetup(false);
    EXPECT_EQ(QualitySetup::CurrentResolution(), (QualitySetup::Resolution{640, 360}));
    EXPECT_FLOAT_EQ(Quality().RenderScale, 0.5f);
    EXPECT_FALSE(Quality().Shadows);
    EXPECT_FALSE(Quality().AntiAliasing);
    EXPECT_EQ(Quality().ShadowMapSize, Engine::ShadowResolution::Medium);

    // A new scene's setup: the screen has another size now, the resolution stays; the
    // features are switched again.
    runtime().GetInput().SetScreenSize({1920, 1080});
    // Both values are changed to something the low setup would not choose. Shadows going back to
    // false proves the features are written again, while the scale staying at 1 proves the
    // resolution part is skipped.
    Quality().Shadows = true;
    Quality().RenderScale = 1;
    MakeQualitySetup(false);
    EXPECT_EQ(QualitySetup::CurrentResolution(), (QualitySetup::Resolution{640, 360}));
    // The native size is remembered from the first setup too, so it does not follow the new width
    // of 1920.
    EXPECT_EQ(QualitySetup::NativeResolution().width, 1280);
    EXPECT_FALSE(Quality().Shadows);
    EXPECT_FLOAT_EQ(Quality().RenderScale, 1) << "not set again";
}

TEST_F(PresentationLooksTest, HighQualityDrawsAtTheNativeSizeWithShadowsAndAntiAliasing) {
    runtime().GetInput().SetScreenSize({1280, 720});
    // With high quality the scale is 1, so the current size equals the native one instead of half
    // of it.
    MakeQualitySetup(true);
    EXPECT_EQ(QualitySetup::CurrentResolution(), (QualitySetup::Resolution{1280, 720}));
    EXPECT_FLOAT_EQ(Quality().RenderScale, 1);
    EXPECT_TRUE(Quality().Shadows);
    EXPECT_TRUE(Quality().AntiAliasing);
}

TEST_F(PresentationLooksTest, KickingTheFinalDoorHidesEveryRoomButTheFinalOne) {
    // The door and its flag are in place before Room is added, so the room can find them whenever
    // it looks. The door sits on a child object, as the searches through children below expect.
    auto room = [&](const char* name, bool finalDoor) {
        Engine::GameObject* object = Create(name);
        Engine::GameObject* door = Create(std::string(name) + "Door");
        door->SetParent(object, false);
        door->AddComponent<Gameplay::Door>()->IsFinalDoor = finalDoor;
        return object->AddComponent<Presentation::Room>();
    };
    Presentation::Room* first = room("Room1", false);
    Presentation::Room* second = room("Room2", false);
    Presentation::Room* last = room("Room3", true);
    // A room is not marked as final itself; it takes that from the door beneath it.
    EXPECT_FALSE(first->IsFinalRoom());
    EXPECT_TRUE(last->IsFinalRoom());

    // The event is raised directly in place of a real kick. Its door argument is what lets the
    // rooms tell an ordinary door from the final one.
    Gameplay::Events::OnDoorKicked(first->gameObject().GetComponentInChildren<Gameplay::Door>());
    EXPECT_TRUE(first->gameObject().activeSelf()) << "an ordinary door hides nothing";
    Gameplay::Events::OnDoorKicked(last->gameObject().GetComponentInChildren<Gameplay::Door>());
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_TRUE(last->gameObject().activeSelf());
}

// The effects are never handed the replacement component; they find it on their own. A test
// therefore sets the mode before it creates an effect.
class BloodColoursTest : public PresentationLooksTest {
protected:
    BloodColoursTest() {
        replacement = Create("Blood colours")->AddComponent<BloodFXReplacement>();
        // Three entries cover the cases: two with a green version, and one whose new material is
        // null and which must leave the old one in use. The materials are declared further down
        // but are initialised before this body runs.
        replacement->MaterialReplacements = {{drop, greenDrop}, {decal, greenDecal}, {unlisted, nullptr}};
        // In each pair the second colour is half of the first, such as blue 1 with blue 0.5. That
        // lets a test work out the expected pool colour from the spray colour alone.
        replacement->RandomColors = {{Color(0, 0, 1, 1), Color(0, 0, 0.5f, 1)}, {Color(1, 1, 0, 1), Color(0.5f, 0.5f, 0, 1)},
                                     {Color(1, 0, 1, 1), Color(0.5f, 0, 0.5f, 1)}};
    }
    // Each call makes a separate material. The tests compare shared pointers, so they check for
    // the very same object, not for an equal name.
    static std::shared_ptr<Engine::Material> Named(const char* name) {
        auto material = std::make_shared<Engine::Material>();
        material->SetName(name);
        return material;
    }
    /// A blood effect as the templates make it: droplets and a spray of pieces.
    Presentation::BloodEffect* Effect(const char* name = "Blood", bool canBeReplaced = true) {
        Engine::GameObject* root = Create(name);
        // Materials and options must be set before the effect wakes. On an active object it would
        // start with no decal and with the default CanBeReplaced.
        root->SetActive(false);
        // The droplets and the piece start with the same material but are different kinds of
        // component, so a test can see that both are recoloured.
        root->AddComponent<Engine::ParticleSystem>()->SharedMaterial = drop;
        Engine::GameObject* piece = Create("Piece");
        piece->SetParent(root, false);
        piece->AddComponent<Engine::MeshRenderer>()->SharedMaterial = drop;
        auto* effect = root->AddComponent<Presentation::BloodEffect>();
        effect->DecalMaterial = decal;
        effect->CanBeReplaced = canBeReplaced;
        effect->Setup(0, false);
        root->SetActive(true);
        return effect;
    }
    std::shared_ptr<Engine::Material> drop = Named("BloodDrop"), decal = Named("BloodDecal"),
                                      greenDrop = Named("BloodDropGreen"), greenDecal = Named("BloodDecalGreen"),
                                      unlisted = Named("Other");
    // Owned by its scene object; the tests only change its mode.
    BloodFXReplacement* replacement = nullptr;
};

TEST_F(BloodColoursTest, GreenModeSwapsTheListedMaterialsOnly) {
    replacement->Mode = ReplacementMode::GreenColor;
    // The lookup never returns nothing for these inputs: a listed material gives its green
    // version, and one that is unlisted or has no new material comes back unchanged.
    EXPECT_EQ(replacement->GetReplacementForMaterial(drop), greenDrop);
    EXPECT_EQ(replacement->GetReplacementForMaterial(unlisted), unlisted) << "an entry without a new material";
    EXPECT_EQ(replacement->GetReplacementForMaterial(greenDrop), greenDrop) << "not listed";
    Presentation::BloodEffect* effect = Effect();
    Step();  // the pool is laid on the first frame
    EXPECT_EQ(effect->gameObject().GetComponent<Engine::ParticleSystem>()->SharedMaterial, greenDrop);
    EXPECT_EQ(effect->gameObject().GetComponentInChildren<Engine::MeshRenderer>()->SharedMaterial, greenDrop);
    ASSERT_NE(effect->Decal(), nullptr);
    EXPECT_EQ(effect->Decal()->GetComponent<Engine::MeshRenderer>()->SharedMaterial, greenDecal);

    // The mode is still green here, so keeping the old materials is due to CanBeReplaced alone,
    // for the pool as well as the droplets.
    Presentation::BloodEffect* kept = Effect("Blood", false);
    Step();
    EXPECT_EQ(kept->gameObject().GetComponent<Engine::ParticleSystem>()->SharedMaterial, drop) << "not replaceable";
    EXPECT_EQ(kept->Decal()->GetComponent<Engine::MeshRenderer>()->SharedMaterial, decal);
    replacement->Mode = ReplacementMode::None;
    EXPECT_EQ(replacement->GetReplacementForMaterial(drop), drop);
}

TEST_F(BloodColoursTest, RandomColoursGiveEachEffectOnePairForAllItsPieces) {
    replacement->Mode = ReplacementMode::RandomColors;
    // This mode leaves materials as they are. The colour goes into StartColor for particles and
    // Tint for renderers, so the shared material is not altered for other effects.
    EXPECT_EQ(replacement->GetReplacementForMaterial(drop), drop) << "colours only";
    bool differed = false;
    std::optional<Color> firstColour;
    for (int i = 0; i < 12; ++i) {
        Presentation::BloodEffect* effect = Effect();
        Step();
        const Color spray = effect->gameObject().GetComponent<Engine::ParticleSystem>()->StartColor;
        const Color piece = effect->gameObject().GetComponentInChildren<Engine::MeshRenderer>()->Tint;
        const Color pool = effect->Decal()->GetComponent<Engine::MeshRenderer>()->Tint;
        EXPECT_EQ(spray, piece);
        // The pool takes the same pair's decal colour (half the blood colour here).
        EXPECT_EQ(pool, Color(spray.r * 0.5f, spray.g * 0.5f, spray.b * 0.5f, 1));
        // Comparing each effect with the one before is enough, since if no neighbours differ then
        // all twelve are equal. With three pairs picked evenly that happens by chance about once
        // in 177,000 runs, which is 3 to the power of 11.
        if (firstColour && *firstColour != spray) differed = true;
        firstColour = spray;
    }
    EXPECT_TRUE(differed) << "twelve effects all drew the same pair";
    // The same number gives the same answer each time. That repeatability is what allows separate
    // pieces of one effect to agree on a pair.
    EXPECT_EQ(replacement->GetMPBForMaterial(*drop, 77), replacement->GetMPBForMaterial(*drop, 77));
    replacement->Mode = ReplacementMode::GreenColor;
    // Outside the random mode there is no colour to apply, so the result is empty rather than
    // white. A number not used before keeps the earlier answer for 77 out of it.
    EXPECT_EQ(replacement->GetMPBForMaterial(*drop, 78), std::nullopt);
}

TEST_F(BloodColoursTest, AnEffectNamedAsAnotherMessKeepsItsOwnColours) {
    replacement->Mode = ReplacementMode::GreenColor;
    // Only the root carries the other name; the piece below is still called \"Piece\". The
    // exception therefore depends on the effect's own object and covers its children.
    Presentation::BloodEffect* effect = Effect("ShitSplash");
    auto* piece = effect->gameObject().GetComponentInChildren<Engine::MeshRenderer>();
    EXPECT_EQ(piece->SharedMaterial, drop);
    // White is the untouched tint, so neither the material nor the colour was replaced.
    EXPECT_EQ(piece->Tint, Color::White());
}

TEST_F(PresentationLooksTest, HeadshotNumbersWalkTheGradientAndStartAgainWithSlowMotion) {
    auto* colours = Create("Headshot colours")->AddComponent<Presentation::HeadshotIndicatorColors>();
    colours->Colors = {Color(1, 1, 0, 1), Color(1, 0, 0, 1)};
    // The place on the gradient is the count divided by MaxColors. With 2 the calls give 0, 0.5
    // and 1, that is yellow, orange and red, and later calls stay at 1.
    colours->MaxColors = 2;
    EXPECT_EQ(colours->NextColor(), Color(1, 1, 0, 1));
    EXPECT_EQ(colours->NextColor(), Color(1, 0.5f, 0, 1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(colours->NextColor(), Color(1, 0, 0, 1)) << "the end colour from now on";
    Gameplay::Events::OnSlowMotionIn();
    EXPECT_EQ(colours->NextColor(), Color(1, 1, 0, 1));
    // Moves the count away from zero once more, so that the zero below is clearly the work of the
    // slow motion ending.
    colours->NextColor();
    Gameplay::Events::OnSlowMotionOut();
    EXPECT_EQ(colours->CurrentColor(), 0);
}

TEST_F(PresentationLooksTest, AnEffectKeepsRealTimePaceInSlowMotionThroughItsCorrectionCurve) {
    Engine::GameObject* root = Create("Impact");
    // The root stays inactive while the parts are added, because the component gathers particle
    // systems and sounds on activation and is itself added before them.
    root->SetActive(false);
    auto* fx = root->AddComponent<Presentation::TimeScaleBasedFX>();
    // The curve runs in a straight line from 0.5 at a stopped clock to 1 at normal speed, so
    // halfway it gives 0.75.
    fx->CorrectionCurve.Keys = {{0, 0.5f}, {1, 1}};
    auto* blood = root->AddComponent<Presentation::BloodEffect>();
    auto* bloodDrops = root->AddComponent<Engine::ParticleSystem>();
    Engine::GameObject* sparks = Create("Sparks");
    sparks->SetParent(root);
    sparks->SetActive(false);
    auto* sparkParticles = sparks->AddComponent<Engine::ParticleSystem>();
    Engine::GameObject* sound = Create("Sound");
    sound->SetParent(root);
    auto* source = sound->AddComponent<Engine::AudioSource>();
    root->SetActive(true);
    ASSERT_NE(blood, nullptr);

    // Half speed: the curve gives 0.75, so the particles run at 2 x 0.75 and the sound at 0.5 x 0.75.
    Engine::Time::SetTimeScale(0.5f);
    Step();
    // Particles already slow down with the clock, so their speed is divided by the time scale: 1 /
    // 0.5 * 0.75 = 1.5. Sound does not, so its pitch is multiplied instead: 0.5 * 0.75 = 0.375.
    EXPECT_FLOAT_EQ(bloodDrops->SimulationSpeed, 1.5f);
    EXPECT_FLOAT_EQ(sparkParticles->SimulationSpeed, 1.5f) << "inactive systems are found too";
    EXPECT_FLOAT_EQ(source->Pitch, 0.375f);

    // The component's own factor multiplies both results. At normal clock speed the curve gives 1,
    // so particles and pitch both come out at exactly 2.
    fx->TimeScale = 2;
    Engine::Time::SetTimeScale(1);
    Step();
    EXPECT_FLOAT_EQ(bloodDrops->SimulationSpeed, 2);
    EXPECT_FLOAT_EQ(sparkParticles->SimulationSpeed, 2);
    EXPECT_FLOAT_EQ(source->Pitch, 2);

    // A stopped clock keeps the last speeds.
    Engine::Time::SetTimeScale(0);
    // The particle speed divides by the time scale, so a scale of zero has no usable result and
    // the update has to leave the values alone.
    Step();
    EXPECT_FLOAT_EQ(sparkParticles->SimulationSpeed, 2);
    EXPECT_FLOAT_EQ(source->Pitch, 2);
    // The time scale is static and outlives the scene, so a clock left at zero could hold up the
    // tests that follow.
    Engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace Railshot::Testing
