/*
 * Checks how a SoundManager drives two audio sources, one for music and one for effects, and how
 * the settings panel switches them. The tests store the "Sound" and "Music" keys, load a scene,
 * call the manager or click a button, and then read playCount, clip and isPlaying from the
 * sources. Key value 0 means on; the other values used here mean off. The effects share one
 * source, so a new effect or a stop acts on whatever that source holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Media.h"
#include "game/missions/Settings.h"
#include "tests/game/missions/MissionsFixture.h"

namespace {

using game::SoundManager;
using game::SoundType;
using missions_test::MissionsWorld;

// The accessors look their component up on each call, because a reference kept across Fresh() or
// Load() could point into a scene that is gone.
class Sounds : public MissionsWorld {
 public:
  eng::AudioSource& Music() { return Comp<eng::AudioSource>("Sounds/Music"); }
  eng::AudioSource& Effects() { return Comp<eng::AudioSource>("Sounds/Effects"); }
  SoundManager& Manager() { return Comp<SoundManager>("Sounds"); }
};

TEST_F(Sounds, EachChannelFollowsItsKey) {
  struct Case {
    int sound, music;
    bool effectHeard, musicHeard;
  };
  // The values 2 and -1 pin down that a channel is heard at exactly 0, not at every value below 1.
  const Case cases[] = {{0, 0, true, true},
                        {1, 0, false, true},
                        {0, 1, true, false},
                        {2, 2, false, false},
                        {0, -1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Sound " << c.sound << " Music " << c.music);
    Fresh();
    SetKey("Sound", c.sound);
    SetKey("Music", c.music);
    Load("MainMenu");
    Manager().PlaySounds(SoundType::btn_click);
    EXPECT_EQ(Effects().playCount, c.effectHeard ? 1 : 0);
    EXPECT_EQ(Effects().clip, c.effectHeard ? "click" : "");
    Manager().PlaySounds(SoundType::BG_sound);
    EXPECT_EQ(Music().playCount, c.musicHeard ? 1 : 0);
    EXPECT_EQ(Effects().playCount, c.effectHeard ? 1 : 0);  // music plays no effect
  }
}

TEST_F(Sounds, OnlyAGameplaySceneStartsItsMusic) {
  Load("MainMenu");
  EXPECT_EQ(Music().playCount, 0);
  Load("GamePlay");
  EXPECT_EQ(Music().playCount, 1);
  EXPECT_EQ(Music().clip, "level_music");
  // Asked again, the music restarts from its beginning.
  Frames(10);
  Manager().PlaySounds(SoundType::BG_sound);
  EXPECT_EQ(Music().playCount, 2);
  // The clock has moved on ten frames since the first start, so a start time equal to now can only
  // come from the second request.
  EXPECT_DOUBLE_EQ(Music().playStartTime, world->time().time);
}

TEST_F(Sounds, TheLaterOfTwoEffectsInOneFrameIsHeard) {
  Load("MainMenu");
  Manager().PlaySounds(SoundType::scream);
  Manager().PlaySounds(SoundType::door);
  EXPECT_EQ(Effects().clip, "door");
  EXPECT_TRUE(Effects().isPlaying());
  // No trap sound was played: the type only selects the channel to stop, so the door sound ends.
  Manager().StopSounds(SoundType::trap);
  EXPECT_FALSE(Effects().isPlaying());
  Manager().PlaySounds(SoundType::BG_sound);
  Manager().StopSounds(SoundType::BG_sound);
  EXPECT_FALSE(Music().isPlaying());
}

TEST_F(Sounds, UnknownTypesAndMissingClipsAreReported) {
  LoadText(R"(
objects:
  - name: Sounds
    components:
      - {type: SoundManager, BGAudioSource: Sounds/Music, SoundAudioSource: Sounds/Effects, btnClickSound: click}
    children:
      - name: Music
        components: [{type: AudioSource}]
      - name: Effects
        components: [{type: AudioSource}]
)");
  EXPECT_TRUE(Logged("SoundManager on 'Sounds': no clip in BGSound, trapSound"));
  Manager().PlaySoundsByNumber(16);
  Manager().PlaySoundsByNumber(-1);
  Manager().StopSoundsByNumber(99);
  EXPECT_TRUE(Logged("SoundManager on 'Sounds': unknown sound type 16"));
  EXPECT_TRUE(Logged("SoundManager on 'Sounds': unknown sound type -1"));
  EXPECT_EQ(Effects().playCount, 0);
  Manager().PlaySoundsByNumber(11);
  EXPECT_EQ(Effects().clip, "click");
  // A number outside the sound types still names the effects channel when stopping.
  Manager().StopSoundsByNumber(99);
  EXPECT_FALSE(Effects().isPlaying());
  Manager().PlaySoundsByNumber(11);
  Manager().StopSoundsByNumber(-1);
  EXPECT_FALSE(Effects().isPlaying());
  // An empty clip plays nothing but still takes over the channel.
  Manager().PlaySoundsByNumber(11);
  Manager().PlaySounds(SoundType::scream);
  EXPECT_EQ(Effects().clip, "");
  // Three requests for number 11 and the scream make 4: playing an empty clip is still counted,
  // although isPlaying stays false.
  EXPECT_EQ(Effects().playCount, 4);
  EXPECT_FALSE(Effects().isPlaying());
}

// A scene that LoadBad does not hand over ends the test early. Otherwise the three calls have no
// expectations of their own; they only have to return without sources to work on.
TEST_F(Sounds, AManagerWithoutSourcesIsReportedAndStaysQuiet) {
  if (!LoadBad(R"(
objects:
  - name: Sounds
    components: [{type: SoundManager}]
)",
               "'BGAudioSource'"))
    return;
  Manager().PlaySounds(SoundType::BG_sound);
  Manager().PlaySounds(SoundType::btn_click);
  Manager().StopSounds(SoundType::btn_click);
}

using SettingsPanel = Sounds;

TEST_F(SettingsPanel, ShowsTheStoredSwitchesAndAppliesMusicAtOnce) {
  SetKey("Sound", 2);  // any value but 0 is off
  SetKey("Music", 1);
  Load("MainMenu");
  ASSERT_TRUE(Click("Canvas/Main/Settings"));
  Frames(1);
  auto& settings = Comp<game::Settings>("Canvas/SettingsPanel");
  EXPECT_EQ(settings.SoundVal, 2);
  EXPECT_EQ(settings.MusicVal, 1);
  // Each button is named after what pressing it does, so SoundOn is the one shown while sound is
  // off.
  EXPECT_TRUE(Active("Canvas/SettingsPanel/Frame/SoundOn"));
  EXPECT_FALSE(Active("Canvas/SettingsPanel/Frame/SoundOff"));
  EXPECT_TRUE(Active("Canvas/SettingsPanel/Frame/MusicOn"));
  EXPECT_FALSE(Active("Canvas/SettingsPanel/Frame/MusicOff"));
  EXPECT_EQ(Music().playCount, 0);

  ASSERT_TRUE(Click("Canvas/SettingsPanel/Frame/MusicOn"));
  EXPECT_EQ(Key("Music"), 0);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_TRUE(Active("Canvas/SettingsPanel/Frame/MusicOff"));
  EXPECT_EQ(Effects().playCount, 0);  // effects are still off: no click

  ASSERT_TRUE(Click("Canvas/SettingsPanel/Frame/SoundOn"));
  EXPECT_EQ(Key("Sound"), 0);
  EXPECT_EQ(Effects().playCount, 1);  // switched on: the click is heard
  EXPECT_TRUE(Active("Canvas/SettingsPanel/Frame/SoundOff"));

  ASSERT_TRUE(Click("Canvas/SettingsPanel/Frame/SoundOff"));
  EXPECT_EQ(Key("Sound"), 1);
  // The count rose to 1 on switching on and stays 1 on switching off, so the newly stored key
  // already governs the click of the press that changed it.
  EXPECT_EQ(Effects().playCount, 1);
  ASSERT_TRUE(Click("Canvas/SettingsPanel/Frame/MusicOff"));
  EXPECT_EQ(Key("Music"), 1);
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_TRUE(Active("Canvas/SettingsPanel/Frame/MusicOn"));
}

}  // namespace
