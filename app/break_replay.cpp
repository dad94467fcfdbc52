/*
 * Turns a win into an instant replay by playing the session's recorded input again in a child
 * process. AfterFrame spots the win and Start, on the same thread, saves the input to a temporary
 * folder, then hands over to a worker thread. The worker spawns the child, waits for it, judges
 * its result and leaves an outcome under the mutex. TakeFinished collects that outcome and logs
 * it. Stop kills the child and joins the worker, which both a new start and the destructor rely
 * on.
 */
#include "app/break_replay.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/flow/game_manager.h"
#include "game/hud/settings.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace rf::app {

namespace fs = std::filesystem;

// Follows Linux's link to the running binary; gives an empty string when the link cannot be read.
std::string ThisExecutable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

bool InstantReplayOn(Engine& engine) { return engine.prefs().GetInt(kInstantReplayKey, 1) != 0; }

BreakReplay::BreakReplay(Engine& engine, const SessionRecorder& recorder, ReplayLaunch launch,
                         Note note)
    : engine_(engine), recorder_(recorder), launch_(std::move(launch)), note_(std::move(note)) {}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined first.
BreakReplay::~BreakReplay() { Stop(); }

// The win's frame: the game manager's flag stays up into the next level, so
// the sign is its call to move on, which the win schedules at once.
void BreakReplay::AfterFrame() {
  GameManager* gm = GameManager::Instance();
  bool won = gm && gm->isWin && engine_.IsInvoking(*gm, "nextLevel");
  int scene = engine_.GetActiveScene().id.handle;
  // Starts on the rising edge only: wasWon_ blocks the following frames of the same win, and
  // lastWonScene_ blocks a second win in a scene already replayed. wasWon_ is updated even with
  // the setting off, so switching it on halfway through a win starts nothing.
  if (won && !wasWon_ && scene != lastWonScene_ && InstantReplayOn(engine_)) {
    lastWonScene_ = scene;
    Start();
  }
  wasWon_ = won;
}

std::optional<ReplayOutcome> BreakReplay::TakeFinished() {
  std::optional<ReplayOutcome> out;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    out = std::move(finished_);
    // A moved-from optional still holds a value, so without the reset the next call would return
    // an emptied outcome.
    finished_.reset();
  }
  // Runs after the lock is released, so the worker never waits on logging.
  if (out) Report(*out);
  return out;
}

void BreakReplay::Wait() {
  if (worker_.joinable()) worker_.join();
}

void BreakReplay::Stop() {
  // Zero means no child is being waited for; kill with pid 0 would signal this whole process
  // group.
  if (pid_t pid = child_.load(); pid > 0) kill(pid, SIGKILL);
  Wait();
}

