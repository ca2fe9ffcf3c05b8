# Shared by the scripts, which run from the project's root.

# Installs those of the named Debian packages that are missing.
need_packages() {
  local package missing=() sudo=()
  for package; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing ${missing[*]}"
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq || echo "Some package lists could not be updated" >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -qq -y --no-install-recommends "${missing[@]}" >/dev/null
}

# Wine with the preloader of its 64-bit loader, which keeps the addresses that Windows programs need
# before anything else can be placed there. Without it the loader's own heap lands on them now and
# then, and the program ends at once with status 1 and no word, as may a process that it starts.
need_wine() { need_packages wine wine64 wine64-preloader; }

# Generates a locale such as ja_JP.UTF-8 unless the system has it. Wine without it would fall back
# to English silently.
need_locale() {
  local locale=$1 sudo=()
  locale -a | grep -qix "${locale/UTF-8/utf8}" && return
  need_packages locales
  echo "Generating the locale $locale"
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" sed -i "s/^# *\($locale .*\)/\1/" /etc/locale.gen
  grep -q "^$locale " /etc/locale.gen ||
    echo "$locale ${locale#*.}" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen >/dev/null
}

# Installs what a preset needs, and configures it.
configure() {
  local preset=$1
  need_packages cmake ninja-build g++ libasio-dev
  case $preset in
    release) need_packages libsqlite3-dev libgtest-dev libbenchmark-dev iproute2 ;;
    asan | tsan) need_packages libsqlite3-dev libgtest-dev iproute2 ;;
    fuzz) need_packages libsqlite3-dev clang libclang-rt-dev llvm ;;
    windows)
      need_packages g++-mingw-w64-x86-64-posix googletest
      scripts/lib/fetch-sqlite build/sqlite
      ;;
  esac
  # Ninja configures again for a changed CMakeLists.txt, but not for a changed preset. CMake leaves
  # a cache that it had no need to change as it was, so the stamp tells when the preset was applied.
  local stamp=build/$preset/preset.stamp
  if [[ ! -f build/$preset/build.ninja || CMakePresets.json -nt $stamp ||
    cmake/MinGW.cmake -nt $stamp ]]; then
    cmake --preset "$preset" --log-level=WARNING
    touch "$stamp"
  fi
}

# Runs a preset's tests; further arguments go to CTest.
run_tests() (
  local preset=$1
  shift
  if [[ $preset == windows ]]; then
    need_wine
    [[ -z ${HOSKEL_WINE_LOCALE:-} ]] || need_locale "$HOSKEL_WINE_LOCALE"
    source scripts/lib/wine.sh
    trap remove_wine_prefixes EXIT
  fi
  ctest --test-dir "build/$preset" --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
    --output-on-failure --no-tests=error "$@"
)
