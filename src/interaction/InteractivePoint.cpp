/*
 * Runs a street point's chain of jobs. DoYourJob starts one job by its type; a finished job comes,
 * at once or from a callback, to DoneJob, which starts the next one or, after the last, goes
 * through _doneJobStaff to Release, where the street host is told and OnEnd is raised. On success
 * most kinds pass addEndEvent first, which fires the story trigger and the bound actions. counter
 * holds the running index, and the callbacks keep an engine::Ref to the point and test it, since
 * the point may be gone when they run.
 */
#include "interaction/InteractivePoint.h"

#include <algorithm>

#include "core/MainManager.h"
#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "economy/Amounts.h"
#include "interaction/Story_IPManager.h"
#include "interaction/Story_NPC.h"
#include "interaction/StreetHost.h"
#include "menus/MessageBox.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "story/EventManager.h"
#include "story/StoryData.h"

namespace {

const char* BoolText(bool b) {
    return b ? "True" : "False";
}

std::string VecText(engine::Vec2 v) {
    char buf[64];
    // Gives for example "(1.50, -0.25)"; snprintf cuts a longer text to the buffer and still
    // terminates it.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y));
    return buf;
}

// Without a street host the player counts as standing at x = 0, so a character asked to look at
// the player still gets a position.
float PlayerX() {
    StreetHost* host = StreetHost::Instance();
    return host ? host->PlayerPosition().x : 0.0f;
}

}  // namespace

void InteractivePoint::OnEnable() {
    if (Story_IPManager* manager = Story_IPManager::Instance()) manager->OnEnableIP(*this);
}

void InteractivePoint::OnDisable() {
    if (Story_IPManager* manager = Story_IPManager::Instance()) manager->OnDisableIP(*this);
}

void InteractivePoint::OnTriggerEnter2D(engine::Collider2D& other) {
    EnterTrigger(other.tag());
}

void InteractivePoint::EnterTrigger(const std::string& tag) {
    engine::Log::Info("TAG: " + tag);
    // The tag is logged for whatever enters, but only the player starts the point, and only when
    // it is one to be walked into.
    if (tag != "Player" || !IsTrigger) return;
    // true tells the host that the player walked in; OnClick passes false for a tap.
    if (StreetHost* host = StreetHost::Instance()) host->SetCurrentZone(*this, true);
}

void InteractivePoint::OnClick() {
    StreetHost* host = StreetHost::Instance();
    if (!host) return;
    // A point the player walks into is tapped to walk there; stepping in runs it.
    if (IsTrigger) return host->WalkTo(GetPos());
    host->SetCurrentZone(*this, false);
}

engine::GameObject* InteractivePoint::TappableBody() const {
    if (Body) return Body.Get();
    // Only Job::Npc is looked at. A character named just in a Buy job's Item does not make the
    // point tappable.
    for (const Job& job : Jobs) {
        if (job.Npc) return &job.Npc->gameObject();
    }
    return nullptr;
}

void InteractivePoint::DoYourJob(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Jobs.size()) {
        // Only a point that was built without jobs in code gets here; loading refuses one.
        engine::Log::Error("InteractivePoint " + gameObject().Path() + ": no job " +
                           std::to_string(index));
        // The host is still told that the point is done, so a bad index does not leave it waiting.
        // Three jobs release with index 2; an empty list would give -1 and is raised to 0.
        Release(std::max(0, static_cast<int>(Jobs.size()) - 1));
        return;
    }
    // The chain may be started at any index, so counter is set here: DoneJob continues from it,
    // and a waiting conversation compares it with its own index.
    counter = index;
    switch (Jobs[static_cast<std::size_t>(index)].Type) {
        case JobType::Conversation:
            return DoConversationJob(index);
        case JobType::GoMarketGamePlay:
            return DoMarketJob(index);
        case JobType::Buy:
            return DoBuyJob(index);
        case JobType::Custom:
            return DoCustomJob(index);
        case JobType::ShowAdditive:
            return DoAdditiveJob(index);
    }
}

