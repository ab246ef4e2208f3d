/*
 * Switches the street between its environments and works out the walkable interval left by the
 * enabled blocks. SetEnv shows the chosen environment, then places the character, then snaps the
 * camera, each step relying on the one before. Blocks add and remove themselves, and each change
 * to the list makes the character read its limits again through GetLimitedLeft and
 * GetLimitedRight.
 */
#include "street/Story_EnvManager.h"

#include <algorithm>

#include "menus/MarketButton.h"
#include "platform/engine/Log.h"
#include "street/CharacterBase.h"
#include "street/Story_Camera.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_Env.h"
#include "street/Story_EnvBlock.h"
#include "street/Story_GamePlay.h"

void Story_EnvManager::Awake() {
    Registered::Register(*this);
}

void Story_EnvManager::OnDestroy() {
    Registered::Unregister(*this);
}

// With three environments, 5 becomes 2 and -1 becomes 0. An empty table returns n as it is, so
// callers must check for that case first, as SetEnv does.
std::int32_t Story_EnvManager::ValidIndex(std::int32_t n) const {
    const auto count = static_cast<std::int32_t>(Envs.size());
    if (count == 0 || (n >= 0 && n < count)) return n;
    const std::int32_t fixed = std::clamp(n, 0, count - 1);
    engine::Log::Error("Story_EnvManager: " + gameObject().Path() + " has no environment " +
                       std::to_string(n) + "; using " + std::to_string(fixed));
    return fixed;
}

Story_Env* Story_EnvManager::GetEnv() const {
    if (CurrentEnv < 0 || CurrentEnv >= static_cast<std::int32_t>(Envs.size())) return nullptr;
    return Envs[static_cast<std::size_t>(CurrentEnv)].Limit.Get();
}

// The tightest block wins: from a limit of -8, Left blocks at -5 and -3 give -3. A block outside
// the limit changes nothing, so the interval can only shrink.
float Story_EnvManager::GetLimitedLeft(float left) const {
    for (const auto& ref : Blocks) {
        if (const Story_EnvBlock* b = ref.Get();
            b && b->BlockDirection == Story_EnvBlock::Direction::Left)
            left = std::max(left, b->Pos);
    }
    return left;
}

float Story_EnvManager::GetLimitedRight(float right) const {
    for (const auto& ref : Blocks) {
        if (const Story_EnvBlock* b = ref.Get();
            b && b->BlockDirection == Story_EnvBlock::Direction::Right)
            right = std::min(right, b->Pos);
    }
    return right;
}

void Story_EnvManager::SetEnv(std::int32_t n) {
    if (Envs.empty()) {
        engine::Log::Error("Story_EnvManager: " + gameObject().Path() + " has no environments");
        return;
    }
    n = ValidIndex(n);
    const std::int32_t previous = CurrentEnv;
    // This must change before the character and camera are refreshed, because both find their
    // limits through GetEnv. The old index is kept to choose the spawn point below.
    CurrentEnv = n;
    for (std::size_t i = 0; i < Envs.size(); ++i) {
        if (engine::GameObject* o = Envs[i].Obj.Get())
            o->SetActive(static_cast<std::int32_t>(i) == n);
    }
    const Env& env = Envs[static_cast<std::size_t>(n)];
    Story_GamePlay* game = Story_GamePlay::Instance();
    Story_CharacterMove* character = game ? game->MyCharacter.Get() : nullptr;
    if (character) {
        if (CharacterBase* body = character->MyDriver.Get()) body->SetAvatar(env.AvatarIndex);
        character->RefreshEnv();
        // The first point whose EnvIndex is the environment just left decides the place;
        // DefaultPos serves when none matches. Coming from 2, a point with EnvIndex 2 is used.
        engine::Vec2 pos = env.DefaultPos;
        for (const Env::SpawnPoint& p : env.Points) {
            if (p.EnvIndex == previous) {
                pos = p.Pos;
                break;
            }
        }
        // GetDefaultPos may still replace x with the checkpoint's own, so a checkpoint takes
        // precedence over the spawn point.
        character->Active(game->GetDefaultPos(pos));
    }
    if (game) {
        // The snap comes after the character is placed, since FixPos aims at where the target
        // stands at that moment.
        if (Story_Camera* camera = game->MyCamera.Get()) camera->FixPos();
    }
    LastEnv = previous;
    if (MarketButton* button = Button.Get()) button->Instance_OnChangeEnv(n);
}

void Story_EnvManager::RefreshBlocks() {
    Story_GamePlay* game = Story_GamePlay::Instance();
    if (!game) return;
    if (Story_CharacterMove* character = game->MyCharacter.Get()) character->RefreshEnv();
}

void Story_EnvManager::Register(Story_EnvBlock& block) {
    // Blocks register from both OnEnable and Start, so the same one can arrive twice and must be
    // kept once.
    const bool known =
        std::any_of(Blocks.begin(), Blocks.end(), [&](const auto& r) { return r.Get() == &block; });
    if (known) return;
    Blocks.emplace_back(block);
    RefreshBlocks();
}

void Story_EnvManager::Unregister(Story_EnvBlock& block) {
    const auto before = Blocks.size();
    // Empty references are swept out along with the block, and the limits are refreshed if
    // anything was removed.
    std::erase_if(Blocks, [&](const auto& r) { return !r || r.Get() == &block; });
    if (Blocks.size() != before) RefreshBlocks();
}
