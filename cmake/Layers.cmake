# pos_layer(<folder> DEPS <folder>... WINDOWS <name>...) splits src/<folder> in two static libraries:
# - pos_<folder>_rules: every file not listed under WINDOWS; it links Qt without Widgets and only
#   the rules libraries of the folders it depends on;
# - pos_<folder>: the listed window files, linking the folder's rules, the windows libraries of the
#   folders it depends on and Qt Widgets; an interface target over the rules when nothing is listed.
# A name lists every file of a base name (main_form: .h, .cpp, .inl ...); a name with its extension,
# that file alone (dialogs.cpp, whose header is a seam without widgets); a file in a subfolder is
# named with it (detail/x). A new file is a rules file until listed.
# Each call registers its folder as a layer. Once every folder is laid out (at the end of the top
# CMakeLists.txt) the configure step reads every file of every layer's folder and its subfolders,
# whatever its name, and fails when one includes a folder its layer does not depend on, a file of
# src/ in no layer, a path out of src/ or a header named by a macro, or, for a rules file, a Qt
# Widgets or Qt Print Support header or a window header of any folder. A rules library may link
# neither Qt Widgets nor Print Support, and its compiles go through cmake/rules_compile.sh, which
# fails one whose dependency file shows a header of a Qt module the rules do not link, whatever
# path reached it.
include(${CMAKE_CURRENT_LIST_DIR}/RulesCheck.cmake)
set(POS_RULES_COMPILE ${CMAKE_CURRENT_LIST_DIR}/rules_compile.sh ${CMAKE_CURRENT_LIST_DIR}/RulesCompile.cmake)

# pos_qt_module(<module> <folder var> <headers var>): the include folder of Qt6::<module> and the
# names a file includes it by. Rules files may include neither Widgets nor Print Support, which
# links Widgets.
macro(pos_qt_module module folder headers)
  foreach(dir IN LISTS Qt6${module}_INCLUDE_DIRS)
    if(dir MATCHES "/Qt${module}$")
      set(${folder} ${dir})
      pos_module_headers(${headers} ${dir})
    endif()
  endforeach()
  if(NOT ${headers})
    message(FATAL_ERROR "Qt ${module}'s include folder was not found in '${Qt6${module}_INCLUDE_DIRS}'")
  endif()
endmacro()
pos_qt_module(Widgets POS_QT_WIDGETS_DIR POS_WIDGETS_HEADERS)
pos_qt_module(PrintSupport POS_QT_PRINTING_DIR POS_PRINTING_HEADERS)

