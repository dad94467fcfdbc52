// Level of detail: primitives that cover few pixels are drawn with their
// low-detail twins, as the software rasteriser pays for every small triangle.
#pragma once

#include "engine/render/render_backend.h"

namespace rf {

// Draws narrower than this on screen get the low-detail twin (pixels).
constexpr float kLowDetailBelowPixels = 96;

// Metres from the draw's origin that hold all of its mesh.
float BoundingRadius(const MeshDraw& d);
// How many pixels across the draw's bounding sphere is in the view; a sphere the
// camera is in or near counts as the whole screen height.
float ScreenDiameter(const MeshDraw& d, const CameraView& v, int screenHeight);
// Swaps the meshes of draws narrower than `pixels` for their low-detail twins.
void UseLowDetailWhenSmall(CameraView& v, int screenHeight, float pixels = kLowDetailBelowPixels);

}  // namespace rf