void InteractivePoint::DoConversationJob(int index) {
    engine::Ref<InteractivePoint> self(this);
    if (interaction::Conversations::Busy()) {
        // Another conversation (the time-travel joke, a visit's) has the speech panels: this
        // one plays after it instead of being refused and counted as done.
        if (!waitingForConversation_)
            engine::Log::Info("InteractivePoint " + gameObject().name +
                              ": waits for the conversation that is playing");
        // Retries find the flag set and skip the log line, so one wait is logged once.
        waitingForConversation_ = true;
        // Tries again through Invoke for as long as the other conversation lasts. The counter test
        // drops the retry when the chain has moved to another job meanwhile.
        Invoke(0, [self, index] {
            if (self && self->counter == index) self->DoConversationJob(index);
        });
        return;
    }
    waitingForConversation_ = false;
    const Job& job = Jobs[static_cast<std::size_t>(index)];
    // The character gets a Ref of its own, so the callbacks can turn it back even when the point
    // is gone.
    engine::Ref<Story_NPC> npc = job.Npc;
    if (npc) npc->LookAtPlayer(PlayerX());
    interaction::Conversations::Play(job.Conversation, [self, index, npc](bool played) {
        if (!self) return;
        if (!played) {
            // Nothing was said (a bad asset): the chain goes on, but this job is not counted as
            // done, so a checkpoint behind it is not reached.
            if (npc) npc->LookNormal();
            self->DoneJob(index, false);
            return;
        }
        // The character keeps facing the player until the end trigger and the bound actions have
        // run.
        self->addEndEvent(index, [self, index, npc] {
            engine::Log::Info("addEndEvent");
            // Comes before DoneJob, which may start the next job within the same call: if that is
            // a conversation with the same character, turning back afterwards would undo its
            // LookAtPlayer.
            if (npc) npc->LookNormal();
            if (self) self->DoneJob(index, true);
        });
    });
}

void InteractivePoint::DoMarketJob(int index) {
    MessageBox* box = MessageBox::Instance();
    if (!box) {
        engine::Log::Error("InteractivePoint: no message box to ask about work");
        DoneJob(index, true);
        return;
    }
    engine::Ref<InteractivePoint> self(this);
    box->AskMeessage(
        std::string(kMarketQuestion), "",
        [self, index](bool yes) {
            if (!self) return;
            if (!yes) {
                // A no also finishes the job as complete, so the chain goes on and a checkpoint on
                // a last job is reached. It skips addEndEvent, so the end trigger and the bound
                // actions do not fire.
                self->DoneJob(index, true);
                return;
            }
            const auto& scene = self->Jobs[static_cast<std::size_t>(index)].WorkScene;
            if (MainManager* main = MainManager::Instance())
                scene ? main->PlayMarketGameIn(*scene) : main->PlayMarketGame();
            // Runs as soon as the market call returns, and also when there is no MainManager; it
            // does not wait for the result of the work.
            self->addEndEvent(index, [self, index] {
                if (self) self->DoneJob(index, true);
            });
        },
        this);
}

// The key is made of the save name, episode, checkpoint and item name, so it belongs to the story
// position at the time of the call. The same item at another checkpoint has a record of its own,
// and the key must be built before the position moves.
std::string InteractivePoint::PurchaseRecord(int index) const {
    const StoryData* story = StoryData::Instance();
    if (!story) return {};
    return SavedKeys::StoryPurchaseKey(story->SaveName, story->CurrentEpisode(),
                                       story->CurrentCheckPoint(),
                                       Jobs[static_cast<std::size_t>(index)].Item.Name);
}

void InteractivePoint::DoBuyJob(int index) {
    StreetHost* host = StreetHost::Instance();
    if (!host) {
        // Nothing could be bought, so the job ends as not complete and, if it is the last, reaches
        // no checkpoint.
        DoneJob(index, false);
        return;
    }
    engine::Ref<InteractivePoint> self(this);
    // Takes the answer for a fresh purchase and for a recorded one alike. Bought leads through the
    // optional success conversation to addEndEvent and DoneJob with true; not bought leads through
    // the optional fail conversation to DoneJob with false, without the end trigger.
    auto paid = [self, index](bool bought) {
        if (!self) return;
        const BuyItem& item = self->Jobs[static_cast<std::size_t>(index)].Item;
        if (bought) {
            auto complete = [self, index] {
                if (!self) return;
                self->addEndEvent(index, [self, index] {
                    if (self) self->DoneJob(index, true);
                });
            };
            if (item.SuccessConversation) {
                // The purchase stands whether or not the conversation could play, so its answer is
                // ignored.
                interaction::Conversations::Play(item.SuccessConversation,
                                                 [complete](bool) { complete(); });
            } else {
                complete();
            }
            return;
        }
        if (!item.FailConversation) {
            self->DoneJob(index, false);
            return;
        }
        engine::Ref<Story_NPC> npc = item.Npc;
        if (npc) npc->LookAtPlayer(PlayerX());
        interaction::Conversations::Play(item.FailConversation, [self, index, npc](bool) {
            if (self) self->DoneJob(index, false);
            if (npc) npc->LookNormal();
        });
    };
    const std::string record = PurchaseRecord(index);
    // Paid for before the chain was cut short (the game closed during the thank-you): the
    // chain goes on as bought, without asking for the coins again.
    if (!record.empty() && UserData::GetBool(record, false)) {
        engine::Log::Info("InteractivePoint: " + Jobs[static_cast<std::size_t>(index)].Item.Name +
                          " is paid for already");
        paid(true);
        return;
    }
    // The record's key goes to the host along with the item. This class itself only reads the flag
    // and clears it, in _doneJobStaff.
    host->ShowShop(Jobs[static_cast<std::size_t>(index)].Item, record, paid);
}

