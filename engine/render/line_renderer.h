// A line through two or more points, drawn as a ribbon that faces the camera.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace rf {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions{{0, 0, 0}, {0, 0, 1}};
  float startWidth = 0.1f;  // metres
  float endWidth = 0.1f;    // metres
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;  // false: positions are in this object's local space
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n) { positions.resize(n < 0 ? 0 : n); }
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }
  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }
  // The points in world space.
  std::vector<Vector3> WorldPositions() const;
};

}  // namespace rf
