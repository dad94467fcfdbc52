// Reading content files: whole-file reads and parsed documents whose errors
// start with the file's name.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/io/json_doc.h"

namespace rf::io {

struct LoadedFile {
  std::string path;
  std::shared_ptr<const JsonDoc> doc;  // null when it could not be read or parsed
  std::string error;                   // "PATH: why", when doc is null
  bool missing = false;                // no such file (rather than a broken one)
};

LoadedFile LoadJsonFile(std::string path);

// Parsed prefab files by prefab name, each read at most once.
class PrefabCache {
 public:
  explicit PrefabCache(std::string prefabDir) : dir_(std::move(prefabDir)) {}
  const LoadedFile& Get(const std::string& name);
  std::string PathOf(const std::string& name) const { return dir_ + "/" + name + ".json"; }

 private:
  std::string dir_;
  std::map<std::string, LoadedFile, std::less<>> files_;
};

}  // namespace rf::io
