// The scene-file JSON reader on arbitrary bytes: it must reject or accept
// without a fault, and whatever it accepts must read the same as nlohmann's
// parser reads it (the field codecs see the ToJson copy).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/json_doc.h"

namespace {

using rf::io::JsonView;

// Touches every accessor of every value, as the object builder does.
void Walk(JsonView v, int depth) {
  (void)v.Describe();
  if (!v.isList() && !v.isMap()) return;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v.isMap()) {
      JsonView found = v.find(v.keyAt(i));
      if (!found) {
        std::fprintf(stderr, "key %zu of a map is not found by its own name\n", i);
        std::abort();
      }
    }
    Walk(v[i], depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto doc = rf::io::JsonDoc::Parse(text);
  if (!doc) return 0;
  JsonView root = (*doc)->root();
  Walk(root, 0);
  rf::Json ours = root.ToJson();
  rf::Json theirs = rf::Json::parse(text, nullptr, false);
  if (theirs.is_discarded() || ours != theirs) {
    std::fprintf(stderr,
                 "accepted, but reads differently from nlohmann:\n  ours:   %s\n  theirs: %s\n",
                 ours.dump().c_str(), theirs.is_discarded() ? "(rejected)" : theirs.dump().c_str());
    std::abort();
  }
  return 0;
}
