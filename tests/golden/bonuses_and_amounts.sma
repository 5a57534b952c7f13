#include <amxmodx>
#include <amxmisc>
#include <cstrike>
#include <fun>
#include <hamsandwich>

#define PLUGIN "vipmenu"
#define VERSION "1.0"
#define AUTHOR "Korrindel"

#define ITEM1		2	//1 пункт будет доступен через 2 раунд
#define ITEM2		0	//2 пункт будет доступен через 0 раунд
#define ITEM3		0	//3 пункт будет доступен через 0 раунд
#define ITEM4		0	//4 пункт будет доступен через 0 раунд
#define ITEM5		0	//5 пункт будет доступен через 0 раунд
#define ITEM6		0	//6 пункт будет доступен через 0 раунд
#define ITEM7		0	//7 пункт будет доступен через 0 раунд
#define ITEM8		0	//8 пункт будет доступен через 0 раунд
#define ITEM9		0	//9 пункт будет доступен через 0 раунд

new KEYSMENU = (1<<0)|(1<<1)|(1<<2)|(1<<3)|(1<<4)|(1<<5)|(1<<6)|(1<<7)|(1<<8)|(1<<9);
new blockset[33][10]
new bool:adminpeed[33] = false;
new bool:freezetime = false;
new Trie:steamcooldowns
new bool:bysteamid[33]
new mapround
new bool:restartround = false;
new bool:spawnbonus[33]

public plugin_init()
{
register_plugin(PLUGIN, VERSION, AUTHOR)
register_menu("Menu", KEYSMENU, "MenuFunc");		/*Меню админки*/
register_logevent("RoundStart", 2, "1=Round_Start")	/*Отлов начало раунда*/
register_clcmd("adminmenu","AdminMenuCommand")		/*Вызов админменю*/
RegisterHam(Ham_Killed, "player", "killnoob")		/*Отлов смерти игрока*/
register_event("CurWeapon", "WeaponChange", "be", "1=1")	/*Отлов смены оружки*/
register_event("HLTV", "NewRound", "a", "1=0", "2=0")	/*Отлов нового раунда*/
register_event("TextMsg", "GameRestart", "a", "2&#Game_C", "2&#Game_w")	/*Отлов рестарта игры*/
RegisterHam(Ham_Spawn, "player", "SpawnBonus", 1)	/*Бонусы при появлении*/
register_event("DeathMsg", "KillBonus", "a")	/*Бонусы за убийство*/
register_message(get_user_msgid("ScoreAttrib"), "ScoreTag")	/*Метка VIP в таблице*/
steamcooldowns = TrieCreate()		/*Откаты игроков по SteamID*/
}

public NewRound()
{
freezetime = true;
if (restartround)
{
restartround = false
mapround = 0
}
mapround++
for(new id = 1; id <= get_maxplayers(); id++) spawnbonus[id] = false
}

public GameRestart()
{
restartround = true
}

public RoundStart()
{
freezetime = false;
for(new id = 1; id <= get_maxplayers(); id++) 
{
if (!is_user_connected(id)) continue
LoadPlayer(id)
for(new i;i < 10;i++)
{
if (!blockset[id][i]) continue
blockset[id][i]--
}
SavePlayer(id)
}
set_task(0.1, "SpeedAfterFreeze")
}

public SpeedAfterFreeze()
{
for(new id = 1; id <= get_maxplayers(); id++)
{
if (adminpeed[id] && is_user_alive(id))
{
set_user_maxspeed(id, 400.0)
}
}
}

public killnoob(id)
{
adminpeed[id] = false;
}

