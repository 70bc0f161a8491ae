# The layers of src/: one static library a folder, each linking exactly the
# layers its files include. With PREPAY_LAYER_CHECKS on, every layer also gets
# - each of its headers compiled on its own, so that the compiler's dependency
#   files show what each header reaches (tests/layering_test.cpp reads them
#   and the manifest this writes), and
# - a link check: a program holding the whole of the layer and only the layers
#   it names, so that a function of a layer above it, declared by hand and
#   called, fails the build with an undefined reference naming the file.

set(PREPAY_LAYER_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/link_check.cpp)

# The CMake target of a layer: prepay_ and its folder with / as _.
function(prepay_layer_target out layer)
  string(REPLACE "/" "_" target "prepay_${layer}")
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# prepay_layer(FOLDER RANK n [LINKS layer...] [LIBRARIES library...]): the layer
# of src/FOLDER, above every layer of a lower rank; LINKS are the layers its
# files include, LIBRARIES what it needs from outside.
function(prepay_layer layer)
  cmake_parse_arguments(LAYER "" "RANK" "LINKS;LIBRARIES" ${ARGN})
  prepay_layer_target(target ${layer})
  set(links)
  foreach(below ${LAYER_LINKS})
    prepay_layer_target(linked ${below})
    list(APPEND links ${linked})
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
       ${CMAKE_SOURCE_DIR}/src/${layer}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${links} ${LAYER_LIBRARIES})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${links} ${LAYER_LIBRARIES})
  endif()
  list(JOIN LAYER_LINKS " " linked)
  set_property(GLOBAL APPEND PROPERTY PREPAY_LAYER_LINES "layer ${layer} ${LAYER_RANK} ${linked}")
  if(NOT PREPAY_LAYER_CHECKS)
    return()
  endif()
  if(sources)
    set_property(GLOBAL APPEND PROPERTY PREPAY_LAYER_LINES
                 "objects ${layer} $<JOIN:$<TARGET_OBJECTS:${target}>, >")
    add_executable(${target}_links ${PREPAY_LAYER_CHECK_MAIN})
    target_link_libraries(${target}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  endif()
  if(headers)
    set(alone)
    foreach(header ${headers})
      set(unit ${CMAKE_BINARY_DIR}/layer_headers/${header}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
      list(APPEND alone ${unit})
    endforeach()
    add_library(${target}_headers OBJECT ${alone})
    target_link_libraries(${target}_headers PRIVATE ${target})
    set_property(GLOBAL APPEND PROPERTY PREPAY_LAYER_LINES
                 "objects ${layer} $<JOIN:$<TARGET_OBJECTS:${target}_headers>, >")
  endif()
endfunction()

# prepay_layer_program(TARGET PATH RANK n LINKS layer... [LIBRARIES library...]):
# a program standing above the layers it links, its objects checked as a
# layer's are; PATH, from the project root, is its source file (src/main.cpp) or
# the folder of its sources (the tests of one layer).
function(prepay_layer_program target path)
  cmake_parse_arguments(PROGRAM "" "RANK" "LINKS;LIBRARIES" ${ARGN})
  foreach(below ${PROGRAM_LINKS})
    prepay_layer_target(linked ${below})
    target_link_libraries(${target} PRIVATE ${linked})
  endforeach()
  target_link_libraries(${target} PRIVATE ${PROGRAM_LIBRARIES})
  list(JOIN PROGRAM_LINKS " " linked)
  set_property(GLOBAL APPEND PROPERTY PREPAY_LAYER_LINES "program ${path} ${PROGRAM_RANK} ${linked}")
  if(PREPAY_LAYER_CHECKS)
    set_property(GLOBAL APPEND PROPERTY PREPAY_LAYER_LINES
                 "objects ${path} $<JOIN:$<TARGET_OBJECTS:${target}>, >")
  endif()
endfunction()

# layers.txt in the build folder: a line "layer FOLDER RANK LINKS..." for each
# layer, "program PATH RANK LINKS..." for each program, and "objects NAME
# OBJECT..." for what was compiled of either (each object's dependency file is
# the object's name and .d).
function(prepay_write_layer_manifest)
  get_property(lines GLOBAL PROPERTY PREPAY_LAYER_LINES)
  list(JOIN lines "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${content}\n")
endfunction()
