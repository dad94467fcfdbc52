# Shared by play.sh and test.sh: install missing Debian packages, configure
# and build. Source it; it expects ROOT to be set to the repository root.

BUILD_DIR="${RF_BUILD_DIR:-$ROOT/build}"
JOBS="$(nproc)"
# ccache hits across checkouts in other folders (CI clones afresh).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# Everything the build, the tests, headless GL and the content scripts need on Debian 12.
PACKAGES=(
  cmake g++ make pkg-config ccache
  libsdl2-dev libimgui-dev libbullet-dev libepoxy-dev nlohmann-json3-dev libcli11-dev
  libspdlog-dev libfmt-dev libstb-dev libsqlite3-dev libbenchmark-dev libgtest-dev
  glslang-tools xvfb libegl1 libgl1-mesa-dri libegl-mesa0
  python3
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# As root, installs what is missing; otherwise prints the one line that would.
ensure_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  else
    echo "Some packages are missing. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# Sources compiled eight to a unit: half the time of a build from nothing.
# RF_UNITY=OFF for file-by-file builds while editing. Line tables only (-g1):
# backtraces still name file and line, and the tree is a third of the disk
# and a quarter less compile time than with full debug information.
configure() {
  local flags="-O2 -g1 -DNDEBUG"
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
    -DCMAKE_UNITY_BUILD="${RF_UNITY:-ON}" "$@"
}

build() {
  cmake --build "$BUILD_DIR" -j"$JOBS" "$@"
}
