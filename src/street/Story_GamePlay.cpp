/*
 * Runs the street scene: it sets up the character, camera and environment, and coordinates
 * interactive points, conversations, additive scenes and the sky cycle. A point enters through
 * SetCurrentZone, runs its job through SelectCurrentPoint or RunCurrentJob, and leaves through
 * ActiveZoneJobIsDone. Whatever takes control from the player goes through FreezeCharacter and
 * UnFreeze, which keep a stack and so must be paired. Longer sequences are chains of callbacks,
 * several of which hold a Ref to this object and stop if it has gone.
 */
#include "street/Story_GamePlay.h"

#include <cmath>

#include "addons/AdditiveSystem.h"
#include "core/MainManager.h"
#include "economy/CoinSystem.h"
#include "interaction/InteractivePoint.h"
#include "interaction/Story_IPVisual.h"
#include "interaction/Story_ItemArrows.h"
#include "interaction/Story_ShopPage.h"
#include "menus/MessageBox.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "story/StoryData.h"
#include "street/CharacterBase.h"
#include "street/Story_BlackLoading.h"
#include "street/Story_Camera.h"
#include "street/Story_CharacterMove.h"
#include "street/Story_EnvManager.h"
#include "street/Story_Input.h"
#include "street/Story_Pause.h"

namespace {

// "Do you want to go to work?", shaped and in display order.

}  // namespace

void Story_GamePlay::Awake() {
    // The other two registrations depend on the first, so an instance refused there does not offer
    // itself as street host or freeze handler either.
    if (Registered<Story_GamePlay>::Register(*this)) {
        StreetHost::Register(*this);
        CharacterFreeze::Register(*this);
    }
}

void Story_GamePlay::OnDestroy() {
    Registered<Story_GamePlay>::Unregister(*this);
    StreetHost::Unregister(*this);
    CharacterFreeze::Unregister(*this);
}

void Story_GamePlay::Start() {
    // Set before the base class starts, because this method hides the black page itself, once the
    // character, camera and environment are in place.
    ManualBlackPageHiding = true;
    SceneController::Start();
    if (!CoreObjectsPresent() || !MainManager::Instance()) return;

    engine::Vec2 pos = DefaultSpawnPos;
    const StoryData* story = StoryData::Instance();
    const StoryData::Episode::CheckPoint* cp = story ? story->GetCurrentCheckpoint() : nullptr;
    // A checkpoint replaces only x; the height stays that of DefaultSpawnPos.
    if (cp && cp->SpawnCustomPos) pos.x = cp->CustomX;

    if (CoinSystem* coins = CoinSystem::Instance())
        coins->SetState(CoinSystem::VisibilityState::IsShowen);
    SetEnvironmentVolume(1);
    Story_CharacterMove* character = MyCharacter.Get();
    if (character) character->Active(pos);
    if (Story_Camera* camera = MyCamera.Get()) {
        // The camera follows the driven body, which is the object Story_CharacterMove actually
        // moves.
        if (character && character->MyDriver)
            camera->CharacterPos = &character->MyDriver->gameObject();
        camera->SetTarget(Story_Camera::Target::Character);
        camera->Init();
    }
    CurrentChracterState = CharacterState::Free;
    if (Story_Pause* pause = _pause.Get()) pause->Deactive();
    if (Story_BlackLoading* loading = BlackLoading.Get()) loading->SetOff();
    RefreshEnv();
    // RefreshEnv may have moved the character to the environment's spawn point with only x taken
    // from the checkpoint. Placing it again restores the height of DefaultSpawnPos as well.
    if (cp && cp->SpawnCustomPos && character) character->Active(pos);
    HideBlackPage();
    PlayAmbience(static_cast<int>(Story_AmbientSfx::OtherType::Street));
}

void Story_GamePlay::Update() {
    if (engine::Input::GetKeyDown("C")) GoSkyCycle();
}

void Story_GamePlay::FreezeCharacter() {
    if (Story_Input* input = _input.Get()) input->Hide();
    // A direction held into the freeze would walk on under a conversation or a visit, into
    // triggers the player never chose.
    if (Story_CharacterMove* character = MyCharacter.Get()) character->StopHeldWalk();
    // The state is pushed rather than overwritten so that freezes can nest. From Free, two freezes
    // leave Free and Freeze on the stack; the first UnFreeze returns to Freeze with the controls
    // still hidden, and the second returns to Free and shows them.
    lastCharacterState.push_back(CurrentChracterState);
    CurrentChracterState = CharacterState::Freeze;
}

