// The animator running a controller: bool parameters switch states, states played by name
// crossfade, layers with masks move only their nodes, and what runs shows in the fields scripts
// and dumps read. Poses are sampled on the figure of tests/support/TestModels.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Media.h"
#include "engine/media/ModelRenderer.h"
#include "player/runner/Dump.h"
#include "tests/support/TestModels.h"
#include "tests/support/TestWorld.h"

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A figure with a controller: a base layer switched by "Walk" and played by name ("Slide"), a
// carrying layer 6 masked to the spine (so the arms and the hand), a state without a clip.
const char* kScene = R"(
objects:
  - name: Assets
    active: false
    children:
      - name: FigureController
        components:
          - type: AnimatorController
            layers:
              - name: Base
                initial: Idle
                playFade: 0.5
                states:
                  - {name: Idle}
                  - {name: Walk}
                  - {name: Slide}
                  - {name: Cutting, clip: Cut}
                transitions:
                  - {from: Idle, to: Walk, when: Walk, fade: 0}
                  - {from: Walk, to: Idle, when: Walk, value: false, fade: 0}
                  - {to: Cutting, when: Cutting, fade: 0}
              - name: Carry
                index: 6
                weight: 0
                mask: [Spine]
                states: [{name: Carry}]
  - name: Player
    components:
      - {type: Animator, controller: Assets/FigureController, boolParams: [Walk, Cutting]}
      - {type: ModelRenderer, model: assets/figure.glb}
    children:
      - name: Hand
        components: [{type: ModelNode, node: Hand.L}]
      - name: FootL
        components: [{type: ModelNode, node: LegL}]
)";

struct AnimatorScene : probe::ModelWorld {
  AnimatorScene() : ModelWorld(kScene) {}
  eng::Animator& A() { return *Obj("Player").GetComponent<eng::Animator>(); }
  eng::ModelRenderer& R() { return *Obj("Player").GetComponent<eng::ModelRenderer>(); }
  glm::vec3 Node(const std::string& name) {
    glm::mat4 m;
    EXPECT_TRUE(R().NodeMatrix(name, m));
    return glm::vec3(m[3]);
  }
  glm::quat Turn(const std::string& name) {
    glm::mat4 m;
    EXPECT_TRUE(R().NodeMatrix(name, m));
    return glm::quat_cast(glm::mat3(m));
  }
};

