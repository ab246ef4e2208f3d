#pragma once

#include <vector>

#include "minigames/cleaning/CleanItemType.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/SpriteRenderer.h"

class Cleaner;

// What the places of one room share: how many are dirty now and which kinds got dirty last.
// The room's cleaner holds them, so a new room starts with none.
struct DirtCounts {
    int dirtyPlacesAmountType1 = 0;
    int dirtyPlacesAmountType2 = 0;
    int totalDirtyPlaces = 0;
    int glassCleanDirtsInRow = 0;  // the most recent dirt generations of a glass kind, in a row
    int mopDirtsInRow = 0;         // the most recent of the floor kind, in a row
};

// A place of the room that can get dirty: never while the player can see it, only by chance
// when it leaves the view, and under limits that keep the work varied (a cap on dirty places,
// at most two of each glass kind, never three generations of the same family in a row).
class DirtProducer : public engine::Component {
public:
    static constexpr float kRestSeconds = 6;   // clean and resting after a cleaning
    static constexpr float kErrorSeconds = 1;  // the wrong-tool mark

    engine::Ref<engine::AudioSource> audioSource;
    int dirtProducerType = 0;  // 1, 2: the two glass kinds; anything else: the floor
    engine::Ref<engine::GameObject> fillBarPos;
    engine::Ref<engine::GameObject> myDirt;
    float decreaseDirtAlphaSpeed = 0.23f;  // opacity per second while being cleaned
    engine::Ref<engine::GameObject> errorSprite;
    CleanItemType neededCleanType = CleanItemType::mop;
    engine::Ref<Cleaner> cleaner;
    engine::Ref<engine::GameObject> dirtIndicator;
    std::vector<engine::Ref<DirtProducer>> myNeighbours;
    bool shouldBeFirstPollutedForTut = false;
    float maxDirtAlpha = 0.6f;
    float dirtAlpha = 0.6f;
    int maxTotalDirtyPlaces = 2;
    bool isDirty = false;
    bool canBeDirty = true;

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    bool IsDirty() const { return isDirty; }
    void EnableDirt();
    void DisableDirt();
    void ReduceDirtAlpha(float seconds);
    void ResetDirtAlpha();
    void ActivateErrorSprite();
    engine::GameObject* GetFillBarPos() const { return fillBarPos.Get(); }
    CleanItemType GetNeededCleanType() const { return neededCleanType; }
    // One try at getting dirty (the place has just left the view); true when it did. A place
    // without a cleaner never does: nobody could clean it.
    bool TryGenerateDirt();

    static void Describe(engine::Fields<DirtProducer>& f);

private:
    void ApplyAlpha();
    DirtCounts* Counts() const;
    engine::Ref<engine::SpriteRenderer> myDirtSprite;
};
