# The include checks of cmake/Layers.cmake, kept apart so tests/layering can run them in script mode.

# pos_module_headers(<out> <Qt module include folder>): the names a file includes the module by
# (QWidget, qwidget.h, ...), less the forwarding headers of classes Qt 6 moved to QtGui or QtCore.
function(pos_module_headers out dir)
  file(GLOB names RELATIVE ${dir} ${dir}/*)
  file(GLOB moved ${dir}/../QtGui/* ${dir}/../QtCore/*)
  foreach(m IN LISTS moved)
    get_filename_component(m ${m} NAME)
    list(REMOVE_ITEM names ${m})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# pos_program_header(<out> <header> <quoted> <folder of the including file under src/> <src folder>
#                    <layers>...): the header as a path under src/ (sale/main_form.h), "" when it
# is none of the program's, or "OUT" when it is reached by a path out of src/. It is looked up as
# the compiler does: a quoted name beside the including file first, then in src/; an angle name in
# src/ alone, but <../...> is a path from a folder all the same and is looked up as a quoted one.
# A header on disk is judged by its real path, so a link in src/ cannot disguise its folder.
function(pos_program_header out header quoted at src)
  set(layers ${ARGN})
  set(tries ${header})
  if(quoted OR header MATCHES "^\\.\\./")
    set(tries ${at}/${header} ${header})
  endif()
  file(REAL_PATH ${src} realSrc)
  foreach(try IN LISTS tries)
    if(EXISTS ${src}/${try} AND NOT IS_DIRECTORY ${src}/${try})
      set(spelled ${try})
      cmake_path(NORMAL_PATH spelled)
      file(REAL_PATH ${src}/${try} real)
      file(RELATIVE_PATH own ${realSrc} ${real})
      if(spelled MATCHES "^\\.\\./" OR own MATCHES "^\\.\\./")
        set(${out} OUT PARENT_SCOPE)
      else()
        set(${out} ${own} PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  # On no disk (a Qt header, one not written yet): by its spelling. A name under a folder of the
  # program is the program's; a quoted one otherwise lies beside the including file.
  set(own)
  if(header MATCHES "^([A-Za-z0-9_-]+)/" AND (CMAKE_MATCH_1 IN_LIST layers OR IS_DIRECTORY ${src}/${CMAKE_MATCH_1}))
    set(own ${header})
  elseif(quoted OR header MATCHES "^\\.\\./")
    set(own ${at}/${header})
  endif()
  if(own)
    cmake_path(NORMAL_PATH own)
    if(own MATCHES "^\\.\\./")
      set(own OUT)
    endif()
  endif()
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# pos_check_includes(<file> SHOWN <name in messages> SRC <src folder> AT <its folder under src/>
#                    LAYER <folder> ALLOWED <folders>... LAYERS <every folder>...
#                    [RULES WIDGETS <headers>... PRINTING <headers>... WINDOWS <folder/file>...])
# Fails the run when file includes a folder its layer may not use, a file of src/ in no layer's
# folder, a path out of src/, a header named by a macro, or, for a rules file, a Qt Widgets or Qt
# Print Support header or a window header of any folder. A header of the program is seen however
# it is spelled: "main_form.h", "../sale/main_form.h", <sale/main_form.h>, or through a link in
# src/. AT defaults to LAYER (a file directly in its layer's folder).
function(pos_check_includes file)
  cmake_parse_arguments(C "RULES" "SHOWN;SRC;AT;LAYER" "ALLOWED;LAYERS;WIDGETS;PRINTING;WINDOWS" ${ARGN})
  if(NOT C_AT)
    set(C_AT ${C_LAYER})
  endif()
  file(STRINGS ${file} incs REGEX "^[ \t]*#[ \t]*(include|include_next|import)([^A-Za-z0-9_]|$)")
  foreach(inc IN LISTS incs)
    # A name made by a macro, #include_next or #import: the check cannot tell what they reach.
    if(NOT inc MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      string(STRIP "${inc}" inc)
      message(FATAL_ERROR "${C_SHOWN} has ${inc}, which the layering check cannot follow; "
                          "include the header by its name in quotes or brackets")
    endif()
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${inc}")
    set(quoted OFF)
    if(inc MATCHES "^[ \t]*#[ \t]*include[ \t]*\"")
      set(quoted ON)
    endif()

    pos_program_header(own ${header} ${quoted} ${C_AT} ${C_SRC} ${C_LAYERS})
    if(own STREQUAL "OUT")
      message(FATAL_ERROR "${C_SHOWN} includes ${header}, a path out of src/; "
                          "include a header of the program by its folder (sale/main_form.h)")
    endif()
    if(own)
      if(own MATCHES "^([^/]+)/")
        set(folder ${CMAKE_MATCH_1})
      else()
        set(folder)
      endif()
      if(EXISTS ${C_SRC}/${own} AND NOT folder IN_LIST C_LAYERS)
        message(FATAL_ERROR "${C_SHOWN} includes ${own}, a file of no layer; "
                            "lay its folder out with pos_layer in CMakeLists.txt")
      endif()
      if(folder IN_LIST C_LAYERS AND NOT folder IN_LIST C_ALLOWED)
        message(FATAL_ERROR "${C_SHOWN} includes ${folder}/, which the ${C_LAYER} layer may not use")
      endif()
      if(C_RULES AND own IN_LIST C_WINDOWS)
        message(FATAL_ERROR "${C_SHOWN} is a rules file and includes ${own}, a window header; "
                            "list it among the WINDOWS of its folder or keep the widget code out of it")
      endif()
    endif()
    # Qt's headers, also where a quoted name falls through to the include path ("QWidget").
    if(C_RULES)
      string(REGEX REPLACE "^Qt(Widgets|PrintSupport)/" "" name "${header}")
      if(header MATCHES "^QtWidgets(/|$)" OR name IN_LIST C_WIDGETS)
        message(FATAL_ERROR "${C_SHOWN} is a rules file and includes ${name}, a Widgets header; "
                            "list it among the WINDOWS of its folder or keep the widget code out of it")
      endif()
      # Qt Print Support links Qt Widgets: its printer and print dialog belong to the windows.
      if(header MATCHES "^QtPrintSupport(/|$)" OR name IN_LIST C_PRINTING)
        message(FATAL_ERROR "${C_SHOWN} is a rules file and includes ${name}, a Print Support header, "
                            "which brings Qt Widgets; list it among the WINDOWS of its folder or keep "
                            "the printer code out of it")
      endif()
    endif()
  endforeach()
endfunction()
