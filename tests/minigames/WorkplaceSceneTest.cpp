#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "addons/TutManager.h"
#include "core/MainManager.h"
#include "core/ReadingSettings.h"
#include "core/Scenes.h"
#include "minigames/common/AnimatorParts.h"
#include "minigames/common/Mover.h"
#include "platform/anim/Animator.h"
#include "platform/backend/sdl/SdlAssets.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Placement.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace {

// The five workplace scenes.
constexpr const char* kWorkplaceScenes[] = {"GamePlay_1", "GamePlay_2", "GamePlay_3", "GamePlay_4",
                                            "GamePlay_5"};

bool IsWorkplace(SceneEnum scene) {
    return scene >= SceneEnum::GamePlay_1 && scene <= SceneEnum::GamePlay_5;
}

// The core's market games are the workplaces; going to work again and again reaches every one
// of them, each visit counted and each scene reporting that it was played, without an error.
TEST(WorkplaceScene, RepeatedMarketGamesReachEveryWorkplaceOfTheCore) {
    TestWorld w;
    ASSERT_TRUE(w.LoadScene("Core"));
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
    MainManager& main = *MainManager::Instance();
    ASSERT_FALSE(main._scenes.empty());
    const std::set<SceneEnum> listed(main._scenes.begin(), main._scenes.end());
    for (SceneEnum scene : listed) EXPECT_TRUE(IsWorkplace(scene)) << Scenes::GetSceneName(scene);

    engine::Random::Seed(11);
    main.SetEventForEndMarketGame();
    std::set<SceneEnum> reached;
    int visits = 0;
    while (reached != listed && visits < 40) {
        main.MarketGamePlayed = false;
        main.PlayMarketGame();
        ++visits;
        ASSERT_TRUE(w.StepUntil([&] { return main.MarketGamePlayed; })) << "visit " << visits;
        ASSERT_TRUE(IsWorkplace(Scenes::CurrentScene()));
        reached.insert(Scenes::CurrentScene());
    }
    EXPECT_EQ(reached, listed) << "after " << visits << " visits";
    EXPECT_EQ(MainManager::MarketPlayingCount(), visits);
    EXPECT_EQ(w.ErrorLines(), 0);
}

// The game's own cleaning workplace, entered from the core as going to work enters it.
TEST(WorkplaceScene, TheFirstVisitToTheCleaningRoundStartsWithTheTutorial) {
    TestWorld w;
    ASSERT_TRUE(w.LoadScene("Core"));
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
    Scenes::Load(SceneEnum::GamePlay_1, true);
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::GamePlay_1; }));
    ASSERT_NE(TutManager::Instance(), nullptr);
    EXPECT_TRUE(TutManager::Instance()->isInTutorial) << "the first visit starts with the tutorial";
    EXPECT_TRUE(w.Find("GamePlay_1/Places/Floor3/Dirt")->activeSelf());
    EXPECT_EQ(w.ErrorLines(), 0);
}

