#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "street/StreetTraffic.h"

// Cars, with a passing sound that starts once per drive when the car comes near the player
// and a pause of [Min, Max] seconds between two cars.
class Story_MovingCars : public StreetTraffic {
public:
    float Min = 4;
    float Max = 9;
    engine::Ref<engine::AudioSource> _sourceSfx;
    float DistanceBeforeCameraPlay = 12;
    std::vector<Mover> MovingCars;

    static void Describe(engine::Fields<Story_MovingCars>& f) {
        f.Field("Right", &Story_MovingCars::Right)
            .Field("Left", &Story_MovingCars::Left)
            .Field("Min", &Story_MovingCars::Min)
            .Field("Max", &Story_MovingCars::Max)
            .Field("_sourceSfx", &Story_MovingCars::_sourceSfx)
            .Field("DistanceBeforeCameraPlay", &Story_MovingCars::DistanceBeforeCameraPlay)
            .Field("MovingCars", &Story_MovingCars::MovingCars);
    }

protected:
    std::vector<Mover>& Movers() override { return MovingCars; }
    float PauseAfterDrive() override;
    void WhileDriving(const Mover& mover) override;
    void DriveStarted(const Mover& /*mover*/) override { soundPlayed_ = false; }

private:
    bool soundPlayed_ = false;
};
