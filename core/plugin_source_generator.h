#pragma once

#include "menu_definition.h"

#include <QStringList>

// Lines of plugin source in order, without line terminators: what the
// generator returns, the window holds, and the writer stores.
using SourceBuffer = QStringList;

// The complete AMX Mod X plugin (Pawn) for the menu: thisProgramsPlugin()
// filled with it. Pure: the same definition always gives the same lines; it
// never fails. Whatever the texts, every line ends outside string literals
// and comments, holds no NUL, and has no escape in a literal that the
// compiler does not know.
SourceBuffer generatePluginSource(const MenuDefinition& definition);
