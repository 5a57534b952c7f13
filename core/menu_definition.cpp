#include "menu_definition.h"

#include <QStringTokenizer>

#include <algorithm>
#include <utility>

namespace {

struct AbilityRow {
    Ability ability;
    QStringView listText;
    // One Pawn template line per text line, with holes for the entry's
    // amounts; the leading and trailing line breaks of the raw literals are
    // not lines.
    QStringView actionLines;
};

// In picker order; row i is the ability at list position i.
constexpr std::array<AbilityRow, kAbilityCount> kAbilities = {{
    {Ability::Respawn, u"Возродится", uR"(
ExecuteHam(Ham_CS_RoundRespawn, id)
)"},
    {Ability::Money, u"Взять 16000$", uR"(
cs_set_user_money(id, 16000)
)"},
    {Ability::Grenades, u"Взять набор гранат", uR"(
give_item( id, "weapon_hegrenade")
give_item( id, "weapon_flashbang")
give_item( id, "weapon_smokegrenade")
)"},
    {Ability::GravitySpeed, u"Гравитация и Скорость", uR"(
set_user_gravity(id, $gravity$)
set_user_maxspeed(id, $speed$.0)
client_cmd(id,"cl_forwardspeed $speed$") //снятия ограничения у игрока
client_cmd(id,"cl_backspeed $speed$")    //снятия ограничения у игрока
client_cmd(id,"cl_sidespeed $speed$")    //снятия ограничения у игрока
adminpeed[id] = true;
)"},
    {Ability::HealthArmor, u"255hp u 255 ap", uR"(
set_user_health(id, $health$)
set_user_armor( id, $armor$)
)"},
    {Ability::Glow, u"Свечение", uR"(
set_user_rendering(id,kRenderFxGlowShell,0,255,0,kRenderNormal,25)
)"},
    {Ability::Noclip, u"Noclip", uR"(
set_user_noclip(id,1)
)"},
    {Ability::GodMode, u"Режим бога", uR"(
set_user_godmode(id,1)
)"},
    {Ability::SilentSteps, u"Бесшумные шаги", uR"(
set_user_footsteps(id)
)"},
}};

static_assert(
    [] {
        for (int i = 0; i < kAbilityCount; ++i)
            if (static_cast<int>(kAbilities[i].ability) != i)
                return false;
        return true;
    }(),
    "row i of the ability table must hold the ability at list position i");

// The design's thirteen keep their positions; after them the rest of
// Counter-Strike 1.6's weapons, as its buy menu orders them: pistols,
// shotguns, sub-machine guns, rifles, grenades; where the two teams' menus
// differ, the terrorists' first. Not weapon_c4: the game lets plant only a
// bomb it handed out itself or saw picked up, so one given by give_item
// cannot be planted (cstrike.inc, cs_set_user_plant), and the plugin's one
// line per weapon cannot make it plantable.
constexpr std::array<QStringView, 29> kWeapons = {
    u"weapon_shield", u"weapon_scout", u"weapon_galil",  u"weapon_glock18", u"weapon_awp",
    u"weapon_ak47",   u"weapon_knife", u"weapon_p90",    u"weapon_deagle",  u"weapon_mp5navy",
    u"weapon_m249",   u"weapon_m4a1",  u"weapon_elite",
    // Pistols and shotguns.
    u"weapon_usp", u"weapon_p228", u"weapon_fiveseven", u"weapon_m3", u"weapon_xm1014",
    // Sub-machine guns and rifles.
    u"weapon_mac10", u"weapon_tmp", u"weapon_ump45", u"weapon_famas", u"weapon_sg552", u"weapon_aug",
    u"weapon_g3sg1", u"weapon_sg550",
    // Grenades.
    u"weapon_hegrenade", u"weapon_flashbang", u"weapon_smokegrenade",
};

const AbilityRow* rowOf(Ability ability)
{
    const int position = abilityPosition(ability);
    return position < 0 ? nullptr : &kAbilities[position];
}

} // namespace

