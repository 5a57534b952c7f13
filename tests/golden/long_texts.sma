#include <amxmodx>
#include <amxmisc>
#include <cstrike>
#include <fun>
#include <hamsandwich>

#define PLUGIN "vipmenu"
#define VERSION "1.0"
#define AUTHOR "Korrindel"

#define ITEM1		1	//1 пункт будет доступен через 1 раунд
#define ITEM2		2	//2 пункт будет доступен через 2 раунд
#define ITEM3		3	//3 пункт будет доступен через 3 раунд
#define ITEM4		4	//4 пункт будет доступен через 4 раунд
#define ITEM5		5	//5 пункт будет доступен через 5 раунд
#define ITEM6		6	//6 пункт будет доступен через 6 раунд
#define ITEM7		7	//7 пункт будет доступен через 7 раунд
#define ITEM8		8	//8 пункт будет доступен через 8 раунд
#define ITEM9		10	//9 пункт будет доступен через 10 раунд

new KEYSMENU = (1<<0)|(1<<1)|(1<<2)|(1<<3)|(1<<4)|(1<<5)|(1<<6)|(1<<7)|(1<<8)|(1<<9);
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
register_clcmd("say /vipmenu","AdminMenuCommand")	/*Вызов из чата*/
register_clcmd("say_team /vipmenu","AdminMenuCommand")	/*Вызов из чата команды*/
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
len = formatex(menu[len], charsmax(menu) - len,
 "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ^n^n");
if(taken[id][1] >= 2)
len += formatex(menu[len], charsmax(menu) - len, "\r1.\dxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx \rуже взято^n")
else
if(mapround < 3)
len += formatex(menu[len], charsmax(menu) - len, "\r1.\dxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx \rс 3 раунда^n")
else
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][1] || !(AccessFlags(id) & ADMIN_LEVEL_G) || is_user_alive(id) || !(CS_TEAM_T <= cs_get_user_team(id) <= CS_TEAM_CT)) ? "\r1.\dxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx \rЖдите %d раунд^n" :
"\r1.\wxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx^n", blockset[id][1])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][2] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r2.\dЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ \rЖдите %d раунд(ов)^n" : "\r2.\wЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ^n", blockset[id][2])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][3] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ?
"\r3.\d^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y \rЖдите %d раунд(ов)^n" :
"\r3.\w^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^x41;^n\y^n", blockset[id][3])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][4] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ?
"\r4.\d100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%%  \rЖдите %d раунд(ов)^n" :
"\r4.\w100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% 100%% ^n", blockset[id][4])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][5] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ?
"\r5.\d\r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^"  \rЖдите %d раунд(ов)^n" :
"\r5.\w\r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" \r^"VIP^" ^n", blockset[id][5])
if(mapround < 3)
len += formatex(menu[len], charsmax(menu) - len,
"\r6.\d😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀 \rс 3 раунда^n")
else
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][6] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ?
"\r6.\d😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀 \rЖдите %d раунд(ов)^n" :
"\r6.\w😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀^n", blockset[id][6])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][7] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r7.\dПункт 7 \rЖдите %d раунд(ов)^n" : "\r7.\wПункт 7^n", blockset[id][7])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][8] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ?
"\r8.\dyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy \rЖдите %d раунд(ов)^n" :
"\r8.\wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy^n", blockset[id][8])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][9] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ?
"\r9.\d^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^  \rЖдите %d раунд(ов)^n" :
"\r9.\w^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^^ ^n", blockset[id][9])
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
if(taken[id][1] >= 2)
{
adminmenu(id)
}
else
if(mapround < 3)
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
give_item( id, "weapon_ak47")
}
}
case 1:
{
if(blockset[id][2] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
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
give_item( id, "weapon_hegrenade")
give_item( id, "weapon_flashbang")
give_item( id, "weapon_smokegrenade")
blockset[id][3]=ITEM3
adminmenu(id)
give_item( id, "weapon_awp")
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
set_user_gravity(id, 0.3)
set_user_maxspeed(id, 400.0)
client_cmd(id,"cl_forwardspeed 400") //снятия ограничения у игрока
client_cmd(id,"cl_backspeed 400")    //снятия ограничения у игрока
client_cmd(id,"cl_sidespeed 400")    //снятия ограничения у игрока
adminpeed[id] = true;
blockset[id][4]=ITEM4
adminmenu(id)
give_item( id, "weapon_deagle")
}
}
case 4:
{
if(blockset[id][5] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
set_user_health(id, 255)
set_user_armor( id, 255)
blockset[id][5]=ITEM5
adminmenu(id)
}
}
case 5:
{
if(mapround < 3)
{
adminmenu(id)
}
else
if(blockset[id][6] || !(AccessFlags(id) & ADMIN_LEVEL_G) || !is_user_alive(id))
{
adminmenu(id)
}
else
{
set_user_rendering(id,kRenderFxGlowShell,0,255,0,kRenderNormal,25)
blockset[id][6]=ITEM6
adminmenu(id)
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
set_user_noclip(id,1)
blockset[id][7]=ITEM7
adminmenu(id)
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
set_user_godmode(id,1)
blockset[id][8]=ITEM8
adminmenu(id)
give_item( id, "weapon_m4a1")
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
set_user_footsteps(id)
blockset[id][9]=ITEM9
adminmenu(id)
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
