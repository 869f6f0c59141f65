/*
 * Saves the label's authored text in Awake and formats that copy anew on every refresh, so the
 * placeholder is never lost.
 */
#include "ui/UILevel.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "gameplay/Events.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::UI {

void UILevel::Awake() {
    if (!Text) Text = gameObject().GetComponent<Engine::Text>();
    if (Text) format = Text->Content;
    Gameplay::Events::MapWasLoaded.Add(this, &UILevel::Refresh);
}

void UILevel::OnDestroy() { Gameplay::Events::MapWasLoaded.Remove(this, &UILevel::Refresh); }

void UILevel::Refresh() {
    const Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    // Level 0 reads as 1; without a loaded map the label keeps its current text.
    if (Text && map) Text->Content = Engine::FormatText(format, map->LevelNumber() + 1);
}

}  // namespace Classes::Impl::UI
