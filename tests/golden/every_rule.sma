#include <amxmodx>
#include <amxmisc>
#include <cstrike>
#include <fun>
#include <hamsandwich>

#define PLUGIN "vipmenu"
#define VERSION "1.0"
#define AUTHOR "Korrindel"

#define ITEM1		0	//1 пункт будет доступен через 0 раунд
#define ITEM2		3	//2 пункт будет доступен через 3 раунд
#define ITEM3		0	//3 пункт будет доступен через 0 раунд
#define ITEM4		0	//4 пункт будет доступен через 0 раунд
#define ITEM5		0	//5 пункт будет доступен через 0 раунд
#define ITEM6		0	//6 пункт будет доступен через 0 раунд
#define ITEM7		0	//7 пункт будет доступен через 0 раунд
#define ITEM8		0	//8 пункт будет доступен через 0 раунд
#define ITEM9		0	//9 пункт будет доступен через 0 раунд

new KEYSMENU = (1<<0)|(1<<1)|(1<<2)|(1<<3)|(1<<4)|(1<<9);
new blockset[33][10]
new bool:adminpeed[33] = false;
new bool:freezetime = false;
new Trie:steamcooldowns
new bool:bysteamid[33]
new taken[33][10]
new Trie:steamtakes
new mapround
new bool:restartround = false;
new freefrom = 22
new freeto = 9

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
steamcooldowns = TrieCreate()		/*Откаты игроков по SteamID*/
steamtakes = TrieCreate()		/*Взятое игроками по SteamID*/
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
if(taken[id][1] >= 1)
len += formatex(menu[len], charsmax(menu) - len, "\r1.\dВозродиться \rуже взято^n")
else
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][1] || !(AccessFlags(id) & ADMIN_LEVEL_G) || is_user_alive(id) || !(CS_TEAM_T <= cs_get_user_team(id) <= CS_TEAM_CT)) ? "\r1.\dВозродиться \rЖдите %d раунд^n" : "\r1.\wВозродиться^n", blockset[id][1])
if(taken[id][2] >= 2)
len += formatex(menu[len], charsmax(menu) - len, "\r2.\d16000$ \rуже взято^n")
else
if(mapround < 2)
len += formatex(menu[len], charsmax(menu) - len, "\r2.\d16000$ \rс 2 раунда^n")
else
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][2] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r2.\d16000$ \rЖдите %d раунд(ов)^n" : "\r2.\w16000$^n", blockset[id][2])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][3] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r3.\dПункт 3 \rЖдите %d раунд(ов)^n" : "\r3.\wПункт 3^n", blockset[id][3])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][4] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r4.\dПункт 4 \rЖдите %d раунд(ов)^n" : "\r4.\wПункт 4^n", blockset[id][4])
if(mapround < 3)
len += formatex(menu[len], charsmax(menu) - len, "\r5.\dAWP \rс 3 раунда^n")
else
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][5] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r5.\dAWP \rЖдите %d раунд(ов)^n" : "\r5.\wAWP^n", blockset[id][5])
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
if(taken[id][1] >= 1)
{
adminmenu(id)
}
else
if(blockset[id][1] || !(AccessFlags(id) & ADMIN_LEVEL_G) || is_user_alive(id) || !(CS_TEAM_T <= cs_get_user_team(id) <= CS_TEAM_CT))
{
adminmenu(id)
}
else
{
taken[id][1]++
ExecuteHam(Ham_CS_RoundRespawn, id)
blockset[id][1]=ITEM1
adminmenu(id)
}
}
case 1:
{
if(taken[id][2] >= 2)
{
adminmenu(id)
}
else
if(mapround < 2)
{
adminmenu(id)
}
else
if(blockset[id][2] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
taken[id][2]++
cs_set_user_money(id, 16000)
blockset[id][2]=ITEM2
adminmenu(id)
}
}
case 2:
{
if(blockset[id][3] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 3:
{
if(blockset[id][4] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 4:
{
if(mapround < 3)
{
adminmenu(id)
}
else
if(blockset[id][5] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
give_item( id, "weapon_awp")
}
}
case 5:
{
if(blockset[id][6] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 6:
{
if(blockset[id][7] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 7:
{
if(blockset[id][8] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
}
}
case 8:
{
if(blockset[id][9] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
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
taken[id][i] = 0
}
bysteamid[id] = false
LoadPlayer(id)
}

public AdminMenuCommand(id)
{
adminmenu(id)
return PLUGIN_HANDLED
}

bool:FreeHours()
{
new hour[3]
get_time("%H", hour, charsmax(hour))
new now = str_to_num(hour)
if (freefrom < freeto) return freefrom <= now < freeto
return now >= freefrom || now < freeto
}

AccessFlags(id)
{
if (FreeHours()) return get_user_flags(id) | ADMIN_LEVEL_G
return get_user_flags(id)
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
if (TrieGetArray(steamtakes, authid, stored, 10))
{
for(new i;i < 10;i++)
{
taken[id][i] += stored[i]
}
}
}

SavePlayer(id)
{
if (!bysteamid[id]) return
new authid[35]
get_user_authid(id, authid, charsmax(authid))
TrieSetArray(steamcooldowns, authid, blockset[id], 10)
TrieSetArray(steamtakes, authid, taken[id], 10)
}
