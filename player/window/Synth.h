// Sound: every audio source that plays (enabled on an active object, playing, not run out) is
// heard, each clip name with a short sound synthesised from it, so no sound files are needed.
// Looping sources repeat. Without a sound device the dummy driver takes the samples.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace window {

class Synth {
 public:
  static constexpr int kRate = 22050;

  Synth() = default;
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  // Opens the audio device; returns a note for the user when it had to fall back, else "".
  std::string Open();
  // Starts and stops voices to match the playing sources.
  void Update(eng::World& world);
  // Plays a clip once, apart from the game's sources (a button's click under the pointer); it
  // starts at the next Update.
  void Play(const std::string& clip) { effects_.push_back(clip); }
  // The samples a clip name sounds like (mono, kRate per second, -1..1).
  static std::vector<float> Render(const std::string& clip, bool loop);
  std::size_t voices() const { return voices_.size(); }

 private:
  struct Voice {
    std::uintptr_t source;  // identity of the playing source, never followed
    int playCount;
    const std::vector<float>* samples;
    std::size_t at;
    float volume;
    bool loop;
  };
  static void Mix(void* self, Uint8* stream, int bytes);
  const std::vector<float>& Clip(const std::string& name, bool loop);

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::map<std::pair<std::string, bool>, std::vector<float>> clips_;
  std::vector<Voice> voices_;  // shared with the mixer, under the device lock
  std::vector<std::string> effects_;
  std::uintptr_t effectCount_ = 0;
};

}  // namespace window
