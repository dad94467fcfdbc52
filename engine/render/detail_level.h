// Level of detail: primitives that cover few pixels are drawn with their
// low-detail twins, as the software rasteriser pays for every small triangle.
#pragma once

#include "engine/render/render_backend.h"

namespace rf {

// Draws narrower than this on screen get the low-detail twin and look their
// shadow up per vertex, not per pixel (pixels).
constexpr float kLowDetailBelowPixels = 96;

// Metres from the draw's origin that hold all of its mesh.
float BoundingRadius(const MeshDraw& d);
// How many pixels across the draw's bounding sphere is in the view; a sphere the
// camera is in or near counts as the whole screen height.
float ScreenDiameter(const MeshDraw& d, const CameraView& v, int screenHeight);
// Gives draws narrower than kLowDetailBelowPixels their low-detail twins and a
// shadow per vertex.
void UseLowDetailWhenSmall(CameraView& v, int screenHeight);

}  // namespace rf
