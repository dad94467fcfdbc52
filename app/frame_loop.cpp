/*
 * Drives the engine frame by frame in two ways. The headless loop gives each frame the same length
 * and never waits; the windowed loop sleeps to hold the frame rate and passes on the time
 * measured. Both test for a quit before a frame and call afterFrame once the engine has run it.
 */
#include "app/frame_loop.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace rf::app {

uint64_t RunHeadless(Engine& engine, const HeadlessRun& run) {
  uint64_t frames = 0;
  while (frames < run.maxFrames && !engine.quitRequested()) {
    RunFixedFrame(engine, run.fps);
    if (run.afterFrame) run.afterFrame(1.0 / run.fps);
    ++frames;
    // At 60 fps this prints after frames 60, 120 and so on, as 1.0 s and 2.0 s.
    if (run.progress && frames % run.fps == 0) {
      std::printf("%6.1f s  frame %llu  scene %s  objects %zu\n",
                  static_cast<double>(frames) / run.fps,
                  static_cast<unsigned long long>(engine.time().frameCount),
                  engine.GetActiveScene().name.c_str(), engine.objectCount());
      std::fflush(stdout);
    }
  }
  return frames;
}

void RunWindowed(Engine& engine, Display& display, const WindowedRun& run) {
  using Clock = std::chrono::steady_clock;
  const auto frameTime = std::chrono::duration<double>(1.0 / run.fps);
  // The first frame goes to the screen at once, as if one frame had passed.
  auto last = Clock::now() - std::chrono::duration_cast<Clock::duration>(frameTime);
  uint64_t frames = 0;
  double seconds = 0;
  while (!engine.quitRequested()) {
    if (run.maxFrames && frames >= *run.maxFrames) break;
    // Tested between frames, so the last frame may run past the limit.
    if (run.maxSeconds && seconds >= *run.maxSeconds) break;
    display.PumpEvents(engine);
    if (run.beforeFrame && !run.beforeFrame()) break;
    std::this_thread::sleep_until(last + frameTime);  // vsync may already have waited
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.RunFrame(dt);
    // Comes before EndFrame, so a capture asked for here still gets this frame.
    if (run.afterFrame) run.afterFrame(dt);
    display.EndFrame();
    ++frames;
    seconds += dt;
  }
}

}  // namespace rf::app
