#include "plugin_source_generator.h"

#include "plugin_description.h"

SourceBuffer generatePluginSource(const MenuDefinition& definition)
{
    return fillPlugin(thisProgramsPlugin(), definition);
}
