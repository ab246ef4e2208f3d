// Data asset files, read as each kind of data asset the game has, through the loader's file
// path (so an input may name itself or other assets), then used the way the game uses them.
#include <cstdint>
#include <vector>

#include "FuzzContent.h"
#include "app/GameComponents.h"
#include "core/GameSettings.h"
#include "dialogue/ConversationData.h"
#include "economy/BoosterDB.h"
#include "economy/CurrencyDB.h"
#include "minigames/common/Items.h"
#include "minigames/laundry/LaundryActions.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Preferences.h"
#include "story/CheckPointData.h"
#include "story/Episodes.h"
#include "story/StoryData.h"
#include "story/Story_Database.h"

namespace {

// Built on the first call and kept for the rest of the process, so later inputs share one loader.
// The stores are static because Preferences is given their addresses and must find them there on
// later calls.
engine::World& TheWorld() {
    static store::MemoryStore plain, protectedStore;
    static engine::World* world = [] {
        // The stores and the component types are in place before the World is made, so it never
        // exists without them.
        store::Preferences::Install(&plain, &protectedStore);
        RegisterGameComponents();
        return new engine::World(fuzz::ScratchContent::Root());
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    engine::SceneLoader& loader = TheWorld().loader();
    const std::string asset = "data/Fuzz.json";
    // The input is put under one name, and the ReadData calls below open that name, so the same
    // bytes are tried as one type after another.
    fuzz::ScratchContent::Put(asset, data, size);

    CheckPointData checkpoints;
    // Only a successful read is used further. The object is local, so the event added to it does
    // not carry over to the next input.
    if (loader.ReadData(asset, checkpoints)) {
        checkpoints.Recording = true;
        // The name has blanks at both ends and inside, so AddEvent is given one that is not
        // already trimmed.
        checkpoints.AddEvent(1, " Door Open ");
        (void)checkpoints.GetEvents(3);
        (void)checkpoints.ToFileText();
    }
    std::vector<StoryData::Episode> story;
    if (loader.ReadData(asset, story)) {
        for (const auto& e : story) (void)e.GetAllEvents();
    }
    std::vector<Story_Database::Episode> scenes;
    (void)loader.ReadData(asset, scenes);
    std::vector<Episodes::Episode> menu;
    (void)loader.ReadData(asset, menu);
    engine::AnimatorController controller;
    (void)loader.ReadData(asset, controller);
    // The tables the workplaces, the shop and the conversations read, with their checks.
    Items items;
    (void)loader.ReadData(asset, items);
    LaundryActions actions;
    (void)loader.ReadData(asset, actions);
    CurrencyDB currencies;
    (void)loader.ReadData(asset, currencies);
    BoosterDB boosters;
    (void)loader.ReadData(asset, boosters);
    Conversation::ConversationData conversation;
    (void)loader.ReadData(asset, conversation);

    engine::JsonProblem problem;
    // Settings are built from a parsed document, not from an asset name, so the raw bytes are
    // parsed here; when that gives no value, FromJson is skipped.
    if (const auto json = engine::ParseJson(fuzz::Text(data, size), problem)) {
        std::vector<std::string> problems;
        (void)GameSettings::FromJson(*json, problems);
    }
    // Input that the readers refused ends in 0 as well, which lets libFuzzer keep it in the
    // corpus.
    return 0;
}