public WeaponChange(id)
{
if(adminpeed[id] && !freezetime)
{
set_user_maxspeed(id, 400.0)
}
}
/*===Админ Менюшка===*/
public adminmenu(id)
{
LoadPlayer(id)
static menu[1024], len
len = 0
len = formatex(menu[len], charsmax(menu) - len,  "Название випменю^n^n");
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][1] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r1.\d+5000$ \rЖдите %d раунд^n" : "\r1.\w+5000$^n", blockset[id][1])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][2] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r2.\dM3 \rЖдите %d раунд(ов)^n" : "\r2.\wM3^n", blockset[id][2])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][3] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r3.\dПункт 3 \rЖдите %d раунд(ов)^n" : "\r3.\wПункт 3^n", blockset[id][3])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][4] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r4.\dПункт 4 \rЖдите %d раунд(ов)^n" : "\r4.\wПункт 4^n", blockset[id][4])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][5] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r5.\dПункт 5 \rЖдите %d раунд(ов)^n" : "\r5.\wПункт 5^n", blockset[id][5])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][6] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r6.\dПункт 6 \rЖдите %d раунд(ов)^n" : "\r6.\wПункт 6^n", blockset[id][6])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][7] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r7.\dПункт 7 \rЖдите %d раунд(ов)^n" : "\r7.\wПункт 7^n", blockset[id][7])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][8] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r8.\dПункт 8 \rЖдите %d раунд(ов)^n" : "\r8.\wПункт 8^n", blockset[id][8])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][9] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r9.\dПункт 9 \rЖдите %d раунд(ов)^n" : "\r9.\wПункт 9^n", blockset[id][9])
len += formatex(menu[len], charsmax(menu) - len, "\r0.\yВыход");
show_menu(id, KEYSMENU, menu, -1, "Menu");
}
/*===Фукций и т.д===*/
public MenuFunc(id, key)
{
LoadPlayer(id)
switch(key)
{
case 0:
{
if(blockset[id][1] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
cs_set_user_money(id, min(cs_get_user_money(id) + 5000, vip_money_cap()))
blockset[id][1]=ITEM1
adminmenu(id)
}
}
case 1:
{
if(blockset[id][2] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
give_item( id, "weapon_m3")
}
}
case 2:
{
if(blockset[id][3] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 3:
{
if(blockset[id][4] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 4:
{
if(blockset[id][5] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 5:
{
if(blockset[id][6] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 6:
{
if(blockset[id][7] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 7:
{
if(blockset[id][8] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 8:
{
if(blockset[id][9] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
}
SavePlayer(id)
}

public client_putinserver(id)
{
adminpeed[id] = false;
for(new i;i < 10;i++)
{
blockset[id][i] = 0
}
bysteamid[id] = false
LoadPlayer(id)
}

public AdminMenuCommand(id)
{
adminmenu(id)
return PLUGIN_HANDLED
}

LoadPlayer(id)
{
if (bysteamid[id]) return
new authid[35], stored[10]
get_user_authid(id, authid, charsmax(authid))
if (contain(authid, ":") < 0) return
bysteamid[id] = true
if (TrieGetArray(steamcooldowns, authid, stored, 10))
{
for(new i;i < 10;i++)
{
if (!blockset[id][i]) blockset[id][i] = stored[i]
}
}
}

SavePlayer(id)
{
if (!bysteamid[id]) return
new authid[35]
get_user_authid(id, authid, charsmax(authid))
TrieSetArray(steamcooldowns, authid, blockset[id], 10)
}

public SpawnBonus(id)
{
if (!is_user_alive(id) || spawnbonus[id] || !(CS_TEAM_T <= cs_get_user_team(id) <= CS_TEAM_CT)) return
if (!(get_user_flags(id) & ADMIN_LEVEL_G)) return
spawnbonus[id] = true
if (mapround >= 2)
{
new CsArmorType:kind
new armor = max(cs_get_user_armor(id, kind), 100)
if (kind != CS_ARMOR_VESTHELM) kind = CS_ARMOR_VESTHELM
cs_set_user_armor(id, armor, kind)
}
if (mapround >= 2)
{
give_item(id, "weapon_hegrenade")
give_item(id, "weapon_flashbang")
give_item(id, "weapon_flashbang")
give_item(id, "weapon_smokegrenade")
}
}

public KillBonus()
{
new id = read_data(1)
new victim = read_data(2)
if (id == victim || !(1 <= id <= get_maxplayers()) || !is_user_connected(id)) return
if (get_user_team(id) == get_user_team(victim) || !(get_user_flags(id) & ADMIN_LEVEL_G)) return
new money = 300
if (read_data(3)) money = 500
vip_give_money(id, money)
new health = 10
if (read_data(3)) health = 15
if (is_user_alive(id)) vip_give_health(id, health, 100)
}

public ScoreTag()
{
new id = get_msg_arg_int(1)
if (1 <= id <= get_maxplayers() && is_user_connected(id) && (get_user_flags(id) & ADMIN_LEVEL_G))
{
set_msg_arg_int(2, ARG_BYTE, get_msg_arg_int(2) | 4)
}
}

stock vip_money_cap()
{
	new pointer = get_cvar_pointer("mp_maxmoney")
	return pointer ? get_pcvar_num(pointer) : 16000
}

stock vip_give_money(id, amount)
{
new money = cs_get_user_money(id)
new most = vip_money_cap()
if (money < most) cs_set_user_money(id, min(money + amount, most))
}

stock vip_give_health(id, amount, most)
{
new health = get_user_health(id)
if (health < most) set_user_health(id, min(health + amount, most))
}
