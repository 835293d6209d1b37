# The firmware's own sources and the files generated for it; included by firmware/CMakeLists.txt.
# U8_FIRMWARE_MAIN is the top assembly file, U8_FIRMWARE_SOURCES every file it includes, and
# U8_FIRMWARE_GENERATED the include files produced at build time in ${CMAKE_BINARY_DIR}/generated.
# The glob takes every source of this folder, so a file split off another (func_*.asm, edit.asm,
# history.asm, menu.asm, draw.asm, macros.inc) is a dependency of the image without a list here.
set(U8_FIRMWARE_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.asm)
file(GLOB U8_FIRMWARE_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/*.asm ${CMAKE_CURRENT_LIST_DIR}/*.inc)

# The 6x8 text font: one ASCII-art source, two outputs - the glyph table the firmware draws
# with, and a C++ header (firmware/FirmwareFont.h under the generated folder, library
# u8firmware_font) that the display is read back with.
set(U8_FIRMWARE_FONT_DIR ${CMAKE_CURRENT_LIST_DIR}/font)
set(U8_FIRMWARE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${U8_FIRMWARE_GENERATED_DIR}/font.inc ${U8_FIRMWARE_GENERATED_DIR}/firmware/FirmwareFont.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${U8_FIRMWARE_GENERATED_DIR}/firmware
  COMMAND ${Python3_EXECUTABLE} ${U8_FIRMWARE_FONT_DIR}/gen_font.py
          ${U8_FIRMWARE_FONT_DIR}/font6x8.txt
          --asm ${U8_FIRMWARE_GENERATED_DIR}/font.inc
          --header ${U8_FIRMWARE_GENERATED_DIR}/firmware/FirmwareFont.h
  DEPENDS ${U8_FIRMWARE_FONT_DIR}/gen_font.py ${U8_FIRMWARE_FONT_DIR}/font6x8.txt
  COMMENT "Generating the firmware font"
  VERBATIM)
set(U8_FIRMWARE_GENERATED
    ${U8_FIRMWARE_GENERATED_DIR}/font.inc ${U8_FIRMWARE_GENERATED_DIR}/firmware/FirmwareFont.h)
# What reads the display back (tools/runner's LcdText, the firmware tests) links this library.
add_custom_target(u8firmware_font_files DEPENDS ${U8_FIRMWARE_GENERATED})
add_library(u8firmware_font INTERFACE)
target_include_directories(u8firmware_font INTERFACE ${U8_FIRMWARE_GENERATED_DIR})
add_dependencies(u8firmware_font u8firmware_font_files)
