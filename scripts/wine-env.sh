# Sourced by the scripts that start Wine: the project's prefix, quiet output,
# and which Wine loader starts which program.
#
# Some machines run only 64-bit Linux programs (no IA-32 emulation), and there
# Wine's 32-bit loader cannot start at all. Everything that does not have to be
# 32-bit therefore goes through the 64-bit loader: the prefix is a 64-bit one,
# wineboot and every x64 program use it; only x86 programs need the 32-bit one.
# KELV_WINE64 and KELV_WINE32 name other loaders (KELV_WINE32=false makes this
# machine look like one that cannot run 32-bit programs).

kelv_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$kelv_root/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# The 64-bit loader: Debian keeps it out of PATH, in /usr/lib/wine; Wine built
# as one loader for both (WoW64) calls it just "wine".
kelv_find_wine64() {
  local candidate
  for candidate in "${KELV_WINE64:-}" "$(command -v wine64 || true)" \
                   /usr/lib/wine/wine64 /usr/lib64/wine/wine64 /opt/wine-stable/bin/wine64; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return
    fi
  done
  echo wine
}
kelv_wine64=$(kelv_find_wine64)
# The 32-bit loader: the distribution's "wine" command starts it.
kelv_wine32="${KELV_WINE32:-wine}"

# The machine type in a PE file's header: "8664" for x64, "014c" for x86;
# nothing for a file that is no Windows program (or a built-in name such as
# "wineboot").
kelv_pe_machine() {
  local file=$1 offset bytes
  [ -f "$file" ] || return 0
  [ "$(head -c 2 "$file")" = MZ ] || return 0
  offset=$(od -An -tu4 -j 60 -N 4 "$file" | tr -d ' ')
  [ -n "$offset" ] || return 0
  bytes=($(od -An -tx1 -j "$offset" -N 6 "$file"))
  [ "${bytes[*]:0:4}" = "50 45 00 00" ] || return 0
  echo "${bytes[5]}${bytes[4]}"
}

# The loader for one program: x86 programs need the 32-bit loader, all else
# (x64 programs, Wine's own built-in programs) the 64-bit one.
kelv_loader_for() {
  if [ "$(kelv_pe_machine "$1")" = 014c ]; then
    echo "$kelv_wine32"
  else
    echo "$kelv_wine64"
  fi
}
