# Finds the two OpenCV modules the display uses (core and imgproc) from their own Debian -dev
# packages. Debian ships OpenCVConfig.cmake only in libopencv-dev, which drags in every module
# (VTK, GDAL, codecs), so we look the headers and libraries up directly and make imported targets
# with the names OpenCV's own config would give them.
find_path(OpenCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
find_library(OpenCV_CORE_LIBRARY opencv_core)
find_library(OpenCV_IMGPROC_LIBRARY opencv_imgproc)
foreach(var OpenCV_INCLUDE_DIR OpenCV_CORE_LIBRARY OpenCV_IMGPROC_LIBRARY)
  if(NOT ${var})
    message(FATAL_ERROR "OpenCV core/imgproc not found (${var}); install libopencv-core-dev and "
                        "libopencv-imgproc-dev (scripts/install-deps.sh does)")
  endif()
endforeach()
set(OpenCV_INCLUDE_DIRS ${OpenCV_INCLUDE_DIR})
foreach(module core imgproc)
  string(TOUPPER ${module} upper)
  if(NOT TARGET opencv_${module})
    add_library(opencv_${module} UNKNOWN IMPORTED)
    set_target_properties(opencv_${module} PROPERTIES
      IMPORTED_LOCATION "${OpenCV_${upper}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${OpenCV_INCLUDE_DIR}")
  endif()
endforeach()
set_property(TARGET opencv_imgproc APPEND PROPERTY INTERFACE_LINK_LIBRARIES opencv_core)
