#include <amxmodx>
#include <amxmisc>
#include <cstrike>
#include <fun>
#include <hamsandwich>

#define PLUGIN "vipmenu"
#define VERSION "1.0"
#define AUTHOR "Korrindel"

#define ITEM1		2	//1 пункт будет доступен через 2 раунд
#define ITEM2		2	//2 пункт будет доступен через 2 раунд
#define ITEM3		2	//3 пункт будет доступен через 2 раунд
#define ITEM4		2	//4 пункт будет доступен через 2 раунд
#define ITEM5		2	//5 пункт будет доступен через 2 раунд
#define ITEM6		2	//6 пункт будет доступен через 2 раунд
#define ITEM7		0	//7 пункт будет доступен через 0 раунд
#define ITEM8		0	//8 пункт будет доступен через 0 раунд
#define ITEM9		0	//9 пункт будет доступен через 0 раунд

new KEYSMENU = (1<<0)|(1<<1)|(1<<2)|(1<<3)|(1<<4)|(1<<5)|(1<<6)|(1<<7)|(1<<8)|(1<<9);
new blockset[33][10]
new bool:adminpeed[33] = false;
new bool:freezetime = false;
new Trie:steamcooldowns
new bool:bysteamid[33]
new Float:vipspeed[33]

public plugin_init()
{
register_plugin(PLUGIN, VERSION, AUTHOR)
register_menu("Menu", KEYSMENU, "MenuFunc");		/*Меню админки*/
register_logevent("RoundStart", 2, "1=Round_Start")	/*Отлов начало раунда*/
register_clcmd("adminmenu","AdminMenuCommand")		/*Вызов админменю*/
RegisterHam(Ham_Killed, "player", "killnoob")		/*Отлов смерти игрока*/
register_event("CurWeapon", "WeaponChange", "be", "1=1")	/*Отлов смены оружки*/
register_event("HLTV", "NewRound", "a", "1=0", "2=0")	/*Отлов нового раунда*/
steamcooldowns = TrieCreate()		/*Откаты игроков по SteamID*/
}

public NewRound()
{
freezetime = true;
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
set_user_maxspeed(id, vipspeed[id])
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
set_user_maxspeed(id, vipspeed[id])
}
}
/*===Админ Менюшка===*/
public adminmenu(id)
{
LoadPlayer(id)
static menu[1024], len
len = 0
len = formatex(menu[len], charsmax(menu) - len,  "Название випменю^n^n");
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][1] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r1.\d5000$ \rЖдите %d раунд^n" : "\r1.\w5000$^n", blockset[id][1])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][2] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r2.\d16000$ \rЖдите %d раунд(ов)^n" : "\r2.\w16000$^n", blockset[id][2])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][3] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r3.\d150 HP и 100 брони \rЖдите %d раунд(ов)^n" : "\r3.\w150 HP и 100 брони^n", blockset[id][3])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][4] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r4.\dГравитация 0.5, скорость 300 \rЖдите %d раунд(ов)^n" : "\r4.\wГравитация 0.5, скорость 300^n", blockset[id][4])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][5] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r5.\dГравитация и Скорость \rЖдите %d раунд(ов)^n" : "\r5.\wГравитация и Скорость^n", blockset[id][5])
len += formatex(menu[len], charsmax(menu) - len, (blockset[id][6] || !(get_user_flags(id) & ADMIN_LEVEL_G) || !is_user_alive(id)) ? "\r6.\dНизкая гравитация \rЖдите %d раунд(ов)^n" : "\r6.\wНизкая гравитация^n", blockset[id][6])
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
cs_set_user_money(id, 16000)
blockset[id][2]=ITEM2
adminmenu(id)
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
set_user_health(id, 150)
set_user_armor( id, 100)
blockset[id][3]=ITEM3
adminmenu(id)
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
set_user_gravity(id, 0.5)
set_user_maxspeed(id, 300.0)
client_cmd(id,"cl_forwardspeed 300") //снятия ограничения у игрока
client_cmd(id,"cl_backspeed 300")    //снятия ограничения у игрока
client_cmd(id,"cl_sidespeed 300")    //снятия ограничения у игрока
adminpeed[id] = true;
vipspeed[id] = 300.0
blockset[id][4]=ITEM4
adminmenu(id)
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
set_user_gravity(id, 0.3)
set_user_maxspeed(id, 400.0)
client_cmd(id,"cl_forwardspeed 400") //снятия ограничения у игрока
client_cmd(id,"cl_backspeed 400")    //снятия ограничения у игрока
client_cmd(id,"cl_sidespeed 400")    //снятия ограничения у игрока
adminpeed[id] = true;
vipspeed[id] = 400.0
blockset[id][5]=ITEM5
adminmenu(id)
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
set_user_gravity(id, 0.05)
set_user_maxspeed(id, 400.0)
client_cmd(id,"cl_forwardspeed 400") //снятия ограничения у игрока
client_cmd(id,"cl_backspeed 400")    //снятия ограничения у игрока
client_cmd(id,"cl_sidespeed 400")    //снятия ограничения у игрока
adminpeed[id] = true;
vipspeed[id] = 400.0
blockset[id][6]=ITEM6
adminmenu(id)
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

stock vip_money_cap()
{
	new pointer = get_cvar_pointer("mp_maxmoney")
	return pointer ? get_pcvar_num(pointer) : 16000
}
