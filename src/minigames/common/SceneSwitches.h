/*
 * Declares two scene components: one keeps a flag that selects which objects, title and sound
 * apply, the other watches a list and toggles a label. The flag starts false and changes only in
 * Switch, which is registered as an action along with PlaySfx.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// A past-and-future switch of a scene: one button flips which group of objects is shown.
class TimeMask : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;  // bool "Big"
    engine::Ref<engine::GameObject> _pastTitleObj;
    engine::Ref<engine::GameObject> _futureTitleObj;
    // Shown while isBig is true, along with _futureTitleObj.
    std::vector<engine::Ref<engine::GameObject>> _pastIOs;
    // Shown while isBig is false, along with _pastTitleObj.
    std::vector<engine::Ref<engine::GameObject>> _futureIOs;
    engine::Ref<engine::AudioSource> _oldSfX;
    engine::Ref<engine::AudioSource> _newSfx;
    // Carries the flag's new value. Start raises nothing, so a listener that needs the initial
    // state reads IsPast.
    engine::Event<bool> OnChange;

    bool IsPast() const { return isBig; }

    void Start() override;
    void Switch();
    // Chooses the source by the flag at the time of the call: after Switch it plays the new
    // state's sound, before it the old one's.
    void PlaySfx();

    static void Describe(engine::Fields<TimeMask>& f) {
        f.Field("_animator", &TimeMask::_animator)
            .Field("_pastTitleObj", &TimeMask::_pastTitleObj)
            .Field("_futureTitleObj", &TimeMask::_futureTitleObj)
            .Field("_pastIOs", &TimeMask::_pastIOs)
            .Field("_futureIOs", &TimeMask::_futureIOs)
            .Field("_oldSfX", &TimeMask::_oldSfX)
            .Field("_newSfx", &TimeMask::_newSfx)
            .Action("Switch", &TimeMask::Switch)
            .Action("PlaySfx", &TimeMask::PlaySfx);
    }

private:
    void Refresh();
    bool isBig = false;
};

// Shows its "no match" label exactly while none of its children objects is active.
class StreetMatches : public engine::Component {
public:
    engine::Ref<engine::GameObject> NoMatchObj;
    engine::Ref<engine::GameObject> ParentOFTitles;
    std::vector<engine::Ref<engine::GameObject>> Childs;

    // Checks the list on every update, so code that toggles the objects need not notify this
    // component.
    void Update() override;

    static void Describe(engine::Fields<StreetMatches>& f) {
        f.Field("NoMatchObj", &StreetMatches::NoMatchObj)
            .Field("ParentOFTitles", &StreetMatches::ParentOFTitles)
            .Field("Childs", &StreetMatches::Childs);
    }
};
