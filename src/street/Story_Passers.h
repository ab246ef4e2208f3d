#pragma once

#include <vector>

#include "platform/engine/Reflect.h"
#include "street/StreetTraffic.h"

// Passers-by: the same without sound and without pauses. A passer walks (its animators'
// "Walk" is set when it sets out). While a conversation plays, nobody walks behind its
// portraits: the one under way steps out, and the next sets out from an end once it is over.
class Story_Passers : public StreetTraffic {
public:
    std::vector<Mover> Passers;

    void Update() override;

    static void Describe(engine::Fields<Story_Passers>& f) {
        f.Field("Right", &Story_Passers::Right)
            .Field("Left", &Story_Passers::Left)
            .Field("Passers", &Story_Passers::Passers);
    }

protected:
    std::vector<Mover>& Movers() override { return Passers; }
    void DriveStarted(const Mover& mover) override;

private:
    bool steppedAside_ = false;
};
