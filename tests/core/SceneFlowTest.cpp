#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/Core.h"
#include "core/MainMusic.h"
#include "core/SceneController.h"
#include "core/Scenes.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"

namespace {

// A scene controller that counts its start-ups, and the full ones that found the core.
class CountingController : public SceneController {
public:
    static inline int startUps = 0;
    static inline int fullStartUps = 0;
    void Start() override {
        ++startUps;
        SceneController::Start();
        if (!CoreObjectsPresent()) return;
        ++fullStartUps;
    }
};

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::Global().Register<CountingController>("CountingController");
        CountingController::startUps = CountingController::fullStartUps = 0;
        Scenes::OnLoadSceneEvent.Add([this](SceneEnum s) { shown.push_back(s); });
    }

    // Cold start in `scene`, then steps until that scene has been shown.
    void ColdStart(const std::string& scene) {
        ASSERT_TRUE(w.LoadScene(scene));
        ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    }

    std::vector<std::string> SceneLines() const {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::Captured()) {
            if (line.text.starts_with("Scene loaded: ")) out.push_back(line.text.substr(14));
        }
        return out;
    }

    engine::AudioSource& Music() { return *MainMusic::Instance()->MyAudioSource; }

    TestWorld w;
    std::vector<SceneEnum> shown;
};

TEST_F(SceneFlowTest, ColdStartInAControlledSceneComesBackBehindTheBlackPage) {
    ColdStart("Market");
    EXPECT_THAT(SceneLines(), ::testing::ElementsAre("Market", "Core", "Market"));
    EXPECT_EQ(CountingController::startUps, 2);
    EXPECT_EQ(CountingController::fullStartUps, 1) << "the first start-up stops at the core check";
    EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Market);
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Market));
    EXPECT_FALSE(Core::Instance()->BlackPageRefrence->IsBlack());
    EXPECT_FALSE(w.Find("Core/BlackPage/Fader")->activeSelf()) << "page off once clear";
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    EXPECT_EQ(engine::Time::vSyncCount(), 0);
}

TEST_F(SceneFlowTest, ColdStartInTheCoreOpensTheMenu) {
    ColdStart("Core");
    EXPECT_THAT(SceneLines(), ::testing::ElementsAre("Core", "Menu"));
    EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
    EXPECT_EQ(Scenes::LastScene(), SceneEnum::Core);
}

TEST_F(SceneFlowTest, TwoLoadsDuringOneFadeLoadOnlyTheLater) {
    ColdStart("Core");
    shown.clear();
    Scenes::Load(SceneEnum::Market, true);
    w.Frames(3);
    ASSERT_TRUE(Core::Instance()->BlackPageRefrence->IsBlack());
    Scenes::Load(SceneEnum::Story_City, true);
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    EXPECT_THAT(SceneLines(), ::testing::ElementsAre("Core", "Menu", "Story_City"));
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Story_City));
}

TEST_F(SceneFlowTest, HideBlackPageWhenClearRaisesAtOnce) {
    ColdStart("Core");
    shown.clear();
    Scenes::HideBlackPage();
    EXPECT_THAT(shown, ::testing::ElementsAre(SceneEnum::Menu));
}

TEST_F(SceneFlowTest, MenuMusicFadesInOnMenuAndOutElsewhereButNotOnAdditiveLoads) {
    ColdStart("Core");
    w.Seconds(MainMusic::Instance()->FadeTime + 0.1f);
    ASSERT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().volume, MainMusic::Instance()->MaxVolume);

    Scenes::LoadAdditive("Overlay");
    w.Seconds(MainMusic::Instance()->FadeTime + 0.1f);
    EXPECT_NE(w.world().GetScene("Overlay"), nullptr);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().volume, MainMusic::Instance()->MaxVolume);
    EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);

    shown.clear();
    Scenes::Load(SceneEnum::Market, true);
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    w.Seconds(MainMusic::Instance()->FadeTime + 0.1f);
    EXPECT_FALSE(Music().isPlaying());

    shown.clear();
    Scenes::Load(SceneEnum::Menu, true);
    ASSERT_TRUE(w.StepUntil([&] { return !shown.empty(); }));
    EXPECT_TRUE(Music().isPlaying());
}

TEST(SceneNamesTest, NamesAreTheMembersAndEmptyOutsideTheEnumeration) {
    EXPECT_EQ(Scenes::GetSceneName(SceneEnum::Core), "Core");
    EXPECT_EQ(Scenes::GetSceneName(SceneEnum::Story_City), "Story_City");
    EXPECT_EQ(Scenes::GetSceneName(SceneEnum::GamePlay_5), "GamePlay_5");
    EXPECT_EQ(Scenes::GetSceneName(static_cast<SceneEnum>(9)), "");
    EXPECT_EQ(Scenes::GetSceneName(static_cast<SceneEnum>(-1)), "");
}

}  // namespace
