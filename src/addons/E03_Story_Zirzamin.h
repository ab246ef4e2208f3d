#pragma once

#include <string>
#include <vector>

#include "addons/AdditiveBase.h"
#include "interaction/ConversationLink.h"

// The cistern visit that leaves the street for good: a conversation, a clip, another
// conversation, then the whole street is replaced by the police station.
class E03_Story_Zirzamin : public AdditiveBase {
public:
    static constexpr const char* kNextScene = "E03_Story_Zendan";

    interaction::ConversationAsset _startCon, _endCon;
    std::string _clip;
    std::vector<engine::Ref<engine::GameObject>> _beforeClipObjs;
    std::vector<engine::Ref<engine::GameObject>> _afterClipObjs;
    std::string _endEvent;

    void Init() override;

    static void Describe(engine::Fields<E03_Story_Zirzamin>& f) {
        DescribeBase(f);
        f.Field("_startCon", &E03_Story_Zirzamin::_startCon)
            .Field("_endCon", &E03_Story_Zirzamin::_endCon)
            .Field("_clip", &E03_Story_Zirzamin::_clip)
            .Field("_beforeClipObjs", &E03_Story_Zirzamin::_beforeClipObjs)
            .Field("_afterClipObjs", &E03_Story_Zirzamin::_afterClipObjs)
            .Field("_endEvent", &E03_Story_Zirzamin::_endEvent);
    }

private:
    void SwitchObjects(bool afterClip);
    void Leave();
};
