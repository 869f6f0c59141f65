/*
 * Eases an enemy's outline in while it is wanted and cuts it off at once when it isn't. Prepare
 * has to run first: it finds the outline that Update works on and stores the width and glow the
 * easing aims for.
 */
#include "gameplay/EnemyOutlineHighlight.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/render/Outline.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"
#include "presentation/Performance.h"

namespace Classes::Impl::Gameplay {

void EnemyOutlineHighlight::Prepare(Enemy& enemy) {
    outline = enemy.gameObject().GetComponentInChildren<Engine::Outline>(true);
    Engine::Outline* o = outline.Get();
    if (!o) return;
    defaultWidth = o->OutlineWidth;
    defaultGlow = o->GlowColor.a;
    o->SetEnabled(false);
}

// The order matters: the performance switch beats everything, while hostages and bombers with
// hidden bombs are accepted before the death check and so keep their outline when dead.
bool EnemyOutlineHighlight::IsWanted(const Enemy& enemy) const {
    if (Presentation::Performance::IsOn(&Presentation::Performance::NoHighlight)) return false;
    if (enemy.IsHostage) return true;
    if (enemy.IsExplosiveAction && !enemy.ExplosiveShowBombs) return true;
    if (enemy.IsDead()) return false;
    if (enemy.IsGoingToBeExecuted()) return true;
    if (!Slowmotion::IsExist() || !Slowmotion::Instance()->IsInSlowmo()) return false;
    if (Player::IsExist() && Player::Instance()->IsDeathStarted()) return false;
    return Slowmotion::Instance()->ShouldKillEnemyInSlowmo(enemy);
}

void EnemyOutlineHighlight::Update(Enemy& enemy) {
    Engine::Outline* o = outline.Get();
    if (!o) return;
    if (!IsWanted(enemy)) {
        o->OutlineWidth = 0;
        o->GlowColor.a = 0;
        // Clearing the velocities along with the values makes the next highlight grow from
        // nothing.
        widthVelocity = glowVelocity = 0;
        o->SetEnabled(false);
        return;
    }
    // Unscaled time keeps the easing at full speed during slow motion.
    const float dt = Engine::Time::unscaledDeltaTime();
    o->SetEnabled(true);
    o->OutlineWidth = Engine::Mathf::SmoothDamp(o->OutlineWidth, defaultWidth, widthVelocity, enemy.HighlightSmooth, dt);
    o->GlowColor.a = Engine::Mathf::SmoothDamp(o->GlowColor.a, defaultGlow, glowVelocity, enemy.HighlightSmooth, dt);
}

}  // namespace Classes::Impl::Gameplay
