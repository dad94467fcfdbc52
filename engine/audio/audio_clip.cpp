/*
 * Holds a clip's samples and puts off making them until asked. A synthesis waits in pending_, then
 * runs either in samples() on the caller or in samplesSoon() on a worker whose result Settle
 * collects.
 */
#include "engine/audio/audio_clip.h"

namespace rf {

AudioClip::~AudioClip() {
  // Destroying a joinable thread ends the program, so this waits for the synthesis.
  if (worker_.joinable()) worker_.join();
}

void AudioClip::Settle() const {
  if (!coming_.valid()) return;
  samples_ = coming_.get();
  coming_ = {};
  // Joining lets worker_ be assigned again later.
  worker_.join();
}

const AudioClip::Samples& AudioClip::samples() const {
  Settle();
  if (pending_) {
    samples_ = std::make_shared<const std::vector<float>>(pending_());
    pending_ = nullptr;
  }
  return samples_;
}

std::shared_future<AudioClip::Samples> AudioClip::samplesSoon() const {
  if (pending_) {
    // The task owns the synthesis and does not touch the clip's members.
    std::packaged_task<Samples()> task([make = std::move(pending_)] {
      return std::make_shared<const std::vector<float>>(make());
    });
    pending_ = nullptr;
    coming_ = task.get_future().share();
    worker_ = std::thread(std::move(task));
  }
  if (coming_.valid()) return coming_;
  std::promise<Samples> made;
  made.set_value(samples_);
  return made.get_future().share();
}

void AudioClip::setSamples(Samples samples) {
  Settle();
  count_ = samples ? static_cast<int>(samples->size()) : 0;
  // Null becomes an empty buffer, so samples_ is never null.
  samples_ = samples ? std::move(samples) : std::make_shared<std::vector<float>>();
  pending_ = nullptr;
}

void AudioClip::setSynthesis(int count, Synthesis make) {
  Settle();
  count_ = count;
  samples_ = std::make_shared<std::vector<float>>();
  pending_ = std::move(make);
}

}  // namespace rf
