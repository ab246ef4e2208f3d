#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

#include "platform/audio/AudioSource.h"
#include "street/CharacterBase.h"

// Walks the player's character along x: held directions walk, a press that follows the release
// of the same direction within 0.3 s runs, and the street controller can walk it to a
// position. Never passes the limits of the current environment and its enabled blocks.
class Story_CharacterMove : public engine::Component {
public:
    static constexpr float kDoublePressSeconds = 0.3f;
    static constexpr float kArriveDistance = 0.2f;

    engine::Ref<CharacterBase> MyDriver;
    engine::Ref<engine::AudioSource> _sfxSource;
    std::vector<std::string> FootStetpSfxs;  // clip asset paths
    bool isWindRight = false;

    void Active(engine::Vec2 pos);
    void RefreshEnv();
    void OnClickRight_Down();
    void OnClickRight_Up();
    void OnClickLeft_Down();
    void OnClickLeft_Up();
    void MoveToPos(float x, std::function<void()> end);
    void StopMoveToPos();
    // Lets go of a held direction (the street froze the character); an automatic walk goes on.
    void StopHeldWalk();
    void SetForward(bool lookRight);
    bool IsMoving() const { return goLeft || goRight || isAutoMove; }
    void GoToDig();
    void BackFromDig();

    void Update() override;

    // Read by tests and the automation runner.
    bool GoingRight() const { return goRight; }
    bool GoingLeft() const { return goLeft; }
    bool IsRunning() const { return isRunning; }
    bool IsAutoMove() const { return isAutoMove; }
    float LimitMinX() const { return limitMinX; }
    float LimitMaxX() const { return limitMaxX; }
    float MoveSpeed() const { return moveSpeed; }
    float X() const;

    static void Describe(engine::Fields<Story_CharacterMove>& f) {
        f.Field("MyDriver", &Story_CharacterMove::MyDriver)
            .Field("_sfxSource", &Story_CharacterMove::_sfxSource)
            .Field("FootStetpSfxs", &Story_CharacterMove::FootStetpSfxs)
            .Field("isWindRight", &Story_CharacterMove::isWindRight)
            .Action("GoToDig", &Story_CharacterMove::GoToDig)
            .Action("BackFromDig", &Story_CharacterMove::BackFromDig)
            .Action("StopMoveToPos", &Story_CharacterMove::StopMoveToPos);
    }

private:
    void Press(bool right);
    void Release(bool right);
    void Footstep();
    void SetX(float x);

    bool goRight = false;
    bool goLeft = false;
    bool isRunning = false;
    bool isAutoMove = false;
    float targetAutoWalk = 0;
    std::function<void()> end_MoveToPos;
    float limitMinX = -1e9f;
    float limitMaxX = 1e9f;
    // Long ago, so that the first press is a walk.
    double rightLastTap = -1e9;
    double leftLastTap = -1e9;
    float moveSpeed = 0;
    bool footstepPlaying = false;
};
