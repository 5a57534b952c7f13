/*
 * Builds the description of the plugin in the design's layout from the shared pieces, adding only
 * the design's own menu command and weapon-change test, and fills it with a menu. The sections
 * follow the plugin's text in order, each written once or once for every entry. designsPlugin
 * builds the description on its first call and hands back that same object ever after.
 */
#include "design_plugin_source.h"

#include "plugin_pieces.h"

namespace {

// The lines the design's form alone has; the rest are the pieces both forms
// write (plugin_pieces.h).

constexpr QStringView kMenuCommand = uR"(
register_clcmd("adminmenu","adminmenu")$tab$$tab$/*Вызов админменю*/
)";

constexpr QStringView kWeaponChangeTest = uR"(
if(adminpeed[id])
)";

PluginDescription makeDesignsPlugin()
{
    using Repeat = PluginSection::Repeat;
    PluginDescription plugin;
    plugin.texts = PluginDescription::Texts::Verbatim;
    plugin.closedTests = {{composedText(kClosedTest)}};
    PluginPart caseEnd{pieceLines({kCaseClosePiece})};
    caseEnd.bodyAt = 0;
    // Sections in text order: header, a round define per entry, globals through the menu title, a
    // menu line per entry, the handler's start, a case per entry, and the handler's end.
    plugin.sections = {
        {Repeat::Once, {{pieceLines({kHeaderPiece})}}},
        {Repeat::PerEntry, {{pieceLines({kRoundDefinePiece})}}},
        {Repeat::Once,
         {{pieceLines({kGlobalsPiece, kPluginInitStartPiece, kMenuCommand, kDeathAndWeaponHooksPiece,
                       kFunctionEndPiece, kRoundStartPiece, kCountdownPlayersPiece, kCountdownCellsPiece,
                       kFunctionEndPiece, kFunctionEndPiece, kDeathAndWeaponChangeStartPiece, kWeaponChangeTest,
                       kBlockStartPiece, kSpeedPiece, kWeaponChangeEndAndMenuStartPiece, kMenuTitlePiece})}}},
        {Repeat::PerEntry, {{pieceLines({kMenuEntryPiece})}}},
        {Repeat::Once, {{pieceLines({kMenuEndAndHandlerStartPiece, kSwitchStartPiece})}}},
        {Repeat::PerEntry, {{pieceLines({kCaseStartPiece, kCaseClosedTestPiece})}, caseEnd}},
        {Repeat::Once, {{pieceLines({kHandlerEndPiece})}}},
    };
    // The design's amounts, which its plugins always have.
    for (int a = 0; a < kAbilityCount; ++a)
        plugin.actions.append({abilityFromPosition(a), abilityActionLines(abilityFromPosition(a))});
    // The lines written for an entry's cooldown and for a weapon it gives come from the shared
    // pieces.
    plugin.cooldownLines = pieceLines({kCooldownPiece});
    plugin.weaponLines = pieceLines({kGiveWeaponPiece});
    return plugin;
}

} // namespace

const PluginDescription& designsPlugin()
{
    // A function-local static is built once, on the first call, and C++ makes that initialization
    // thread-safe.
    static const PluginDescription plugin = makeDesignsPlugin();
    return plugin;
}

SourceBuffer designPluginSource(const MenuDefinition& definition)
{
    return fillPlugin(designsPlugin(), definition);
}
