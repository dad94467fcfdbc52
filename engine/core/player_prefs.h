// The preference store of the current engine, as game code reads and writes it.
#pragma once

#include "engine/core/engine.h"

namespace rf::PlayerPrefs {

// The fallback d is returned for a missing key and also for one stored as another type.
inline int32_t GetInt(const std::string& k, int32_t d = 0) { return engine().prefs().GetInt(k, d); }
inline float GetFloat(const std::string& k, float d = 0) { return engine().prefs().GetFloat(k, d); }
inline std::string GetString(const std::string& k, const std::string& d = "") {
  return engine().prefs().GetString(k, d);
}
// Changes the value in memory; the file follows at the next flush, so frequent writes do not each
// cost a save.
inline void SetInt(const std::string& k, int32_t v) { engine().prefs().SetInt(k, v); }
inline void SetFloat(const std::string& k, float v) { engine().prefs().SetFloat(k, v); }
inline void SetString(const std::string& k, const std::string& v) {
  engine().prefs().SetString(k, v);
}
inline bool HasKey(const std::string& k) { return engine().prefs().HasKey(k); }
// Deleting a key that does not exist does nothing.
inline void DeleteKey(const std::string& k) { engine().prefs().DeleteKey(k); }

}  // namespace rf::PlayerPrefs
