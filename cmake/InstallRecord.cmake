# Writes the installation record (the read-only INI file the program reads its help folder from):
#   u8_write_install_record(FILE PATH HELP_DIR DIR)
# The group is the model designation ('/' and '%' escaped as the profile escapes them, then
# escaped again as QSettings writes a group name) and "Version". Used at configure time for the
# build tree and at install time for the installed program (cmake -P with the same variables).
function(u8_write_install_record file help_dir program_dir)
  set(content "; Installation record of the Tavrolin Emulator (read only).\n")
  string(APPEND content "[kv-40%252F170TR%20Q%252FQ%20GT/Version]\n")
  string(APPEND content "VERSION=1\n")
  string(APPEND content "Dir=\"${program_dir}\"\n")
  string(APPEND content "HELP=\"${help_dir}\"\n")
  string(APPEND content "MANUAL=\"EmulatorUsersGuide.pdf\"\n")
  file(WRITE ${file} "${content}")
endfunction()

# Run as a script at install time: cmake -DRECORD=... -DHELP_DIR=... -DPROGRAM_DIR=... -P this file.
if(CMAKE_SCRIPT_MODE_FILE AND RECORD)
  u8_write_install_record(${RECORD} ${HELP_DIR} ${PROGRAM_DIR})
endif()
