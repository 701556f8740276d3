/*
 * Turns clip names into short sample buffers and mixes them into SDL's audio stream. Update
 * compares the world's playing sources with the current voices, carries over the position of a
 * play that goes on, and swaps the new list in under the device lock. Mix runs in SDL's callback,
 * adds the voices together and moves their positions on. Both work on voices_, whose entries point
 * into the buffers cached in clips_.
 */
#include "player/window/Synth.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/media/Media.h"
#include "engine/world/World.h"

namespace window {

namespace {

constexpr float kPi = 3.14159265f;

// FNV-1a over the bytes; the unsigned product wraps, so a name gives the same hash on each run.
unsigned Hash(const std::string& s) {
  unsigned h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

float Tone(float hz, float t) {
  return std::sin(2.0f * kPi * hz * t);
}

}  // namespace

std::vector<float> Synth::Render(const std::string& clip, bool loop) {
  const unsigned h = Hash(clip);
  std::vector<float> out;
  auto length = [&](float seconds) { out.assign(static_cast<std::size_t>(seconds * kRate), 0.0f); };
  if (clip == "sting") {
    // A bright rising chord, note by note, for the title.
    static constexpr float kNotes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    length(1.2f);
    for (int n = 0; n < 4; ++n) {
      // Notes start 0.12 s apart and ring to the end of the buffer, so they pile up into the
      // chord.
      const std::size_t from = static_cast<std::size_t>(n * 0.12f * kRate);
      for (std::size_t i = from; i < out.size(); ++i) {
        const float t = static_cast<float>(i - from) / kRate;
        const float env = std::min(1.0f, t * 120.0f) * std::exp(-t * 3.0f);
        out[i] += 0.16f * env * (Tone(kNotes[n], t) + 0.25f * Tone(kNotes[n] * 2.0f, t));
      }
    }
  } else if (clip == "click") {
    length(0.06f);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      out[i] = 0.5f * Tone(1800.0f, t) * std::exp(-t * 70.0f);
    }
  } else if (loop) {
    // Music and other loops: a four-bar phrase on a pentatonic scale picked by the name.
    static constexpr float kScale[] = {1.0f, 1.125f, 1.25f, 1.5f, 1.667f, 2.0f};
    const float base = 196.0f + static_cast<float>(h % 5) * 22.0f;
    const float beat = 0.25f;
    length(beat * 16);
    for (int n = 0; n < 16; ++n) {
      const float hz = base * kScale[(h >> (n % 16)) % 6];
      // A beat is 5512.5 samples, cut to 5512; the last note starts at 82687 and ends at 88198,
      // inside the 88200 allocated.
      for (int i = 0; i < static_cast<int>(beat * kRate); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = std::min(1.0f, t * 80.0f) * std::exp(-t * 6.0f);
        out[static_cast<std::size_t>(n * beat * kRate) + static_cast<std::size_t>(i)] +=
            0.22f * env * (Tone(hz, t) + 0.3f * Tone(hz * 2.0f, t));
      }
    }
  } else {
    // Effects: a short sweep whose pitch and direction come from the name.
    const float from = 300.0f + static_cast<float>(h % 600);
    // Bit 16 of the hash picks the direction: a start of 400 Hz sweeps up to 800 or down to 200.
    const float to = (h & 0x10000) ? from * 2.0f : from * 0.5f;
    length(clip == "buzzer" ? 0.6f : 0.3f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(out.size());
      // The phase is summed step by step because the pitch changes; computing it from time alone
      // would bend the sweep.
      phase += 2.0f * kPi * (from + (to - from) * u) / kRate;
      const float wave = clip == "buzzer" ? (std::sin(phase) > 0 ? 0.3f : -0.3f) : std::sin(phase);
      out[i] = 0.4f * wave * (1.0f - u);
    }
  }
  return out;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the ALSA library prints some nine lines of its configuration errors while
// SDL looks for a device; our one-line notice says all of it. SDL loads the same library, so a
// handler set here silences it there.
void SilenceAlsa() {
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
    set(&QuietAlsa);
}
}  // namespace
#else
namespace {
void SilenceAlsa() {}
}  // namespace
#endif

std::string Synth::Open() {
  SilenceAlsa();
  std::string note;
  auto start = [&](const char* driver) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Set before the device opens, so a failure further on still leaves a record that the
    // subsystem needs quitting.
    subsystem_ = true;
    if (driver && SDL_AudioInit(driver) != 0) return false;
    SDL_AudioSpec want{}, got{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Synth::Mix;
    want.userdata = this;
    // With no changes allowed, SDL converts for the hardware and Mix gets mono floats at kRate as
    // asked.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    return device_ != 0;
  };
  if (!start(nullptr)) {
    note = std::string("no sound device (") + SDL_GetError() + "); sound goes to the dummy driver";
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    if (!start("dummy")) return "no sound: " + std::string(SDL_GetError());
  }
  SDL_PauseAudioDevice(device_, 0);
  return note;
}

// Closing the device first ends the callback before voices_ and clips_ are destroyed.
Synth::~Synth() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Map entries stay put when others are added, so voices can hold pointers to them. Looping is part
// of the key because the same name renders differently.
const std::vector<float>& Synth::Clip(const std::string& name, bool loop) {
  auto key = std::make_pair(name, loop);
  auto it = clips_.find(key);
  if (it == clips_.end()) it = clips_.emplace(key, Render(name, loop)).first;
  return it->second;
}

void Synth::Update(eng::World& world) {
  std::vector<Voice> want;
  world.ForEachActive([&](eng::SceneObject& o) {
    for (eng::AudioSource* a : o.GetComponents<eng::AudioSource>())
      if (a->enabled() && a->isPlaying() && !a->clip.empty())
        want.push_back({reinterpret_cast<std::uintptr_t>(a), a->playCount, &Clip(a->clip, a->loop),
                        0, std::clamp(a->volume, 0.0f, 1.0f), a->loop});
  });
  // Queued effects are dropped here, or they would pile up without a device.
  if (!device_) {
    effects_.clear();
    return;
  }
  SDL_LockAudioDevice(device_);
  // A changed playCount finds no match and starts at 0. A one-shot that has run out keeps its end
  // position, so it stays silent instead of restarting.
  for (Voice& v : want)
    for (const Voice& old : voices_)
      if (old.source == v.source && old.playCount == v.playCount && old.samples == v.samples)
        v.at = old.at;  // still the same play: carry on where it was
  // The player's own sounds play out once; their identities are odd, so no source has them.
  for (const Voice& old : voices_)
    if ((old.source & 1u) && old.at < old.samples->size()) want.push_back(old);
  // Identities run 3, 5, 7 and so on; the low bit marks them as effects for the loop above.
  for (const std::string& clip : effects_)
    want.push_back({(++effectCount_ << 1) | 1u, 0, &Clip(clip, false), 0, 0.35f, false});
  effects_.clear();
  voices_ = std::move(want);
  SDL_UnlockAudioDevice(device_);
}

void Synth::Mix(void* self, Uint8* stream, int bytes) {
  auto& synth = *static_cast<Synth*>(self);
  float* out = reinterpret_cast<float*>(stream);
  const std::size_t n = static_cast<std::size_t>(bytes) / sizeof(float);
  std::fill(out, out + n, 0.0f);
  for (Voice& v : synth.voices_) {
    const std::vector<float>& s = *v.samples;
    // An empty clip has no sample to wrap round to, so it has to be skipped before the loop.
    if (s.empty()) continue;
    for (std::size_t i = 0; i < n; ++i) {
      if (v.at >= s.size()) {
        if (!v.loop) break;
        v.at = 0;
      }
      out[i] += s[v.at++] * v.volume;
    }
  }
  // Clamped after the sum, since several voices together can pass 1.
  for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace window
