# A Wine prefix is a machine, with its own registry, services and named objects, so programs that
# run side by side each get one. They are cheap copies of a pristine one that is kept under build/.

wine_pool=$(realpath -m "$(dirname "${BASH_SOURCE[0]}")/../../build/wine")

make_pristine_prefix() {
  [[ -d $wine_pool/pristine ]] && return
  rm -rf "$wine_pool/new"
  WINEPREFIX=$wine_pool/new wineboot --init
  WINEPREFIX=$wine_pool/new wineserver --wait
  mv "$wine_pool/new" "$wine_pool/pristine"
}

# The system's programs start here, so that they hold none of the caller's pipes or locks open.
boot_prefix() {
  (flock 8 && make_pristine_prefix 8>&-) 8>"$wine_pool/pristine.lock"
  cp -al "$wine_pool/pristine" "$WINEPREFIX"
  cp --remove-destination "$wine_pool"/pristine/*.reg "$WINEPREFIX"
  wineserver --persistent
  wine cmd /c exit
}

# Makes `wine` use a prefix that nothing else does, for as long as this shell lives. Its programs
# take their ANSI code page from the locale in HOSKEL_WINE_LOCALE, C.UTF-8 (1252) unless it is set.
take_wine_prefix() {
  # Wine's own notes are left out, but for the loader's errors: a program that can't start says
  # nothing else, and fails as fast as a test that ends at once.
  export WINEDEBUG=-all,err+module WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
  export LC_ALL=${HOSKEL_WINE_LOCALE:-C.UTF-8}
  unset DISPLAY WAYLAND_DISPLAY
  mkdir -p "$wine_pool"
  local slot
  for ((slot = 0; ; ++slot)); do
    exec 9>"$wine_pool/machine-$slot.lock"
    flock --nonblock 9 && break
  done
  export WINEPREFIX=$wine_pool/machine-$slot HOSKEL_SCRATCH_PREFIX=1
  [[ -d $WINEPREFIX ]] || boot_prefix </dev/null >/dev/null 2>&1 9>&-
}

# Ends all that runs in the prefixes, and removes them.
remove_wine_prefixes() {
  local prefix
  for prefix in "$wine_pool"/machine-*/; do
    [[ -d $prefix ]] && (WINEPREFIX=$prefix wineserver -k || true) &
  done
  wait
  rm -rf "$wine_pool"/machine-*
}