TEST(Animator, ABoolParameterSwitchesStateAndTheFieldsShowIt) {
  AnimatorScene t;
  EXPECT_EQ(t.A().layerStates(), (std::vector<std::string>{"Idle", "Carry"}));
  EXPECT_EQ(t.A().currentState, "Idle");
  t.A().SetBool("Walk", true);
  t.Frames(1);
  EXPECT_EQ(t.A().currentState, "Walk");
  t.Frames(29);  // half a second into "Walk": the left leg has swung 45 degrees
  const float s = std::sqrt(0.5f);
  ExpectNear(t.Obj("Player/FootL").transform().position(), {0.2f, 1, 0});  // x mirrored from glTF
  glm::vec3 foot = t.R().NodeMatrices()[2] * glm::vec4(0, -1, 0, 1);
  ExpectNear(foot, {-0.2f, 1 - s, -s}, 0.03f);
  t.A().SetBool("Walk", false);
  t.Frames(1);
  EXPECT_EQ(t.A().currentState, "Idle");
  const std::string dump = runner::DumpWorld(t.world);
  EXPECT_NE(dump.find("parameters: [\"Cutting=false\", \"Walk=false\"]"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("layerStates: [\"Idle\", \"Carry\"]"), std::string::npos);
  EXPECT_NE(dump.find("layerWeights: [1, 0]"), std::string::npos);
}

TEST(Animator, PlayingAStateByNameCrossfadesHalfwayAtHalfTheFade) {
  AnimatorScene t;
  ExpectNear(t.Node("Hips"), {0, 1, 0});
  // "Idle" holds the hips at glTF x 0, "Slide" at 2 (the runtime's -2); the fade is 0.5 s.
  t.A().Play("Slide");
  t.Frames(15);
  ExpectNear(t.Node("Hips"), {-1, 1, 0}, 0.01f);
  t.Frames(15);
  ExpectNear(t.Node("Hips"), {-2, 1, 0});
  EXPECT_EQ(t.A().currentState, "Slide");
}

TEST(Animator, TheMaskedCarryingLayerMovesTheArmsAndNotTheLegs) {
  AnimatorScene t;
  const glm::vec3 handAtRest = t.Obj("Player/Hand").transform().position();
  ExpectNear(handAtRest, {0.9f, 1.5f, 0});
  t.A().SetLayerWeight(6, 1);
  t.Frames(2);
  // "Carry" turns the arms 90 degrees about z (and the legs, which the mask keeps out).
  ExpectNear(t.Obj("Player/Hand").transform().position(), {0.4f, 1.0f, 0});
  ExpectNear(t.Node("LegL"), {0.2f, 1, 0});
  EXPECT_NEAR(std::abs(t.Turn("LegL").w), 1.0f, 1e-4f);
  EXPECT_NEAR(std::abs(t.Turn("LegR").w), 1.0f, 1e-4f);
  // Half the weight, half the turn.
  t.A().SetLayerWeight(6, 0.5f);
  t.Frames(1);
  EXPECT_NEAR(glm::degrees(glm::angle(t.Turn("ArmL"))), 45.0f, 0.1f);
}

TEST(Animator, AStateWithoutAClipStandsStillAndSaysSoOnce) {
  AnimatorScene t;
  t.A().SetBool("Cutting", true);
  t.Frames(10);
  EXPECT_EQ(t.A().currentState, "Cutting");
  ExpectNear(t.Node("Hips"), {0, 1, 0});
  int said = 0;
  for (const auto& line : t.world.log().lines())
    said +=
        line.text ==
        "Player: model 'assets/figure.glb' has no clip 'Cut' for state 'Cutting'; it stands still";
  EXPECT_EQ(said, 1);
}

TEST(Animator, SamplingIsTheSameHeadlessEveryRun) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    AnimatorScene t;
    t.A().SetBool("Walk", true);
    t.A().SetLayerWeight(6, 0.7f);
    t.Frames(37);
    const glm::vec3 p = t.Obj("Player/Hand").transform().position();
    const std::string now = std::to_string(p.x) + std::to_string(p.y) + std::to_string(p.z);
    if (run == 0)
      first = now;
    else
      EXPECT_EQ(first, now);
  }
}

}  // namespace

// A link passes a task step's bools to a figure elsewhere: changes only, so what others set on
// the figure stays, and nothing while the gate (the step's control) is hidden.
TEST(AnimatorLink, PassesChangedBoolsToTheTargetAndNoneWhileTheGateIsHidden) {
  probe::TestWorld t;
  ASSERT_TRUE(t.Load("S", R"(
objects:
  - {name: Figure, components: [{type: Animator}]}
  - {name: Bar}
  - name: Step
    components:
      - {type: Animator}
      - {type: AnimatorLink, target: Figure, bools: [Cutting, Pouring], gate: Bar}
)"));
  eng::Animator& figure = *t.Obj("Figure").GetComponent<eng::Animator>();
  eng::Animator& step = *t.Obj("Step").GetComponent<eng::Animator>();
  figure.SetBool("Pouring", true);  // another writer's
  t.Frames(2);
  EXPECT_TRUE(figure.GetBool("Pouring")) << "a bool the step never set is left alone";

  step.SetBool("Cutting", true);
  t.Frames(1);
  EXPECT_TRUE(figure.GetBool("Cutting"));
  step.SetBool("Cutting", false);
  t.Frames(1);
  EXPECT_FALSE(figure.GetBool("Cutting"));
  EXPECT_TRUE(figure.GetBool("Pouring"));

  step.SetBool("Cutting", true);
  t.Frames(1);
  t.Obj("Bar").SetActive(false);  // the step is done; its bool was never cleared
  t.Frames(1);
  EXPECT_FALSE(figure.GetBool("Cutting"));
  EXPECT_TRUE(step.GetBool("Cutting"));
  t.Obj("Bar").SetActive(true);
  t.Frames(1);
  EXPECT_TRUE(figure.GetBool("Cutting"));
}
