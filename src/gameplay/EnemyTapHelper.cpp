/*
 * Fades in a tap hint on an enemy that should be killed in slow motion and turns it toward the
 * player's camera. Each Update call advances the fade by one step, so it has to be called every
 * frame.
 */
#include "gameplay/EnemyTapHelper.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"

namespace Classes::Impl::Gameplay {

bool EnemyTapHelper::ShouldShow(const Enemy& enemy) const {
    if (!Slowmotion::IsExist() || !Slowmotion::Instance()->IsInSlowmo()) return false;
    if (enemy.IsDead() || enemy.IsHostage || !Slowmotion::Instance()->ShouldKillEnemyInSlowmo(enemy)) return false;
    // Both times are real time, so slow motion doesn't stretch the wait: a delay of 0.5 passes
    // after half a real second.
    return Engine::Time::realtimeSinceStartup() - Slowmotion::Instance()->InRealTime() > enemy.TapHelperShowDelay;
}

void EnemyTapHelper::Update(Enemy& enemy) {
    Engine::CanvasGroup* canvas = enemy.TapHelperCanvas.Get();
    if (!canvas) return;
    if (!enemy.ShouldShowTapHelper) {
        canvas->gameObject().SetActive(false);
        return;
    }
    if (!ShouldShow(enemy)) {
        // Resetting alpha and its velocity makes the next hint start invisible.
        canvas->Alpha = 0;
        alphaVelocity = 0;
        canvas->gameObject().SetActive(false);
        return;
    }
    // Without a player or camera the hint keeps its last rotation and still fades in.
    if (Player::IsExist())
        if (Engine::VirtualCamera* camera = Player::Instance()->VirtualCamera.Get())
            canvas->transform().SetRotation(Engine::Rotation::LookRotation(
                camera->transform().position() - canvas->transform().position()));
    canvas->gameObject().SetActive(true);
    canvas->Alpha = Engine::Mathf::SmoothDamp(canvas->Alpha, 1, alphaVelocity, enemy.TapHelperShowSmooth,
                                              Engine::Time::unscaledDeltaTime());
}

}  // namespace Classes::Impl::Gameplay