void Story_GamePlay::UnFreeze() {
    if (!lastCharacterState.empty()) {
        CurrentChracterState = lastCharacterState.back();
        lastCharacterState.pop_back();
    }
    // Tested after the pop, so only the outermost UnFreeze shows the controls. A call with nothing
    // on the stack leaves the state alone and just shows them.
    if (lastCharacterState.empty()) {
        if (Story_Input* input = _input.Get()) input->Show();
    }
}

void Story_GamePlay::CharacterLookAtPoint(engine::Vec2 pos) {
    Story_CharacterMove* character = MyCharacter.Get();
    if (!character) return;
    character->SetForward(character->X() < pos.x);
}

// The flag is cleared before end runs, so end sees the walk as finished and may start another.
// Without a character nothing happens and end is not called.
void Story_GamePlay::PlayerGoToPos(engine::Vec2 pos, std::function<void()> end) {
    Story_CharacterMove* character = MyCharacter.Get();
    if (!character) return;
    PlayerGoingToPos = true;
    character->MoveToPos(pos.x, [this, end = std::move(end)] {
        PlayerGoingToPos = false;
        if (end) end();
    });
}

void Story_GamePlay::WalkTo(engine::Vec2 worldPosition) {
    if (!CanMove()) return;
    PlayerGoToPos(worldPosition, nullptr);
}

// Does nothing unless a walk begun by PlayerGoToPos is under way. The walk's callback is
// discarded, so the flag has to be cleared here.
void Story_GamePlay::EndPlayerGoToPos() {
    if (!PlayerGoingToPos) return;
    if (Story_CharacterMove* character = MyCharacter.Get()) character->StopMoveToPos();
    PlayerGoingToPos = false;
}

void Story_GamePlay::RefreshEnv() {
    Story_EnvManager* manager = Story_EnvManager::Instance();
    if (!manager) return;
    const StoryData* story = StoryData::Instance();
    const StoryData::Episode::CheckPoint* cp = story ? story->GetCurrentCheckpoint() : nullptr;
    // The checkpoint's environment takes precedence over the manager's current one. SetEnv runs
    // even when the index is unchanged, which places the character and snaps the camera again.
    manager->SetEnv(cp ? cp->EnvironmentIndex : manager->CurrentEnv);
}

engine::Vec2 Story_GamePlay::GetDefaultPos(engine::Vec2 defualt) const {
    const StoryData* story = StoryData::Instance();
    const StoryData::Episode::CheckPoint* cp = story ? story->GetCurrentCheckpoint() : nullptr;
    if (cp && cp->SpawnCustomPos) defualt.x = cp->CustomX;
    return defualt;
}

// Maps 0 to silence and 1 to EnvironmentMaxVolume, with values outside that range clamped. The
// blend is made in decibels, so 0.5 is the midpoint of the two levels and not half the loudness.
void Story_GamePlay::SetEnvironmentVolume(float f) {
    engine::AudioMixer::SetFloat(
        "Environment",
        engine::Lerp(engine::AudioMixer::kSilentDb, EnvironmentMaxVolume, engine::Clamp01(f)));
}

void Story_GamePlay::Pause() {
    if (Story_Input* input = _input.Get()) input->Hide();
    if (Story_Pause* pause = _pause.Get()) pause->Active();
}

void Story_GamePlay::UnPause() {
    if (Story_Input* input = _input.Get()) input->Show();
    if (Story_Pause* pause = _pause.Get()) pause->Deactive();
}

InteractivePoint* Story_GamePlay::StoryWorkPoint() const {
    for (InteractivePoint* point : world().FindObjectsOfType<InteractivePoint>()) {
        // Only the first job counts: a point that goes to the market in a later job is not
        // matched, nor is one that starts by trigger.
        if (point->enabled() && !point->IsTrigger && !point->Jobs.empty() &&
            point->Jobs.front().Type == InteractivePoint::JobType::GoMarketGamePlay)
            return point;
    }
    return nullptr;
}

void Story_GamePlay::OnUiClickMarket() {
    // While the story's task is to go to work, the work button is that task's way to work:
    // the same question, the same workplace, and the task done, without the walk to the van.
    if (InteractivePoint* work = StoryWorkPoint(); work && !CurrentPoint) {
        CurrentPoint = work;
        SelectCurrentPoint();
        return;
    }
    MessageBox* box = MessageBox::Instance();
    if (!box) return;
    box->AskMeessage(
        std::string(InteractivePoint::kMarketQuestion), "",
        [](bool yes) {
            if (!yes) return;
            if (MainManager* main = MainManager::Instance()) main->PlayMarketGame();
        },
        this);
}

