/*
 * Shows and hides the pause window's object and answers its continue and menu buttons.
 */
#include "street/Story_Pause.h"

#include "core/Scenes.h"
#include "street/Story_GamePlay.h"

void Story_Pause::Active() {
    if (engine::GameObject* o = _gameObject.Get()) o->SetActive(true);
}

void Story_Pause::Deactive() {
    if (engine::GameObject* o = _gameObject.Get()) o->SetActive(false);
}

// With no street instance to unpause, the window just hides itself.
void Story_Pause::OnContinueClick() {
    if (Story_GamePlay* game = Story_GamePlay::Instance())
        game->UnPause();
    else
        Deactive();
}

void Story_Pause::OnMenuClick() {
    Scenes::Load(SceneEnum::Menu, true);
}
