#pragma once

#include "plugin_description.h"
#include "plugin_source_generator.h"

// The plugin exactly as the program's design lays it out, before this
// program's mends: every text verbatim (nothing escaped, rounds included),
// the client command bound to adminmenu itself, no client_putinserver, no
// AdminMenuCommand and no chat command. Plugins of this form are on servers;
// the reader takes them in, and the window then writes them as this program
// does. Its saved form starts with a UTF-8 byte-order mark and ends every
// line in CR LF.
const PluginDescription& designsPlugin();

// designsPlugin() filled with the menu; its chat command is left out.
SourceBuffer designPluginSource(const MenuDefinition& definition);
