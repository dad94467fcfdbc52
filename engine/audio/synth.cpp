// Sound recipes: a duration and a list of layers, each a waveform with a pitch
// sweep, an envelope, filters and optional random repeats, and an optional
// drive (soft saturation) over the mix. See content/sounds/.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/reflect/codecs.h"

namespace rf {

namespace {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Range {
  float start = 0, end = 0;
  // The sweep is even in octaves when both ends are above 0: 880 to 220 gives 440 at f = 0.5. With
  // an end at 0 or below the ratio has no usable power, so it falls back to a straight line.
  float At(float f) const {  // exponential sweep for pitches, 0 <= f <= 1
    if (start == end) return start;
    if (start <= 0 || end <= 0) return start + (end - start) * f;
    return start * std::pow(end / start, f);
  }
};

struct Layer {
  Wave wave = Wave::Sine;
  Range frequency{440, 440};  // Hz
  float gain = 1;
  float start = 0;    // seconds
  float length = -1;  // seconds; -1: to the end of the clip
  float attack = 0.002f, decay = 0, sustain = 1, release = 0.01f;  // seconds, level
  Range lowpass{0, 0}, highpass{0, 0};                             // Hz; 0: off
  float vibratoRate = 0, vibratoDepth = 0;                         // Hz, fraction of the pitch
  int repeatCount = 1;
  float repeatSpread = 0, pitchJitter = 0, gainJitter = 0;
  uint32_t seed = 1;
};

// A xorshift generator, so the same seed repeats the same sound. A state of 0 would stay 0 for
// good, which is why the seeds are multiplied and offset before they get here.
struct Rng {
  uint32_t s;
  float Next() {  // 0..1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The top 24 bits fit a float exactly, so the result can reach 0 but not 1.
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

// A Status is true on success; a failure gets the field's name in front, so the message says which
// key is wrong.
Status ReadFloat(const Json& j, float& out, const char* what) {
  Status s = Codec<float>::Load(j, out, nullptr);
  return s ? s : Error{std::string(what) + ": " + s.error()};
}

// A plain number fills both ends. Render and the loop snapping in Synthesise take equal ends to
// mean "no sweep".
Status ReadRange(const Json& j, Range& out, const char* what) {
  if (j.is_number()) return out = {j.get<float>(), j.get<float>()}, Status{};
  float v[2];
  Status s = codec::ReadFloats(j, v, 2, 2, "a number or [start, end]");
  if (!s) return Error{std::string(what) + ": " + s.error()};
  out = {v[0], v[1]};
  return {};
}

Status ReadWave(const Json& j, Wave& out) {
  static const std::pair<const char*, Wave> names[] = {{"sine", Wave::Sine},
                                                       {"square", Wave::Square},
                                                       {"saw", Wave::Saw},
                                                       {"triangle", Wave::Triangle},
                                                       {"noise", Wave::Noise}};
  if (j.is_string())
    for (auto& [n, w] : names)
      if (j.get<std::string>() == n) return out = w, Status{};
  return Error{"wave: expected sine, square, saw, triangle or noise"};
}

Result<Layer> ReadLayer(const Json& j, size_t index) {
  if (!j.is_object()) return Error{"expected an object, got " + codec::KindOf(j)};
  Layer l;
  // The default seed follows the layer's position, so two noise layers with the same settings
  // still differ. Reordering layers therefore changes their noise and jitter unless "repeat" gives
  // a seed.
  l.seed = static_cast<uint32_t>(index + 1) * 2654435761u;
  for (auto& [key, v] : j.items()) {
    Status s;
    if (key == "wave")
      s = ReadWave(v, l.wave);
    else if (key == "frequency")
      s = ReadRange(v, l.frequency, "frequency");
    else if (key == "gain")
      s = ReadFloat(v, l.gain, "gain");
    else if (key == "start")
      s = ReadFloat(v, l.start, "start");
    else if (key == "length")
      s = ReadFloat(v, l.length, "length");
    else if (key == "attack")
      s = ReadFloat(v, l.attack, "attack");
    else if (key == "decay")
      s = ReadFloat(v, l.decay, "decay");
    else if (key == "sustain")
      s = ReadFloat(v, l.sustain, "sustain");
    else if (key == "release")
      s = ReadFloat(v, l.release, "release");
    else if (key == "lowpass")
      s = ReadRange(v, l.lowpass, "lowpass");
    else if (key == "highpass")
      s = ReadRange(v, l.highpass, "highpass");
    else if (key == "vibrato") {
      if (!v.is_object()) s = Error{"vibrato: expected {\"rate\": Hz, \"depth\": fraction}"};
      if (s && v.contains("rate")) s = ReadFloat(v["rate"], l.vibratoRate, "vibrato.rate");
      if (s && v.contains("depth")) s = ReadFloat(v["depth"], l.vibratoDepth, "vibrato.depth");
    } else if (key == "repeat") {
      // Each read below runs only while s is still good, so the first error is the one reported.
      if (!v.is_object()) s = Error{"repeat: expected {\"count\", \"spread\", ...}"};
      float count = 1;
      if (s && v.contains("count")) s = ReadFloat(v["count"], count, "repeat.count");
      if (s && v.contains("spread")) s = ReadFloat(v["spread"], l.repeatSpread, "repeat.spread");
      if (s && v.contains("pitchJitter"))
        s = ReadFloat(v["pitchJitter"], l.pitchJitter, "repeat.pitchJitter");
      if (s && v.contains("gainJitter"))
        s = ReadFloat(v["gainJitter"], l.gainJitter, "repeat.gainJitter");
      if (s && v.contains("seed")) {
        float seed = 1;
        s = ReadFloat(v["seed"], seed, "repeat.seed");
        // The + 1 turns seed 0 into state 1, since the generator cannot leave 0. The product wraps
        // as unsigned arithmetic.
        l.seed = static_cast<uint32_t>(seed) * 2654435761u + 1;
      }
      // The fraction is dropped before the clamp: 3.9 gives 3 copies, 0 gives 1 and 1000 gives
      // 256.
      l.repeatCount = std::clamp(static_cast<int>(count), 1, 256);
    } else {
      s = Error{key + ": unknown key"};
    }
    if (!s) return Error{s.error()};
  }
  return l;
}

// `tail` is exp(-3 * (t - attack) / decay), kept by the caller sample by sample.
float Envelope(const Layer& l, float t, float len, float tail) {
  if (t < 0 || t >= len) return 0;
  float level = 1;
  // An attack of 0 never enters this branch, so there is no division by zero.
  if (t < l.attack) {
    level = t / l.attack;
  } else if (l.decay > 0) {
    // The level falls from 1 towards sustain. After `decay` seconds tail is exp(-3), about 0.05,
    // so a sustain of 0.5 has come down to about 0.525.
    level = l.sustain + (1 - l.sustain) * tail;
  } else {
    level = l.sustain;
  }
  // The release is counted back from the layer's end, so it lies inside the length rather than
  // after it, and it scales whatever level the attack or decay has reached. With len 1 and release
  // 0.2, t = 0.9 halves the level.
  float toEnd = len - t;
  if (l.release > 0 && toEnd < l.release) level *= toEnd / l.release;
  return level;
}

float Osc(Wave w, float phase, Rng& rng) {
  // Only the fraction of the phase counts, so the caller can let it grow. Noise ignores it and
  // draws one random number a sample, which makes a noise layer's frequency irrelevant.
  float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * Mathf::PI * p);
    case Wave::Square:
      return p < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw:
      return 2 * p - 1;
    case Wave::Triangle:
      return 1 - 4 * std::fabs(p - 0.5f);
    case Wave::Noise:
      return rng.Next() * 2 - 1;
  }
  return 0;
}

// One copy of a layer added into `out` from `startSample`.
void Render(const Layer& l, float pitch, float gain, size_t startSample, std::vector<float>& out,
            Rng& rng) {
  const float rate = static_cast<float>(AudioClip::kFrequency);
  size_t total = out.size();
  // The min keeps the unsigned subtraction from wrapping when a copy starts past the end of the
  // clip; the length is then 0 and nothing is added.
  size_t len =
      l.length > 0 ? static_cast<size_t>(l.length * rate) : total - std::min(total, startSample);
  float lenSeconds = len / rate;
  // Phase is summed sample by sample instead of computed as hz * t, because hz changes under
  // sweeps and vibrato and the wave would jump. It is a double so that small steps are not lost
  // over a long clip.
  double phase = 0;
  float low = 0, highIn = 0, highOut = 0;
  // Filter coefficients cost an exp each: only sweeping filters recompute them.
  const bool lowSweeps = l.lowpass.start != l.lowpass.end;
  const bool highSweeps = l.highpass.start != l.highpass.end;
  float lowA = 0, highA = 0;
  // The decay's exponential, one multiplication a sample.
  const float tailStep = l.decay > 0 ? std::exp(-3 / (l.decay * rate)) : 1.0f;
  float tail = 1;
  for (size_t i = 0; i < len && startSample + i < total; ++i) {
    float t = i / rate;
    // Sweeps span the layer's own length, so a layer cut off by the end of the clip does not reach
    // its end values.
    float f = lenSeconds > 0 ? t / lenSeconds : 0;
    float hz = l.frequency.At(f) * pitch;
    if (l.vibratoRate > 0) hz *= 1 + l.vibratoDepth * std::sin(2 * Mathf::PI * l.vibratoRate * t);
    phase += hz / rate;
    float s = Osc(l.wave, static_cast<float>(phase), rng);
    // The start value alone switches a filter on. The low-pass runs first and the high-pass takes
    // its output; both begin from silence in every copy.
    if (l.lowpass.start > 0) {  // one-pole low-pass
      if (i == 0 || lowSweeps) lowA = 1 - std::exp(-2 * Mathf::PI * l.lowpass.At(f) / rate);
      low += lowA * (s - low);
      s = low;
    }
    if (l.highpass.start > 0) {  // one-pole high-pass
      if (i == 0 || highSweeps) highA = std::exp(-2 * Mathf::PI * l.highpass.At(f) / rate);
      highOut = highA * (highOut + s - highIn);
      highIn = s;
      s = highOut;
    }
    out[startSample + i] += s * gain * Envelope(l, t, lenSeconds, tail);
    // The tail starts to shrink only once the attack is over, and after this sample has used it,
    // so the decay begins at full level as Envelope expects.
    if (t >= l.attack) tail *= tailStep;
  }
}

// Soft saturation: the quiet body of a sound rises towards its peak, so it
// sounds louder and fuller without a higher peak.
void Saturate(std::vector<float>& out, float drive) {
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  const float norm = 1 / std::tanh(drive);
  for (float& s : out) s = std::tanh(drive * s / peak) * norm;
}

// A recipe read and checked: everything but the samples themselves.
struct Recipe {
  float duration = 0, gain = 1, drive = 0;
  bool loop = false;
  std::vector<Layer> layers;
  // The loader announces this count before any samples exist and Synthesise sizes its buffer with
  // it, so both must keep using this one function.
  size_t sampleCount() const {
    return static_cast<size_t>(duration * static_cast<float>(AudioClip::kFrequency));
  }
};

Result<Recipe> ReadRecipe(const Json& j) {
  if (!j.is_object()) return Error{"expected an object, got " + codec::KindOf(j)};
  Recipe r;
  for (auto& [key, v] : j.items()) {
    Status s;
    if (key == "duration")
      s = ReadFloat(v, r.duration, "duration");
    else if (key == "gain")
      s = ReadFloat(v, r.gain, "gain");
    else if (key == "drive")
      s = ReadFloat(v, r.drive, "drive");
    else if (key == "loop")
      s = Codec<bool>::Load(v, r.loop, nullptr);
    else if (key == "layers") {
      if (!v.is_array() || v.empty()) s = Error{"layers: expected a list of at least one layer"};
      // Stops at the first bad layer and puts its index into the message, as in "layers[1].gain:
      // ...".
      for (size_t i = 0; s && i < v.size(); ++i) {
        auto l = ReadLayer(v[i], i);
        if (!l)
          s = Error{"layers[" + std::to_string(i) + "]." + l.error()};
        else
          r.layers.push_back(*l);
      }
    } else {
      s = Error{key + ": unknown key (duration, gain, drive, loop, layers)"};
    }
    if (!s) return Error{s.error()};
  }
  // A missing duration is still 0 here and is refused. Written as a negated range, the test
  // refuses NaN too.
  if (!(r.duration > 0 && r.duration <= 30)) return Error{"duration: expected 0 < seconds <= 30"};
  if (r.layers.empty()) return Error{"layers: missing"};
  if (!(r.drive >= 0 && r.drive <= 20)) return Error{"drive: expected 0 <= drive <= 20"};
  return r;
}

// Takes its own copy because looping clips have their layer frequencies changed below; the
// caller's recipe stays as it was read and can be rendered again.
std::vector<float> Synthesise(Recipe r) {
  const float rate = static_cast<float>(AudioClip::kFrequency);
  const float duration = r.duration, gain = r.gain, drive = r.drive;
  const bool loop = r.loop;
  std::vector<float> out(r.sampleCount(), 0.0f);
  for (Layer& l : r.layers) {
    if (loop) {  // whole cycles in the clip, so the loop has no seam
      // Rounds to a whole number of cycles, at least one. For a 0.5 s clip, 441.5 Hz is 220.75
      // cycles, which becomes 221 cycles or 442 Hz.
      auto snap = [&](float hz) { return std::max(1.0f, std::round(hz * duration)) / duration; };
      if (l.frequency.start == l.frequency.end)
        l.frequency.start = l.frequency.end = snap(l.frequency.start);
      if (l.vibratoRate > 0) l.vibratoRate = snap(l.vibratoRate);
    }
    // One generator serves all copies of a layer, including their noise, so each copy differs from
    // the last while the clip as a whole repeats exactly.
    Rng rng{l.seed};
    for (int r = 0; r < l.repeatCount; ++r) {
      // The first copy sits exactly at `start`; the others land at random within `repeatSpread`
      // seconds after it. Here r is the copy's index and hides the recipe.
      float at = l.start + (r == 0 ? 0 : rng.Next() * l.repeatSpread);
      float pitch = 1 + (rng.Next() * 2 - 1) * l.pitchJitter;
      // Gain jitter only makes copies quieter: 0.3 gives between 70% and 100% of the layer's gain.
      float g = l.gain * (1 - rng.Next() * l.gainJitter);
      Render(l, pitch, g, static_cast<size_t>(at * rate), out, rng);
    }
  }
  if (drive > 0) Saturate(out, drive);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  // Only a mix that is too loud is scaled, and only down: a peak of 1.96 is halved, while a quiet
  // mix keeps its level. The recipe's gain comes after this, so it still counts for a saturated
  // mix, whose peak is 1.
  float scale = gain * (peak > 0.98f ? 0.98f / peak : 1.0f);
  for (float& s : out) s *= scale;
  return out;
}

}  // namespace

// Unlike the loader below, this hands a bad recipe's error to the caller and makes no beep.
Result<std::vector<float>> SynthesiseRecipe(const Json& j) {
  auto recipe = ReadRecipe(j);
  if (!recipe) return Error{recipe.error()};
  return Synthesise(std::move(*recipe));
}

void RegisterSoundLoader(Engine& engine) {
  engine.RegisterAssetLoader(
      "sounds", [&engine](const std::string& path) -> Result<std::unique_ptr<Asset>> {
        auto clip = std::make_unique<AudioClip>();
        // Drops the folder: "sounds/ui/click" is named "ui/click".
        clip->name = path.substr(path.find('/') + 1);
        std::string file = engine.contentDir + "/" + path + ".json";
        std::ifstream in(file);
        // This error stands if the file does not open; otherwise the parse result replaces it.
        Result<Recipe> recipe = Error{"cannot be read"};
        if (in) {
          Json j = Json::parse(in, nullptr, false);
          recipe = j.is_discarded() ? Result<Recipe>(Error{"not valid JSON"}) : ReadRecipe(j);
        }
        // A bad recipe does not fail the load: the clip gets the beep and is marked as a
        // placeholder, so whoever asked for it still has something to play.
        if (!recipe) {
          engine.Log(LogLevel::Warning,
                     "sound recipe " + file + ": " + recipe.error() + "; a beep stands in for it");
          Json beep = {{"duration", 0.15},
                       {"layers", {{{"wave", "square"}, {"frequency", 880}, {"gain", 0.3}}}}};
          recipe = ReadRecipe(beep);
          clip->placeholder = true;
        }
        // The count has to be read before the next line moves the recipe into the closure. The
        // closure owns that recipe, so synthesis can run later, and on another thread, without
        // touching anything local to the loader.
        int count = static_cast<int>(recipe->sampleCount());
        clip->setSynthesis(count, [r = std::move(*recipe)] { return Synthesise(r); });
        return std::unique_ptr<Asset>(std::move(clip));
      });
}

}  // namespace rf
