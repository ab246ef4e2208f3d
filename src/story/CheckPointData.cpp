/*
 * Records story events per checkpoint, reads them back by checkpoint index and writes the asset as
 * JSON. AddEvent keeps an event under one checkpoint only, the first that recorded it, and
 * GetEvents collects through AppendEvents.
 */
#include "story/CheckPointData.h"

#include <algorithm>

#include "story/EventName.h"

bool CheckPointData::AddEvent(std::int32_t checkPointIndex, const std::string& eventName) {
    if (!Recording) return false;
    const std::string key = GameEvents::NormalizedName(eventName);
    // Searches every checkpoint, not just the given one: an event already held under checkpoint 2
    // is refused for checkpoint 5.
    for (const CPD& entry : Datas) {
        for (const std::string& e : entry.Events) {
            if (GameEvents::NormalizedName(e) == key) return false;
        }
    }
    for (CPD& entry : Datas) {
        if (entry.CheckPointIndex != checkPointIndex) continue;
        if (std::find(entry.Events.begin(), entry.Events.end(), eventName) != entry.Events.end())
            return false;
        entry.Events.push_back(eventName);
        return true;
    }
    // First event of this checkpoint: with Name "Ep1" and index 3 the new entry is called
    // "Ep1_C_3". It goes to the end, so the list follows recording order, not index order.
    Datas.push_back({Name + "_C_" + std::to_string(checkPointIndex), checkPointIndex, {eventName}});
    return true;
}

std::vector<std::string> CheckPointData::GetEvents(std::int32_t checkPointIndex) const {
    std::vector<std::string> out;
    AppendEvents(checkPointIndex, out);
    return out;
}

void CheckPointData::AppendEvents(std::int32_t checkPointIndex,
                                  std::vector<std::string>& out) const {
    for (const CPD& entry : Datas) {
        // Compares indices, not list positions, so entries 4, 1, 2 asked for 3 give the events of
        // 1, then 2.
        if (entry.CheckPointIndex < checkPointIndex)
            out.insert(out.end(), entry.Events.begin(), entry.Events.end());
    }
}

void CheckPointData::AppendAllEvents(std::vector<std::string>& out) const {
    for (const CPD& entry : Datas) out.insert(out.end(), entry.Events.begin(), entry.Events.end());
}

std::string CheckPointData::ToFileText() const {
    nlohmann::ordered_json datas = nlohmann::ordered_json::array();
    for (const CPD& entry : Datas) {
        nlohmann::ordered_json e;
        e["Name"] = entry.Name;
        e["CheckPointIndex"] = entry.CheckPointIndex;
        e["Events"] = entry.Events;
        datas.push_back(std::move(e));
    }
    nlohmann::ordered_json j;
    j["Name"] = Name;
    j["Recording"] = Recording;
    j["Datas"] = std::move(datas);
    // With the replace handler, invalid UTF-8 in a name becomes a replacement character; the
    // default handler would throw.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
