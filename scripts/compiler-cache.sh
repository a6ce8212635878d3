# Sourced by the build scripts: when ccache is installed, compile through it,
# with paths taken relative to the source folder so that another clone of the
# same tree (a CI run, a second worktree) reuses what was compiled before.
cache_flags=()
if command -v ccache > /dev/null 2>&1; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    cache_flags=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
