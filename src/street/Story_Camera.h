#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

#include "platform/render/Camera.h"

// The street camera: follows the character (or the sky target) smoothly, zooms to the current
// profile, and never shows anything beyond the current environment's camera limits.
class Story_Camera : public engine::Component {
public:
    enum class Target { Sky = 0, Character = 1 };
    struct Profile {
        engine::Vec2 Offset{};
        float Zoom = 5.4f;  // orthographic size: half the visible height in world units
        static void Describe(engine::Fields<Profile>& f) {
            f.Field("Offset", &Profile::Offset).Field("Zoom", &Profile::Zoom);
        }
    };

    engine::Ref<engine::GameObject> CharacterPos;
    engine::Ref<engine::GameObject> SkyPos;
    engine::Ref<engine::Camera> MyCamera;
    float FollowSpeed = 4;  // per second
    float ZoomSpeed = 2;    // per second
    std::vector<Profile> Profiles;
    std::int32_t CurrentProfile = 0;

    void Awake() override;
    void LateUpdate() override;

    void Init() { FixPos(); }
    void FixPos();
    bool IsInCamera(engine::Vec2 pos) const;
    void SetTarget(Target t) { _currentTarget = t; }
    void Switch();
    void ChangePorfile();
    // The transform followed now; nullptr when it is missing.
    engine::Transform* GetTarget() const;
    Profile GetCurrentProfile() const;
    Target CurrentTarget() const { return _currentTarget; }
    // The visible area in world units at the camera's present zoom.
    float width() const;
    float height() const;

    // The x the camera may sit at for a wanted x: the view's edges kept inside the current
    // environment's camera limits (the left one wins when the view is the wider).
    float CheckX(float x) const;

    static void Describe(engine::Fields<Story_Camera>& f) {
        f.Field("CharacterPos", &Story_Camera::CharacterPos)
            .Field("SkyPos", &Story_Camera::SkyPos)
            .Field("MyCamera", &Story_Camera::MyCamera)
            .Field("FollowSpeed", &Story_Camera::FollowSpeed)
            .Field("ZoomSpeed", &Story_Camera::ZoomSpeed)
            .Field("Profiles", &Story_Camera::Profiles)
            .Field("CurrentProfile", &Story_Camera::CurrentProfile)
            .Action("ChangePorfile", &Story_Camera::ChangePorfile)
            .Action("Switch", &Story_Camera::Switch)
            .Action("FixPos", &Story_Camera::FixPos);
    }

private:
    engine::Vec2 Desired() const;
    Target _currentTarget = Target::Character;
};

template <>
struct engine::EnumNames<Story_Camera::Target> {
    static constexpr std::array<std::string_view, 2> names{"Sky", "Character"};
};
