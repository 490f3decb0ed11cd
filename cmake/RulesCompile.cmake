# cmake -DDEPFILE=<dependency file> -DOBJECT=<object file> -DSOURCE=<source file>
#       -DQT_ROOT=<Qt's include folder> -DQT_LINKED=<QtCore,QtGui,...> -DSOURCE_DIR=<project folder>
#       -P RulesCompile.cmake
# Run by cmake/rules_compile.sh after each compile of a rules library: fails the compile when its
# dependency file shows a header of a Qt module the rules do not link (Qt Widgets, Print Support or
# a module standing on them), however the include was spelled: the compiler's own path to each
# header, made real, is what is judged.
cmake_minimum_required(VERSION 3.25)

set(depfile ${DEPFILE})
set(source ${SOURCE})
set(object ${OBJECT})
if(NOT depfile OR NOT EXISTS ${depfile})
  message(FATAL_ERROR "the compile of ${source} wrote no dependency file, so the layering check cannot "
                      "judge the headers it reaches")
endif()

file(READ ${depfile} deps)
string(REPLACE "\\\n" " " deps "${deps}")
string(REPLACE "\\ " "<blank>" deps "${deps}")
string(REGEX REPLACE "[ \t\r\n]+" ";" deps "${deps}")
file(REAL_PATH ${QT_ROOT} root)
string(REPLACE "," ";" linked "${QT_LINKED}")
set(shown ${source})
if(IS_ABSOLUTE "${source}" AND SOURCE_DIR)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
endif()
foreach(dep IN LISTS deps)
  if(dep STREQUAL "" OR dep MATCHES ":$")
    continue()
  endif()
  string(REPLACE "<blank>" " " dep "${dep}")
  file(REAL_PATH ${dep} real)
  string(FIND "${real}/" "${root}/" at)
  if(NOT at EQUAL 0)
    continue()
  endif()
  file(RELATIVE_PATH header ${root} ${real})
  string(REGEX REPLACE "/.*" "" module "${header}")
  if(NOT module IN_LIST linked)
    # Nothing of the refused compile is left for the next build to take as done.
    file(REMOVE ${depfile} ${object})
    message(FATAL_ERROR "${shown} is a rules file and reaches ${header}, a header of ${module}, which no "
                        "rules library links; list it among the WINDOWS of its folder or keep the widget "
                        "code out of it")
  endif()
endforeach()
