#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// Traffic across the street: one of its vehicles (or passers-by) at a time drives from one end
// of the road to the other, in a direction drawn by chance, then the next one, never the same
// one twice in a row while there is another.
class StreetTraffic : public engine::Component {
public:
    struct Mover {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::GameObject> _trasnform;  // the object moved; Obj when not set
        float _walkSpeed = 1;                        // units per second
        float NormalRight = 0.1f;  // the uniform scale; its sign shows the heading

        static void Describe(engine::Fields<Mover>& f) {
            f.Field("Obj", &Mover::Obj)
                .Field("_trasnform", &Mover::_trasnform)
                .Field("_walkSpeed", &Mover::_walkSpeed)
                .Field("NormalRight", &Mover::NormalRight);
        }
    };

    float Right = 10;  // local x of the two ends of the road
    float Left = -10;

    void Start() override;
    void Update() override;

    int CurrentIndex() const { return current_; }
    // The vehicle on the road now; nullptr between two drives.
    engine::GameObject* CurrentMover();
    bool Driving() const { return driving_; }

protected:
    virtual std::vector<Mover>& Movers() = 0;
    // The pause before the next drive, seconds.
    virtual float PauseAfterDrive() { return 0; }
    // Every frame of a drive, before the move.
    virtual void WhileDriving(const Mover& /*mover*/) {}
    virtual void DriveStarted(const Mover& /*mover*/) {}

    // The object a drive moves: the mover's transform, else its object.
    static engine::GameObject* Moved(const Mover& m);

    // The next drive, with a new mover and direction.
    void Next();
    // Ends the drive under way where it is and switches its mover off; Next starts again.
    void Halt();

private:
    int current_ = 0;
    bool driving_ = false;
    float start_ = 0, end_ = 0, elapsed_ = 0, duration_ = 0;
};
