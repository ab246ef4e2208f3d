#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Reflect.h"
#include "story/DataAsset.h"

// One episode's recorded story history: per checkpoint, the events the story raises while that
// checkpoint is the current one. Filled while authoring (Recording on) and read on every entry
// into the story to rebuild the events that must already have happened.
struct CheckPointData {
    struct CPD {
        std::string Name;
        std::int32_t CheckPointIndex = 0;
        std::vector<std::string> Events;

        static void Describe(engine::Fields<CPD>& f);
    };

    std::string Name;
    bool Recording = false;
    std::vector<CPD> Datas;

    // Records `eventName` under checkpoint `checkPointIndex` while Recording is on, unless the
    // asset already holds it (compared trimmed and without case). True when the asset changed.
    bool AddEvent(std::int32_t checkPointIndex, const std::string& eventName);
    // The events of every entry before checkpoint `checkPointIndex`, in list order; the
    // checkpoint's own events are raised again by playing it.
    std::vector<std::string> GetEvents(std::int32_t checkPointIndex) const;
    void AppendEvents(std::int32_t checkPointIndex, std::vector<std::string>& out) const;
    // Every entry's events in list order, whatever their checkpoint.
    void AppendAllEvents(std::vector<std::string>& out) const;

    // The asset as its file holds it, fields in the order they are described.
    std::string ToFileText() const;

    static void Describe(engine::Fields<CheckPointData>& f);
};

template <>
struct engine::FieldCodec<CheckPointData> : story::RequiredRecordCodec<CheckPointData> {};
template <>
struct engine::FieldCodec<CheckPointData::CPD> : story::RequiredRecordCodec<CheckPointData::CPD> {};

// Described after the codecs above, which their fields use.
inline void CheckPointData::CPD::Describe(engine::Fields<CheckPointData::CPD>& f) {
    f.Field("Name", &CPD::Name)
        .Field("CheckPointIndex", &CPD::CheckPointIndex)
        .Field("Events", &CPD::Events);
}

inline void CheckPointData::Describe(engine::Fields<CheckPointData>& f) {
    f.Field("Name", &CheckPointData::Name)
        .Field("Recording", &CheckPointData::Recording)
        .Field("Datas", &CheckPointData::Datas);
}