Ability abilityFromPosition(int position)
{
    if (position < 0 || position >= kAbilityCount)
        return Ability::AbilityNone;
    return kAbilities[position].ability;
}

int abilityPosition(Ability ability)
{
    const int position = static_cast<int>(ability);
    return position >= 0 && position < kAbilityCount ? position : -1;
}

QStringView abilityListText(Ability ability)
{
    const AbilityRow* row = rowOf(ability);
    return row ? row->listText : QStringView();
}

QStringList abilityActionTemplate(Ability ability)
{
    const AbilityRow* row = rowOf(ability);
    if (!row)
        return {};
    // The table is static, so the lines refer to it instead of copying it.
    QStringList lines;
    for (QStringView line : qTokenize(row->actionLines, u'\n', Qt::SkipEmptyParts))
        lines.append(QString::fromRawData(line.data(), line.size()));
    return lines;
}

QStringList abilityActionLines(Ability ability)
{
    const std::array<std::pair<QStringView, QString>, 4> designs = {{
        {u"$health$", QString::number(kDesignHealth)},
        {u"$armor$", QString::number(kDesignArmor)},
        {u"$gravity$", hundredthsText(kDesignGravityHundredths)},
        {u"$speed$", QString::number(kDesignSpeed)},
    }};
    QStringList lines = abilityActionTemplate(ability);
    for (QString& line : lines)
        for (const auto& [hole, text] : designs)
            line.replace(hole.toString(), text);
    return lines;
}

QStringList abilityListTexts()
{
    QStringList texts;
    for (const AbilityRow& row : kAbilities)
        texts.append(row.listText.toString());
    return texts;
}

std::span<const QStringView> weaponNames()
{
    return kWeapons;
}

QStringList weaponListTexts()
{
    QStringList texts;
    for (QStringView name : kWeapons)
        texts.append(name.toString());
    return texts;
}

std::array<MenuEntry, kEntryCount> MenuDefinition::freshEntries()
{
    std::array<MenuEntry, kEntryCount> entries;
    for (int i = 0; i < kEntryCount; ++i)
        entries[i].label = QStringLiteral("Пункт %1").arg(i + 1);
    return entries;
}

bool isEmptyLabel(QStringView label)
{
    return std::all_of(label.begin(), label.end(), [](QChar c) { return c == u'\0'; });
}

EntryLabels entryLabels(const MenuDefinition& definition)
{
    EntryLabels labels;
    for (int i = 0; i < kEntryCount; ++i)
        labels[i] = definition.entries[i].label;
    return labels;
}

EntryAbilities entryAbilities(const MenuDefinition& definition)
{
    EntryAbilities abilities;
    for (int i = 0; i < kEntryCount; ++i)
        abilities[i] = definition.entries[i].ability;
    return abilities;
}

EntryAbilities noEntryAbilities()
{
    EntryAbilities abilities;
    abilities.fill(Ability::AbilityNone);
    return abilities;
}

std::span<const Amount> abilityAmounts(Ability ability)
{
    static constexpr Amount money[] = {Amount::Money};
    static constexpr Amount healthArmor[] = {Amount::Health, Amount::Armor};
    static constexpr Amount gravitySpeed[] = {Amount::Gravity, Amount::Speed};
    switch (ability) {
    case Ability::Money:
        return money;
    case Ability::HealthArmor:
        return healthArmor;
    case Ability::GravitySpeed:
        return gravitySpeed;
    default:
        return {};
    }
}

bool hasOwnAmounts(const MenuDefinition& definition, int entry)
{
    const EntrySettings& amounts = definition.settings.entries[entry];
    const EntrySettings design;
    for (Amount amount : abilityAmounts(definition.entries[entry].ability))
        if (amountInRange(amount, amountOf(amounts, amount)) != amountOf(design, amount))
            return true;
    return false;
}
