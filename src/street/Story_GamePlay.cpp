#include "street/Story_GamePlay.h"

#include "core/MainManager.h"
#include "economy/CoinSystem.h"
#include "menus/MessageBox.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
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
constexpr const char* kGoToWork = "؟ﺭﺎﮐ ﺮﺳ ﯼﺮﺑ ﯼﺍﻮﺧ ﯽﻣ";

}  // namespace

void Story_GamePlay::Awake() { _instance = this; }

void Story_GamePlay::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void Story_GamePlay::Start() {
    ManualBlackPageHiding = true;
    SceneController::Start();
    if (!CoreObjectsPresent() || !MainManager::Instance()) return;

    engine::Vec2 pos = DefaultSpawnPos;
    const StoryData* story = StoryData::Instance();
    const StoryData::Episode::CheckPoint* cp = story ? story->GetCurrentCheckpoint() : nullptr;
    if (cp && cp->SpawnCustomPos) pos.x = cp->CustomX;

    if (CoinSystem* coins = CoinSystem::Instance())
        coins->SetState(CoinSystem::VisibilityState::IsShowen);
    SetEnvironmentVolume(1);
    Story_CharacterMove* character = MyCharacter.Get();
    if (character) character->Active(pos);
    if (Story_Camera* camera = MyCamera.Get()) {
        if (character && character->MyDriver) camera->CharacterPos = &character->MyDriver->gameObject();
        camera->SetTarget(Story_Camera::Target::Character);
        camera->Init();
    }
    CurrentChracterState = CharacterState::Free;
    if (Story_Pause* pause = _pause.Get()) pause->Deactive();
    if (Story_BlackLoading* loading = BlackLoading.Get()) loading->SetOff();
    RefreshEnv();
    if (cp && cp->SpawnCustomPos && character) character->Active(pos);
    HideBlackPage();
}

void Story_GamePlay::Update() {
    if (engine::Input::GetKeyDown("C")) GoSkyCycle();
}

void Story_GamePlay::FreezeCharacter() {
    if (Story_Input* input = _input.Get()) input->Hide();
    lastCharacterState.push_back(CurrentChracterState);
    CurrentChracterState = CharacterState::Freeze;
}

void Story_GamePlay::UnFreeze() {
    if (!lastCharacterState.empty()) {
        CurrentChracterState = lastCharacterState.back();
        lastCharacterState.pop_back();
    }
    if (lastCharacterState.empty()) {
        if (Story_Input* input = _input.Get()) input->Show();
    }
}

void Story_GamePlay::CharacterLookAtPoint(engine::Vec2 pos) {
    Story_CharacterMove* character = MyCharacter.Get();
    if (!character) return;
    character->SetForward(character->X() < pos.x);
}

void Story_GamePlay::PlayerGoToPos(engine::Vec2 pos, std::function<void()> end) {
    Story_CharacterMove* character = MyCharacter.Get();
    if (!character) return;
    PlayerGoingToPos = true;
    character->MoveToPos(pos.x, [this, end = std::move(end)] {
        PlayerGoingToPos = false;
        if (end) end();
    });
}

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
    manager->SetEnv(cp ? cp->EnvironmentIndex : manager->CurrentEnv);
}

engine::Vec2 Story_GamePlay::GetDefaultPos(engine::Vec2 defualt) const {
    const StoryData* story = StoryData::Instance();
    const StoryData::Episode::CheckPoint* cp = story ? story->GetCurrentCheckpoint() : nullptr;
    if (cp && cp->SpawnCustomPos) defualt.x = cp->CustomX;
    return defualt;
}

void Story_GamePlay::SetEnvironmentVolume(float f) {
    engine::AudioMixer::SetFloat(
        "Environment", engine::Lerp(engine::AudioMixer::kSilentDb, EnvironmentMaxVolume,
                                    engine::Clamp01(f)));
}

void Story_GamePlay::Pause() {
    if (Story_Input* input = _input.Get()) input->Hide();
    if (Story_Pause* pause = _pause.Get()) pause->Active();
}

void Story_GamePlay::UnPause() {
    if (Story_Input* input = _input.Get()) input->Show();
    if (Story_Pause* pause = _pause.Get()) pause->Deactive();
}

void Story_GamePlay::OnUiClickMarket() {
    MessageBox* box = MessageBox::Instance();
    if (!box) return;
    box->AskMeessage(
        kGoToWork, "",
        [](bool yes) {
            if (!yes) return;
            if (MainManager* main = MainManager::Instance()) main->PlayMarketGame();
        },
        this);
}

void Story_GamePlay::GoSkyCycle() {
    if (skyCycling_) return;
    skyCycling_ = true;
    if (Story_Input* input = _input.Get()) input->Hide();
    if (Story_Camera* camera = MyCamera.Get()) camera->Switch();
    auto end = [self = engine::Ref<Story_GamePlay>(this)] {
        Story_GamePlay* game = self.Get();
        if (!game) return;
        game->skyCycling_ = false;
        if (Story_Input* input = game->_input.Get()) input->Show();
        if (Story_Camera* camera = game->MyCamera.Get()) camera->Switch();
    };
    if (SkyCycle)
        SkyCycle(end);
    else
        end();
}