// The state alone is not enough: a pause hides the controls without pushing a freeze, and a walk
// to a point has yet to freeze anything.
bool Story_GamePlay::StreetIsFree() const {
    const Story_Input* input = _input.Get();
    const MessageBox* box = MessageBox::Instance();
    return CanMove() && lastCharacterState.empty() && !CurrentPoint && !PlayerGoingToPos &&
           !(input && input->IsHide) && !(box && box->IsShowing());
}

void Story_GamePlay::SetRain(bool raining) {
    // Listeners hear only real changes, so setting the same weather repeatedly raises nothing.
    if (raining_ == raining) return;
    raining_ = raining;
    OnChangeRain.Raise(raining);
}

void Story_GamePlay::GoSkyCycle() {
    // Only over a free street: the cycle takes the controls away and must not bring them back
    // over a conversation, a visit or a question that began meanwhile.
    if (skyCycling_ || !StreetIsFree()) return;
    skyCycling_ = true;
    // Frozen while the camera is on the sky, so no marker starts a point under it.
    FreezeCharacter();
    // Switch toggles the target, so it must be called once here and once at the end to come back
    // to the character.
    if (Story_Camera* camera = MyCamera.Get()) camera->Switch();
    // The cycle can outlast the scene, so the callback holds a Ref and does nothing once this
    // object has gone. Without a sky it runs at once and undoes the switch and the freeze
    // immediately.
    auto end = [self = engine::Ref<Story_GamePlay>(this)] {
        Story_GamePlay* game = self.Get();
        if (!game) return;
        game->skyCycling_ = false;
        if (Story_Camera* camera = game->MyCamera.Get()) camera->Switch();
        game->UnFreeze();
    };
    if (Story_Sky* sky = _sky.Get())
        sky->StartCycle(end);
    else
        end();
}

// An automatic zone runs its first job straight away, without freezing the character. Any other
// zone is selected, after a walk to its near position if it asks for one. A zone no longer active
// in the hierarchy is cleared instead.
void Story_GamePlay::SetCurrentZone(InteractivePoint& zone, bool automatic) {
    if (!zone.gameObject().activeInHierarchy()) {
        SetNullCurrentZone(zone);
        return;
    }
    CurrentPoint = &zone;
    CharacterLookAtPoint(zone.GetPos());
    if (automatic) {
        RunCurrentJob(0);
        return;
    }
    InteractivePoint* point = CurrentPoint.Get();
    Story_CharacterMove* character = MyCharacter.Get();
    if (point->ForceToWalkNear && character) {
        const engine::Vec2 at = PlayerPosition();
        const engine::Vec2 near = point->GetNearPos(at);
        // The threshold equals the distance MoveToPos counts as arrived, so a shorter walk would
        // have nothing to do. From 3.0, a near position of 3.5 is walked to, while 3.1 selects the
        // point at once.
        if (std::abs(near.x - at.x) > 0.2f) {
            engine::Ref<Story_GamePlay> self(this);
            PlayerGoToPos(near, [self] {
                // The point is read again on arrival, so if it was cleared during the walk,
                // SelectCurrentPoint finds none and returns.
                if (self) self->SelectCurrentPoint();
            });
            return;
        }
    }
    SelectCurrentPoint();
}

void Story_GamePlay::SelectCurrentPoint() {
    InteractivePoint* point = CurrentPoint.Get();
    if (!point) return;
    CharacterLookAtPoint(point->GetPos());
    // This freeze is released by ActiveZoneJobIsDone, so the job must report its end there. The
    // freeze and the selection come before DoYourJob so that a job finishing within the call finds
    // them in place to undo.
    FreezeCharacter();
    point->IsSelected = true;
    if (Story_IPVisual* marker = point->Visual.Get()) marker->SetOpen(true);
    point->DoYourJob(0);
}

void Story_GamePlay::RunCurrentJob(int index) {
    InteractivePoint* point = CurrentPoint.Get();
    if (!point) return;
    if (index < 0) index = 0;
    if (!point->DontStopWhenEnterTrigger) {
        // The scripted walk is stopped first because releases are ignored while it runs. Both
        // directions are then let go, since either may be held.
        EndPlayerGoToPos();
        if (Story_CharacterMove* character = MyCharacter.Get()) {
            character->OnClickRight_Up();
            character->OnClickLeft_Up();
        }
    }
    point->DoYourJob(index);
}

void Story_GamePlay::DoCurrentZoneJob(int index) {
    RunCurrentJob(index);
}

