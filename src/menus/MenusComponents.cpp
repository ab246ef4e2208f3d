/*
 * Ties each menu component type to a string in the global registry. The string is the name scene
 * files use, so renaming a class must leave its string alone, or existing scenes no longer match
 * it.
 */
#include "menus/MenusComponents.h"

#include "menus/CreditsWindow.h"
#include "menus/MarketButton.h"
#include "menus/Menu.h"
#include "menus/Menu_Options.h"
#include "menus/Menu_SelectEpisode.h"
#include "menus/MessageBox.h"
#include "menus/MessageBoxTrigger.h"
#include "menus/ReadingOptions.h"
#include "menus/SaveFailureNotice.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterMenusComponents() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    r.Register<MessageBox>("MessageBox");
    r.Register<MessageBoxTrigger>("MessageBoxTrigger");
    r.Register<Menu_Options>("Menu_Options");
    r.Register<CreditsWindow>("CreditsWindow");
    r.Register<Menu>("Menu");
    r.Register<Menu_SelectEpisode>("Menu_SelectEpisode");
    // The button is a component in its own right, which the selection window refers to through
    // _buttons, so it needs its own entry.
    r.Register<Menu_SelectEpisode_Button>("Menu_SelectEpisode_Button");
    r.Register<MarketButton>("MarketButton");
    r.Register<ReadingOptions>("ReadingOptions");
    r.Register<SaveFailureNotice>("SaveFailureNotice");
}
