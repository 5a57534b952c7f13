#include "design_plugin_source.h"

#include <QStringTokenizer>

#include <initializer_list>

namespace {

// The design's lines, in order: "$name$" stands for a value, "$tab$" for a
// tab, and a line "$name$" alone for the lines of a section.
constexpr QStringView kDesign = uR"(#include <amxmodx>
#include <amxmisc>
#include <cstrike>
#include <fun>
#include <hamsandwich>

#define PLUGIN "vipmenu"
#define VERSION "1.0"
#define AUTHOR "Korrindel"

$roundDefines$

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
$entryLines$
len += formatex(menu[len], charsmax(menu) - len, "\r0.\yВыход");
show_menu(id, KEYSMENU, menu, -1, "Menu");
}
/*===Фукций и т.д===*/
public MenuFunc(id, key)
{
switch(key)
{
$caseBlocks$
}
})";

constexpr QStringView kRoundDefine = u"#define ITEM$n$$tab$$tab$$rounds$$tab$//$n$ пункт будет доступен через $rounds$ раунд";

constexpr QStringView kEntryLine =
    uR"(len += formatex(menu[len], charsmax(menu) - len, (blockset[id][$n$] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r$n$.\d$label$ \rЖдите %d $roundWord$^n" : "\r$n$.\w$label$^n", blockset[id][$n$]))";

constexpr QStringView kCaseOpen = uR"(case $k$:
{
if(blockset[id][$n$] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{)";

constexpr QStringView kCooldown = uR"(blockset[id][$n$]=ITEM$n$
adminmenu(id))";

constexpr QStringView kGiveWeapon = uR"(give_item( id, "$weapon$"))";

constexpr QStringView kCaseClose = uR"(}
})";

struct Var {
    QStringView name;
    QStringView value;
};

// Each line of `text` with its variables put in, appended to `out`.
void print(SourceBuffer& out, QStringView text, std::initializer_list<Var> vars = {})
{
    for (QStringView line : qTokenize(text, u'\n')) {
        QString result;
        qsizetype from = 0;
        for (qsizetype open = line.indexOf(u'$'); open >= 0; open = line.indexOf(u'$', from)) {
            const qsizetype close = line.indexOf(u'$', open + 1);
            const QStringView name = line.sliced(open + 1, close - open - 1);
            result += line.sliced(from, open - from);
            if (name == u"tab")
                result += u'\t';
            for (const Var& var : vars)
                if (var.name == name)
                    result += var.value;
            from = close + 1;
        }
        result += line.sliced(from);
        out.append(result);
    }
}

} // namespace

SourceBuffer designPluginSource(const MenuDefinition& definition)
{
    const auto& entries = definition.entries;
    SourceBuffer out;
    for (QStringView line : qTokenize(kDesign, u'\n')) {
        if (line == u"$roundDefines$") {
            for (int i = 0; i < kEntryCount; ++i)
                print(out, kRoundDefine, {{u"n", QString::number(i + 1)}, {u"rounds", entries[i].rounds}});
        } else if (line == u"$entryLines$") {
            for (int i = 0; i < kEntryCount; ++i)
                print(out, kEntryLine,
                      {{u"n", QString::number(i + 1)}, {u"label", entries[i].label},
                       {u"roundWord", menuRoundWord(i)}});
        } else if (line == u"$caseBlocks$") {
            for (int i = 0; i < kEntryCount; ++i) {
                const MenuEntry& entry = entries[i];
                const QString n = QString::number(i + 1);
                print(out, kCaseOpen, {{u"k", QString::number(i)}, {u"n", n}});
                if (entry.ability != Ability::AbilityNone) {
                    out.append(abilityActionLines(entry.ability));
                    print(out, kCooldown, {{u"n", n}});
                }
                if (entry.weapon)
                    print(out, kGiveWeapon, {{u"weapon", *entry.weapon}});
                print(out, kCaseClose);
            }
        } else {
            print(out, line, {{u"title", definition.title}});
        }
    }
    return out;
}