void Story_GamePlay::ActiveZoneJobIsDone(InteractivePoint& zone, int) {
    zone.IsSelected = false;
    SetNullCurrentZone(zone);
    // After an automatic job, which froze nothing itself, the stack may be empty and this then
    // only shows the controls.
    UnFreeze();
}

void Story_GamePlay::SetNullCurrentZone(InteractivePoint& zone) {
    if (CurrentPoint == &zone) {
        if (Story_IPVisual* marker = zone.Visual.Get()) marker->SetOpen(false);
    }
    CurrentPoint = nullptr;
}

void Story_GamePlay::ShowShop(const InteractivePoint::BuyItem& item,
                              const std::string& purchaseRecord, std::function<void(bool)> end) {
    Story_ShopPage* page = ShopPage.Get();
    if (!page) {
        engine::Log::Error("Story_GamePlay: no shop page; the purchase is cancelled");
        // Reporting false lets the caller finish its purchase flow instead of waiting for an
        // answer no page will give.
        if (end) end(false);
        return;
    }
    page->Ask(item.Icon, item.FarsiName, item.CoinPrice, std::move(end), purchaseRecord);
}

// The steps run as a chain: the loading cover appears, the additive scene is shown under it, left
// hides the cover when that scene ends, and revealed gives the street back. The callbacks are
// built last to first because each captures the next.
void Story_GamePlay::PlayAdditive(const std::string& name,
                                  const std::string& customStartTextLoading,
                                  const std::string& customEndTextLoading,
                                  std::function<void()> end) {
    engine::Log::Info("PlayAdditive: " + name);
    SetEnvironmentVolume(0);
    FreezeCharacter();
    if (Story_ItemArrows* arrows = Story_ItemArrows::Instance()) arrows->SetVisibily(false);
    engine::Ref<Story_GamePlay> self(this);
    auto revealed = [self, end] {
        if (!self) return;
        engine::Log::Info("Hide2");
        // The freeze is undone before end runs, so an end that freezes again starts from the
        // restored state and keeps its own freeze.
        self->UnFreeze();
        if (end) end();
        if (Story_ItemArrows* arrows = Story_ItemArrows::Instance()) arrows->SetVisibily(true);
        self->PlayAmbience(static_cast<int>(Story_AmbientSfx::OtherType::Street));
        self->SetEnvironmentVolume(1);
    };
    auto left = [self, revealed](bool) {
        if (!self) return;
        engine::Log::Info("Hide");
        self->HideBlackLoading(revealed);
    };
    ShowBlackLoading(customStartTextLoading, [self, name, customEndTextLoading, left] {
        if (!self) return;
        AdditiveSystem* system = AdditiveSystem::Instance();
        if (!system) {
            engine::Log::Error("Story_GamePlay: no additive system for " + name);
            // The failure takes the normal way out, so the cover is still lifted, the character
            // unfrozen and end called. The bool is ignored by left.
            left(false);
            return;
        }
        system->Show(name, customEndTextLoading, left);
    });
}

// Without a loading cover the callback runs at once, here and in HideBlackLoading, so a sequence
// such as PlayAdditive still reaches its end.
void Story_GamePlay::ShowBlackLoading(const std::string& customText, std::function<void()> end) {
    if (Story_BlackLoading* loading = BlackLoading.Get()) {
        loading->Show(customText, std::move(end), 0);
    } else if (end) {
        end();
    }
}

void Story_GamePlay::HideBlackLoading(std::function<void()> end) {
    if (Story_BlackLoading* loading = BlackLoading.Get()) {
        loading->Hide(std::move(end));
    } else if (end) {
        end();
    }
}

engine::Vec2 Story_GamePlay::PlayerPosition() const {
    const Story_CharacterMove* character = MyCharacter.Get();
    return character ? character->transform().position() : engine::Vec2{};
}

bool Story_GamePlay::IsInCamera(engine::Vec2 worldPosition) const {
    const Story_Camera* camera = MyCamera.Get();
    return camera && camera->IsInCamera(worldPosition);
}

engine::Vec2 Story_GamePlay::WorldToCanvas(engine::Vec2 worldPosition) const {
    const Story_Camera* camera = MyCamera.Get();
    // Without a camera the world position comes back unconverted, so the result is not in canvas
    // units then.
    if (!camera || !camera->MyCamera) return worldPosition;
    return camera->MyCamera->WorldToCanvas(worldPosition);
}

void Story_GamePlay::PlayAmbience(int otherType) {
    if (Story_AmbientSfx* ambient = Ambient.Get())
        ambient->PlayOther(static_cast<Story_AmbientSfx::OtherType>(otherType));
}