// The input so far goes to a fresh folder; the re-run gets its own data folder there.
void BreakReplay::Start() {
  Stop();  // a re-run of an earlier win that is still going is not wanted any more
  auto began = std::chrono::steady_clock::now();
  ReplayOutcome outcome;
  outcome.scene = engine_.GetActiveScene().name;
  outcome.sceneHandle = engine_.GetActiveScene().id.handle;
  // Taken at the win's frame, as the reference that Finish compares with the re-run's last pose
  // hash.
  outcome.live = HashPoses(engine_);
  std::string pattern = (fs::temp_directory_path() / "ragfling-replay-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder path from here on.
  if (!mkdtemp(pattern.data())) {
    note_(LogLevel::Warning, "instant replay: cannot make a folder for the re-run");
    return;
  }
  std::string input = pattern + "/input.json";
  if (Status s = recorder_.Save(input); !s) {
    note_(LogLevel::Warning, "instant replay: " + s.error());
    fs::remove_all(pattern);
    return;
  }
  std::error_code ec;
  outcome.cost.inputBytes = static_cast<size_t>(fs::file_size(input, ec));
  outcome.cost.handOverSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Set before the thread exists, so it cannot overwrite the false that Run stores at its end.
  running_ = true;
  worker_ = std::thread([this, dir = std::move(pattern), outcome = std::move(outcome)]() mutable {
    Run(std::move(dir), std::move(outcome));
  });
}

namespace {

// The re-run's command line and environment.
struct ChildCommand {
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string output;

  // The pointers lead into the strings themselves, so texts must stay alive and unchanged while
  // they are used. The closing null is how the spawn call finds the end of the list.
  static std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
  }
};

ChildCommand ReRunCommand(const ReplayLaunch& launch, const std::string& dir) {
  ChildCommand c;
  c.args = {launch.executable, "--scenario",      dir + "/input.json",
            "--content",       launch.contentDir, "--data-dir",
            dir + "/data",     "--replay-poses",  dir + "/poses.json"};
  for (char** e = environ; *e; ++e) {
    std::string var = *e;
    // Inherited values are dropped so that each variable appears once, with the value added below.
    if (var.rfind("SDL_AUDIODRIVER=", 0) == 0 || var.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
    c.env.push_back(var);
  }
  c.env.push_back("SDL_AUDIODRIVER=dummy");  // a re-run makes no sound
  c.env.push_back("SDL_VIDEODRIVER=dummy");
  c.output = dir + "/output.txt";
  return c;
}

// The last line the re-run printed, for the note when it fails.
std::string LastOutputLine(const std::string& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

}  // namespace

void BreakReplay::Run(std::string dir, ReplayOutcome outcome) {
  ChildCommand cmd = ReRunCommand(launch_, dir);
  std::vector<char*> argv = ChildCommand::Pointers(cmd.args);
  std::vector<char*> envp = ChildCommand::Pointers(cmd.env);
  auto started = std::chrono::steady_clock::now();
  // Spawned, not forked: nothing of this process is copied on the way.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, cmd.output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open of stdout, so that errors land in the same output file.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  int status = -1;
  if (spawned == 0) {
    child_ = pid;
    setpriority(PRIO_PROCESS, pid, 10);  // the live game's frames come first
    // A signal can interrupt the wait; it is then repeated until the child has been reaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = 0;
  }
  outcome.cost.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Finish reads the clip and the output from the folder, so the folder is removed only
  // afterwards.
  outcome = Finish(dir, std::move(outcome), spawned == 0 ? status : -1);
  std::error_code ec;
  fs::remove_all(dir, ec);
  std::lock_guard<std::mutex> lock(mutex_);
  finished_ = std::move(outcome);
  running_ = false;
}

ReplayOutcome BreakReplay::Finish(const std::string& dir, ReplayOutcome outcome, int status) {
  // Here -1 is Run's own mark for a spawn that failed, so it is tested before the wait macros
  // decode the status.
  if (status == -1) {
    outcome.error = "cannot start " + launch_.executable;
  } else if (WIFSIGNALED(status)) {
    outcome.error = fmt::format("the re-run was stopped (signal {})", WTERMSIG(status));
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    outcome.error = fmt::format("the re-run failed (exit {}): {}", WEXITSTATUS(status),
                                LastOutputLine(dir + "/output.txt"));
  } else if (auto clip = LoadClip(dir + "/poses.json"); !clip) {
    outcome.error = clip.error();
  } else {
    outcome.clip = std::move(*clip);
    outcome.cost.clipBytes = outcome.clip.bytes();
    outcome.cost.peakKilobytes = outcome.clip.peakKilobytes;
    // A clip counts only if the re-run ended in the same poses as the live game; a different hash
    // means it shows another course of events.
    if (outcome.clip.frames.empty())
      outcome.error = "the re-run gave no frames";
    else if (outcome.clip.lastHash.hash != outcome.live.hash)
      outcome.error = "the re-run ended elsewhere (" + FormatPoseHash(outcome.clip.lastHash) +
                      ", live " + FormatPoseHash(outcome.live) + ")";
  }
  return outcome;
}

// On the main thread, as the outcome is taken.
void BreakReplay::Report(const ReplayOutcome& outcome) {
  if (!outcome.error.empty()) {
    note_(LogLevel::Warning, "instant replay of " + outcome.scene + " not shown: " + outcome.error);
    return;
  }
  // Sizes are divided by powers of 1024: a peak of 51200 kilobytes prints as 50.0 MB, and a
  // hand-over of 0.004 s as 4.0 ms.
  note_(LogLevel::Info,
        fmt::format("instant replay of {}: re-run in {:.2f} s, peak {:.1f} MB; {} frames over "
                    "{:.2f} s, {:.2f} MB held, input {:.1f} kB written in {:.1f} ms",
                    outcome.scene, outcome.cost.seconds, outcome.cost.peakKilobytes / 1024.0,
                    outcome.clip.frames.size(), outcome.clip.duration(),
                    outcome.cost.clipBytes / 1048576.0, outcome.cost.inputBytes / 1024.0,
                    outcome.cost.handOverSeconds * 1000));
}

}  // namespace rf::app
