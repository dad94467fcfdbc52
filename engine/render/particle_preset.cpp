/*
 * Turns a JSON object into ParticleSettings, either from text handed in directly or from a content
 * file requested as an asset. Both routes end in ReadPreset, which starts from default settings,
 * passes each key to LoadField and collects the errors of all fields before it fails. The known
 * names and the loading code both expand from RF_PARTICLE_FIELDS, so a field added to that list is
 * accepted here too, provided its type has a Codec.
 */
#include "engine/render/particle_preset.h"

#include <deque>
#include <filesystem>
#include <vector>

#include "engine/io/diagnostics.h"
#include "engine/io/json_file.h"
#include "engine/io/suggest.h"

namespace rf {

namespace {

const std::vector<std::string_view>& FieldNames() {
#define RF_PARTICLE_FIELD_NAME(f) #f,
  static const std::vector<std::string_view> names{RF_PARTICLE_FIELDS(RF_PARTICLE_FIELD_NAME)};
#undef RF_PARTICLE_FIELD_NAME
  return names;
}

// Codec messages start with the steps inside the value ("[0]: .count: ..."); those
// become steps of the JSON pointer, which keep views into `message`: it must
// outlive `d`.
void ValueError(io::Diagnostics& d, io::Where at, const std::string& message) {
  // With "[2]: .count: bad" the first turn adds index 2 and moves pos to 5, the second adds key
  // "count" and moves pos to 13, and "bad" is left as the error text. A step that does not parse
  // ends the loop and stays in the text.
  size_t pos = 0;
  for (;;) {
    if (message.compare(pos, 1, "[") == 0) {
      size_t close = message.find("]: ", pos);
      if (close == std::string::npos || close == pos + 1) break;
      std::string digits = message.substr(pos + 1, close - pos - 1);
      // At most nine digits, so that std::stoul cannot overflow.
      if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) break;
      at = d.Index(at, std::stoul(digits));
      pos = close + 3;
    } else if (message.compare(pos, 1, ".") == 0) {
      size_t colon = message.find(": ", pos);
      if (colon == std::string::npos || colon == pos + 1) break;
      at = d.Key(at, std::string_view(message).substr(pos + 1, colon - pos - 1));
      pos = colon + 2;
    } else {
      break;
    }
  }
  d.Error(at, message.substr(pos));
}

// " (did you mean 'sparks'?)" from the presets in the folder, or nothing.
std::string NearestPreset(const std::string& folder, const std::string& name) {
  std::vector<std::string> names;
  std::error_code failed;
  // With the error_code overload a missing folder yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  return io::DidYouMean(name, std::vector<std::string_view>(names.begin(), names.end()));
}

// The macro expands to one comparison per field, and a match returns at once. An unknown key also
// returns success, so the caller must test `known` before the status.
Status LoadField(std::string_view key, const Json& value, ParticleSettings& s, bool& known) {
  known = true;
#define RF_LOAD_PARTICLE_FIELD(f) \
  if (key == #f) return Codec<decltype(s.f)>::Load(value, s.f, nullptr);
  RF_PARTICLE_FIELDS(RF_LOAD_PARTICLE_FIELD)
#undef RF_LOAD_PARTICLE_FIELD
  known = false;
  return {};
}

Result<ParticleSettings> ReadPreset(io::JsonView doc, const std::string& fileName) {
  if (!doc.isMap())
    return Error{fileName + ": expected an object of ParticleSystem fields, got " + doc.Describe()};
  // A deque keeps its elements in place as it grows; a vector could move the strings and break the
  // views held by the diagnostics.
  std::deque<std::string> messages;  // before d, which points into them
  io::Diagnostics d;
  io::Where file = d.File(fileName);
  ParticleSettings s;
  for (size_t i = 0; i < doc.size(); ++i) {
    std::string_view key = doc.keyAt(i);
    bool known = false;
    Status loaded = LoadField(key, doc[i].ToJson(), s, known);
    if (!known)
      d.Error(d.Key(file, key), "ParticleSystem has no field '" + std::string(key) + "'" +
                                    io::DidYouMean(key, FieldNames()));
    else if (!loaded)
      ValueError(d, d.Key(file, key), messages.emplace_back(loaded.error()));
  }
  // One bad field rejects the whole preset, so partly loaded settings do not get out.
  if (!d.ok()) return Error{d.Summary()};
  return s;
}

}  // namespace

Result<ParticleSettings> ParseParticlePreset(std::string text, const std::string& fileName) {
  auto doc = io::JsonDoc::Parse(std::move(text));
  if (!doc) return Error{fileName + ": " + doc.error()};
  return ReadPreset((*doc)->root(), fileName);
}

void RegisterParticlePresetLoader(Engine& engine) {
  // The loader keeps a reference to the engine, which must outlive it, and reads contentDir at
  // each load rather than at registration.
  engine.RegisterAssetLoader(
      "particles", [&engine](const std::string& path) -> Result<std::unique_ptr<Asset>> {
        std::string file = engine.contentDir + "/" + path + ".json";
        io::LoadedFile loaded = io::LoadJsonFile(file);
        if (!loaded.doc && loaded.missing) {
          // "particles/sparks" gives "sparks"; without a slash, npos + 1 wraps to 0 and the whole
          // path is used.
          std::string name = path.substr(path.find('/') + 1);
          return Error{"no particle preset '" + name + "' (" + file + " does not exist)" +
                       NearestPreset(engine.contentDir + "/particles", name)};
        }
        if (!loaded.doc) return Error{loaded.error};
        auto settings = ReadPreset(loaded.doc->root(), file);
        if (!settings) return Error{settings.error()};
        auto preset = std::make_unique<ParticlePreset>();
        preset->settings = *settings;
        return std::unique_ptr<Asset>(std::move(preset));
      });
}

}  // namespace rf
