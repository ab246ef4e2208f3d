#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// Parallax layers of the street, moved after the frame's updates against (negative Ratio: with)
// the object they follow. Moves of the target under 0.005 units are ignored.
//
// PerspectiveObj moves by the target's step times Ratio, without bounds.
class PerspectiveObj : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::GameObject> MyTransform;  // this object when not set
    float Ratio = 0;

    void Start() override;
    void LateUpdate() override;

    static void Describe(engine::Fields<PerspectiveObj>& f) {
        f.Field("Target", &PerspectiveObj::Target)
            .Field("MyTransform", &PerspectiveObj::MyTransform)
            .Field("Ratio", &PerspectiveObj::Ratio);
    }

private:
    float lastTargetX_ = 0;
};

// PerspectiveObj_Fix places its x from where it started and where the target is, held inside
// [MinX, MaxX], in world space; PerspectiveObj_FixLocal the same in its parent's space.
class PerspectiveObj_Fix : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::GameObject> MyTransform;  // this object when not set
    float Ratio = 0;
    float MinX = -10;
    float MaxX = 10;

    void Start() override;
    void LateUpdate() override;
    // Authoring: this object, bounded ten units either side of where it stands.
    void FitToSelf();

    template <class T>
    static void DescribeFix(engine::Fields<T>& f) {
        f.Field("Target", &T::Target)
            .Field("MyTransform", &T::MyTransform)
            .Field("Ratio", &T::Ratio)
            .Field("MinX", &T::MinX)
            .Field("MaxX", &T::MaxX)
            .Action("FitToSelf", &T::FitToSelf);
    }
    static void Describe(engine::Fields<PerspectiveObj_Fix>& f) { DescribeFix(f); }

protected:
    virtual float X() const;
    virtual void SetX(float x);
    engine::GameObject& Moved() const;
    void Place(float targetX);

    float startX_ = 0;
    float lastTargetX_ = 0;
};

class PerspectiveObj_FixLocal : public PerspectiveObj_Fix {
public:
    static void Describe(engine::Fields<PerspectiveObj_FixLocal>& f) { DescribeFix(f); }

protected:
    float X() const override;
    void SetX(float x) override;
};
