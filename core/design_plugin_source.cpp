#include "design_plugin_source.h"

namespace {

constexpr QStringView kHeader = uR"(
#include <amxmodx>
#include <amxmisc>
#include <cstrike>
#include <fun>
#include <hamsandwich>

#define PLUGIN "vipmenu"
#define VERSION "1.0"
#define AUTHOR "Korrindel"

)";

constexpr QStringView kRoundDefine = uR"(
#define ITEM$n$$tab$$tab$$rounds$$tab$//$n$ пункт будет доступен через $rounds$ раунд
)";

constexpr QStringView kGlobalsHooksAndMenuStart = uR"(

new KEYSMENU = (1<<0)|(1<<1)|(1<<2)|(1<<3)|(1<<4)|(1<<5)|(1<<6)|(1<<7)|(1<<8)|(1<<9);
new blockset[33][10]
new bool:adminpeed[33] = false;

public plugin_init()
{
register_plugin(PLUGIN, VERSION, AUTHOR)
register_menu("Menu", KEYSMENU, "MenuFunc");$tab$$tab$/*Меню админки*/
register_logevent("RoundStart", 2, "1=Round_Start")$tab$/*Отлов начало раунда*/
register_clcmd("adminmenu","adminmenu")$tab$$tab$/*Вызов админменю*/
RegisterHam(Ham_Killed, "player", "killnoob")$tab$$tab$/*Отлов смерти игрока*/
register_event("CurWeapon", "WeaponChange", "be", "1=1")$tab$/*Отлов смены оружки*/
}

public RoundStart()
{
for(new id = 1; id <= get_maxplayers(); id++) 
{
if (!is_user_connected(id)) continue
for(new i;i < 10;i++)
{
if (!blockset[id][i]) continue
blockset[id][i]--
}
}
}

public killnoob(id)
{
adminpeed[id] = false;
}

public WeaponChange(id)
{
if(adminpeed[id])
{
set_user_maxspeed(id, 400.0)
}
}
/*===Админ Менюшка===*/
public adminmenu(id)
{
static menu[1024], len
len = 0
len = formatex(menu[len], charsmax(menu) - len,  "$title$^n^n");
)";

constexpr QStringView kEntryLine = uR"(
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][$n$] || !(get_user_flags(id) & $flag$) || !is_user_alive(id)) ? "\r$n$.\d$label$ \rЖдите %d $roundWord$^n" : "\r$n$.\w$label$^n", blockset[id][$n$])
)";

constexpr QStringView kMenuEndAndHandlerStart = uR"(
len += formatex(menu[len], charsmax(menu) - len, "\r0.\yВыход");
show_menu(id, KEYSMENU, menu, -1, "Menu");
}
/*===Фукций и т.д===*/
public MenuFunc(id, key)
{
switch(key)
{
)";

constexpr QStringView kCaseOpen = uR"(
case $k$:
{
if(blockset[id][$n$] || !(get_user_flags(id) & $flag$) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
)";

constexpr QStringView kCaseClose = uR"(
}
}
)";

constexpr QStringView kHandlerEnd = uR"(
}
}
)";

constexpr QStringView kCooldown = uR"(
blockset[id][$n$]=ITEM$n$
adminmenu(id)
)";

constexpr QStringView kGiveWeapon = uR"(
give_item( id, "$weapon$")
)";

PluginDescription makeDesignsPlugin()
{
    using Repeat = PluginSection::Repeat;
    PluginDescription plugin;
    plugin.texts = PluginDescription::Texts::Verbatim;
    QStringList openCase = templateLines(kCaseOpen);
    const qsizetype bodyAt = openCase.size();
    openCase += templateLines(kCaseClose);
    plugin.sections = {
        {Repeat::Once, templateLines(kHeader)},
        {Repeat::PerEntry, templateLines(kRoundDefine)},
        {Repeat::Once, templateLines(kGlobalsHooksAndMenuStart)},
        {Repeat::PerEntry, templateLines(kEntryLine)},
        {Repeat::Once, templateLines(kMenuEndAndHandlerStart)},
        {Repeat::PerEntry, openCase, bodyAt},
        {Repeat::Once, templateLines(kHandlerEnd)},
    };
    plugin.cooldownLines = templateLines(kCooldown);
    plugin.weaponLines = templateLines(kGiveWeapon);
    return plugin;
}

} // namespace

const PluginDescription& designsPlugin()
{
    static const PluginDescription plugin = makeDesignsPlugin();
    return plugin;
}

SourceBuffer designPluginSource(const MenuDefinition& definition)
{
    return fillPlugin(designsPlugin(), definition);
}
