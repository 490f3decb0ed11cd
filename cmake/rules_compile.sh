#!/bin/sh
# rules_compile.sh <cmake> <RulesCompile.cmake> <Qt include folder> <Qt modules linked, a,b>
#                  <project folder> -- <launcher and compiler command...>
# The compiler launcher of every rules library (cmake/Layers.cmake): runs the compile, then has
# RulesCompile.cmake judge the dependency file the compiler has just written, before the build tool
# takes it.
cmake=$1 check=$2 root=$3 linked=$4 project=$5
shift 5
[ "$1" = "--" ] && shift
"$@" || exit $?
depfile= object= source= prev=
for a in "$@"; do
  case $prev in
    -MF) depfile=$a ;;
    -o) object=$a ;;
    -c) source=$a ;;
  esac
  prev=$a
done
exec "$cmake" "-DDEPFILE=$depfile" "-DOBJECT=$object" "-DSOURCE=$source" "-DQT_ROOT=$root" \
  "-DQT_LINKED=$linked" "-DSOURCE_DIR=$project" -P "$check"