// A custom job has no step of its own: its effect is the end trigger and the bound actions, and it
// finishes within the same call.
void InteractivePoint::DoCustomJob(int index) {
    engine::Ref<InteractivePoint> self(this);
    addEndEvent(index, [self, index] {
        if (self) self->DoneJob(index, true);
    });
}

void InteractivePoint::DoAdditiveJob(int index) {
    StreetHost* host = StreetHost::Instance();
    if (!host) {
        // Without a host there is no scene to show, and the job counts as done so that the chain
        // can go on.
        DoneJob(index, true);
        return;
    }
    const Job& job = Jobs[static_cast<std::size_t>(index)];
    engine::Ref<InteractivePoint> self(this);
    host->PlayAdditive(job.AdditiveScene, job.BlackLoadingStartCustomText,
                       job.BlackLoadingEndCustomText, [self, index] {
                           if (self) self->DoneJob(index, true);
                       });
}

// The order is fixed: story trigger, then bound actions, then done, all within this call. The next
// job therefore starts after whatever the trigger and the actions switched.
void InteractivePoint::addEndEvent(int index, std::function<void()> done) {
    const Job& job = Jobs[static_cast<std::size_t>(index)];
    if (!job.EndTrigger.empty()) {
        if (GameEvents::EventManager* events = GameEvents::EventManager::Instance())
            events->AddEvent(job.EndTrigger, false);
    }
    // The trigger's notifications may switch objects, never the job list; still, read the
    // actions again in case the point was destroyed by them.
    if (!IsDestroyed()) engine::InvokeAll(Jobs[static_cast<std::size_t>(index)].SuccesfullEndEvent);
    // Runs even when the point was destroyed above; the callers' lambdas test their Ref for that.
    if (done) done();
}

void InteractivePoint::DoneJob(int index, bool missionComplete) {
    const Job& job = Jobs[static_cast<std::size_t>(index)];
    engine::Log::Info("Done Job:" + job.Name);
    // The next job is picked by counter, not by index. With two jobs, finishing job 0 makes it 1
    // and runs job 1; finishing that makes it 2, which is no longer below the size, and the chain
    // ends.
    ++counter;
    if (static_cast<std::size_t>(counter) < Jobs.size()) {
        DoYourJob(counter);
        return;
    }
    // Only the last job's missionComplete gets this far; the value of an earlier job is not kept.
    _doneJobStaff(index, missionComplete);
}

void InteractivePoint::_doneJobStaff(int index, bool missionComplete) {
    const Job& job = Jobs[static_cast<std::size_t>(index)];
    engine::Log::Info(std::string("_doneJobStaff  missionComplete:") + BoolText(missionComplete) +
                      ", Jobs[index].ReachCheckPoint: " + BoolText(job.ReachCheckPoint));
    if (missionComplete && job.ReachCheckPoint) {
        // The purchases of this position are behind the player once it is passed, so a replay
        // of the episode pays again. They are let go after the new position is kept: a crash
        // in between leaves a purchase that is never asked for again, not one paid twice.
        std::vector<std::string> records;
        // Collects the keys of all Buy jobs in the chain, not just the last job's. This has to
        // happen before ReachCheckPoint: the keys contain the checkpoint, so afterwards
        // PurchaseRecord would name those of the new position.
        for (std::size_t i = 0; i < Jobs.size(); ++i) {
            if (Jobs[i].Type != JobType::Buy) continue;
            std::string record = PurchaseRecord(static_cast<int>(i));
            if (!record.empty()) records.push_back(std::move(record));
        }
        if (StoryData* story = StoryData::Instance()) story->ReachCheckPoint(false);
        // The flag is read first, so a purchase that was never recorded causes no write.
        for (const std::string& record : records)
            if (UserData::GetBool(record, false)) UserData::SetBool(record, false);
        engine::Log::Info("Reach");
    }
    StreetHost* host = StreetHost::Instance();
    if (job.RefreshEnvAfterEndTrigger && host) {
        engine::Ref<InteractivePoint> self(this);
        // The street is refreshed while the overlay covers it, and the point is released only once
        // the overlay is gone. The host is looked up again because it may have gone while the
        // overlay came up.
        host->ShowBlackLoading("", [self, index] {
            StreetHost* h = StreetHost::Instance();
            if (!h) return;
            h->RefreshEnv();
            // Neither this nor RefreshEnv depends on the point, so the overlay is taken away even
            // if the refresh destroyed it; only Release needs the point alive.
            h->HideBlackLoading([self, index] {
                if (self) self->Release(index);
            });
        });
        return;
    }
    Release(index);
}

