#include "menu_definition.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuDefinition, FreshDefinitionHoldsTheWindowsInitialValues)
{
    const MenuDefinition definition;
    EXPECT_EQ(definition.title, u"Название випменю");
    for (int i = 0; i < kEntryCount; ++i) {
        const MenuEntry& entry = definition.entries[i];
        EXPECT_EQ(entry.label, QStringLiteral("Пункт %1").arg(i + 1));
        EXPECT_EQ(entry.ability, Ability::AbilityNone);
        EXPECT_FALSE(entry.weapon.has_value());
        EXPECT_EQ(entry.rounds, u"0");
    }
}

struct AbilityCase {
    int position;
    Ability ability;
    const char16_t* listText;
    QStringList actionLines;
};

void PrintTo(const AbilityCase& c, std::ostream* os) { *os << "position " << c.position; }

class AbilityCatalogue : public testing::TestWithParam<AbilityCase> {};

TEST_P(AbilityCatalogue, PositionMapsToItsOwnRow)
{
    const AbilityCase& c = GetParam();
    const Ability ability = abilityFromPosition(c.position);
    EXPECT_EQ(ability, c.ability);
    EXPECT_EQ(abilityPosition(ability), c.position);
    EXPECT_EQ(abilityListText(ability), QStringView(c.listText));
    EXPECT_EQ(abilityActionLines(ability), c.actionLines);
    EXPECT_EQ(abilityListTexts().value(c.position), QString::fromUtf16(c.listText));
}

// The exact spacing inside the lines is what existing plugins have; a
// changed space is a changed plugin.
INSTANTIATE_TEST_SUITE_P(
    AllPositions, AbilityCatalogue,
    testing::Values(
        AbilityCase{0, Ability::Respawn, u"Возродится", {"ExecuteHam(Ham_CS_RoundRespawn, id)"}},
        AbilityCase{1, Ability::Money, u"Взять 16000$", {"cs_set_user_money(id, 16000)"}},
        AbilityCase{2, Ability::Grenades, u"Взять набор гранат",
                    {R"(give_item( id, "weapon_hegrenade"))", R"(give_item( id, "weapon_flashbang"))",
                     R"(give_item( id, "weapon_smokegrenade"))"}},
        AbilityCase{3, Ability::GravitySpeed, u"Гравитация и Скорость",
                    {"set_user_gravity(id, 0.3)", "set_user_maxspeed(id, 400.0)",
                     QString::fromUtf8(R"(client_cmd(id,"cl_forwardspeed 400") //снятия ограничения у игрока)"),
                     QString::fromUtf8(R"(client_cmd(id,"cl_backspeed 400")    //снятия ограничения у игрока)"),
                     QString::fromUtf8(R"(client_cmd(id,"cl_sidespeed 400")    //снятия ограничения у игрока)"),
                     "adminpeed[id] = true;"}},
        AbilityCase{4, Ability::HealthArmor, u"255hp u 255 ap",
                    {"set_user_health(id, 255)", "set_user_armor( id, 255)"}},
        AbilityCase{5, Ability::Glow, u"Свечение",
                    {"set_user_rendering(id,kRenderFxGlowShell,0,255,0,kRenderNormal,25)"}},
        AbilityCase{6, Ability::Noclip, u"Noclip", {"set_user_noclip(id,1)"}},
        AbilityCase{7, Ability::GodMode, u"Режим бога", {"set_user_godmode(id,1)"}},
        AbilityCase{8, Ability::SilentSteps, u"Бесшумные шаги", {"set_user_footsteps(id)"}},
        AbilityCase{-1, Ability::AbilityNone, u"", {}}));

TEST(AbilityCatalogue, PositionsOutsideTheListAreNoAbility)
{
    EXPECT_EQ(abilityFromPosition(9), Ability::AbilityNone);
    EXPECT_EQ(abilityFromPosition(-2), Ability::AbilityNone);
    EXPECT_EQ(abilityListTexts().size(), kAbilityCount);
}

// The design's thirteen first, where they always were, then the game's other
// weapons; every name the entity give_item makes (RealCompiler checks them
// against AMX Mod X's own list).
TEST(WeaponCatalogue, ListsTheDesignsThirteenFirstThenTheGamesOtherWeapons)
{
    const QStringList design = {"weapon_shield", "weapon_scout",  "weapon_galil",   "weapon_glock18",
                                "weapon_awp",    "weapon_ak47",   "weapon_knife",   "weapon_p90",
                                "weapon_deagle", "weapon_mp5navy", "weapon_m249",   "weapon_m4a1",
                                "weapon_elite"};
    const QStringList added = {"weapon_usp",    "weapon_p228",      "weapon_fiveseven", "weapon_m3",
                               "weapon_xm1014", "weapon_mac10",     "weapon_tmp",       "weapon_ump45",
                               "weapon_famas",  "weapon_sg552",     "weapon_aug",       "weapon_g3sg1",
                               "weapon_sg550",  "weapon_hegrenade", "weapon_flashbang", "weapon_smokegrenade"};
    QStringList viewed;
    for (QStringView name : weaponNames())
        viewed.append(name.toString());
    EXPECT_EQ(viewed, design + added);
    EXPECT_EQ(weaponListTexts(), design + added);
}

} // namespace
