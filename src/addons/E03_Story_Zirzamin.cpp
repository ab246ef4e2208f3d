/*
 * Plays a conversation, a clip and a second conversation, each started from the end callback of
 * the one before, then loads the next scene. Two object lists are swapped between the parts, so
 * the place looks different after the clip.
 */
#include "addons/E03_Story_Zirzamin.h"

#include "addons/VideoPlayerSystem.h"
#include "core/BlackPage.h"
#include "core/Core.h"
#include "core/Scenes.h"
#include "story/StoryData.h"

void E03_Story_Zirzamin::Init() {
    AdditiveBase::Init();
    // Sets both lists whatever state the scene came up in: with false, the before-clip objects are
    // switched on and the after-clip ones off.
    SwitchObjects(false);
    engine::Ref<E03_Story_Zirzamin> self(this);
    interaction::Conversations::Play(_startCon, [self](bool) {
        if (!self) return;
        VideoPlayerSystem::Play(self->_clip, false, [self] {
            if (!self) return;
            self->SwitchObjects(true);
            interaction::Conversations::Play(self->_endCon, [self](bool) {
                if (self) self->Leave();
            });
        });
    });
}

void E03_Story_Zirzamin::SwitchObjects(bool afterClip) {
    for (const auto& o : _beforeClipObjs) {
        if (o) o->SetActive(!afterClip);
    }
    for (const auto& o : _afterClipObjs) {
        if (o) o->SetActive(afterClip);
    }
}

void E03_Story_Zirzamin::Leave() {
    // Event and checkpoint come before the load, which replaces the scene this component lives in.
    // EndAdditive is not called on this way out.
    RecordOnce(_endEvent);
    if (StoryData* story = StoryData::Instance()) story->ReachCheckPoint(false);
    Core* core = Core::Instance();
    BlackPage* page = core ? core->BlackPageRefrence.Get() : nullptr;
    if (!page) {
        Scenes::LoadScene(kNextScene);
        return;
    }
    page->Show([] { Scenes::LoadScene(kNextScene); }, false);
}
