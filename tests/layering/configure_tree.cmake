# cmake -DTREE=<tests/layering/tree> -DFIXTURE=<file> -DKIND=RULES|WINDOW -DWORK=<empty folder>
#       -DEXPECTED=<text> -DPOS_CMAKE_DIR=<cmake folder> -DGENERATOR=<generator> -DQT_DIR=<Qt6_DIR>
#       [-DBUILD=ON] [-DLINKS=<target>] [-DWIDGETS_DIR=<QtWidgets include folder>] -P configure_tree.cmake
# Configures a copy of the small tree with the fixture as one more file of src/sale (a fixture folder:
# its files; a <name>.cpp.in: <name>.cpp with @WIDGETS_DIR@ filled in), as a rules file or as a
# listed window, the sale rules linking LINKS besides. EXPECTED "accepted": the configure step must
# pass; else it must fail and say EXPECTED. BUILD: the configure step must pass and building the sale
# rules must fail saying EXPECTED.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(COPY ${TREE}/ DESTINATION ${WORK}/source)
if(IS_DIRECTORY ${FIXTURE})
  file(COPY ${FIXTURE}/ DESTINATION ${WORK}/source/src/sale)
elseif(FIXTURE MATCHES "\\.in$")
  get_filename_component(name ${FIXTURE} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  configure_file(${FIXTURE} ${WORK}/source/src/sale/${name} @ONLY)
else()
  file(COPY ${FIXTURE} DESTINATION ${WORK}/source/src/sale)
endif()
get_filename_component(stem ${FIXTURE} NAME)
string(REGEX REPLACE "\\.[^.]*(\\.in)?$" "" stem ${stem})
set(windows)
if(KIND STREQUAL "WINDOW")
  set(windows -DPOS_SALE_WINDOWS=${stem})
endif()
if(LINKS)
  list(APPEND windows -DPOS_SALE_RULES_LINKS=${LINKS})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR}
                        -DPOS_CMAKE_DIR=${POS_CMAKE_DIR} -DQt6_DIR=${QT_DIR} ${windows}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(BUILD)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the configure step refused ${stem}:\n${out}${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target pos_sale_rules
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
# CMake wraps its messages; compared with every run of blanks and line ends as one blank.
string(REGEX REPLACE "[ \t\n]+" " " said "${out}${err}")
set(step "configure step")
if(BUILD)
  set(step build)
endif()
if(EXPECTED STREQUAL "accepted")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the configure step refused ${stem}:\n${out}${err}")
  endif()
else()
  string(FIND "${said}" "${EXPECTED}" at)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the ${step} accepted ${stem}, expected: ${EXPECTED}")
  elseif(at LESS 0)
    message(FATAL_ERROR "the ${step} refused ${stem} without saying \"${EXPECTED}\":\n${out}${err}")
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "as expected: ${EXPECTED}")
