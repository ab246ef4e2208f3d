#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The ambiences a visit can ask for (the street's ambience player fades all others).
enum class AmbientOtherType : int {
    Street = 0,
    BossOffice = 1,
    Home = 2,
    PrisonBossOffice = 3,
    PrisonRoom = 4
};

template <>
struct engine::EnumNames<AmbientOtherType> {
    static constexpr std::array<std::string_view, 5> names{"Street", "BossOffice", "Home",
                                                           "PrisonBossOffice", "PrisonRoom"};
};

// The root script of a scene shown over the street. It tells the additive system it is there
// when it starts, scripts the visit, and ends it with EndAdditive.
class AdditiveBase : public engine::Component {
public:
    // Destroyed when the visit ends; this component's own object when not set.
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::GameObject> Camera;  // the scene's own view; not read by the code

    void Start() override { Init(); }

    virtual void Init();
    virtual void EndAdditive(bool isDone);
    virtual void EndAdditive() { EndAdditive(false); }

    engine::GameObject& RootObject() const { return Root ? *Root : gameObject(); }

    template <class S>
    static void DescribeBase(engine::Fields<S>& f) {
        f.Field("Root", &S::Root).Field("Camera", &S::Camera).Action("EndAdditive", &S::EndNotDone);
    }

    void EndNotDone() { EndAdditive(); }

protected:
    // Switches the street's ambience (through the street controller, when there is one).
    static void PlayAmbience(AmbientOtherType type);
    // Records `name` unless it has already happened (the scripted visits never record twice).
    static void RecordOnce(const std::string& name);
};