TEST(WorkplaceScene, AfterTheTutorialTheRoundRunsAndEndsFrozenOnItsIncome) {
    TestWorld w;
    w.plain.SetInt("GamePlay_1", 1);
    ASSERT_TRUE(w.LoadScene("GamePlay_1"));
    ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::GamePlay_1; }, 15));
    EXPECT_FALSE(w.Find("Canvas/TutPanel")->activeSelf());
    EXPECT_FALSE(w.Find("Places/Floor3/Dirt")->activeSelf());
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("Canvas/GameOver")->activeSelf(); }, 110));
    EXPECT_EQ(w.Get<engine::Text>("Canvas/GameOver/Panel/Income")->text, "0");
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(w.Tap("Canvas/GameOver/Panel/Again"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(w.StepUntil([&] {
        return w.Find("Canvas/TimerBoard/Text") &&
               w.Get<engine::Text>("Canvas/TimerBoard/Text")->text == "01:40";
    }));
}

// A workplace as going to work opens it (the core comes up first); its tutorial, or null.
TutManager* OpenWorkplace(TestWorld& w, const char* scene) {
    if (!w.LoadScene(scene)) return nullptr;
    if (!w.StepUntil([&] { return Scenes::GetSceneName(Scenes::CurrentScene()) == scene; }, 15))
        return nullptr;
    return TutManager::Instance();
}

// A tutorial entry is read with the round's clock standing still, the last one too (the
// tutorial is saved as done when that entry comes up); once it is closed the clock runs and
// the figure is free to walk.
TEST(WorkplaceScene, TheClockHoldsWhileEveryTutorialEntryIsOnShow) {
    for (const char* scene : kWorkplaceScenes) {
        SCOPED_TRACE(scene);
        TestWorld w;
        TutManager* tutorial = OpenWorkplace(w, scene);
        ASSERT_NE(tutorial, nullptr);
        const auto clock = [&] { return w.Get<engine::Text>("Canvas/TimerBoard/Text")->text; };
        w.Seconds(8);
        EXPECT_TRUE(w.Find("Canvas/TutPanel")->activeSelf());
        EXPECT_EQ(clock(), "01:40") << "while the first entry types and waits";

        TutManager::StepTo(static_cast<int>(tutorial->texts.size()) - 1);
        w.Seconds(8);
        EXPECT_TRUE(TutManager::IsCompleted(scene));
        EXPECT_TRUE(w.Find("Canvas/TutPanel")->activeSelf());
        EXPECT_EQ(clock(), "01:40") << "while the last entry types and waits";
        ASSERT_TRUE(w.Tap("Canvas/TutPanel/NextButton"));
        w.Seconds(3);
        EXPECT_FALSE(w.Find("Canvas/TutPanel")->activeSelf());
        EXPECT_NE(clock(), "01:40") << "the round runs once the tutorial is closed";
        EXPECT_FALSE(w.Get<Mover>("Figure")->MoverInTuturial());
    }
}

// Where an object is drawn on the reference canvas: its drawn sprites' bounds through the camera.
engine::Rect DrawnOnScreen(const engine::GameObject& object, const engine::Camera& camera) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto* sprite : object.GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!sprite->enabled()) continue;
        const engine::Rect r = sprite->WorldBounds();
        const engine::Vec2 a = camera.WorldToScreen({r.x, r.y});
        const engine::Vec2 b = camera.WorldToScreen({r.x + r.width, r.y + r.height});
        x0 = std::min(x0, a.x), y0 = std::min(y0, a.y), x1 = std::max(x1, b.x),
        y1 = std::max(y1, b.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// An entry that points at something (a station, a tool, the bubble over the figure) leaves
// it in view: wherever the figure stands while the entry is on show, the panel's rectangle
// and the drawn object's do not meet.
TEST(WorkplaceScene, EveryTutorialPanelStandsClearOfWhatItsEntryPointsAt) {
    for (const char* scene : kWorkplaceScenes) {
        TestWorld w;
        TutManager* tutorial = OpenWorkplace(w, scene);
        ASSERT_NE(tutorial, nullptr) << scene;
        const Mover* mover = w.Get<Mover>("Figure");
        const engine::Camera* camera = w.Get<engine::Camera>("Camera");
        engine::GameObject* panel = w.Find("Canvas/TutPanel");
        // The figure only carries the view along here: no station it passes moves the text on.
        w.Get<engine::Collider2D>("Figure")->SetEnabled(false);
        for (std::size_t i = 0; i < tutorial->texts.size(); ++i) {
            const std::string& path = tutorial->texts[i].pointsAt;
            if (path.empty()) continue;
            SCOPED_TRACE(std::string(scene) + ": entry " + std::to_string(i) + " points at " +
                         path);
            engine::GameObject* target = w.Find(path);
            ASSERT_NE(target, nullptr);
            target->SetActive(true);
            tutorial->currentTextIndex = static_cast<int>(i);
            tutorial->ShowNextText();
            for (float x = mover->MinXMove(); x <= mover->MaxXMove(); x += 1) {
                w.Find("Figure")->transform.SetPosition(
                    {x, w.Find("Figure")->transform.position().y});
                w.Frames(2);
                ASSERT_TRUE(panel->activeInHierarchy());
                ASSERT_EQ(tutorial->currentTextIndex, static_cast<int>(i));
                const engine::Rect p = engine::UiLayout::RectOf(*panel);
                const engine::Rect t = DrawnOnScreen(*target, *camera);
                EXPECT_FALSE(Overlap(p, t))
                    << "figure at " << x << ": panel at (" << p.x << ", " << p.y << ") size "
                    << p.width << "x" << p.height << ", target at (" << t.x << ", " << t.y
                    << ") size " << t.width << "x" << t.height;
            }
        }
    }
}

// Where a station's label is drawn on the reference canvas: a sign's sprites, or a text on a
// canvas in the world, through the camera.
engine::Rect LabelOnScreen(const engine::GameObject& label, const engine::Camera& camera) {
    const engine::Canvas* canvas = engine::UiLayout::CanvasOf(label);
    if (!canvas) return DrawnOnScreen(label, camera);
    const engine::Quad q = engine::PlaceRect(engine::WorldPlacement(canvas->gameObject()),
                                             engine::UiLayout::RectOf(label));
    const engine::Vec2 a =
        camera.WorldToScreen({q.center.x - q.size.x / 2, q.center.y - q.size.y / 2});
    const engine::Vec2 b =
        camera.WorldToScreen({q.center.x + q.size.x / 2, q.center.y + q.size.y / 2});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// A station's label (its name, or the sign over it) is in view and clear of every button of
// the screen (walk, act, pause, the coin boards, shown now or later) while the figure stands
// at that station.
TEST(WorkplaceScene, EveryStationLabelIsInViewAndClearOfTheButtonsWhereTheFigureWorks) {
    std::size_t checked = 0;
    for (const char* scene : kWorkplaceScenes) {
        TestWorld w;
        w.plain.SetInt(scene, 1);
        ASSERT_TRUE(w.LoadScene(scene)) << scene;
        ASSERT_TRUE(
            w.StepUntil([&] { return Scenes::GetSceneName(Scenes::CurrentScene()) == scene; }, 15));
        const engine::Camera* camera = w.Get<engine::Camera>("Camera");
        engine::GameObject* figure = w.Find("Figure");
        figure->GetComponent<engine::Collider2D>()->SetEnabled(false);
        std::vector<engine::GameObject*> buttons, labels;
        for (engine::Selectable* s : w.world().FindObjectsOfType<engine::Selectable>(true)) {
            // The workplace's own screen and the coin boards; not the windows that cover all.
            const std::string path = s->gameObject().Path();
            if (path.rfind("Canvas/", 0) != 0 && path.rfind("CoinHud/", 0) != 0) continue;
            if (path.find("TutPanel") != std::string::npos ||
                path.find("PausePanel") != std::string::npos ||
                path.find("GameOver") != std::string::npos)
                continue;
            buttons.push_back(&s->gameObject());
        }
        for (engine::Text* t : w.world().FindObjectsOfType<engine::Text>(true)) {
            const engine::Canvas* c = engine::UiLayout::CanvasOf(t->gameObject());
            if (c && c->renderMode == engine::Canvas::RenderMode::WorldSpace)
                labels.push_back(&t->gameObject());
        }
        for (engine::SpriteRenderer* s :
             w.world().FindObjectsOfType<engine::SpriteRenderer>(true)) {
            if (s->gameObject().name == "Sign") labels.push_back(&s->gameObject());
        }
        ASSERT_FALSE(buttons.empty()) << scene;
        checked += labels.size();
        for (engine::GameObject* label : labels) {
            SCOPED_TRACE(std::string(scene) + ": " + label->Path());
            const engine::GameObject* station = label;
            while (station && !station->GetComponent<engine::Collider2D>())
                station = station->Parent();
            ASSERT_NE(station, nullptr) << "a label belongs to a station";
            const engine::Rect at = station->GetComponent<engine::Collider2D>()->WorldRect();
            figure->transform.SetPosition({at.x + at.width / 2, figure->transform.position().y});
            w.Frames(2);
            const engine::Rect r = LabelOnScreen(*label, *camera);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= engine::Canvas::kReferenceWidth &&
                        r.y + r.height <= engine::Canvas::kReferenceHeight)
                << "drawn at (" << r.x << ", " << r.y << ") size " << r.width << "x" << r.height;
            for (engine::GameObject* button : buttons) {
                const engine::Rect b = engine::UiLayout::RectOf(*button);
                EXPECT_FALSE(Overlap(r, b))
                    << "under " << button->Path() << ": label at (" << r.x << ", " << r.y
                    << ") size " << r.width << "x" << r.height << ", button at (" << b.x << ", "
                    << b.y << ") size " << b.width << "x" << b.height;
            }
        }
    }
    EXPECT_GE(checked, 17u) << "the laundry's six signs, the parcel halls' names and signs";
}

// The tutorial's label shows an entry's lines ("$" apart) one and a half font sizes apart, as
// the Persian font draws them; an entry with more lines than the label holds spills over the
// panel's frame.
TEST(WorkplaceScene, EveryTutorialEntryFitsTheLabelItIsTypedInto) {
    for (SceneEnum scene : {SceneEnum::GamePlay_1, SceneEnum::GamePlay_2, SceneEnum::GamePlay_3,
                            SceneEnum::GamePlay_4, SceneEnum::GamePlay_5}) {
        const std::string name = Scenes::GetSceneName(scene);
        SCOPED_TRACE(name);
        TestWorld w;
        ASSERT_TRUE(w.LoadScene(name));
        const TutManager* tutorial = TutManager::Instance();
        ASSERT_NE(tutorial, nullptr);
        ASSERT_TRUE(tutorial->tutText);
        const auto* rect = tutorial->tutText->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const float lineHeight = 1.5f * static_cast<float>(tutorial->tutText->fontSize);
        const auto holds = static_cast<std::size_t>(rect->sizeDelta.y / lineHeight);
        for (std::size_t i = 0; i < tutorial->texts.size(); ++i) {
            const std::string& text = tutorial->texts[i].tutText;
            EXPECT_LE(static_cast<std::size_t>(std::count(text.begin(), text.end(), '$')) + 1,
                      holds)
                << "entry " << i << ": " << text;
        }
        // Each line, measured in the shipped fonts at the normal and the large text size, is
        // no wider than the label (which does not wrap); the count above holds the height.
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        {
            engine::SurfacePtr target(
                SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
            ASSERT_NE(sdl, nullptr) << SDL_GetError();
            {
                engine::SdlRenderer renderer(sdl, KOOCHEH_CONTENT_DIR);
                engine::Text& label = *tutorial->tutText;
                const int normal = label.fontSize;
                for (const float factor : {1.0f, ReadingSettings::kLargeFactor}) {
                    label.fontSize = static_cast<int>(std::lround(normal * factor));
                    for (std::size_t i = 0; i < tutorial->texts.size(); ++i) {
                        for (std::string text :
                             {tutorial->texts[i].tutText, tutorial->texts[i].laterVisitText}) {
                            if (text.empty()) continue;
                            std::replace(text.begin(), text.end(), '$', '\n');
                            label.SetText("\n" + text);
                            EXPECT_TRUE(renderer.FitLabel(label, {rect->sizeDelta.x, 1e6f}).fits)
                                << "entry " << i << " at " << factor << " times: " << text;
                        }
                    }
                }
                label.fontSize = normal;
            }
            SDL_DestroyRenderer(sdl);
        }
        TTF_Quit();
    }
}

// Every widget of a workplace's own canvas, shown now or later (hints, panels, buttons), lies
// inside the screen: the view keeps its 16:9 shape on any window, so this holds at 4:3 too.
TEST(WorkplaceScene, EveryWidgetOfTheWorkplacesLiesInsideTheScreen) {
    for (const char* scene : kWorkplaceScenes) {
        TestWorld w;
        ASSERT_TRUE(w.LoadScene(scene)) << scene;
        engine::GameObject* canvas = w.Find("Canvas");
        ASSERT_TRUE(canvas && canvas->GetComponent<engine::Canvas>()) << scene;
        std::vector<engine::GameObject*> todo{canvas};
        while (!todo.empty()) {
            engine::GameObject* o = todo.back();
            todo.pop_back();
            for (const auto& child : o->Children()) todo.push_back(child.get());
            if (!o->GetComponent<engine::RectTransform>()) continue;
            const engine::Rect r = engine::UiLayout::RectOf(*o);
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f &&
                        r.x + r.width <= engine::Canvas::kReferenceWidth + 0.5f &&
                        r.y + r.height <= engine::Canvas::kReferenceHeight + 0.5f)
                << scene << ": " << o->Path() << " at (" << r.x << ", " << r.y << ") size "
                << r.width << "x" << r.height;
        }
    }
}

// The pause and game-over panels' buttons sit inside the panel picture's gold frame, clear of
// the diamonds on it: the frame runs 40 and the diamonds reach 54 units in from the edges of
// the picture's 1100 by 560.
TEST(WorkplaceScene, ThePanelsButtonsLieInsideTheirFrame) {
    for (const char* scene : kWorkplaceScenes) {
        TestWorld w;
        ASSERT_TRUE(w.LoadScene(scene)) << scene;
        for (const char* path : {"Canvas/PausePanel/Panel", "Canvas/GameOver/Panel"}) {
            engine::GameObject* panel = w.Find(path);
            ASSERT_NE(panel, nullptr) << scene << ": " << path;
            const engine::Rect outer = engine::UiLayout::RectOf(*panel);
            const float dx = outer.width * 54 / 1100, dy = outer.height * 54 / 560;
            const engine::Rect inner{outer.x + dx, outer.y + dy, outer.width - 2 * dx,
                                     outer.height - 2 * dy};
            for (const auto& child : panel->Children()) {
                if (!child->GetComponent<engine::Button>()) continue;
                const engine::Rect r = engine::UiLayout::RectOf(*child);
                EXPECT_TRUE(r.x >= inner.x && r.y >= inner.y &&
                            r.x + r.width <= inner.x + inner.width &&
                            r.y + r.height <= inner.y + inner.height)
                    << scene << ": " << child->Path() << " at (" << r.x << ", " << r.y << ") size "
                    << r.width << "x" << r.height << ", the frame's inside (" << inner.x << ", "
                    << inner.y << ") size " << inner.width << "x" << inner.height;
            }
        }
    }
}

// The figure is drawn in every state of its animator. Each state shows parts by name and hides
// the rest, so a name that matches no part, or a state that shows none of the figure's poses
// (its pictures at the figure's origin) where the body has no picture of its own, would leave
// the player's figure invisible or doubled.
TEST(WorkplaceScene, EveryStateOfTheFiguresAnimatorShowsTheFigureOnce) {
    for (const char* scene : kWorkplaceScenes) {
        TestWorld w;
        ASSERT_TRUE(w.LoadScene(scene)) << scene;
        engine::GameObject* body = w.Find("Figure/Body");
        ASSERT_NE(body, nullptr) << scene;
        const auto* animator = body->GetComponent<engine::Animator>();
        const auto* parts = body->GetComponent<AnimatorParts>();
        ASSERT_TRUE(animator && parts) << scene;
        std::set<std::string> names, poses;
        for (const auto& part : parts->parts) {
            ASSERT_TRUE(part) << scene;
            names.insert(part->name);
            const engine::Vec2 at = part->transform.localPosition;
            if (part->GetComponent<engine::SpriteRenderer>() && at.x == 0 && at.y == 0)
                poses.insert(part->name);
        }
        const bool drawnByParts = !body->GetComponent<engine::SpriteRenderer>();
        int states = 0;
        for (const engine::AnimatorState& state : animator->controller.states) {
            for (const engine::AnimationEvent& event : state.events) {
                if (event.call != "ShowParts") continue;
                ++states;
                ASSERT_TRUE(event.arg.is_string()) << scene << ": state " << state.name;
                const std::string arg = event.arg.get<std::string>();
                int shownPoses = 0;
                std::size_t from = 0;
                while (from < arg.size()) {
                    const std::size_t comma = std::min(arg.find(',', from), arg.size());
                    const std::string name = arg.substr(from, comma - from);
                    EXPECT_TRUE(names.count(name))
                        << scene << ": state " << state.name << " shows \"" << name
                        << "\", which is none of the figure's parts";
                    shownPoses += static_cast<int>(poses.count(name));
                    from = comma + 1;
                }
                EXPECT_EQ(shownPoses, drawnByParts ? 1 : 0)
                    << scene << ": state " << state.name << " shows \"" << arg << "\"";
            }
        }
        EXPECT_GT(states, 0) << scene;
    }
}

}  // namespace
