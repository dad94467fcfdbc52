// Writes the two ragdoll prefabs from the rig files:
//   rig_export [CONTENT_DIR [OUT_DIR]]
// reads CONTENT_DIR/rigs/old.json and new.json (CONTENT_DIR: ./content) and
// writes OUT_DIR/prefabs/ragdoll_old.json and ragdoll_new.json (OUT_DIR: CONTENT_DIR).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/kits/puppet/rig_builder.h"
#include "engine/kits/puppet/rig_file.h"

int main(int argc, char** argv) {
  if (argc > 3 || (argc > 1 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: rig_export [CONTENT_DIR [OUT_DIR]]\n");
    return 2;
  }
  std::string content = argc > 1 ? argv[1] : "content";
  std::string prefabs = std::string(argc > 2 ? argv[2] : content) + "/prefabs";
  std::error_code made;
  std::filesystem::create_directories(prefabs, made);
  rf::Engine engine;
  for (rf::RigStyle style : {rf::RigStyle::Old, rf::RigStyle::New}) {
    auto table = rf::LoadRig(content, style);
    if (!table) {
      std::fprintf(stderr, "rig_export: %s\n", table.error().c_str());
      return 1;
    }
    std::string path = prefabs + "/" + rf::PrefabNameOf(style) + ".json";
    std::ofstream out(path);
    out << rf::RagdollPrefabJson(engine, *table).dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "rig_export: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("wrote %s\n", path.c_str());
  }
  return 0;
}
