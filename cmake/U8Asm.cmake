# Build-time assembly with the project's assembler (tools/asm).
#
#   u8_assemble(<name> SOURCE <file.asm>
#               [INCLUDE_DIRS <dir>...] [DEPENDS <file-or-target>...] [DEFINES <name=value>...]
#               [CHECKSUM_AT <address>] [OUTPUT_DIR <dir>] [OUTPUT_NAME <base>])
#
# Assembles <file.asm> whenever it, a file it includes or a DEPENDS entry changes, into
# <OUTPUT_DIR>/<OUTPUT_NAME>.hex, .map, .lst and .bin (OUTPUT_DIR defaults to the current binary
# folder, OUTPUT_NAME to <name>), and adds the target <name> that builds them. Sets
# <name>_HEX, <name>_MAP, <name>_LST and <name>_BIN in the caller's scope. A test that reads the
# outputs at run time should add_dependencies(<test> <name>) and get the paths as compile
# definitions, e.g. target_compile_definitions(t PRIVATE PROG_MAP="${<name>_MAP}").
include_guard(GLOBAL)

function(u8_assemble name)
  cmake_parse_arguments(A "" "SOURCE;CHECKSUM_AT;OUTPUT_DIR;OUTPUT_NAME" "INCLUDE_DIRS;DEPENDS;DEFINES" ${ARGN})
  if(NOT A_SOURCE)
    message(FATAL_ERROR "u8_assemble(${name}): SOURCE is required")
  endif()
  get_filename_component(source "${A_SOURCE}" ABSOLUTE)
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT A_OUTPUT_NAME)
    set(A_OUTPUT_NAME ${name})
  endif()
  set(base ${A_OUTPUT_DIR}/${A_OUTPUT_NAME})
  set(args)
  foreach(dir ${A_INCLUDE_DIRS})
    get_filename_component(dir "${dir}" ABSOLUTE)
    list(APPEND args -I ${dir})
  endforeach()
  foreach(define ${A_DEFINES})
    list(APPEND args -D ${define})
  endforeach()
  if(A_CHECKSUM_AT)
    list(APPEND args --checksum-at ${A_CHECKSUM_AT})
  endif()
  add_custom_command(
    OUTPUT ${base}.hex ${base}.map ${base}.lst ${base}.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${A_OUTPUT_DIR}
    COMMAND $<TARGET_FILE:u8asm_tool> ${args}
            -o ${base}.hex -m ${base}.map -l ${base}.lst -b ${base}.bin
            --depfile ${base}.d ${source}
    DEPENDS u8asm_tool ${source} ${A_DEPENDS}
    DEPFILE ${base}.d
    COMMENT "Assembling ${A_OUTPUT_NAME}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${base}.hex ${base}.map ${base}.lst ${base}.bin)
  set(${name}_HEX ${base}.hex PARENT_SCOPE)
  set(${name}_MAP ${base}.map PARENT_SCOPE)
  set(${name}_LST ${base}.lst PARENT_SCOPE)
  set(${name}_BIN ${base}.bin PARENT_SCOPE)
endfunction()

# u8_writer_sources(<file.cpp>...): compile options for generated image writers in the current
# folder. They keep the writers' constant bytes immediates in the code (no vector constants in
# .rodata) and their very long straight-line functions quick to compile: GCC's variable tracking
# and AddressSanitizer's use-after-scope checks cost minutes on them and find nothing there, since
# each buffer is used only inside its own block. Figures: firmware/README.md.
function(u8_writer_sources)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(options -fno-tree-vectorize -fno-tree-slp-vectorize -fno-var-tracking-assignments)
  else()
    set(options -fno-vectorize -fno-slp-vectorize)
  endif()
  if(U8_SANITIZE STREQUAL "address")
    list(APPEND options -fno-sanitize-address-use-after-scope)
  endif()
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
