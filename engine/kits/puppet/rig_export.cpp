// Writes the two ragdoll prefabs from the rig tables:
//   rig_export DIR   ->  DIR/ragdoll_old.json, DIR/ragdoll_new.json
#include <cstdio>
#include <fstream>

#include "engine/kits/puppet/rig_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rig_export PREFAB_DIR\n");
    return 2;
  }
  rf::Engine engine;
  for (rf::RigStyle style : {rf::RigStyle::Old, rf::RigStyle::New}) {
    std::string path = std::string(argv[1]) + "/" + rf::PrefabNameOf(style) + ".json";
    std::ofstream out(path);
    out << rf::RagdollPrefabJson(engine, style).dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "rig_export: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("wrote %s\n", path.c_str());
  }
  return 0;
}
