"""Enemy health across the campaign: the "EnemyHealthManager" data asset (content/Resources/
EnemyHealthManager.json) with its promotion curves, and the health settings of the difficulty
tiers that replace them. make_scenes.py writes the asset and puts the tiers in the Main scene;
make_run.py reads HOSTAGE_MIN_LEVEL to keep hostages out of the early levels. Standard library
only."""
import json
import pathlib

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "content" / "Resources"

# Hostages appear from this level number on (zero-based); below it a hostage stays inactive.
HOSTAGE_MIN_LEVEL = 4
DEFAULT_TIER_HEALTH = 100
# Promotion starts here: the first levels are learnt against plain enemies.
MIN_INCREASE_LEVEL = 9


def curve(*keys):
    """Probability by level number: (level, probability) joined by straight lines."""
    return {"Keys": [[float(level), float(p)] for level, p in keys]}


def health(low, high):
    return {"Min": low, "Max": high}


def setup(min_level, low, high, high_tier, very_high_tier):
    """Promotion settings: from `min_level` on, the probability curves of the "Low" and "High"
    enemies (keys (level, probability)), and the health ranges they are promoted into."""
    return {"MinIncreaseLevel": min_level, "IncreaseLowPrbByLevel": curve(*low),
            "IncreaseHighPrbByLevel": curve(*high), "HighTierHealth": health(*high_tier),
            "VeryHighTierHelath": health(*very_high_tier)}


# The default settings. A gunman ("Low") is promoted now and then, an armoured gunman ("High")
# more and more often as the levels go by.
DEFAULT_SETUP = setup(MIN_INCREASE_LEVEL, [(9, 0.2), (14, 0.35), (24, 0.5)], [(9, 0.45), (14, 0.65), (24, 0.85)],
                      (150, 250), (250, 400))
# The tiers' replacements: "Easy" promotes later, more rarely and to less health; "Hard"
# earlier, more often and to more.
EASY_SETUP = setup(12, [(12, 0.1), (20, 0.2), (30, 0.3)], [(12, 0.25), (20, 0.4), (30, 0.6)], (130, 200), (200, 300))
HARD_SETUP = setup(6, [(6, 0.3), (12, 0.5), (20, 0.7)], [(6, 0.6), (12, 0.8), (20, 1.0)], (170, 280), (280, 450))


def tiers():
    """The difficulty tiers of the Main scene's DifficultyBalancing; the first is the fallback."""
    custom = lambda setup: {"HasCustomEnemyHealthSetup": True, "CustomEnemyHealthSetup": setup}
    return [{"Name": "Dlft", "TimeScaleMlp": 1.0, "EnemyAimTimeMlp": 1.0},
            {"Name": "Easy", "TimeScaleMlp": 0.9, "EnemyAimTimeMlp": 1.2} | custom(EASY_SETUP),
            {"Name": "Hard", "TimeScaleMlp": 1.1, "EnemyAimTimeMlp": 0.8} | custom(HARD_SETUP)]


def write_asset():
    fields = {"HostageMinLevel": HOSTAGE_MIN_LEVEL, "HighHealthAlways": False,
              "DefaultTierHealth": DEFAULT_TIER_HEALTH, "TestIncrease": False} | DEFAULT_SETUP
    path = RESOURCES / "EnemyHealthManager.json"
    path.write_text(json.dumps({"asset": "EnemyHealthManager", "fields": fields}, indent=1) + "\n")