function(pos_layer name)
  cmake_parse_arguments(L "" "" "DEPS;WINDOWS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  # Links are listed but not followed: a linked folder's files are its own folder's.
  file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS ${dir}/*)
  set(files)
  foreach(f IN LISTS found)
    if(NOT IS_DIRECTORY ${f})
      list(APPEND files ${f})
    endif()
  endforeach()

  set(rules)
  set(windows)
  set(named)
  foreach(f IN LISTS files)
    file(RELATIVE_PATH file ${dir} ${f})
    string(REGEX REPLACE "\\.[^./]*$" "" stem ${file})
    if(file IN_LIST L_WINDOWS OR stem IN_LIST L_WINDOWS)
      list(APPEND windows ${f})
      list(APPEND named ${file} ${stem})
      set_property(GLOBAL APPEND PROPERTY POS_WINDOW_FILES ${name}/${file})
    else()
      list(APPEND rules ${f})
    endif()
  endforeach()
  foreach(w IN LISTS L_WINDOWS)
    if(NOT w IN_LIST named)
      message(FATAL_ERROR "the WINDOWS of the ${name} layer name ${w}, which is no file of src/${name}")
    endif()
  endforeach()

  # The libraries take the C++ files; the others (schema, translations) are only read by the check.
  set(cxx "\\.(cpp|cc|cxx|h|hh|hpp|hxx|inl|ipp|tpp)$")
  set(rulesCxx ${rules})
  set(windowsCxx ${windows})
  list(FILTER rulesCxx INCLUDE REGEX ${cxx})
  list(FILTER windowsCxx INCLUDE REGEX ${cxx})
  pos_layer_library(pos_${name}_rules "${rulesCxx}")
  pos_layer_library(pos_${name} "${windowsCxx}")
  foreach(dep IN LISTS L_DEPS)
    target_link_libraries(pos_${name}_rules ${scope_pos_${name}_rules} pos_${dep}_rules)
    target_link_libraries(pos_${name} ${scope_pos_${name}} pos_${dep})
  endforeach()
  target_link_libraries(pos_${name} ${scope_pos_${name}} pos_${name}_rules)
  if(windowsCxx)
    target_link_libraries(pos_${name} ${scope_pos_${name}} Qt6::Widgets)
  endif()

  set_property(GLOBAL APPEND PROPERTY POS_LAYERS ${name})
  set_property(GLOBAL PROPERTY POS_LAYER_${name}_ALLOWED ${name} ${L_DEPS})
  set_property(GLOBAL PROPERTY POS_LAYER_${name}_FILES ${files})
  set_property(GLOBAL PROPERTY POS_LAYER_${name}_WINDOWS ${windows})
  get_property(scheduled GLOBAL PROPERTY POS_LAYERS_CHECK_SCHEDULED)
  if(NOT scheduled)
    set_property(GLOBAL PROPERTY POS_LAYERS_CHECK_SCHEDULED ON)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pos_check_layers)
  endif()
endfunction()

# Checks the includes of every file of every layer against all the layers and window files, which
# are known only once the last pos_layer has run.
function(pos_check_layers)
  get_property(layers GLOBAL PROPERTY POS_LAYERS)
  get_property(windowFiles GLOBAL PROPERTY POS_WINDOW_FILES)
  set(src ${CMAKE_SOURCE_DIR}/src)
  foreach(name IN LISTS layers)
    get_property(allowed GLOBAL PROPERTY POS_LAYER_${name}_ALLOWED)
    get_property(files GLOBAL PROPERTY POS_LAYER_${name}_FILES)
    get_property(windows GLOBAL PROPERTY POS_LAYER_${name}_WINDOWS)
    foreach(f IN LISTS files)
      file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${f})
      file(RELATIVE_PATH at ${src} ${f})
      get_filename_component(at ${at} DIRECTORY)
      set(kind)
      if(NOT f IN_LIST windows)
        set(kind RULES WIDGETS ${POS_WIDGETS_HEADERS} PRINTING ${POS_PRINTING_HEADERS} WINDOWS ${windowFiles})
      endif()
      pos_check_includes(${f} SHOWN ${shown} SRC ${src} AT ${at} LAYER ${name} ALLOWED ${allowed}
                         LAYERS ${layers} ${kind})
    endforeach()
    pos_check_rules_links(pos_${name}_rules)
  endforeach()
endfunction()

# pos_check_rules_links(<rules target>): fails when the target links Qt Widgets or Print Support,
# however deep; else makes its compiles judge the headers they reach by the Qt modules it links.
function(pos_check_rules_links target)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${prop})
      foreach(l IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        if(NOT TARGET "${l}" OR l IN_LIST seen)
          continue()
        endif()
        get_target_property(aliased ${l} ALIASED_TARGET)
        if(aliased)
          set(l ${aliased})
        endif()
        if(l MATCHES "^Qt6?::(Widgets|PrintSupport)$")
          message(FATAL_ERROR "${target} is a rules library and links ${l}, which brings Qt Widgets; "
                              "link it to the folder's windows library")
        endif()
        list(APPEND seen ${l})
        list(APPEND todo ${l})
      endforeach()
    endforeach()
  endwhile()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  set(modules)
  foreach(l IN LISTS seen)
    if(l MATCHES "^Qt6?::(.+)$")
      list(APPEND modules Qt${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES modules)
  string(REPLACE ";" "," modules "${modules}")
  get_filename_component(root ${POS_QT_WIDGETS_DIR} DIRECTORY)
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(NOT launcher)
    set(launcher)
  endif()
  list(GET POS_RULES_COMPILE 0 script)
  list(GET POS_RULES_COMPILE 1 check)
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
               sh ${script} ${CMAKE_COMMAND} ${check} ${root} "${modules}" ${CMAKE_SOURCE_DIR} -- ${launcher})
endfunction()

# A static library of files, or an interface target when none is a .cpp; sets scope_<target> to
# the keyword its links take.
macro(pos_layer_library target files)
  if("${files}" MATCHES "\\.cpp(;|$)")
    add_library(${target} STATIC ${files})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    set(scope_${target} PUBLIC)
  else()
    add_library(${target} INTERFACE ${files})
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    set(scope_${target} INTERFACE)
  endif()
endmacro()
