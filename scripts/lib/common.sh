# Shared by scripts/run and scripts/test: Debian packages and the build.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What building, running and testing needs, as Debian 12 packages.
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libftdi1-dev libxlsxwriter-dev qt6-svg-dev file libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  pybind11-dev python3-dev python3-numpy python3-pandas
)
TEST_PACKAGES=(
  libxml2-dev poppler-utils locales xvfb xauth fonts-dejavu-core
  umockdev libumockdev-dev python3-pytest
)
# The benchmarks' peers, the fuzzers' compiler, the format check, the
# package check and the plots of the Python example.
BENCH_PACKAGES=(
  clang libclang-rt-14-dev clang-format
  libpugixml-dev libtinyxml2-dev
  libqcustomplot-dev libqcustomplot2.1-qt6
  lintian python3-matplotlib
)

missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

# Installs whichever of the named packages are missing; a no-op otherwise.
ensure_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

# Runs one stage and then prints its wall and CPU time, so a slowdown is
# seen when it comes: stage NAME command [arguments...]
stage() {
  local name="$1"
  shift
  local TIMEFORMAT="== $name: %0R s wall, %0U s user + %0S s system CPU"
  time "$@"
}

# Configures one tree: configure_tree DIR [cmake options...]
# Line tables are all the debug information the tests' and the sanitizers'
# stack traces use; full debug information more than doubled a test file's
# compile time.
configure_tree() {
  local dir="$1"
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" >/dev/null
}

# Builds a configured tree: build_configured DIR [targets...]; all without targets.
build_configured() {
  local dir="$1"
  shift
  local targets=()
  local t
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}

# Configures and builds one tree, each a stage: build_tree DIR [cmake options...]
# BUILD_TARGETS (space-separated) limits the build to those targets.
build_tree() {
  local dir="$1"
  shift
  local name="${dir##*/}"
  stage "configure $name" configure_tree "$dir" "$@"
  # shellcheck disable=SC2086
  stage "build $name" build_configured "$dir" ${BUILD_TARGETS:-}
}

# Packs a built tree (configured with -DCMAKE_INSTALL_PREFIX=/usr) into its
# Debian package, written into the tree; prints the package's path.
package_tree() {
  local dir="$1"
  (cd "$dir" && cpack -G DEB >/dev/null)
  ls "$dir"/quorvalenta_*.deb
}

# Generates the locale with a decimal comma that the number-format tests use;
# without root or sudo those tests are skipped, and this says so.
ensure_comma_locale() {
  locale -a 2>/dev/null | grep -qi '^sk_SK\.utf-\?8$' && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
      echo "No sk_SK.UTF-8 locale and no sudo: the decimal-comma tests will be skipped"
      return 0
    fi
    sudo="sudo -n"
  fi
  $sudo sed -i 's/^# *\(sk_SK.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^sk_SK.UTF-8 UTF-8' /etc/locale.gen || echo 'sk_SK.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
}

has_display() {
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
}
