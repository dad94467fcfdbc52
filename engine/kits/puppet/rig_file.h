// A ragdoll model's measurements as a content file, content/rigs/NAME.json:
//   {"name": "RagdollOld", "colors": {"skin": [r, g, b], "shirt": ..., "trousers": ...},
//    "hips": {"height": m, "size": [x, y, z], "mass": kg},
//    "thigh": {"spread": m, "length": m, "radius": m, "mass": kg, "joint": {...}}, ...}
// where a joint is {"lowX": deg, "highX": deg, "swingY": deg, "twistZ": deg}.
// Every key is required; an error names the file, the JSON path and what was expected.
#pragma once

#include <string>

#include "engine/core/result.h"
#include "engine/kits/puppet/rig_table.h"

namespace rf {

std::string RigFileOf(const std::string& contentDir, RigStyle style);

Result<RigMeasures> ParseRigMeasures(std::string text, const std::string& fileName);
Result<RigMeasures> LoadRigMeasures(const std::string& file);
// The model's table from its file under contentDir.
Result<RigTable> LoadRig(const std::string& contentDir, RigStyle style);

}  // namespace rf
