# The interactive plan's WebAssembly module (wasm/), built by a configure of
# its own for clang's wasm32-wasi target; the export embeds it.
set(PREPAY_WASM_MISSING)
find_program(PREPAY_WASM_CLANG clang++)
find_program(PREPAY_WASM_LD wasm-ld)
if(NOT PREPAY_WASM_CLANG)
  list(APPEND PREPAY_WASM_MISSING "clang (clang++)")
endif()
if(NOT PREPAY_WASM_LD)
  list(APPEND PREPAY_WASM_MISSING "lld (wasm-ld)")
endif()
if(NOT EXISTS /usr/include/wasm32-wasi/stdlib.h)
  list(APPEND PREPAY_WASM_MISSING "wasi-libc (/usr/include/wasm32-wasi)")
endif()
if(NOT EXISTS /usr/include/wasm32-wasi/c++/v1/vector)
  list(APPEND PREPAY_WASM_MISSING "libc++-14-dev-wasm32 (/usr/include/wasm32-wasi/c++/v1)")
endif()
if(NOT EXISTS /usr/lib/wasm32-wasi/libc++abi.a)
  list(APPEND PREPAY_WASM_MISSING "libc++abi-14-dev-wasm32 (/usr/lib/wasm32-wasi/libc++abi.a)")
endif()
file(GLOB PREPAY_WASM_BUILTINS /usr/lib/llvm-*/lib/clang/*/lib/wasi/libclang_rt.builtins-wasm32.a)
if(NOT PREPAY_WASM_BUILTINS)
  list(APPEND PREPAY_WASM_MISSING "libclang-rt-14-dev-wasm32 (libclang_rt.builtins-wasm32.a)")
endif()
if(PREPAY_WASM_MISSING)
  list(JOIN PREPAY_WASM_MISSING "\n  " missing)
  message(FATAL_ERROR "The interactive plan (prepay export FILE plan.html) is built with clang's "
    "wasm32 target, and this machine lacks:\n  ${missing}\n"
    "make packages installs them (packages/program.txt).")
endif()

get_target_property(PREPAY_JSON_INCLUDE_DIR nlohmann_json::nlohmann_json
                    INTERFACE_INCLUDE_DIRECTORIES)
set(PREPAY_WASM_DIR ${CMAKE_BINARY_DIR}/wasm)
set(PREPAY_WASM_FILE ${PREPAY_WASM_DIR}/plan_engine.wasm)
include(ExternalProject)
set(PREPAY_WASM_ARGS
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/wasm32-wasi.cmake
  -DCMAKE_BUILD_TYPE=Release
  -DPREPAY_SOURCE_DIR=${CMAKE_SOURCE_DIR}/src
  -DPREPAY_JSON_INCLUDE_DIR=${PREPAY_JSON_INCLUDE_DIR}
  -DPREPAY_VERSION=${PROJECT_VERSION})
if(PREPAY_CCACHE)
  list(APPEND PREPAY_WASM_ARGS -DCMAKE_CXX_COMPILER_LAUNCHER=${PREPAY_CCACHE})
endif()
# Built every time: its own build knows which of the program's sources it holds.
ExternalProject_Add(prepay_wasm
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/wasm
  BINARY_DIR ${PREPAY_WASM_DIR}
  CMAKE_ARGS ${PREPAY_WASM_ARGS}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${PREPAY_WASM_FILE})

# The page's parts as one source of the export: the template, style, script,
# the module in base64 and the hashes the page's Content-Security-Policy allows.
set(PREPAY_PAGE_SOURCE ${CMAKE_BINARY_DIR}/generated/plan_page_assets.cpp)
file(GLOB PREPAY_PAGE_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(OUTPUT ${PREPAY_PAGE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${CMAKE_SOURCE_DIR}/web -DWASM=${PREPAY_WASM_FILE}
          -DOUTPUT=${PREPAY_PAGE_SOURCE} -P ${CMAKE_SOURCE_DIR}/cmake/embed_plan_page.cmake
  DEPENDS ${PREPAY_PAGE_PARTS} ${PREPAY_WASM_FILE} ${CMAKE_SOURCE_DIR}/cmake/embed_plan_page.cmake
          prepay_wasm
  VERBATIM)
# The module in base64 is one literal of some 500 KB, past the 64 KB the
# standard asks every compiler to take; GCC and clang take it, and clang's
# pedantic warning about it says nothing of the code.
set_source_files_properties(${PREPAY_PAGE_SOURCE} PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)