// The host hears of the end before the listeners of OnEnd do. Without a host OnEnd is still
// raised.
void InteractivePoint::Release(int index) {
    if (StreetHost* host = StreetHost::Instance()) host->ActiveZoneJobIsDone(*this, index);
    OnEnd.Raise();
}

engine::Vec2 InteractivePoint::GetPos() const {
    return transform().position();
}

// Moves x to the nearer edge of the band around the point and leaves it alone inside the band; y
// is kept. With the point at x = 10 and NearPos.x = -2 the half-width is 2: 15 becomes 12, 5
// becomes 8 and 11 stays.
engine::Vec2 InteractivePoint::GetNearPos(engine::Vec2 pos) const {
    const float x0 = GetPos().x;
    const float w = std::abs(NearPos.x);
    engine::Vec2 result = pos;
    if (pos.x > x0 && pos.x > x0 + w) {
        result.x = x0 + w;
    } else if (pos.x <= x0 && pos.x < x0 - w) {
        result.x = x0 - w;
    }
    engine::Log::Info("pos: " + VecText(pos));
    engine::Log::Info("result pos: " + VecText(result));
    return result;
}

void InteractivePoint::BuyItem::Describe(engine::Fields<BuyItem>& f) {
    f.Field("Name", &BuyItem::Name)
        .Field("Icon", &BuyItem::Icon)
        .Field("FarsiName", &BuyItem::FarsiName)
        .Field("CoinPrice", &BuyItem::CoinPrice)
        .Field("StartConversation", &BuyItem::StartConversation)
        .Field("SuccessConversation", &BuyItem::SuccessConversation)
        .Field("FailConversation", &BuyItem::FailConversation)
        .Field("Npc", &BuyItem::Npc)
        .Check([](const BuyItem& e) {
            return economy::OutOfRange("CoinPrice", e.CoinPrice, 0, economy::kMaxPrice);
        });
}

// The strings are the keys of the scene data, so their spelling, "SuccesfullEndEvent" included,
// must stay in step with it.
void InteractivePoint::Job::Describe(engine::Fields<Job>& f) {
    f.Field("Name", &Job::Name)
        .Field("Type", &Job::Type)
        .Field("EndTrigger", &Job::EndTrigger)
        .Field("RefreshEnvAfterEndTrigger", &Job::RefreshEnvAfterEndTrigger)
        .Field("ReachCheckPoint", &Job::ReachCheckPoint)
        .Field("Conversation", &Job::Conversation)
        .Field("Npc", &Job::Npc)
        .Field("Item", &Job::Item)
        .Field("SuccesfullEndEvent", &Job::SuccesfullEndEvent)
        .Field("AdditiveScene", &Job::AdditiveScene)
        .Field("BlackLoadingStartCustomText", &Job::BlackLoadingStartCustomText)
        .Field("BlackLoadingEndCustomText", &Job::BlackLoadingEndCustomText)
        .Field("WorkScene", &Job::WorkScene);
}

// IsSelected, counter, Visual and the two events are not listed, since they are runtime state and
// not scene data.
void InteractivePoint::Describe(engine::Fields<InteractivePoint>& f) {
    f.Field("IsTrigger", &InteractivePoint::IsTrigger)
        .Field("ForceToWalkNear", &InteractivePoint::ForceToWalkNear)
        .Field("NearPos", &InteractivePoint::NearPos)
        .Field("DontStopWhenEnterTrigger", &InteractivePoint::DontStopWhenEnterTrigger)
        .Field("Jobs", &InteractivePoint::Jobs)
        .Field("Body", &InteractivePoint::Body)
        .Field("MarkerOffset", &InteractivePoint::MarkerOffset)
        .Action("OnClick", &InteractivePoint::OnClick)
        .Action("DoYourJob", &InteractivePoint::DoYourJob);
}
